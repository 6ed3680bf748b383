/*
 * Gives callers the toolkit's GBK codec, or a Plugin failure where gbkCodec() answers null.
 */
#include "gbkCodec.h"

#include "gbkBytes.h"

namespace velkora {

Outcome<const QTextCodec *> checkedGbkCodec()
{
    if (const QTextCodec *codec = gbkCodec())
        return codec;
    return Failure(ExitStatus::Plugin, QStringLiteral("the toolkit has no GBK codec, which the plug-in encodes with"));
}

} // namespace velkora
