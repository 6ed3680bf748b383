#include "commandLine.h"

#include <cstring>

namespace velkora {

namespace {

const char *const textSettings[] = {"printer-location=", "printer-organization=", "printer-organizational-unit="};

// In single quotes, as the mainloop's option parser reads them: a quote or a backslash
// inside takes a backslash before it.
QByteArray quoted(const QByteArray &value)
{
    QByteArray result("'");
    for (const char byte : value) {
        if (byte == '\'' || byte == '\\')
            result += '\\';
        result += byte;
    }
    return result + '\'';
}

} // namespace

void quoteTextSettings(QVector<char *> &args, QList<QByteArray> &storage)
{
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (!args[i] || !args[i + 1] || std::strcmp(args[i], "-o") != 0)
            continue;
        const QByteArray option(args[++i]);
        for (const char *setting : textSettings) {
            const QByteArray name(setting);
            if (!option.startsWith(name))
                continue;
            const QByteArray value = option.mid(name.size());
            if (!value.startsWith('\'') && !value.startsWith('"')) {
                storage.append(name + quoted(value));
                args[i] = storage.last().data();
            }
            break;
        }
    }
}

} // namespace velkora
