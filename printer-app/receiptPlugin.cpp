#include "receiptDriver.h"

#include "pluginLoader.h"

namespace velkora {

namespace {

ReceiptPlugin entries;

} // namespace

Outcome<Done> loadReceiptPlugin()
{
    // Kept loaded until the process ends: jobs call into it on their own threads.
    static PluginLoader loader;
    const Outcome<Done> loaded = loader.load(PluginLoader::defaultPath());
    if (loaded.failed())
        return loaded;
    const Outcome<Velkora9PrintTextDataFunction> printTextData = loader.printTextData();
    if (printTextData.failed())
        return printTextData.failure();
    const Outcome<Velkora9GetSendBufferFunction> getSendBuffer = loader.getSendBuffer();
    if (getSendBuffer.failed())
        return getSendBuffer.failure();
    entries.printTextData = printTextData.value();
    entries.getSendBuffer = getSendBuffer.value();
    return done;
}

const ReceiptPlugin &receiptPlugin()
{
    return entries;
}

} // namespace velkora
