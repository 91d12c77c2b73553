/*
 * Tests the per-task lookup methods of Models, the status and priority tables, the two due-date
 * forms and the set of completed task ids. Each test builds a fresh Models, loads the contact and
 * task lists through the same update methods the lists normally arrive by, and calls the lookups
 * by name through QMetaObject::invokeMethod, so one data table can drive many methods with one
 * signature. The task list holds a repeated id 10, a record with no id, and clients given as an
 * object, as numeric text and as non-numeric text, so rows can show which record wins and what a
 * lookup returns when a field has another type. init removes saved files first, so no list from an
 * earlier test is read back.
 */
#include "modelfixtures.h"
#include "models/models.h"

using namespace ModelFixtures;

namespace {

// Record order matters: taskNumToTaskId rows index into it, with position 0 the first id 10,
// position 2 the second id 10 and position 3 the record without an id. Task 11 carries "undefined"
// in several fields, and every lookup on those fields returns empty.
const char* const cTasks = R"([
    {"id": 10, "task_name": "Write report", "key": "CT-10", "comments": "see notes",
     "updated_at": "2024-03-05 10:00:00", "due_date": "2024-3-5 10:00:00",
     "description": "Line&nbsp;one&NBSP;", "team_id": 4,
     "status": {"status": "Todo"}, "priority": {"priority": "Medium", "id": 3},
     "project_id": {"id": 2, "project": "Apollo", "description": "Moon"},
     "client": {"id": 3, "name": "Acme Corp"}, "user_id": {"id": 6}, "assignee": {"id": 8}},
    {"id": 11, "task_name": "Second", "status": {"status": "undefined"},
     "priority": {"priority": "medium"}, "description": "undefined",
     "project_id": {"id": 2, "project": "undefined"}, "due_date": "2024-03-05", "client": "5"},
    {"id": 10, "task_name": "Duplicate", "status": {"status": "Completed"}},
    {"task_name": "Without id", "status": {"status": "Completed"}},
    {"id": 12, "status": {"status": "Completed"}, "description": "&nbsp;&nbsp;", "client": "99"},
    {"id": 13, "status": {"status": "todo"}, "client": "abc", "team_id": "4"}
])";

// Both contacts have id 5. Task 11's client "5" resolves to "Ann Lee", so the first record wins
// and the "undefined" middle name is left out of the joined name.
const char* const cContacts =
    R"([{"id": 5, "firstname": "Ann", "middlename": "undefined", "lastname": "Lee"},
        {"id": 5, "firstname": "Second"}])";

// Loads contacts and tasks through the same methods a report of new lists would call.
void fill(Models& models)
{
    models.onUpdateContactModel(records(cContacts));
    models.onUpdateTaskModel(records(cTasks));
}

// Builds a one-record task list with id 40 and the given status text, so each status-table row is
// checked on its own. The status goes in through insert, so any string, empty ones included, is
// stored as given.
QList<QJsonObject> tasksWithStatus(const QString& status)
{
    QJsonObject task = record(R"({"id": 40})");
    task.insert(QStringLiteral("status"), QJsonObject{{QStringLiteral("status"), status}});
    return {task};
}

} // namespace

class TestLookups : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void textLookups_data();
    void textLookups();
    void numberLookups_data();
    void numberLookups();
    void statusTable_data();
    void statusTable();
    void priorityTable_data();
    void priorityTable();
    void dueDateForms_data();
    void dueDateForms();
    void completedIdsFollowEveryTaskList();
};

void TestLookups::init()
{
    removeSavedFiles();
}

