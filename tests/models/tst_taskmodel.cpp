#include "modelfixtures.h"
#include "models/models.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <algorithm>

using namespace ModelFixtures;

namespace {

// Distinct keys in every order, so each order is fully defined.
const char* const cSortTasks = R"([
    {"id": 1, "task_name": "cherry", "status": {"status": "Todo"},
     "priority": {"id": 2}, "due_date": "10/Jan/2024"},
    {"id": 2, "task_name": "apple", "status": {"status": "In Progress"},
     "priority": {"id": 5}, "due_date": "2/Feb/2024 09:00"},
    {"id": 3, "task_name": "Banana", "status": {"status": "On Hold"},
     "due_date": "15/Mar/2023"},
    {"id": 4, "task_name": "date fix", "status": {"status": "QA Review"},
     "priority": {"id": 1}, "due_date": "5/Mar/2025"}
])";

QStringList capturedLog;

void captureMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg)
        capturedLog.append(message);
}

} // namespace

class TestTaskModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void roles_data();
    void roles();
    void filters_data();
    void filters();
    void filterChangeResetsAndKeepsTheOrder();
    void rowsStayValidWhenRecordsGo();
    void clicks_data();
    void clicks();
    void reapplyKeepsTheOrder();
    void sortResetsOnlyTheTaskList();
    void sortShowsOnlyFilteredTasks();
    void dueDateGroups();
    void dueDateLog_data();
    void dueDateLog();
    void dueDateOrderOfAManyTaskList();
};

void TestTaskModel::initTestCase()
{
    // Before any test touches the shared order: a run starts with names A to Z, and the first
    // click on the names turns them round.
    removeSavedFiles();
    Models models;
    models.onUpdateTaskModel(records(cSortTasks));
    QCOMPARE(ids(models.taskModel()), QList<int>({2, 3, 1, 4}));
    models.sortModel(0, true);
    QCOMPARE(ids(models.taskModel()), QList<int>({4, 1, 3, 2}));
}

void TestTaskModel::init()
{
    removeSavedFiles();
    TaskModel::restoreInitialSortOrder();
}

void TestTaskModel::roles_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("role");
    QTest::addColumn<QVariant>("expected");

    auto row = [](const char* name, const char* json, const char* role, const QVariant& value) {
        QTest::newRow(name) << QByteArray(json) << QByteArray(role) << value;
    };
    const QVariant none;
    const QVariant empty(QString{});
    row("name as text", R"({"name": "Alpha"})", "elName", QStringLiteral("Alpha"));
    row("name as array", R"({"name": ["Alpha", "Beta"]})", "elName", QStringLiteral("Alpha"));
    row("name as empty array", R"({"name": []})", "elName", empty);
    row("name undefined", R"({"name": "undefined"})", "elName", empty);
    row("name missing", "{}", "elName", empty);
    row("name a number", R"({"name": 5})", "elName", empty);
    row("id", R"({"id": 7})", "elId", 7);
    row("id as text", R"({"id": "7"})", "elId", 0);
    row("priority", R"({"priority": {"priority": "High", "id": 2}})", "elPriority",
        QStringLiteral("High"));
    row("priority missing", "{}", "elPriority", empty);
    row("due date with time", R"({"due_date": "12/Mar/2024 10:00"})", "elDueDate",
        QStringLiteral("12/Mar/2024"));
    row("due date alone", R"({"due_date": "12/Mar/2024"})", "elDueDate",
        QStringLiteral("12/Mar/2024"));
    row("due date after a space", R"({"due_date": " 12/Mar/2024"})", "elDueDate",
        QStringLiteral(" 12/Mar/2024"));
    row("due date missing", "{}", "elDueDate", empty);
    row("status", R"({"status": {"status": "Completed"}})", "elStatus",
        QStringLiteral("Completed"));
    row("task status", R"({"status": {"status": "Completed"}})", "elTaskStatus",
        QStringLiteral("Completed"));
    row("status as text", R"({"status": "Completed"})", "elStatus", empty);
    row("task name", R"({"task_name": "Fix undefined"})", "elTaskName",
        QStringLiteral("Fix undefined"));
    row("project id", R"({"project_id": {"id": 14}})", "elTaskProjectId", 14);
    row("project id as number", R"({"project_id": 14})", "elTaskProjectId", 0);
    row("client id", R"({"client": {"id": 5, "name": "A"}})", "elTaskClientId", 5);
    row("client as text", R"({"client": "5"})", "elTaskClientId", 0);

    const char* full = R"({"id": 1, "name": "n", "task_name": "t", "project_id": {"id": 2},
        "client": {"id": 3}, "status": {"status": "Todo"}, "priority": {"priority": "Low"},
        "due_date": "1/Jan/2024"})";
    for (const char* role :
         {"elProjectId", "elProjectName", "elTaskPriority", "elTaskDueDate", "elTaskActive"})
        row(role, full, role, none);
}

