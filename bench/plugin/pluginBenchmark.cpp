// The plug-in's entries against the least work any implementation must do for the
// same job, and the ratio of the two.

#include "benchmarkJobs.h"
#include "pluginModule.h"
#include "rasterModel.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

const int pictureRows = 20000;
const int textLines = 20000;

const PluginModule &plugin()
{
    static const PluginModule module;
    if (!module.isLoaded()) {
        std::fprintf(stderr, "cannot load the plug-in: %s\n", module.error().c_str());
        std::exit(1);
    }
    return module;
}

// A send list as the previous job left it: rows commands and the feed.
QVector<QByteArray> previousSendList(int rows)
{
    QImage picture = benchjobs::picture(rows);
    QVector<QByteArray> sendList;
    plugin().getSendBuffer(picture, sendList, rows, benchjobs::pictureWidth);
    return sendList;
}

void GetSendBuffer(benchmark::State &state)
{
    QImage picture = benchjobs::picture(pictureRows);
    QVector<QByteArray> sendList = previousSendList(pictureRows);
    for (auto _ : state) {
        plugin().getSendBuffer(picture, sendList, pictureRows, benchjobs::pictureWidth);
        benchmark::DoNotOptimize(sendList.constData());
    }
}

void GetSendBufferFloor(benchmark::State &state)
{
    const QByteArray commands = benchjobs::floorCommands(pictureRows);
    QVector<QByteArray> sendList = previousSendList(pictureRows);
    for (auto _ : state) {
        benchjobs::imageFloor(commands, pictureRows, sendList);
        benchmark::DoNotOptimize(sendList.constData());
    }
}

// The job byte by byte, as written out in the tests' model.
void GetSendBufferLiteral(benchmark::State &state)
{
    const QImage picture = benchjobs::picture(pictureRows);
    for (auto _ : state)
        benchmark::DoNotOptimize(model::rasterJob(picture, pictureRows, benchjobs::pictureWidth).constData());
}

void PrintTextData(benchmark::State &state)
{
    const QStringList lines = benchjobs::lines(textLines);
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
    const QStringList lines = benchjobs::lines(textLines);
    for (auto _ : state) {
        for (const QString &line : lines)
            benchmark::DoNotOptimize(QTextCodec::codecForName("GBK")->fromUnicode(line).constData());
    }
}

// A host that sends each job, releases it and leaves the allocator to give the memory
// back sees every call start in a cold heap: the job's pages are faulted in again.
template <typename Job>
void inColdHeap(benchmark::State &state, Job job)
{
    QVector<QByteArray> sendList;
    for (auto _ : state) {
        state.PauseTiming();
        sendList = QVector<QByteArray>();
        malloc_trim(0);
        state.ResumeTiming();
        job(sendList);
        benchmark::DoNotOptimize(sendList.constData());
    }
}

void GetSendBufferColdHeap(benchmark::State &state)
{
    const int rows = int(state.range(0));
    QImage picture = benchjobs::picture(rows);
    inColdHeap(state, [&](QVector<QByteArray> &sendList) {
        plugin().getSendBuffer(picture, sendList, rows, benchjobs::pictureWidth);
    });
}

void GetSendBufferFloorColdHeap(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QByteArray commands = benchjobs::floorCommands(rows);
    inColdHeap(state, [&](QVector<QByteArray> &sendList) { benchjobs::imageFloor(commands, rows, sendList); });
}

void PrintTextDataColdHeap(benchmark::State &state)
{
    const QStringList lines = benchjobs::lines(int(state.range(0)));
    inColdHeap(state, [&](QVector<QByteArray> &sendList) { plugin().printTextData(lines, sendList); });
}

void PrintTextDataFloorColdHeap(benchmark::State &state)
{
    const QStringList lines = benchjobs::lines(int(state.range(0)));
    inColdHeap(state, [&](QVector<QByteArray> &sendList) { sendList = benchjobs::textFloor(lines); });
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

void pictureSizes(benchmark::internal::Benchmark *benchmark)
{
    measured(benchmark->Arg(1000)->Arg(10000)->Arg(20000)->Arg(100000)->Arg(400000));
}

void textSizes(benchmark::internal::Benchmark *benchmark)
{
    measured(benchmark->Arg(1000)->Arg(20000)->Arg(200000));
}

BENCHMARK(GetSendBufferColdHeap)->Apply(pictureSizes);
BENCHMARK(GetSendBufferFloorColdHeap)->Apply(pictureSizes);
BENCHMARK(PrintTextDataColdHeap)->Apply(textSizes);
BENCHMARK(PrintTextDataFloorColdHeap)->Apply(textSizes);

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
            const std::string name = run.run_name.function_name
                                     + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                times[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                times[name] = run.GetAdjustedRealTime();
        }
    }

    void printRatio(const std::string &name, const std::string &floor) const
    {
        const auto ours = times.find(name), least = times.find(floor);
        if (ours != times.end() && least != times.end())
            std::printf("%-29s %6.2fx its floor %s\n", name.c_str(), ours->second / least->second, floor.c_str());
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
    for (const char *rows : {"1000", "10000", "20000", "100000", "400000"})
        reporter.printRatio(std::string("GetSendBufferColdHeap/") + rows,
                            std::string("GetSendBufferFloorColdHeap/") + rows);
    for (const char *lines : {"1000", "20000", "200000"})
        reporter.printRatio(std::string("PrintTextDataColdHeap/") + lines,
                            std::string("PrintTextDataFloorColdHeap/") + lines);
    benchmark::Shutdown();
    return 0;
}