void TestLookups::textLookups_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("taskId");
    QTest::addColumn<QString>("expected");

    // The method name is kept as a QByteArray because invokeMethod takes it as a const char*.
    auto row = [](const char* name, const char* method, int taskId, const char* expected) {
        QTest::newRow(name) << QByteArray(method) << taskId << QString::fromUtf8(expected);
    };
    row("name, first of two records", "taskIdToTaskName", 10, "Write report");
    // The record without an id has the name "Without id", yet id 0 returns empty, so a missing id
    // is never read as 0.
    row("name, id 0 matches no record", "taskIdToTaskName", 0, "");
    row("name, negative id", "taskIdToTaskName", -1, "");
    row("name, unknown id", "taskIdToTaskName", 99, "");
    row("key", "taskIdToKey", 10, "CT-10");
    row("comment", "taskIdToComment", 10, "see notes");
    row("last update as stored", "taskIdToLastUpdatedDate", 10, "2024-03-05 10:00:00");
    // Only the part before the space comes back, unpadded ("2024-3-5"). A date with no time, as on
    // task 11, comes back whole.
    row("due date with time", "taskIdToDueDate", 10, "2024-3-5");
    row("due date alone", "taskIdToDueDate", 11, "2024-03-05");
    // A space, not nothing: the edit window sends the text back, and the words stay apart.
    row("description &nbsp; as a space", "taskIdToTaskDescription", 10, "Line one&NBSP;");
    row("description undefined", "taskIdToTaskDescription", 11, "");
    // Two entities give two spaces; the result is not trimmed down to empty.
    row("description only &nbsp;", "taskIdToTaskDescription", 12, "  ");
    row("status", "taskIdToStatus", 10, "Todo");
    row("status undefined", "taskIdToStatus", 11, "");
    row("project name", "taskIdToProjectNameOriginal", 10, "Apollo");
    row("project name upper", "taskIdToProjectName", 10, "APOLLO");
    row("project name undefined", "taskIdToProjectName", 11, "");
    row("project description", "taskIdToProjectDescription", 10, "Moon");
    // Here taskIdToClientName gives the upper-cased name and taskIdToClientNameLower the name as
    // stored.
    row("client name upper", "taskIdToClientName", 10, "ACME CORP");
    row("client name as stored", "taskIdToClientNameLower", 10, "Acme Corp");
    // Task 11's client is the text "5", not an object, so this lookup finds no name, while
    // taskIdToClientNameOriginal reads the same text as a contact id.
    row("client name, client as object", "taskIdToClientName", 11, "");
    row("contact name of the client id", "taskIdToClientNameOriginal", 11, "Ann Lee");
    row("contact name, client as object", "taskIdToClientNameOriginal", 10, "");
    row("contact name, unknown contact", "taskIdToClientNameOriginal", 12, "");
    // "abc" gives no number, so no contact is looked up.
    row("contact name, client not a number", "taskIdToClientNameOriginal", 13, "");
}

void TestLookups::textLookups()
{
    QFETCH(QByteArray, method);
    QFETCH(int, taskId);
    QFETCH(QString, expected);

    // A fresh Models per row keeps rows from sharing any state.
    Models models;
    fill(models);
    QString answer;
    // Checking the invoke result makes a misspelt method name or a wrong signature fail the row
    // instead of comparing an untouched empty answer.
    QVERIFY(QMetaObject::invokeMethod(&models, method.constData(), Q_RETURN_ARG(QString, answer),
                                      Q_ARG(int, taskId)));
    QCOMPARE(answer, expected);
}