void TestTaskModel::roles()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, role);
    QFETCH(QVariant, expected);

    Models models;
    models.onUpdateTaskModel({record(json.constData())});
    const QAbstractItemModel* tasks = models.taskModel();
    QCOMPARE(tasks->rowCount(), 1);

    const QVariant actual = value(tasks, 0, role);
    QCOMPARE(actual.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(actual.typeId(), expected.typeId());
        QCOMPARE(actual, expected);
    }
    // Numbers outside the table, and rows or indices that are not there, have no value.
    QVERIFY(!tasks->data(tasks->index(0, 0), 5).isValid());
    QVERIFY(!tasks->data(tasks->index(0, 0), 6).isValid());
    QVERIFY(!tasks->data(QModelIndex(), 0).isValid());
}

void TestTaskModel::filters_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("project");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QList<int>>("expected");

    // The rows that pass, in the order a run starts with: names A to Z.
    QTest::newRow("no filter") << 0 << 0 << "" << QList<int>{6, 3, 2, 4, 5, 1};
    // Only "client" as an object with the id passes: not a number, a text, a missing key or
    // another id.
    QTest::newRow("client") << 5 << 0 << "" << QList<int>{6, 1};
    QTest::newRow("project") << 0 << 14 << "" << QList<int>{2, 4, 1};
    QTest::newRow("keyword ignores case") << 0 << 0 << "ABC" << QList<int>{6, 1};
    QTest::newRow("keyword lower case") << 0 << 0 << "fix" << QList<int>{6, 3, 2};
    QTest::newRow("keyword a space") << 0 << 0 << " " << QList<int>{6, 3, 2, 5};
    QTest::newRow("client and keyword") << 5 << 0 << "FIX" << QList<int>{6};
    QTest::newRow("client and project") << 5 << 15 << "" << QList<int>{6};
    QTest::newRow("all three, nothing left") << 5 << 14 << "fix" << QList<int>{};
    QTest::newRow("client nobody has") << 6000 << 0 << "" << QList<int>{};
}

void TestTaskModel::filters()
{
    QFETCH(int, client);
    QFETCH(int, project);
    QFETCH(QString, keyword);
    QFETCH(QList<int>, expected);

    Models models;
    models.onUpdateTaskModel(records(R"([
        {"id": 1, "task_name": "xAbCx", "client": {"id": 5}, "project_id": {"id": 14}},
        {"id": 2, "task_name": "Fix login", "client": 5, "project_id": {"id": 14}},
        {"id": 3, "task_name": "fix crash", "client": "5", "project_id": {"id": 15}},
        {"id": 4, "task_name": "Plan", "project_id": {"id": 14}},
        {"id": 5, "task_name": "Release notes", "client": {"id": 6}, "project_id": {"id": 15}},
        {"id": 6, "task_name": "abc fix", "client": {"id": 5}, "project_id": {"id": 15}}
    ])"));
    models.filterTasksByClient(client);
    models.filterTasksByProject(project);
    models.filterTasksByKeyword(keyword);
    QCOMPARE(ids(models.taskModel()), expected);

    // The filters stay for the next list, and an empty list shows nothing.
    models.onUpdateTaskModel({});
    QCOMPARE(models.taskModel()->rowCount(), 0);
}

