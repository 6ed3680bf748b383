// The picture path: a decoded picture in memory to the job's send list, and the
// whole run of velkora-print from a PNG file to a job file.

#include "dithering.h"
#include "pluginLoader.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

const int width = 576;
const int height = 20000;

// The same picture encoder-bench.mjs draws: a ramp across, stripes down, a weave
// of both, so that every dithering has work on every pixel.
QImage benchPicture()
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / (width - 1), (y * 7) % 256, (x ^ y) & 255);
    }
    return picture;
}

const QImage &picture()
{
    static const QImage shared = benchPicture();
    return shared;
}

Velkora9GetSendBufferFunction getSendBuffer()
{
    static velkora::PluginLoader plugin;
    static const Velkora9GetSendBufferFunction entry = [] {
        const velkora::Outcome<velkora::Done> loaded = plugin.load(QStringLiteral(VELKORA9_MODULE_PATH));
        if (loaded.failed()) {
            std::fprintf(stderr, "%s\n", loaded.failure().message().toLocal8Bit().constData());
            std::exit(1);
        }
        return plugin.getSendBuffer().value();
    }();
    return entry;
}

void picturePath(benchmark::State &state, const char *name)
{
    const velkora::Dithering dithering = velkora::ditheringFromName(QLatin1String(name)).value();
    const Velkora9GetSendBufferFunction entry = getSendBuffer();
    for (auto _ : state) {
        QImage dots = velkora::dither(picture(), dithering, width, 0);
        QVector<QByteArray> sendList;
        entry(dots, sendList, dots.height(), dots.width());
        benchmark::DoNotOptimize(sendList.constData());
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}

void pngToJobFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("picture.png"));
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    if (!picture().save(png)) {
        state.SkipWithError("cannot write the picture");
        return;
    }
    for (auto _ : state) {
        const int status = QProcess::execute(QStringLiteral(VELKORA_PRINT_PATH),
                                             {QStringLiteral("image"), png, QStringLiteral("--to"), job,
                                              QStringLiteral("--plugin"), QStringLiteral(VELKORA9_MODULE_PATH)});
        if (status != 0) {
            state.SkipWithError("velkora-print failed");
            return;
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(picturePath, floyd_steinberg, "floyd-steinberg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(picturePath, atkinson, "atkinson")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(picturePath, threshold, "threshold")->Unit(benchmark::kMillisecond);
BENCHMARK(pngToJobFile)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Made before the clock runs: the picture, and the plug-in loaded.
    picture();
    getSendBuffer();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