void TestLookups::numberLookups_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<int>("argument");
    QTest::addColumn<int>("expected");

    auto row = [](const char* name, const char* method, int argument, int expected) {
        QTest::newRow(name) << QByteArray(method) << argument << expected;
    };
    row("client id", "taskIdToClientId", 10, 3);
    // The client text "5" gives 0 here, although the contact lookup reads it as id 5.
    row("client id, client as text", "taskIdToClientId", 11, 0);
    row("project id", "taskIdToProjectId", 10, 2);
    row("project id, unknown task", "taskIdToProjectId", 99, 0);
    row("team id", "taskIdToTeamId", 10, 4);
    // team_id given as the text "4" gives 0; task 10's numeric 4 is read.
    row("team id as text", "taskIdToTeamId", 13, 0);
    row("team id, id 0", "taskIdToTeamId", 0, 0);
    row("creator", "taskIdToUserCreatedId", 10, 6);
    row("assignee", "taskIdToAssigneeId", 10, 8);
    row("assignee missing", "taskIdToAssigneeId", 11, 0);
    row("priority Medium", "taskIdToPriority", 10, 3);
    // The lower-case "medium" of task 11 gives 0, where task 10's "Medium" gives 3.
    row("priority medium", "taskIdToPriority", 11, 0);
    row("priority missing", "taskIdToPriority", 12, 0);
    row("status id of the first record", "taskIdToStatusId", 10, 21);
    row("status id, todo", "taskIdToStatusId", 13, 0);
    row("status id, unknown task", "taskIdToStatusId", 99, 0);
    row("status class Todo", "getTaskStatus", 10, 1);
    row("status class todo", "getTaskStatus", 13, 0);
    row("status class, id 0", "getTaskStatus", 0, 0);
    row("position 0", "taskNumToTaskId", 0, 10);
    // Positions count raw records, duplicates included, so position 2 is the second record with id
    // 10.
    row("position of the duplicate", "taskNumToTaskId", 2, 10);
    row("position of a record without id", "taskNumToTaskId", 3, 0);
    // There are six records, so 6 is one past the end.
    row("position past the end", "taskNumToTaskId", 6, 0);
    row("negative position", "taskNumToTaskId", -1, 0);
}

void TestLookups::numberLookups()
{
    QFETCH(QByteArray, method);
    QFETCH(int, argument);
    QFETCH(int, expected);

    Models models;
    fill(models);
    // Filters and order of the task list do not change what the lookups see.
    models.filterTasksByKeyword(QStringLiteral("second"));
    models.sortModel(0, true);

    // Starting at -1 means a call that never writes the answer cannot pass a row that expects 0.
    int answer = -1;
    QVERIFY(QMetaObject::invokeMethod(&models, method.constData(), Q_RETURN_ARG(int, answer),
                                      Q_ARG(int, argument)));
    QCOMPARE(answer, expected);
}

void TestLookups::statusTable_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("statusId");
    QTest::addColumn<int>("statusClass");
    QTest::addColumn<bool>("completed");

    // Both spellings of the review status map to id 1. Only "Completed" is completed: "Cancelled",
    // the lower-case "completed", "undefined" and the empty string are all id 0, class 0, not
    // completed.
    QTest::newRow("Requester Review") << "Requester Review" << 1 << 0 << false;
    QTest::newRow("Requestor Review") << "Requestor Review" << 1 << 0 << false;
    QTest::newRow("QA Review") << "QA Review" << 2 << 0 << false;
    QTest::newRow("On Hold") << "On Hold" << 3 << 1 << false;
    QTest::newRow("Requestor Feedback") << "Requestor Feedback" << 4 << 0 << false;
    QTest::newRow("Rejected") << "Rejected" << 7 << 1 << false;
    QTest::newRow("Todo") << "Todo" << 21 << 1 << false;
    QTest::newRow("In Progress") << "In Progress" << 22 << 0 << false;
    QTest::newRow("Completed") << "Completed" << 0 << 0 << true;
    QTest::newRow("Cancelled") << "Cancelled" << 0 << 0 << false;
    QTest::newRow("completed") << "completed" << 0 << 0 << false;
    QTest::newRow("undefined") << "undefined" << 0 << 0 << false;
    QTest::newRow("empty") << "" << 0 << 0 << false;
}

