/*
 * Finds a character's cell count in a table of blocks. The lookup answers ASCII and surrogates
 * directly, and has blockAt fill a block the first time a character in it is asked for.
 */
#include "gbkCells.h"

#include "lineLayout.h"

namespace velkora {

namespace {

const int blockSize = 256;

} // namespace

GbkCells::GbkCells(const QTextCodec &codec) : gbk(codec), blocks(0x10000 / blockSize)
{
}

int GbkCells::of(QStringView character)
{
    // GBK's characters all lie in the Basic Multilingual Plane: none needs a surrogate.
    if (character.size() != 1 || character.at(0).isSurrogate())
        return 0;
    const ushort unit = character.at(0).unicode();
    if (unit < 0x80)
        return 1;
    // U+4E2D is entry 0x2D of block 0x4E. A filled block holds 256 bytes even if all are zero, so
    // an empty one is one not yet asked for.
    QByteArray &block = blocks[unit / blockSize];
    if (block.isEmpty())
        block = blockAt(ushort(unit - unit % blockSize));
    return block.at(unit % blockSize);
}

QByteArray GbkCells::blockAt(ushort first) const
{
    QByteArray block(blockSize, 0);
    for (int i = 0; i < blockSize; ++i) {
        const QChar character(ushort(first + i));
        if (character.isSurrogate())
            continue;
        // A fresh state for each character keeps one failure from counting against the next.
        QTextCodec::ConverterState state;
        const QByteArray bytes = gbk.fromUnicode(&character, 1, &state);
        block[i] = char(state.invalidChars > 0 ? 0 : cellsOfGbkBytes(bytes.size()));
    }
    return block;
}

} // namespace velkora