void TestTaskModel::filterChangeResetsAndKeepsTheOrder()
{
    Models models;
    models.onUpdateTaskModel(records(cSortTasks));
    models.sortModel(2, true);
    QCOMPARE(ids(models.taskModel()), QList<int>({3, 4, 1, 2}));

    QSignalSpy resets(models.taskModel(), &QAbstractItemModel::modelReset);
    models.filterTasksByProject(0);
    models.filterTasksByProject(0);
    QCOMPARE(resets.count(), 2);
    QCOMPARE(ids(models.taskModel()), QList<int>({3, 4, 1, 2}));

    // Every filter keeps the chosen order, in either direction, and so does the next list.
    models.filterTasksByKeyword(QStringLiteral("a"));
    QCOMPARE(ids(models.taskModel()), QList<int>({3, 4, 2}));
    models.filterTasksByClient(0);
    QCOMPARE(ids(models.taskModel()), QList<int>({3, 4, 2}));
    models.sortModel(2, true);
    models.filterTasksByKeyword(QString());
    QCOMPARE(ids(models.taskModel()), QList<int>({2, 1, 4, 3}));
    models.onUpdateTaskModel(records(cSortTasks));
    QCOMPARE(ids(models.taskModel()), QList<int>({2, 1, 4, 3}));
}

void TestTaskModel::rowsStayValidWhenRecordsGo()
{
    Models models;
    QAbstractItemModelTester tester(models.taskModel());
    models.onUpdateTaskModel(records(cSortTasks));
    models.filterTasksByKeyword(QStringLiteral("a"));
    QCOMPARE(ids(models.taskModel()), QList<int>({2, 3, 4}));
    const QPersistentModelIndex third = models.taskModel()->index(2, 0);

    models.onUpdateTaskModel(records(R"([{"id": 3, "task_name": "Banana"}])"));

    QVERIFY(!third.isValid());
    QCOMPARE(ids(models.taskModel()), QList<int>({3}));
    QVERIFY(!models.taskModel()->data(models.taskModel()->index(2, 0), 1).isValid());
}

void TestTaskModel::clicks_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("start: names A to Z") << QList<int>{} << QList<int>{2, 3, 1, 4};
    QTest::newRow("task list: Z to A") << QList<int>{0} << QList<int>{4, 1, 3, 2};
    QTest::newRow("task list twice") << QList<int>{0, 0} << QList<int>{2, 3, 1, 4};
    QTest::newRow("status ascending") << QList<int>{1} << QList<int>{2, 3, 4, 1};
    QTest::newRow("status twice") << QList<int>{1, 1} << QList<int>{1, 4, 3, 2};
    QTest::newRow("priority ascending, none first") << QList<int>{2} << QList<int>{3, 4, 1, 2};
    QTest::newRow("priority twice, none last") << QList<int>{2, 2} << QList<int>{2, 1, 4, 3};
    QTest::newRow("due date ascending") << QList<int>{3} << QList<int>{3, 1, 2, 4};
    QTest::newRow("due date twice") << QList<int>{3, 3} << QList<int>{4, 2, 1, 3};
    QTest::newRow("back to names reverses them again")
        << QList<int>{0, 1, 0} << QList<int>{2, 3, 1, 4};
    QTest::newRow("each order keeps its direction")
        << QList<int>{1, 2, 1} << QList<int>{1, 4, 3, 2};
    QTest::newRow("type 7 changes nothing") << QList<int>{7} << QList<int>{2, 3, 1, 4};
    QTest::newRow("type -1 after status") << QList<int>{1, -1} << QList<int>{2, 3, 4, 1};
    QTest::newRow("type 4 keeps the direction") << QList<int>{2, 4, 2} << QList<int>{2, 1, 4, 3};
}

void TestTaskModel::clicks()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, expected);

    Models models;
    models.onUpdateTaskModel(records(cSortTasks));
    for (int type : clicks)
        models.sortModel(type, true);
    QCOMPARE(ids(models.taskModel()), expected);

    // The order holds for the next list, whatever the order of its records.
    QList<QJsonObject> reversed = records(cSortTasks);
    std::reverse(reversed.begin(), reversed.end());
    models.onUpdateTaskModel(reversed);
    QCOMPARE(ids(models.taskModel()), expected);
}