void TestLookups::statusTable()
{
    QFETCH(QString, status);
    QFETCH(int, statusId);
    QFETCH(int, statusClass);
    QFETCH(bool, completed);

    Models models;
    // One task per row, so the completed set holds at most id 40.
    models.onUpdateTaskModel(tasksWithStatus(status));
    QCOMPARE(models.taskIdToStatusId(40), statusId);
    QCOMPARE(models.getTaskStatus(40), statusClass);
    QCOMPARE(models.isCompleted(40), completed);
    // isCompleted and the completed-id set must agree for every status.
    QCOMPARE(models.completedTaskIds().contains(40), completed);
}

void TestLookups::priorityTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("level");

    // Levels run from 1 for "Highest" to 5 for "Lowest". The match is case-sensitive, and any
    // other name, empty included, gives 0.
    QTest::newRow("Highest") << "Highest" << 1;
    QTest::newRow("High") << "High" << 2;
    QTest::newRow("Medium") << "Medium" << 3;
    QTest::newRow("Low") << "Low" << 4;
    QTest::newRow("Lowest") << "Lowest" << 5;
    QTest::newRow("lower case") << "high" << 0;
    QTest::newRow("unknown") << "Urgent" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestLookups::priorityTable()
{
    QFETCH(QString, name);
    QFETCH(int, level);

    Models models;
    // normalizePriority needs no loaded list.
    QCOMPARE(models.normalizePriority(name), level);
}

void TestLookups::dueDateForms_data()
{
    QTest::addColumn<QString>("dueDate");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("calendar");

    // Worked case: "2024-3-5 10:00:00" shows as "05 Mar 2024" and as "2024-03-05" for the
    // calendar, so single-digit month and day are zero-padded. Both forms need a time after a
    // space; the date-alone row gives empty for both.
    QTest::newRow("date and time") << "2024-3-5 10:00:00"
                                   << "05 Mar 2024"
                                   << "2024-03-05";
    QTest::newRow("two-digit parts") << "2024-12-25 00:00"
                                     << "25 Dec 2024"
                                     << "2024-12-25";
    QTest::newRow("date alone") << "2024-03-05"
                                << ""
                                << "";
    // A leading space is not trimmed, so the text does not parse.
    QTest::newRow("leading space") << " 2024-3-5 10:00"
                                   << ""
                                   << "";
    // Month 13 fails to parse, which gives empty output rather than a rolled-over date.
    QTest::newRow("no such month") << "2024-13-5 10:00"
                                   << ""
                                   << "";
    QTest::newRow("day first") << "5/Mar/2024 10:00"
                               << ""
                               << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestLookups::dueDateForms()
{
    QFETCH(QString, dueDate);
    QFETCH(QString, display);
    QFETCH(QString, calendar);

    // The month name stays English whatever the user's locale.
    const QLocale previous;
    // The German default is set only around normalizeDueDate and restored before any QCOMPARE. A
    // failing QCOMPARE returns from the function, so comparing earlier could leave the default
    // changed for later rows.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Models models;
    const QString displayed = models.normalizeDueDate(dueDate);
    QLocale::setDefault(previous);

    QCOMPARE(displayed, display);
    QCOMPARE(models.normalizeDueDateToCalendar(dueDate), calendar);
}

void TestLookups::completedIdsFollowEveryTaskList()
{
    Models models;
    fill(models);
    // A reference held across the later updates: the checks after each new list show the same
    // object is refilled in place, not replaced.
    const CompletedTaskIds& completed = models.completedTaskIds();
    // Task 10's first record is "Todo"; the later "Completed" duplicate does not count, nor does
    // the record without an id.
    QVERIFY(!completed.contains(10));
    // The record without an id is not added as 0.
    QVERIFY(!completed.contains(0));
    QVERIFY(completed.contains(12));

    models.onUpdateTaskModel(tasksWithStatus(QStringLiteral("Completed")));
    // The new list replaces the set whole, so 12 from the earlier list is gone.
    QVERIFY(!completed.contains(12));
    QVERIFY(completed.contains(40));

    // An empty list leaves the set empty.
    models.onUpdateTaskModel({});
    QVERIFY(!completed.contains(40));
}

QTEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"
