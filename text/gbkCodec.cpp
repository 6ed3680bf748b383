#include "gbkCodec.h"

#include "gbkBytes.h"

namespace velkora {

Outcome<const QTextCodec *> gbkCodec()
{
    if (const QTextCodec *codec = printer::gbkCodec())
        return codec;
    return Failure(ExitStatus::Plugin, QStringLiteral("the toolkit has no GBK codec, which the plug-in encodes with"));
}

} // namespace velkora