void TestTaskModel::reapplyKeepsTheOrder()
{
    Models models;
    models.onUpdateTaskModel(records(cSortTasks));
    models.sortModel(0, true);
    models.filterTasksByClient(0);
    QCOMPARE(ids(models.taskModel()), QList<int>({4, 1, 3, 2}));

    // Without a click the type is ignored: names, still Z to A.
    models.sortModel(2, false);
    QCOMPARE(ids(models.taskModel()), QList<int>({4, 1, 3, 2}));
    // ... and the next click on names makes them A to Z.
    models.sortModel(0, true);
    QCOMPARE(ids(models.taskModel()), QList<int>({2, 3, 1, 4}));
}

void TestTaskModel::sortResetsOnlyTheTaskList()
{
    Models models;
    models.onUpdateTaskModel(records(cSortTasks));
    QSignalSpy taskResets(models.taskModel(), &QAbstractItemModel::modelReset);
    QSignalSpy reassignResets(models.taskModelReassign(), &QAbstractItemModel::modelReset);

    models.sortModel(1, true);
    models.sortModel(7, true);

    QCOMPARE(taskResets.count(), 2);
    QCOMPARE(reassignResets.count(), 0);
    QCOMPARE(ids(models.taskModel()), QList<int>({2, 3, 4, 1}));
    QCOMPARE(ids(models.taskModelReassign()), QList<int>({2, 3, 1, 4}));
}

void TestTaskModel::sortShowsOnlyFilteredTasks()
{
    Models models;
    models.onUpdateTaskModel(records(R"([
        {"id": 1, "task_name": "fix b"}, {"id": 2, "task_name": "plan"},
        {"id": 3, "task_name": "Fix a"}, {"id": 4, "task_name": "prefix c"}
    ])"));
    models.filterTasksByKeyword(QStringLiteral("fix"));
    models.sortModel(0, true);
    QCOMPARE(ids(models.taskModel()), QList<int>({4, 1, 3}));

    models.filterTasksByKeyword(QStringLiteral("nothing"));
    for (int type = 0; type < 4; ++type) {
        models.sortModel(type, true);
        QCOMPARE(models.taskModel()->rowCount(), 0);
    }
}

void TestTaskModel::dueDateGroups()
{
    // Rank of each due date in ascending order; equal ranks may come in any order.
    const QList<std::pair<const char*, int>> dates = {
        {"31/Feb/2024", 0}, {"5/march/2024", 0},     {"", 1},
        {"2024-03-05", 1},  {"5/Mar/2024/1", 1},     {"1/Jan/1970", 1},
        {"15/Mar/2023", 2}, {"10/Jan/2024", 3},      {"2/Feb/2024 09:00", 4},
        {"05/Mar/2024", 5}, {"6/Mar/2024 23:59", 6}, {"5/Mar/2025", 7},
    };
    QList<QJsonObject> tasks;
    QHash<int, int> rankOf;
    for (int i = 0; i < dates.size(); ++i) {
        QJsonObject task{{"id", i + 1}, {"due_date", QString::fromUtf8(dates.at(i).first)}};
        tasks.append(task);
        rankOf.insert(i + 1, dates.at(i).second);
    }
    auto ranks = [&rankOf](const QList<int>& ids) {
        QList<int> list;
        for (int id : ids)
            list.append(rankOf.value(id));
        return list;
    };
    QList<int> ascending = rankOf.values();
    std::sort(ascending.begin(), ascending.end());
    QList<int> descending = ascending;
    std::reverse(descending.begin(), descending.end());

    Models models;
    models.onUpdateTaskModel(tasks);
    models.sortModel(3, true);
    QCOMPARE(ranks(ids(models.taskModel())), ascending);
    models.sortModel(3, true);
    QCOMPARE(ranks(ids(models.taskModel())), descending);
}

