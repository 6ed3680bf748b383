// The plug-in's entries against the least work any implementation must do for the
// same job, and the ratio of the two.

#include "pluginModule.h"
#include "rasterModel.h"

#include <benchmark/benchmark.h>

#include <QtCore/QTextCodec>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

const int pictureRows = 20000;
const int pictureWidth = 576;
const int commandSize = 76;

const PluginModule &plugin()
{
    static const PluginModule module;
    if (!module.isLoaded()) {
        std::fprintf(stderr, "cannot load the plug-in: %s\n", module.error().c_str());
        std::exit(1);
    }
    return module;
}

QImage benchmarkPicture(int rows)
{
    QImage picture(pictureWidth, rows, QImage::Format_Mono);
    std::mt19937 random(rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < picture.bytesPerLine(); ++x)
            picture.scanLine(y)[x] = uchar(random());
    return picture;
}

QStringList benchmarkLines()
{
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines.append(QString::fromUtf16(u"\u5546\u54C1 %1 \u4E2D\u6587 x %2 = %3.50 RMB")
                         .arg(i).arg(i % 7 + 1).arg(i % 100));
    return lines;
}

// A send list as the previous job left it: rows commands and the feed.
QVector<QByteArray> previousSendList(int rows)
{
    QImage picture = benchmarkPicture(rows);
    QVector<QByteArray> sendList;
    plugin().getSendBuffer(picture, sendList, rows, pictureWidth);
    return sendList;
}

void GetSendBuffer(benchmark::State &state)
{
    QImage picture = benchmarkPicture(pictureRows);
    QVector<QByteArray> sendList = previousSendList(pictureRows);
    for (auto _ : state) {
        plugin().getSendBuffer(picture, sendList, pictureRows, pictureWidth);
        benchmark::DoNotOptimize(sendList.constData());
    }
}

// The floor: the previous chunks replaced by as many new 76-byte chunks, copied from
// bytes already in place, and the feed.
void GetSendBufferFloor(benchmark::State &state)
{
    const QByteArray commands(pictureRows * commandSize, '\x1B');
    QVector<QByteArray> sendList = previousSendList(pictureRows);
    for (auto _ : state) {
        sendList = QVector<QByteArray>();
        sendList.reserve(pictureRows + 8);
        for (int r = 0; r < pictureRows; ++r)
            sendList.append(QByteArray(commands.constData() + r * commandSize, commandSize));
        const QByteArray lineBreak("\r\n");
        for (int i = 0; i < 8; ++i)
            sendList.append(lineBreak);
        benchmark::DoNotOptimize(sendList.constData());
    }
}

// The job byte by byte, as written out in the tests' model.
void GetSendBufferLiteral(benchmark::State &state)
{
    const QImage picture = benchmarkPicture(pictureRows);
    for (auto _ : state)
        benchmark::DoNotOptimize(model::rasterJob(picture, pictureRows, pictureWidth).constData());
}

void PrintTextData(benchmark::State &state)
{
    const QStringList lines = benchmarkLines();
    // The host releases the previous job after the next is built, as a host that keeps
    // its last job does: the heap then has room for the chunks instead of growing and
    // shrinking by a job's size on every call, which would time the kernel, not the entry.
    QVector<QByteArray> previous;
    for (auto _ : state) {
        QVector<QByteArray> sendList;
        plugin().printTextData(lines, sendList);
        benchmark::DoNotOptimize(sendList.constData());
        previous.swap(sendList);
    }
}

// The floor: one codec lookup and one encoding per line.
void PrintTextDataFloor(benchmark::State &state)
{
    const QStringList lines = benchmarkLines();
    for (auto _ : state) {
        for (const QString &line : lines)
            benchmark::DoNotOptimize(QTextCodec::codecForName("GBK")->fromUnicode(line).constData());
    }
}

double fastest(const std::vector<double> &times)
{
    return *std::min_element(times.begin(), times.end());
}

// The fastest of several repetitions: on a shared machine the others only add noise.
void measured(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", fastest);
}

BENCHMARK(GetSendBuffer)->Apply(measured);
BENCHMARK(GetSendBufferFloor)->Apply(measured);
BENCHMARK(GetSendBufferLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintTextData)->Apply(measured);
BENCHMARK(PrintTextDataFloor)->Apply(measured);

// Shows the runs as usual and keeps their times for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void printRatio(const std::string &name, const std::string &floor) const
    {
        const auto ours = times.find(name), least = times.find(floor);
        if (ours != times.end() && least != times.end())
            std::printf("%-22s %6.2fx its floor %s\n", name.c_str(), ours->second / least->second,
                        floor.c_str());
    }

private:
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.printRatio("GetSendBuffer", "GetSendBufferFloor");
    reporter.printRatio("GetSendBufferLiteral", "GetSendBufferFloor");
    reporter.printRatio("PrintTextData", "PrintTextDataFloor");
    benchmark::Shutdown();
    return 0;
}
