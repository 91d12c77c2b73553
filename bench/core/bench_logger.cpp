// Log lines per second, from one thread and from several at once: every thread of the tracker
// writes to the one shared log, so contention on it is what later changes must not worsen.
#include "core/logger.h"

#include <QDebug>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_LogLine(benchmark::State& state)
{
    const QString message =
        QStringLiteral("Screenshot uploaded: request 1765690000000, 153604 bytes");
    for (auto _ : state)
        qDebug().noquote() << message;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogLine)->Threads(1)->Threads(4)->UseRealTime();

int main(int argc, char** argv)
{
    // The log goes to the working directory; keep it out of the caller's.
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        return 1;
    Logger::setup();
    Logger::install();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Logger::release();
    return 0;
}