void TestTaskModel::dueDateLog_data()
{
    QTest::addColumn<QString>("dueDate");
    QTest::addColumn<bool>("logged");
    QTest::addColumn<QList<int>>("ascending");

    // Beside the checked date, task 1 is due 10/Jan/2024 and task 3 has no due date (1970).
    QTest::newRow("impossible day, parts in range")
        << "31/Feb/2024" << false << QList<int>{2, 3, 1};
    QTest::newRow("month not abbreviated") << "5/march/2024" << false << QList<int>{2, 3, 1};
    QTest::newRow("day 0") << "0/Jan/2024" << true << QList<int>{2, 3, 1};
    QTest::newRow("day not a number") << "x/Jan/2024" << true << QList<int>{2, 3, 1};
    QTest::newRow("year 50 is a date in the year 50") << "5/Jan/50" << true << QList<int>{2, 3, 1};
    QTest::newRow("year 1971") << "5/Jan/1971" << false << QList<int>{3, 2, 1};
    QTest::newRow("one-digit day") << "5/Mar/2025" << false << QList<int>{3, 1, 2};
    QTest::newRow("two-digit day") << "05/Mar/2025" << false << QList<int>{3, 1, 2};
}

void TestTaskModel::dueDateLog()
{
    QFETCH(QString, dueDate);
    QFETCH(bool, logged);
    QFETCH(QList<int>, ascending);

    Models models;
    QList<QJsonObject> tasks = records(R"([{"id": 1, "due_date": "10/Jan/2024"}, {"id": 2},
                                           {"id": 3, "due_date": ""}])");
    tasks[1].insert(QStringLiteral("due_date"), dueDate);
    models.onUpdateTaskModel(tasks);

    capturedLog.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    models.sortModel(3, true);
    qInstallMessageHandler(previous);

    QCOMPARE(ids(models.taskModel()), ascending);
    // One line for the bad date of the one task, not one for each comparison it takes part in.
    QCOMPARE(capturedLog.size(), logged ? 1 : 0);
    for (const QString& line : std::as_const(capturedLog))
        QCOMPARE(line, QStringLiteral("Invalid date format"));
}

void TestTaskModel::dueDateOrderOfAManyTaskList()
{
    // Many tasks with many equal dates and every kind of bad date, each with the day it must
    // sort as: a date that cannot exist before every real one, a text not in three parts with
    // 1 January 1970.
    const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const qint64 impossible = QDate().toJulianDay();
    const qint64 shapeless = QDate(1970, 1, 1).toJulianDay();
    QList<QJsonObject> tasks;
    QHash<int, qint64> dayOf;
    for (int i = 0; i < 600; ++i) {
        const int day = 1 + (i * 7) % 31;
        const int month = (i / 3) % 12;
        const int year = 2023 + i % 3;
        QString text = QStringLiteral("%1/%2/%3").arg(day).arg(months[month]).arg(year);
        qint64 expected = QDate(year, month + 1, day).toJulianDay();
        switch (i % 10) {
        case 1:
            text += QStringLiteral(" 09:30:00");
            break;
        case 3:
            text = QStringLiteral("%1/%2/%3")
                       .arg(day)
                       .arg(QString::fromLatin1(months[month]).toLower())
                       .arg(year);
            expected = impossible;
            break;
        case 5:
            text = i % 20 == 5 ? QString() : text + QStringLiteral("/x");
            expected = shapeless;
            break;
        case 7:
            text = QStringLiteral("x/Mar/2024");
            expected = impossible;
            break;
        }
        tasks.append(QJsonObject{{"id", i + 1}, {"due_date", text}});
        dayOf.insert(i + 1, expected);
    }

    Models models;
    models.onUpdateTaskModel(tasks);
    for (const bool ascending : {true, false}) {
        models.sortModel(3, true);
        const QList<int> order = ids(models.taskModel());
        QCOMPARE(order.size(), tasks.size());
        for (qsizetype row = 1; row < order.size(); ++row) {
            const qint64 before = dayOf.value(order.at(row - 1));
            const qint64 after = dayOf.value(order.at(row));
            QVERIFY2(ascending ? before <= after : before >= after,
                     qPrintable(QStringLiteral("row %1").arg(row)));
        }
    }
}

QTEST_GUILESS_MAIN(TestTaskModel)
#include "tst_taskmodel.moc"
