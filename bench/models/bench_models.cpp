// Time per task of the task list's refresh (reset, filters and sort) and of saving and restoring
// the task list. Both run on every list the service sends, so a change that makes either grow
// faster than n log n shows here as a rising time per task between the two sizes.
#include "models/savedlists.h"
#include "models/taskmodel.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const char* const cMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const cStatuses[] = {"Todo", "In Progress", "On Hold", "QA Review", "Completed"};
const char* const cPriorities[] = {"Highest", "High", "Medium", "Low", "Lowest"};

// Tasks shaped like the service's: a few dozen projects and clients, mixed statuses and due dates.
QList<QJsonObject> typicalTasks(int count)
{
    QList<QJsonObject> tasks;
    tasks.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int project = 1 + (i * 7) % 40;
        const int priority = i % 5;
        QJsonObject task{
            {"id", 100000 + i},
            {"task_name",
             QStringLiteral("Task %1 of project %2").arg((i * 7919) % count).arg(project)},
            {"key", QStringLiteral("CT-%1").arg(i)},
            {"name", QStringLiteral("Task %1").arg(i)},
            {"description", QStringLiteral("<p>Details&nbsp;of the task %1</p>").arg(i)},
            {"team_id", 3},
            {"status", QJsonObject{{"id", i % 5}, {"status", cStatuses[i % 5]}}},
            {"priority", QJsonObject{{"id", priority + 1}, {"priority", cPriorities[priority]}}},
            {"due_date", QStringLiteral("%1/%2/%3 10:00:00")
                             .arg(1 + i % 28)
                             .arg(cMonths[(i / 28) % 12])
                             .arg(2023 + i % 3)},
            {"project_id",
             QJsonObject{{"id", project}, {"project", QStringLiteral("Project %1").arg(project)}}},
            {"client", QJsonObject{{"id", 1 + project % 12},
                                   {"name", QStringLiteral("Client %1").arg(1 + project % 12)}}},
            {"updated_at", "2024-03-05 10:00:00"},
        };
        tasks.append(task);
    }
    return tasks;
}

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
    const QList<QJsonObject> tasks = typicalTasks(count);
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
    const QList<QJsonObject> tasks = typicalTasks(count);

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
