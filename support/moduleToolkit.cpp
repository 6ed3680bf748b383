#include "moduleToolkit.h"

#include "processControl.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace velkora {

namespace {

// Bounds on what a hostile file can make this read: far above any real module's.
const int mostTableEntries = 4096;
const int longestName = 260;

// Bytes of the file at an offset, read as they are asked for; a read past the end
// makes the whole reading fail.
class FileBytes
{
public:
    explicit FileBytes(const QString &path) : file(path) { good = file.open(QIODevice::ReadOnly); }

    bool ok() const { return good; }
    void setBigEndian(bool big) { bigEndian = big; }

    quint64 number(qint64 offset, int size)
    {
        const QByteArray bytes = read(offset, size);
        quint64 value = 0;
        for (int i = 0; i < bytes.size(); ++i) {
            const quint64 byte = uchar(bytes.at(bigEndian ? i : bytes.size() - 1 - i));
            value = value << 8 | byte;
        }
        return value;
    }

    QByteArray read(qint64 offset, int size)
    {
        if (!good || offset < 0 || offset > file.size() || !file.seek(offset)) {
            good = false;
            return QByteArray();
        }
        const QByteArray bytes = file.read(size);
        good = bytes.size() == size;
        return good ? bytes : QByteArray();
    }

    // A name ending in a NUL within longestName bytes.
    QString name(qint64 offset)
    {
        if (!good || offset < 0 || offset >= file.size() || !file.seek(offset)) {
            good = false;
            return QString();
        }
        const QByteArray bytes = file.read(longestName);
        const int end = bytes.indexOf('\0');
        if (end < 0) {
            good = false;
            return QString();
        }
        return QString::fromLatin1(bytes.left(end));
    }

private:
    QFile file;
    bool good = false;
    bool bigEndian = false;
};

// A PE file's import table: the DLL names of its import descriptors.
QStringList peImports(FileBytes &bytes)
{
    const qint64 pe = qint64(bytes.number(0x3C, 4));
    if (bytes.read(pe, 4) != QByteArray("PE\0\0", 4))
        return {};
    const int sections = int(bytes.number(pe + 6, 2));
    const qint64 optional = pe + 24;
    const qint64 optionalSize = qint64(bytes.number(pe + 20, 2));
    const quint64 magic = bytes.number(optional, 2);
    if (magic != 0x10B && magic != 0x20B)
        return {};
    const qint64 directories = optional + (magic == 0x10B ? 96 : 112);
    const quint64 directoryCount = bytes.number(optional + (magic == 0x10B ? 92 : 108), 4);
    if (directoryCount < 2)
        return {};
    const quint64 importRva = bytes.number(directories + 8, 4);
    struct Section
    {
        quint64 address, size, fileOffset;
    };
    QVector<Section> table;
    for (int i = 0; i < sections && i < mostTableEntries && bytes.ok(); ++i) {
        const qint64 header = optional + optionalSize + 40 * i;
        table.append({bytes.number(header + 12, 4), bytes.number(header + 16, 4), bytes.number(header + 20, 4)});
    }
    const auto fileOffset = [&](quint64 rva) -> qint64 {
        for (const Section &section : qAsConst(table))
            if (rva >= section.address && rva < section.address + section.size)
                return qint64(section.fileOffset + (rva - section.address));
        return -1;
    };
    const qint64 imports = fileOffset(importRva);
    QStringList names;
    for (int i = 0; importRva != 0 && imports >= 0 && i < mostTableEntries && bytes.ok(); ++i) {
        const quint64 nameRva = bytes.number(imports + 20 * i + 12, 4);
        if (nameRva == 0)
            break;
        const QString name = bytes.name(fileOffset(nameRva));
        if (bytes.ok())
            names.append(name);
    }
    return names;
}

// An ELF file's needed entries, their names in the string table its dynamic section
// points to, found through the loadable segments.
QStringList elfNeeded(FileBytes &bytes)
{
    const QByteArray ident = bytes.read(0, 16);
    const bool wide = ident.at(4) == 2;
    bytes.setBigEndian(ident.at(5) == 2);
    const int word = wide ? 8 : 4;
    const qint64 programHeaders = qint64(bytes.number(wide ? 32 : 28, word));
    const int headerSize = int(bytes.number(wide ? 54 : 42, 2));
    const int headerCount = int(bytes.number(wide ? 56 : 44, 2));
    struct Segment
    {
        quint64 type, fileOffset, address, fileSize;
    };
    QVector<Segment> segments;
    for (int i = 0; i < headerCount && i < mostTableEntries && bytes.ok(); ++i) {
        const qint64 at = programHeaders + qint64(headerSize) * i;
        segments.append(wide ? Segment{bytes.number(at, 4), bytes.number(at + 8, 8), bytes.number(at + 16, 8),
                                       bytes.number(at + 32, 8)}
                             : Segment{bytes.number(at, 4), bytes.number(at + 4, 4), bytes.number(at + 8, 4),
                                       bytes.number(at + 16, 4)});
    }
    const auto fileOffset = [&](quint64 address) -> qint64 {
        for (const Segment &segment : qAsConst(segments))
            if (segment.type == 1 && address >= segment.address && address < segment.address + segment.fileSize)
                return qint64(segment.fileOffset + (address - segment.address));
        return -1;
    };
    QVector<quint64> needed;
    qint64 strings = -1;
    for (const Segment &segment : qAsConst(segments)) {
        if (segment.type != 2)
            continue;
        for (int i = 0; i < mostTableEntries && bytes.ok(); ++i) {
            const qint64 entry = qint64(segment.fileOffset) + 2 * word * i;
            const quint64 tag = bytes.number(entry, word);
            const quint64 value = bytes.number(entry + word, word);
            if (tag == 0)
                break;
            if (tag == 1)
                needed.append(value);
            else if (tag == 5)
                strings = fileOffset(value);
        }
    }
    QStringList names;
    for (const quint64 offset : qAsConst(needed)) {
        const QString name = strings < 0 ? QString() : bytes.name(strings + qint64(offset));
        if (!bytes.ok())
            return names;
        names.append(name);
    }
    return names;
}

} // namespace

QStringList neededLibraries(const QString &path)
{
    FileBytes bytes(path);
    const QByteArray head = bytes.read(0, 4);
    if (head.startsWith("MZ"))
        return peImports(bytes);
    if (head
        == QByteArray("\x7F"
                      "ELF"))
        return elfNeeded(bytes);
    return {};
}

ModuleToolkit moduleToolkit(const QString &path)
{
    // Release and debug names: Qt5Core.dll, Qt5Cored.dll, QtCore4.dll, QtCored4.dll,
    // libQt5Core.so.5, libQtCore.so.4.
    static const QRegularExpression numbered(QStringLiteral("^(?:lib)?Qt([56])Cored?\\.(?:dll|so(?:\\.\\d+)*)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression four(QStringLiteral("^(?:QtCored?4\\.dll|libQtCore\\.so(?:\\.\\d+)*)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QString &library : neededLibraries(path)) {
        const QRegularExpressionMatch match = numbered.match(library);
        if (match.hasMatch())
            return {match.captured(1).toInt(), library};
        if (four.match(library).hasMatch())
            return {4, library};
    }
    return {};
}

QString missingLibrary(const QString &modulePath)
{
    return libraryNotFound(neededLibraries(modulePath), QFileInfo(modulePath).absolutePath());
}

} // namespace velkora
