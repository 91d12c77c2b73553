// Time per task of the task list's refresh (reset, filters and sort) and of saving and restoring
// the task list. Both run on every list the service sends, so a change that makes either grow
// faster than n log n shows here as a rising time per task between the two sizes.
#include "models/savedlists.h"
#include "models/taskmodel.h"
#include "support/typicaltasks.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void setTimePerTask(benchmark::State& state, int tasks)
{
    state.counters["per_task"] = benchmark::Counter(
        tasks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const QHash<int, QByteArray> cRoles = {{0, "elName"}, {1, "elId"}};

// Arguments: number of tasks, sort order (0 name, 1 status, 2 priority, 3 due date).
void BM_TaskListRefresh(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QList<QJsonObject> tasks = BenchData::typicalTasks(count);
    TaskModel::restoreInitialSortOrder();
    TaskModel model(cRoles);
    model.sortModel(int(state.range(1)), true);
    // A keyword that most tasks pass, so the sort sees nearly the whole list.
    model.filterTasksByKeyword(QStringLiteral("task"));

    for (auto _ : state) {
        model.updateModel(tasks);
        benchmark::DoNotOptimize(model.rowCount());
    }
    setTimePerTask(state, count);
}
BENCHMARK(BM_TaskListRefresh)
    ->ArgsProduct({{1000, 10000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

void BM_TaskListSaveRestore(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QList<QJsonObject> tasks = BenchData::typicalTasks(count);

    for (auto _ : state) {
        SaveData(tasks, QStringLiteral("data_tasks"));
        const QList<QJsonObject> restored = RestoreData(QStringLiteral("data_tasks"));
        if (restored.size() != tasks.size())
            state.SkipWithError("restored list differs");
    }
    setTimePerTask(state, count);
}
BENCHMARK(BM_TaskListSaveRestore)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The saved lists go to the application data folder; keep the caller's own lists untouched.
    QTemporaryDir dataHome;
    if (!dataHome.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
