/*
 * Drives the task windows of a signed-in app (delete, create, duplicate, edit, status and client
 * review) on a 1920 x 1080 screen and checks each request they cause where it reaches standIn's
 * test server. init() builds a fresh SignedIn instance and seeds the server's task list; each test
 * then calls start(), asks for a window through showWindow() as the application does, drives it,
 * and compares the recorded requests as "METHOD path body" strings. Monitor and network objects
 * are touched only inside the host's inMonitorThread and inNetworkThread calls. One window object
 * is reused across showings.
 */
#include "windowtest.h"

#include "monitoring/monitorclock.h"
#include "monitoring/screenmonitor.h"
#include "monitoring/trackingactivity.h"
#include "network/network.h"

#include "support/debuglines.h"
#include "support/uploadchecks.h"

#include <QScopeGuard>
#include <QScreen>

#include <atomic>

using namespace WindowTest;

namespace {

// The signed-in member of the stand-in is user 7.
const int cOwnTask = 301;
// Created by user 99 in addTasks, so the signed-in user 7 is not its creator and may not delete
// it.
const int cOthersTask = 302;
// Project and client of every seeded task; the budget requests counted in statusStopRule end in
// this project's id.
const int cProject = 21;
const int cClient = 11;
// 5 March 2025, 00:00 UTC.
const qint64 cDueSeconds = 1741132800;

// One task per status name the service may send, for the status windows.
const QList<std::pair<int, const char*>> cStatusTasks = {
    {311, "QA Review"},
    {312, "On Hold"},
    {313, "Requestor Feedback"},
    {314, "Rejected"},
    {315, "Todo"},
    {316, "In Progress"},
    {317, "Requester Review"},
    {318, "Requestor Review"},
    {319, "Completed"},
    {320, "Cancelled"},
};

// Writes an expected body as compact JSON with QJsonObject's sorted keys, so the expectations
// below can list keys in any order; comment/add bodies are written out literally instead, because
// their keys are not in sorted order.
QString body(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

// The task windows as a signed-in member uses them; every request they cause is checked where
// it arrives, at the stand-in of the service.
class TestTaskWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void deleteFaces_data();
    void deleteFaces();
    void deleteSendsTheRequest();
    void deleteFaceFollowsTheTaskWhileShown();
    void deleteClosesOnSignOutAndOnZero();
    void deleteStopsTheRunningTaskFirst();

    void createHeights_data();
    void createHeights();
    void createRequiresProjectAndName();
    void createSendsTheTask();
    void createResetsAndLeavesTheProjectFilter();
    void duplicateCopiesTheTask();
    void duplicateOfAnUnknownTask();
    void editSendsOnlyWhatIsSet_data();
    void editSendsOnlyWhatIsSet();
    void editDueDateForms_data();
    void editDueDateForms();
    void editRequiresAName();
    void formsWaitForTheService_data();
    void formsWaitForTheService();

    void statusOffersTheNextStatuses_data();
    void statusOffersTheNextStatuses();
    void statusSendsTheChoice();
    void statusReassignNeedsAComment();
    void statusStopRule_data();
    void statusStopRule();
    void statusClearsTheCommentOnEveryShow();
    void clientReviewSuccessor_data();
    void clientReviewSuccessor();
    void clientReviewNeedsFeedback();
    void clientReviewStopsTheRunningTask();
    void commentLinesReachTheServiceAsLines();

    void taskWindowsCloseAtSignOut_data();
    void taskWindowsCloseAtSignOut();

private:
    void addTasks();
    QQuickWindow* showWindow(Defines::Window request, int taskId, const QString& objectName);
    void typeInto(QQuickWindow* window, const QString& objectName, const QString& text);
    void startTask(int taskId);
    QStringList requestsAfter(int mark);

    // Rebuilt for each test by init() and destroyed by cleanup(); every helper below goes through
    // it.
    std::unique_ptr<SignedIn> m_app;
};

void TestTaskWindows::initTestCase()
{
    registerCrossThreadMetaTypes();
    qputenv("XDG_SESSION_TYPE", "x11");
    TestPki::trustInThisProcess(TestPki::localServerIdentity().authority);
    // The expected geometries assume this screen: a 430-wide window centred on it has x = (1920 -
    // 430) / 2 = 745.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
}

void TestTaskWindows::init()
{
    // Set in init() because it lasts for one test function: any warning naming a qrc:/ resource
    // fails the test that is running.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
    m_app = std::make_unique<SignedIn>();
    // Seeded before any test calls start(), so the tasks are in the server's list from the start.
    addTasks();
}

void TestTaskWindows::cleanup()
{
    m_app.reset();
}

void TestTaskWindows::addTasks()
{
    // Appended through a reference into the server's list. The own task has a creator of 7, High
    // priority, a due time and a one-paragraph HTML description; the other member's task has no
    // priority, due date or description, which the bare-task edit row relies on.
    QJsonArray& tasks = m_app->standIn.tasks();
    tasks.append(taskRecord(cOwnTask, QStringLiteral("Own task"), 21, 11, QStringLiteral("Todo"),
                            QStringLiteral("High"), 7, QStringLiteral("2025-03-05 10:00:00"),
                            QStringLiteral("<p>First line</p>")));
    tasks.append(taskRecord(cOthersTask, QStringLiteral("Someone else's task"), 21, 11,
                            QStringLiteral("In Progress"), QString(), 99, QString(), QString()));
    // One Low-priority task per status name, each created by user 7; the status edits expected
    // below send priority 4 for them.
    for (const auto& [id, status] : cStatusTasks)
        tasks.append(taskRecord(id, QStringLiteral("Task in ") + QLatin1String(status), cProject,
                                cClient, QLatin1String(status), QStringLiteral("Low"), 7, QString(),
                                QString()));
}

// Clicks into a text row or a description row and types, as a person does.
void TestTaskWindows::typeInto(QQuickWindow* window, const QString& objectName, const QString& text)
{
    QQuickItem* row = itemIn(window, objectName);
    QVERIFY(row);
    // A row holds either a one-line input, tiValue, or a text area, taValue.
    QQuickItem* input = row->findChild<QQuickItem*>(QStringLiteral("tiValue"));
    if (!input)
        input = row->findChild<QQuickItem*>(QStringLiteral("taValue"));
    QVERIFY(input);
    click(input);
    // Typing starts only once the input has active focus, or the keys would go to whatever held
    // focus before; an empty text just places the caret.
    QTRY_VERIFY(input->hasActiveFocus());
    typeText(window, text);
}

// The member starts the task's timer, as the task list's start button does.
void TestTaskWindows::startTask(int taskId)
{
    m_app->host.base().selectTask(taskId);
    // Each step is awaited before the next, since the timer toggle acts on the selected task.
    QTRY_COMPARE(m_app->host.base().selectedTaskId(), taskId);
    // The timer is toggled for the project, cProject for every seeded task.
    m_app->host.base().toggleTaskTimer(cProject);
    QTRY_COMPARE(m_app->host.base().runningTaskId(), taskId);
}

QStringList TestTaskWindows::requestsAfter(int mark)
{
    // Drops the first mark entries, so a test can leave out what startTask or an earlier step
    // sent; mark is a size of taskRequests taken before.
    return taskRequests(m_app->standIn).mid(mark);
}

// As the task list, the details pane and the menus ask for a window.
QQuickWindow* TestTaskWindows::showWindow(Defines::Window request, int taskId,
                                          const QString& objectName)
{
    m_app->host.gui().showWindow(request, taskId);
    // One pass of the event loop before the window is looked up by object name; callers still wait
    // for isVisible.
    QCoreApplication::processEvents();
    return m_app->window(objectName);
}

void TestTaskWindows::deleteFaces_data()
{
    QTest::addColumn<int>("taskId");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("hasButton");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("cancelTop");

    // With the button the window is 300 high, without it 250; y is 540 - height / 1.5, so 540 -
    // 300 / 1.5 = 340, and the cancel label sits 42 px above the bottom in both cases (258 of 300,
    // 208 of 250).
    QTest::newRow("creator") << cOwnTask
                             << QStringLiteral("Are you sure you want this task to be deleted?")
                             << true << QRect(745, 340, 430, 300) << 258;
    // 540 - 250 / 1.5 = 373.33
    QTest::newRow("other member") << cOthersTask
                                  << QStringLiteral(
                                         "You can't delete a task which is not created by you!")
                                  << false << QRect(745, 373, 430, 250) << 208;
    // An id missing from the task list gets the refusal, as another member's task does.
    QTest::newRow("task not in the list")
        << 999 << QStringLiteral("You can't delete a task which is not created by you!") << false
        << QRect(745, 373, 430, 250) << 208;
}

void TestTaskWindows::deleteFaces()
{
    QFETCH(int, taskId);
    QFETCH(QString, message);
    QFETCH(bool, hasButton);
    QFETCH(QRect, geometry);
    QFETCH(int, cancelTop);

    QVERIFY(m_app->start());
    QQuickWindow* window =
        showWindow(Defines::Window::WindowDeleteTask, taskId, QStringLiteral("wndDeleteTask"));
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->geometry(), geometry);
    QCOMPARE(itemIn(window, QStringLiteral("lblHeading"))->property("text").toString(),
             QStringLiteral("Delete Task"));
    QCOMPARE(itemIn(window, QStringLiteral("lblMessage"))->property("text").toString(), message);
    QCOMPARE(itemIn(window, QStringLiteral("btnDelete"))->isVisible(), hasButton);
    QCOMPARE(itemIn(window, QStringLiteral("lblCancel"))->y(), cancelTop);
    m_app->host.grab(window, QStringLiteral("delete-task-") + QTest::currentDataTag());

    // Where the button would be, a click does nothing for someone else's task.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(215, 206));
    // The network settles first, so a request caused by the press would already be recorded when
    // the list is checked.
    QTRY_VERIFY_WITH_TIMEOUT(m_app->host.networkSettled(), 30000);
    QCOMPARE(window->isVisible(), !hasButton);
    if (!hasButton) {
        QVERIFY(taskRequests(m_app->standIn).isEmpty());
        click(itemIn(window, QStringLiteral("lblCancel")));
        QTRY_VERIFY(!window->isVisible());
    }
}

void TestTaskWindows::deleteSendsTheRequest()
{
    QVERIFY(m_app->start());
    QQuickWindow* window =
        showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QTRY_VERIFY(window->isVisible());

    // Cancel sends nothing.
    click(itemIn(window, QStringLiteral("lblCancel")));
    QTRY_VERIFY(!window->isVisible());
    window =
        showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QTRY_VERIFY(window->isVisible());
    click(itemIn(window, QStringLiteral("btnDelete")));
    QTRY_VERIFY(!window->isVisible());
    QTRY_COMPARE(taskRequests(m_app->standIn),
                 QStringList{QStringLiteral("DELETE screenmonitor/task/delete/301")});
}

void TestTaskWindows::deleteFaceFollowsTheTaskWhileShown()
{
    QVERIFY(m_app->start());
    QQuickWindow* window =
        showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QTRY_VERIFY(window->isVisible());
    // Moved away, so that the next showing has to place it again.
    window->setPosition(5, 5);
    // Shown again while open, for the other member's task: the window returns to the centre at the
    // lower height and hides the button.
    showWindow(Defines::Window::WindowDeleteTask, cOthersTask, QStringLiteral("wndDeleteTask"));
    QCOMPARE(window->geometry(), QRect(745, 373, 430, 250));
    QVERIFY(!itemIn(window, QStringLiteral("btnDelete"))->isVisible());
    showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QCOMPARE(window->geometry(), QRect(745, 340, 430, 300));
    QVERIFY(itemIn(window, QStringLiteral("btnDelete"))->isVisible());
}

void TestTaskWindows::deleteClosesOnSignOutAndOnZero()
{
    QVERIFY(m_app->start());
    QQuickWindow* window =
        showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QTRY_VERIFY(window->isVisible());
    // Task id 0 hides the window; a second 0 while it is hidden leaves it hidden.
    showWindow(Defines::Window::WindowDeleteTask, 0, QStringLiteral("wndDeleteTask"));
    QVERIFY(!window->isVisible());
    showWindow(Defines::Window::WindowDeleteTask, 0, QStringLiteral("wndDeleteTask"));
    QVERIFY(!window->isVisible());

    window =
        showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QTRY_VERIFY(window->isVisible());
    m_app->host.base().signOut();
    QTRY_VERIFY(!window->isVisible());
    QTRY_COMPARE(m_app->host.base().userId(), 0);
    // Nobody signed in: nothing opens.
    showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QVERIFY(!window->isVisible());

    // Signed in again within the run: the creator test follows the member signed in now.
    QVERIFY(m_app->host.base().userLogin(m_app->standIn.email(), m_app->standIn.password()));
    QTRY_COMPARE(m_app->host.base().userId(), m_app->standIn.userId());
    showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QTRY_VERIFY(window->isVisible());
    QVERIFY(itemIn(window, QStringLiteral("btnDelete"))->isVisible());
    // No step of this test sends a delete request.
    QVERIFY(taskRequests(m_app->standIn).isEmpty());
}

// Deleting the task that runs: the task stops as the Stop button stops it, its last record
// reaches the service while the service still has the task, and the member, who deleted it, is
// not told that it was moved or completed.
void TestTaskWindows::deleteStopsTheRunningTaskFirst()
{
    // The monitor's clock moves only when the test moves it, so the interval's length is known.
    std::atomic<qint64> now{QDateTime(QDate::currentDate(), QTime(9, 0, 30)).toSecsSinceEpoch()};
    // Every clock read in the monitor returns the test's value; now is atomic because the monitor
    // thread reads it while the test thread moves it.
    MonitorClock::setSource([&now] { return QDateTime::fromSecsSinceEpoch(now.load()); });
    // Restores the default source however the test ends, so later tests run on real time.
    const auto restoreClock = qScopeGuard([] { MonitorClock::setSource({}); });

    QVERIFY(m_app->start());
    // A zero refresh throttle lets the list refresh after the delete go out at once instead of
    // waiting after the refresh at sign-in.
    m_app->host.inNetworkThread([](Network* n) {
        Network::Intervals intervals;
        intervals.refreshThrottleMs = 0;
        n->setIntervals(intervals);
    });
    startTask(cOwnTask);
    // Runs read inside the monitor thread and returns its result; value is read right after
    // inMonitorThread returns, so read must have run by then.
    const auto inMonitor = [this](const std::function<QVariant(ScreenMonitor*)>& read) {
        QVariant value;
        m_app->host.inMonitorThread([&](ScreenMonitor* m) { value = read(m); });
        return value;
    };
    // An interval gives a record once it has counted ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(inMonitor([](ScreenMonitor* m) {
                                 return m->trackingActivity()->secondIndex();
                             }).toInt() > 10,
                             20000);
    // 125 s of monitor time, 2 min 5 s, the total checked next.
    now += 125;
    QTRY_COMPARE(inMonitor([](ScreenMonitor* m) { return m->totalCurrentTaskTime(); }).toString(),
                 QStringLiteral("00:02:05"));

    QQuickWindow* window =
        showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QTRY_VERIFY(window->isVisible());
    click(itemIn(window, QStringLiteral("btnDelete")));
    // The refreshed list no longer holds the task, and the monitor has had it too.
    QTRY_VERIFY(m_app->host.models().taskIdToTaskName(cOwnTask).isEmpty());
    // An empty round trip through the monitor thread, so work it had queued from the delete has
    // run before the checks below.
    inMonitor([](ScreenMonitor*) { return QVariant(); });
    QTRY_VERIFY_WITH_TIMEOUT(m_app->host.networkSettled(), 30000);
    QCOMPARE(m_app->host.base().runningTaskId(), 0);

    QStringList arrivals;
    // Keeps only record uploads and task deletes, in arrival order, with everything up to the API
    // prefix cut off.
    for (const TestRequest& request : m_app->standIn.server().requests()) {
        const QString path = request.path().section(cApi, 1);
        if (path == UploadChecks::cRecordPath ||
            path.startsWith(QLatin1String("screenmonitor/task/delete/")))
            arrivals.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + path);
    }
    QCOMPARE(arrivals, (QStringList{QStringLiteral("POST screenmonitor/add"),
                                    QStringLiteral("DELETE screenmonitor/task/delete/301")}));
    QList<QJsonObject> records;
    for (const ReceivedUpload& upload : m_app->standIn.uploads()) {
        if (upload.path == UploadChecks::cRecordPath)
            records.append(UploadChecks::bodyOf(upload));
    }
    // Exactly one record: the stopped interval, not running any more, and as long as the 125 s the
    // clock moved.
    QCOMPARE(records.size(), 1);
    const QJsonObject& record = records.constFirst();
    QCOMPARE(record.value("task_id").toInt(), cOwnTask);
    QCOMPARE(record.value("isTrackerRunning").toInt(), 0);
    QCOMPARE(record.value("date_end").toString().toLongLong() -
                 record.value("date_start").toString().toLongLong(),
             125);

    // No invalid-task window and no notice about an invalid task.
    QVERIFY(!m_app->host.isOpen(QStringLiteral("windowStoppedInvalidTask")));
    QCOMPARE(m_app->host.notifications().filter(QStringLiteral("invalid")), QStringList());
}

void TestTaskWindows::createHeights_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QSize>("size");

    // A warning adds 34 px (664 - 630), the offline state 77 px (707 - 630), both together 111 px
    // (741 - 630); zoom scales the whole window, 430 x 1.5 = 645 and 630 x 1.5 = 945, and at 55 %
    // 430 x 0.55 = 236.5 gives 236.
    QTest::newRow("plain") << 100 << false << false << QSize(430, 630);
    QTest::newRow("warned") << 100 << false << true << QSize(430, 664);
    QTest::newRow("offline") << 100 << true << false << QSize(430, 707);
    QTest::newRow("offline and warned") << 100 << true << true << QSize(430, 741);
    QTest::newRow("150 %") << 150 << false << false << QSize(645, 945);
    // 0.55 x 664 = 365.2
    QTest::newRow("55 % warned") << 55 << false << true << QSize(236, 365);
}

void TestTaskWindows::createHeights()
{
    QFETCH(int, zoom);
    QFETCH(bool, offline);
    QFETCH(bool, warned);
    QFETCH(QSize, size);

    QVERIFY(m_app->start());
    // The zoom is set in percent directly on the style object.
    m_app->host.style()->setProperty("zoom", zoom);
    if (offline) {
        // A reply of the start that comes later would set the tracker online again.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->host.networkSettled(), 30000);
        // onSetOffline is called on the network thread that holds the Network object; the test
        // then waits until Base reports offline.
        m_app->host.inNetworkThread([](Network* n) { n->onSetOffline(); });
        QTRY_VERIFY(m_app->host.base().isOffline());
    }
    QQuickWindow* window =
        showWindow(Defines::Window::WindowCreateNewTask, 0, QStringLiteral("wndCreateNewTask"));
    QTRY_VERIFY(window->isVisible());
    // Confirming the empty form raises the required-field warning, which grows the window.
    if (warned)
        click(itemIn(window, QStringLiteral("btnAction")));
    QTRY_COMPARE(window->size(), size);
    QCOMPARE(itemIn(window, QStringLiteral("fieldRequiredWarn"))->isVisible(), warned);
    m_app->host.grab(window, QStringLiteral("create-task-") + QTest::currentDataTag());
    // Neither the warning nor going offline sends a task request.
    QVERIFY(taskRequests(m_app->standIn).isEmpty());
}

void TestTaskWindows::createRequiresProjectAndName()
{
    QVERIFY(m_app->start());
    QQuickWindow* window =
        showWindow(Defines::Window::WindowCreateNewTask, 0, QStringLiteral("wndCreateNewTask"));
    QTRY_VERIFY(window->isVisible());
    QObject* project = objectIn(window, QStringLiteral("fieldProject"));
    QObject* task = objectIn(window, QStringLiteral("fieldTask"));

    // A project without a name, then a name without a project: the same warning on both rows.
    project->setProperty("currentId", cProject);
    project->setProperty("currentName", QStringLiteral("Website"));
    click(itemIn(window, QStringLiteral("btnAction")));
    QVERIFY(window->property("isWarnState").toBool());
    QVERIFY(project->property("isWarnState").toBool());
    QVERIFY(task->property("isWarnState").toBool());
    QCOMPARE(itemIn(window, QStringLiteral("fieldRequiredWarn"))->isVisible(), true);

    // Only the id is cleared while currentName keeps "Website", yet the confirm below fails, so
    // the check goes by the id.
    project->setProperty("currentId", 0);
    typeInto(window, QStringLiteral("fieldTask"), QStringLiteral("Name only"));
    // Typing does not clear the warning; only a confirm that passes does.
    QVERIFY(window->property("isWarnState").toBool());
    click(itemIn(window, QStringLiteral("btnAction")));
    QVERIFY(window->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(m_app->host.networkSettled(), 30000);
    QVERIFY(taskRequests(m_app->standIn).isEmpty());

    // Opening again clears the warning and the form.
    showWindow(Defines::Window::WindowCreateNewTask, 0, QStringLiteral("wndCreateNewTask"));
    QVERIFY(!window->property("isWarnState").toBool());
    QCOMPARE(task->property("valueText").toString(), QString());
}

void TestTaskWindows::createSendsTheTask()
{
    // Collects the app's log lines during this test, searched at the end for the typed texts.
    DebugLines log;
    QVERIFY(m_app->start());
    QQuickWindow* window =
        showWindow(Defines::Window::WindowCreateNewTask, 0, QStringLiteral("wndCreateNewTask"));
    QTRY_VERIFY(window->isVisible());
    // x is the centred 745; y is 120, not the centred (1080 - 630) / 2 = 225.
    QCOMPARE(window->position(), QPoint(745, 120));
    objectIn(window, QStringLiteral("fieldPriority"))->setProperty("currentLevel", 2);
    QObject* client = objectIn(window, QStringLiteral("fieldClient"));
    client->setProperty("currentId", cClient);
    client->setProperty("currentName", QStringLiteral("Northwind"));
    QObject* project = objectIn(window, QStringLiteral("fieldProject"));
    project->setProperty("currentId", cProject);
    project->setProperty("currentName", QStringLiteral("Website"));
    // A name of one blank passes the check and is sent.
    typeInto(window, QStringLiteral("fieldTask"), QStringLiteral("Fix the footer "));
    // The date text is written into the field directly, bypassing the calendar; it is sent as
    // cDueSeconds.
    objectIn(window, QStringLiteral("fieldDueDate"))->setProperty("currentDate", "5/Mar/2025");
    typeInto(window, QStringLiteral("fieldDescription"),
             QStringLiteral("See https://docs.example/a for <details>"));
    m_app->host.grab(window, QStringLiteral("create-task-filled"));

    // The expected body shows the description turned into HTML: one paragraph, the address made
    // into a link, and the angle brackets escaped.
    click(itemIn(window, QStringLiteral("btnAction")));
    QTRY_VERIFY(!window->isVisible());
    QTRY_COMPARE(
        taskRequests(m_app->standIn),
        QStringList{QStringLiteral("POST screenmonitor/task/create ") +
                    body({{"client", cClient},
                          {"description",
                           "<p>See <a href=\"https://docs.example/a\">https://docs.example/a</a>"
                           " for &lt;details&gt;</p>"},
                          {"due_date", cDueSeconds},
                          {"priority", 2},
                          {"project_id", cProject},
                          {"task_name", "Fix the footer "}})});
    // The member's texts stay out of the log.
    QCOMPARE(log.containing(QStringLiteral("footer")), QStringList());
    QCOMPARE(log.containing(QStringLiteral("details")), QStringList());
}

void TestTaskWindows::createResetsAndLeavesTheProjectFilter()
{
    QVERIFY(m_app->start());
    // The project list the project row offers; choosing a client filters it, and closing the
    // window must undo that.
    QAbstractItemModel* projects = m_app->host.models().projectModel();
    const int allProjects = projects->rowCount();
    QQuickWindow* window =
        showWindow(Defines::Window::WindowCreateNewTask, 0, QStringLiteral("wndCreateNewTask"));
    QTRY_VERIFY(window->isVisible());
    QObject* client = objectIn(window, QStringLiteral("fieldClient"));
    // Client 12 differs from cClient; any change in the row count shows that the filter acted.
    client->setProperty("currentId", 12);
    QVERIFY(projects->rowCount() != allProjects);
    typeInto(window, QStringLiteral("fieldTask"), QStringLiteral("typed"));

    // Minimising keeps the filter; the close dot shows every project again.
    click(itemIn(window, QStringLiteral("dotMinimize")));
    QVERIFY(projects->rowCount() != allProjects);
    // Restored, so that the close dot can be clicked.
    window->showNormal();
    click(itemIn(window, QStringLiteral("dotClose")));
    QTRY_VERIFY(!window->isVisible());
    QCOMPARE(projects->rowCount(), allProjects);

    // A new opening starts from the empty form, centred again.
    window->setPosition(0, 0);
    showWindow(Defines::Window::WindowCreateNewTask, 0, QStringLiteral("wndCreateNewTask"));
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->position(), QPoint(745, 120));
    QCOMPARE(client->property("currentId").toInt(), 0);
    QCOMPARE(objectIn(window, QStringLiteral("fieldTask"))->property("valueText").toString(),
             QString());
    QCOMPARE(objectIn(window, QStringLiteral("fieldPriority"))->property("currentLevel").toInt(),
             0);
}

void TestTaskWindows::duplicateCopiesTheTask()
{
    QVERIFY(m_app->start());
    QQuickWindow* window = showWindow(Defines::Window::WindowDuplicateTask, cOwnTask,
                                      QStringLiteral("wndDuplicateTask"));
    QTRY_VERIFY(window->isVisible());
    // The suffix follows the name with no space.
    QCOMPARE(objectIn(window, QStringLiteral("fieldTask"))->property("valueText").toString(),
             QStringLiteral("Own task(copied)"));
    QCOMPARE(objectIn(window, QStringLiteral("fieldProject"))->property("currentId").toInt(),
             cProject);
    // The service's "2025-03-05 ..." is shown in the calendar's form.
    QCOMPARE(objectIn(window, QStringLiteral("fieldDueDate"))->property("currentDate").toString(),
             QStringLiteral("5/Mar/2025"));
    m_app->host.grab(window, QStringLiteral("duplicate-task"));

    // The copy takes the source's client, project, priority 2 for High, due time and description
    // HTML unchanged.
    click(itemIn(window, QStringLiteral("btnAction")));
    QTRY_VERIFY(!window->isVisible());
    QTRY_COMPARE(taskRequests(m_app->standIn),
                 QStringList{QStringLiteral("POST screenmonitor/task/create ") +
                             body({{"client", cClient},
                                   {"description", "<p>First line</p>"},
                                   {"due_date", cDueSeconds},
                                   {"priority", 2},
                                   {"project_id", cProject},
                                   {"task_name", "Own task(copied)"}})});
    // The source task is not touched; a copy of the copy is marked twice.
    QTRY_VERIFY(m_app->refresh(200));
    // Task 200 is the copy created above; its copy gains a second suffix.
    showWindow(Defines::Window::WindowDuplicateTask, 200, QStringLiteral("wndDuplicateTask"));
    QCOMPARE(objectIn(window, QStringLiteral("fieldTask"))->property("valueText").toString(),
             QStringLiteral("Own task(copied)(copied)"));
}

void TestTaskWindows::duplicateOfAnUnknownTask()
{
    QVERIFY(m_app->start());
    QQuickWindow* window =
        showWindow(Defines::Window::WindowDuplicateTask, 999, QStringLiteral("wndDuplicateTask"));
    QTRY_VERIFY(window->isVisible());
    // With no task to copy, only the suffix is left and no project is set.
    QCOMPARE(objectIn(window, QStringLiteral("fieldTask"))->property("valueText").toString(),
             QStringLiteral("(copied)"));
    click(itemIn(window, QStringLiteral("btnAction")));
    // The copy has no project, so the confirm fails, the form warns and stays open.
    QVERIFY(window->property("isWarnState").toBool());
    QVERIFY(window->isVisible());
    // Id 0 hides the window.
    showWindow(Defines::Window::WindowDuplicateTask, 0, QStringLiteral("wndDuplicateTask"));
    QVERIFY(!window->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(m_app->host.networkSettled(), 30000);
    QVERIFY(taskRequests(m_app->standIn).isEmpty());
}

void TestTaskWindows::editSendsOnlyWhatIsSet_data()
{
    QTest::addColumn<int>("taskId");
    QTest::addColumn<QString>("typedDescription");
    QTest::addColumn<QString>("request");

    // An untouched description stays out: its conversion would strip the task's formatting.
    QTest::newRow("untouched") << cOwnTask << QString()
                               << QStringLiteral("POST screenmonitor/task/edit/301 ") +
                                      body({{"client", cClient},
                                            {"due_date", cDueSeconds},
                                            {"priority", 2},
                                            {"project_id", cProject},
                                            {"task_name", "Own task"}});
    // " and more" is typed after the existing text, so it joins the one paragraph.
    QTest::newRow("description changed") << cOwnTask << QStringLiteral(" and more")
                                         << QStringLiteral("POST screenmonitor/task/edit/301 ") +
                                                body({{"client", cClient},
                                                      {"description", "<p>First line and more</p>"},
                                                      {"due_date", cDueSeconds},
                                                      {"priority", 2},
                                                      {"project_id", cProject},
                                                      {"task_name", "Own task"}});
    // No priority, no due date, no description: none of them is sent.
    QTest::newRow("bare task") << cOthersTask << QString()
                               << QStringLiteral("POST screenmonitor/task/edit/302 ") +
                                      body({{"client", cClient},
                                            {"project_id", cProject},
                                            {"task_name", "Someone else's task"}});
}

void TestTaskWindows::editSendsOnlyWhatIsSet()
{
    QFETCH(int, taskId);
    QFETCH(QString, typedDescription);
    QFETCH(QString, request);

    DebugLines log;
    QVERIFY(m_app->start());
    QQuickWindow* window =
        showWindow(Defines::Window::WindowEditTask, taskId, QStringLiteral("wndEditTask"));
    QTRY_VERIFY(window->isVisible());
    // The same size as the create form without a warning.
    QCOMPARE(window->size(), QSize(430, 630));
    if (!typedDescription.isEmpty()) {
        // The empty text only focuses the area; Ctrl+End then puts the caret after the existing
        // text before typing.
        typeInto(window, QStringLiteral("fieldDescription"), QString());
        QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
        typeText(window, typedDescription);
    }
    m_app->host.grab(window, QStringLiteral("edit-task-") + QTest::currentDataTag());
    click(itemIn(window, QStringLiteral("btnAction")));
    QTRY_VERIFY(!window->isVisible());
    QTRY_COMPARE(taskRequests(m_app->standIn), QStringList{request});
    // The task's own description text stays out of the log.
    QCOMPARE(log.containing(QStringLiteral("First line")), QStringList());
}

void TestTaskWindows::editDueDateForms_data()
{
    QTest::addColumn<QString>("dueDate");

    QTest::newRow("calendar") << QStringLiteral("5/Mar/2025");
    QTest::newRow("leading zero") << QStringLiteral("05/Mar/2025");
}

// Both forms of the day name the same date on the wire.
void TestTaskWindows::editDueDateForms()
{
    QFETCH(QString, dueDate);

    QVERIFY(m_app->start());
    QQuickWindow* window =
        showWindow(Defines::Window::WindowEditTask, cOthersTask, QStringLiteral("wndEditTask"));
    QTRY_VERIFY(window->isVisible());
    // Written into the field directly, bypassing the calendar.
    objectIn(window, QStringLiteral("fieldDueDate"))->setProperty("currentDate", dueDate);
    click(itemIn(window, QStringLiteral("btnAction")));
    // This task has no priority or description, so the edit carries only the client, due time,
    // project and name.
    QTRY_COMPARE(taskRequests(m_app->standIn),
                 QStringList{QStringLiteral("POST screenmonitor/task/edit/302 ") +
                             body({{"client", cClient},
                                   {"due_date", cDueSeconds},
                                   {"project_id", cProject},
                                   {"task_name", "Someone else's task"}})});
}

void TestTaskWindows::editRequiresAName()
{
    QVERIFY(m_app->start());
    QQuickWindow* window =
        showWindow(Defines::Window::WindowEditTask, cOwnTask, QStringLiteral("wndEditTask"));
    QTRY_VERIFY(window->isVisible());
    // The name is cleared through its property, not by keys.
    objectIn(window, QStringLiteral("fieldTask"))->setProperty("valueText", QString());
    // The project is not required here, only the name.
    objectIn(window, QStringLiteral("fieldProject"))->setProperty("currentId", 0);
    click(itemIn(window, QStringLiteral("btnAction")));
    QVERIFY(window->isVisible());
    // 630 plus the 34 px warning, as on the create form.
    QTRY_COMPARE(window->height(), 664);
    QVERIFY(!objectIn(window, QStringLiteral("fieldProject"))->property("isWarnState").toBool());
    QVERIFY(objectIn(window, QStringLiteral("fieldTask"))->property("isWarnState").toBool());
    m_app->host.grab(window, QStringLiteral("edit-task-warned"));
    typeInto(window, QStringLiteral("fieldTask"), QStringLiteral("Renamed"));
    click(itemIn(window, QStringLiteral("btnAction")));
    QTRY_VERIFY(!window->isVisible());
    // No project_id in the body: the project was cleared to 0 and is left out.
    QTRY_COMPARE(taskRequests(m_app->standIn),
                 QStringList{QStringLiteral("POST screenmonitor/task/edit/301 ") +
                             body({{"client", cClient},
                                   {"due_date", cDueSeconds},
                                   {"priority", 2},
                                   {"task_name", "Renamed"}})});
    // Id 0 hides the edit window as well.
    showWindow(Defines::Window::WindowEditTask, 0, QStringLiteral("wndEditTask"));
    QVERIFY(!window->isVisible());
}

void TestTaskWindows::formsWaitForTheService_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("taskId");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("storedAs");
    QTest::addColumn<bool>("notifies");
    // 0: the stand-in's own answer; -1: the connection closes without one.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    // What the window says when the task was not stored; empty when it was.
    QTest::addColumn<QString>("shown");

    struct Form
    {
        const char* tag;
        const char* window;
        Defines::Window request;
        int taskId;
        const char* path;
        int storedAs;
    };
    // The stand-in numbers new tasks from 200.
    const Form forms[] = {
        {"create", "wndCreateNewTask", Defines::Window::WindowCreateNewTask, 0,
         "screenmonitor/task/create", 200},
        {"edit", "wndEditTask", Defines::Window::WindowEditTask, cOwnTask,
         "screenmonitor/task/edit/301", cOwnTask},
        {"duplicate", "wndDuplicateTask", Defines::Window::WindowDuplicateTask, cOwnTask,
         "screenmonitor/task/create", 200},
    };
    // A 422 reply's message is shown word for word.
    const QString refusal = QStringLiteral("The task name may not be greater than 255 characters.");
    const QString plain = QStringLiteral("The task could not be saved.");
    for (const Form& form : forms) {
        // Fills the columns every outcome shares and returns the row, so each call appends status,
        // reply and shown; notifies is true for create and duplicate only.
        const auto row = [&form](const char* outcome) -> QTestData& {
            return QTest::addRow("%s, %s", form.tag, outcome)
                   << QString::fromLatin1(form.window) << int(form.request) << form.taskId
                   << QString::fromLatin1(form.path) << form.storedAs
                   << (form.request != Defines::Window::WindowEditTask);
        };
        // Status 0 hands the request to the server's default answer, which stores the task.
        row("stored") << 0 << QByteArray() << QString();
        row("refused with a message") << 422
                                      << QByteArray(R"({"message":")" + refusal.toUtf8() +
                                                    R"(","errors":{"task_name":["too long"]}})")
                                      << refusal;
        // The service's own error member is not meant for the member.
        row("server error") << 500 << QByteArray(R"({"error":"internal"})") << plain;
        // Status -1 makes the handler drop the connection.
        row("connection dropped") << -1 << QByteArray() << plain;
    }
}

// The form waits for the service's answer with its button busy: stored, the window closes as
// before; refused or lost, it stays with what was typed and says why, and sending it again works.
void TestTaskWindows::formsWaitForTheService()
{
    QFETCH(QString, windowName);
    QFETCH(int, request);
    QFETCH(int, taskId);
    QFETCH(QString, path);
    QFETCH(int, storedAs);
    QFETCH(bool, notifies);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, shown);

    QVERIFY(m_app->start());
    // The refresh that follows a stored task is not held back by the one after sign-in.
    m_app->host.inNetworkThread([](Network* n) {
        Network::Intervals intervals;
        intervals.refreshThrottleMs = 0;
        n->setIntervals(intervals);
    });
    // The int from the data column is turned back into the window kind.
    QQuickWindow* window = showWindow(Defines::Window(request), taskId, windowName);
    QTRY_VERIFY(window->isVisible());
    // Only the create form starts without a project; edit and duplicate take it from task 301.
    if (taskId == 0) {
        QObject* project = objectIn(window, QStringLiteral("fieldProject"));
        project->setProperty("currentId", cProject);
        project->setProperty("currentName", QStringLiteral("Website"));
    }
    // For edit and duplicate, "Kept" joins the name already there, so the full name is read back
    // rather than assumed.
    typeInto(window, QStringLiteral("fieldTask"), QStringLiteral("Kept"));
    QObject* name = objectIn(window, QStringLiteral("fieldTask"));
    const QString typed = name->property("valueText").toString();
    QVERIFY(typed.contains(QStringLiteral("Kept")));

    // The service answers as scripted and notes whether the form was waiting when it asked.
    QList<bool> busyOnArrival;
    // Replaces the answer for this path until restoreDefaultHandler; each call notes the form's
    // isBusy at that moment, so busyOnArrival grows by one for each request the scripted handler
    // gets.
    m_app->standIn.server().setHandler(cApi + path, [&](const TestRequest& received) {
        busyOnArrival.append(window->property("isBusy").toBool());
        if (status == 0)
            return m_app->standIn.defaultAnswer(received);
        TestResponse response;
        // A negative status closes the connection without an answer.
        response.drop = status < 0;
        response.status = status;
        response.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
        response.body = reply;
        return response;
    });

    QQuickItem* button = itemIn(window, QStringLiteral("btnAction"));
    click(button);
    // A second press while the form waits sends nothing.
    click(button);
    QTRY_VERIFY(!busyOnArrival.isEmpty());
    // The first request must find the form busy.
    QVERIFY2(busyOnArrival.constFirst(), "the form waits for the answer");
    QQuickItem* failure = itemIn(window, QStringLiteral("fieldRequestFailed"));
    QVERIFY(failure);
    // Requests the scripted handler received: 1 unless a dropped connection was sent again.
    qsizetype tries = 1;
    if (!shown.isEmpty()) {
        QTRY_VERIFY(failure->isVisible());
        QVERIFY(window->isVisible());
        // A connection closed before any answer is tried again by the transport itself.
        tries = taskRequests(m_app->standIn).size();
        if (status >= 0)
            QCOMPARE(tries, 1);
        QVERIFY(!window->property("isBusy").toBool());
        // The message shown inside the failure box.
        QCOMPARE(failure->findChild<QQuickItem*>(QStringLiteral("lblMessage"))
                     ->property("text")
                     .toString(),
                 shown);
        // What was typed survives the failure.
        QCOMPARE(name->property("valueText").toString(), typed);
        // The window grows by the box and its spacer, so the button stays in reach.
        QTRY_COMPARE(window->height(), 630 + qRound(failure->height()) + 10);
        m_app->host.grab(window, QStringLiteral("task-form-") + QTest::currentDataTag());

        // Once the service takes it, the same form goes out again and the window closes.
        m_app->standIn.restoreDefaultHandler(path);
        click(button);
    }
    QTRY_VERIFY(!window->isVisible());
    const QStringList sent = taskRequests(m_app->standIn);
    // A stored form is sent once; the others send tries scripted requests plus the one that is
    // stored.
    QCOMPARE(sent.size(), shown.isEmpty() ? 1 : tries + 1);
    // Every request carries the same form: each string equals the first.
    QCOMPARE(sent.count(sent.constFirst()), sent.size());
    // The last request went to the default handler, which records nothing, so only the tries
    // remain, each made while busy.
    QCOMPARE(busyOnArrival, QList<bool>(tries, true));

    // What followed a stored task before still follows: the notice of a new one, the refresh.
    QTRY_COMPARE(m_app->host.models().taskIdToTaskName(storedAs), typed);
    const QString notice = QStringLiteral("Time Tracker|New task \"") + typed +
                           QStringLiteral("\" added to project \"Website\"");
    // Create and duplicate raise the new-task notice; edit does not.
    QCOMPARE(m_app->host.notifications().contains(notice), notifies);
}

void TestTaskWindows::statusOffersTheNextStatuses_data()
{
    QTest::addColumn<int>("taskId");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("offered");

    const QStringList general{"On Hold", "Requestor Feedback", "Completed", "Cancelled"};
    const QStringList toDo{"In Progress", "On Hold", "Cancelled"};
    QTest::newRow("QA Review") << 311 << "fieldTaskStatusQaReview"
                               << QStringList{"Rejected", "Requestor Review", "On Hold",
                                              "Cancelled"};
    QTest::newRow("On Hold") << 312 << "fieldTaskStatusOnHold"
                             << QStringList{"In Progress", "Cancelled"};
    QTest::newRow("Requestor Feedback")
        << 313 << "fieldTaskStatusFeedback"
        << QStringList{"QA Review", "Completed", "On Hold", "Cancelled"};
    QTest::newRow("Rejected") << 314 << "fieldTaskStatusToDo" << toDo;
    QTest::newRow("Todo") << 315 << "fieldTaskStatusToDo" << toDo;
    QTest::newRow("In Progress") << 316 << "fieldTaskStatusInProgress"
                                 << QStringList{"QA Review", "On Hold", "Cancelled"};
    QTest::newRow("Requester Review") << 317 << "fieldTaskStatus" << general;
    QTest::newRow("Requestor Review") << 318 << "fieldTaskStatus" << general;
    QTest::newRow("Completed") << 319 << "fieldTaskStatus" << general;
    QTest::newRow("Cancelled") << 320 << "fieldTaskStatus" << general;
    QTest::newRow("unknown task") << 999 << "fieldTaskStatus" << general;
}

void TestTaskWindows::statusOffersTheNextStatuses()
{
    QFETCH(int, taskId);
    QFETCH(QString, row);
    QFETCH(QStringList, offered);

    QVERIFY(m_app->start());
    QQuickWindow* window = showWindow(Defines::Window::WindowUpdateTaskStatus, taskId,
                                      QStringLiteral("wndUpdateTaskStatus"));
    QTRY_VERIFY(window->isVisible());
    const QStringList rows{"fieldTaskStatus",       "fieldTaskStatusQaReview",
                           "fieldTaskStatusOnHold", "fieldTaskStatusFeedback",
                           "fieldTaskStatusToDo",   "fieldTaskStatusInProgress"};
    for (const QString& name : rows)
        QCOMPARE(itemIn(window, name)->isVisible(), name == row);
    auto* model = objectIn(window, row)->property("model").value<QAbstractItemModel*>();
    QVERIFY(model);
    // Names are read through the model's elName role, in the model's order.
    const int nameRole = model->roleNames().key("elName");
    QStringList names;
    for (int i = 0; i < model->rowCount(); ++i)
        names.append(model->data(model->index(i, 0), nameRole).toString());
    QCOMPARE(names, offered);
    // The window size is the same whichever row shows.
    QCOMPARE(window->size(), QSize(430, 434));
}

void TestTaskWindows::statusSendsTheChoice()
{
    QVERIFY(m_app->start());
    QQuickWindow* window = showWindow(Defines::Window::WindowUpdateTaskStatus, 311,
                                      QStringLiteral("wndUpdateTaskStatus"));
    QTRY_VERIFY(window->isVisible());
    QObject* row = objectIn(window, QStringLiteral("fieldTaskStatusQaReview"));
    // currentId 1 is sent as status 1; currentName is not sent.
    row->setProperty("currentId", 1);
    row->setProperty("currentName", QStringLiteral("Requestor Review"));
    m_app->host.grab(window, QStringLiteral("task-status"));
    click(itemIn(window, QStringLiteral("btnAction")));
    QTRY_VERIFY(!window->isVisible());
    QTRY_COMPARE(taskRequests(m_app->standIn),
                 QStringList{QStringLiteral("POST screenmonitor/task/edit/311 ") +
                             body({{"priority", 4}, {"project_id", cProject}, {"status", 1}})});

    // Nothing chosen: the edit carries only the priority and the project.
    showWindow(Defines::Window::WindowUpdateTaskStatus, 312, QStringLiteral("wndUpdateTaskStatus"));
    // The row was reset when the window was shown for the next task.
    QCOMPARE(
        objectIn(window, QStringLiteral("fieldTaskStatusOnHold"))->property("currentId").toInt(),
        0);
    click(itemIn(window, QStringLiteral("btnAction")));
    // requestsAfter(1) skips the edit of task 311 sent above.
    QTRY_COMPARE(requestsAfter(1), QStringList{QStringLiteral("POST screenmonitor/task/edit/312 ") +
                                               body({{"priority", 4}, {"project_id", cProject}})});
}

void TestTaskWindows::statusReassignNeedsAComment()
{
    DebugLines log;
    QVERIFY(m_app->start());
    QQuickWindow* window = showWindow(Defines::Window::WindowUpdateTaskStatus, 315,
                                      QStringLiteral("wndUpdateTaskStatus"));
    QTRY_VERIFY(window->isVisible());
    // The assignee is what asks for a comment: statusClearsTheCommentOnEveryShow gets the error
    // with an assignee alone.
    objectIn(window, QStringLiteral("fieldTaskStatusToDo"))->setProperty("currentId", 22);
    QObject* assignee = objectIn(window, QStringLiteral("fieldAssignee"));
    assignee->setProperty("currentId", 7);
    assignee->setProperty("currentName", QStringLiteral("Demo User"));
    click(itemIn(window, QStringLiteral("btnAction")));
    QQuickItem* error = itemIn(window, QStringLiteral("lbl_error"));
    QVERIFY(error->isVisible());
    // The window grows by the error line's height.
    QTRY_COMPARE(window->height(), 434 + qRound(error->height()));
    QVERIFY(window->isVisible());
    m_app->host.grab(window, QStringLiteral("task-status-comment-missing"));
    // The network settles before the check that nothing went out.
    QTRY_VERIFY_WITH_TIMEOUT(m_app->host.networkSettled(), 30000);
    QVERIFY(taskRequests(m_app->standIn).isEmpty());

    typeInto(window, QStringLiteral("fieldComment"), QStringLiteral("Back to \"you\""));
    click(itemIn(window, QStringLiteral("btnAction")));
    QTRY_VERIFY(!window->isVisible());
    // The comment and the edit may arrive in either order, so both lists are sorted; the quotes in
    // the comment arrive JSON-escaped.
    QTRY_COMPARE(sorted(taskRequests(m_app->standIn)),
                 sorted({QStringLiteral("POST screenmonitor/comment/add "
                                        "{\"user_id\":7,\"task_id\":315,\"comment\":"
                                        "\"Back to \\\"you\\\"\",\"refrence_id\":315,"
                                        "\"type\":\"tasks\"}"),
                         QStringLiteral("POST screenmonitor/task/edit/315 ") +
                             body({{"assignee", 7},
                                   {"priority", 4},
                                   {"project_id", cProject},
                                   {"status", 22}})}));
    // A sent comment clears the field.
    QCOMPARE(objectIn(window, QStringLiteral("fieldComment"))->property("txtComment").toString(),
             QString());
    QCOMPARE(log.containing(QStringLiteral("Back to")), QStringList());
}

void TestTaskWindows::statusStopRule_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("stops");

    QTest::newRow("QA Review") << 2 << true;
    QTest::newRow("On Hold") << 3 << true;
    QTest::newRow("Cancelled") << 9 << true;
    // No status chosen: the edit goes out without a status and the timer keeps running.
    QTest::newRow("no status chosen") << 0 << false;
}

// The running In Progress task moved to QA Review, On Hold or Cancelled is stopped first.
void TestTaskWindows::statusStopRule()
{
    QFETCH(int, status);
    QFETCH(bool, stops);

    QVERIFY(m_app->start());
    // Already in progress: starting it sends no status of its own.
    startTask(316);
    // Requests up to here, the start's included, are left out of the comparison.
    const int mark = int(taskRequests(m_app->standIn).size());
    QQuickWindow* window = showWindow(Defines::Window::WindowUpdateTaskStatus, 316,
                                      QStringLiteral("wndUpdateTaskStatus"));
    QTRY_VERIFY(window->isVisible());
    objectIn(window, QStringLiteral("fieldTaskStatusInProgress"))->setProperty("currentId", status);
    // Created before the click, so it catches the refresh that the edit's reply asks for.
    QSignalSpy refreshed(&m_app->host.base(), &Base::lastUpdatedDateChanged);
    click(itemIn(window, QStringLiteral("btnAction")));
    QTRY_VERIFY(!window->isVisible());
    QJsonObject edit{{"priority", 4}, {"project_id", cProject}};
    if (status > 0)
        edit.insert(QStringLiteral("status"), status);
    QTRY_COMPARE(requestsAfter(mark),
                 QStringList{QStringLiteral("POST screenmonitor/task/edit/316 ") + body(edit)});
    // A stop asks the service for the project's budget, as the start did.
    const auto budgetChecks = [this] {
        int count = 0;
        for (const TestRequest& request : m_app->standIn.server().requests())
            count += request.path().endsWith(QLatin1String("getProjectBudget/21")) ? 1 : 0;
        return count;
    };
    if (stops) {
        QTRY_COMPARE(m_app->host.base().runningTaskId(), 0);
        QTRY_COMPARE(budgetChecks(), 2);
    } else {
        // The edit has been answered (its reply asks for a refresh); a stop comes before it.
        QTRY_VERIFY_WITH_TIMEOUT(!refreshed.isEmpty(), 10000);
        QCOMPARE(m_app->host.base().runningTaskId(), 316);
        QCOMPARE(budgetChecks(), 1);
    }
}

void TestTaskWindows::statusClearsTheCommentOnEveryShow()
{
    QVERIFY(m_app->start());
    QQuickWindow* window = showWindow(Defines::Window::WindowUpdateTaskStatus, 315,
                                      QStringLiteral("wndUpdateTaskStatus"));
    QTRY_VERIFY(window->isVisible());
    // An assignee without a comment makes the confirm fail with the error line.
    objectIn(window, QStringLiteral("fieldAssignee"))->setProperty("currentId", 7);
    click(itemIn(window, QStringLiteral("btnAction")));
    QVERIFY(itemIn(window, QStringLiteral("lbl_error"))->isVisible());
    typeInto(window, QStringLiteral("fieldComment"), QStringLiteral("meant for 315"));
    // Closed with the typed comment unsent.
    click(itemIn(window, QStringLiteral("dotClose")));
    QTRY_VERIFY(!window->isVisible());

    // Another task: nothing typed for the first one is there, nor its error line.
    showWindow(Defines::Window::WindowUpdateTaskStatus, 311, QStringLiteral("wndUpdateTaskStatus"));
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(objectIn(window, QStringLiteral("fieldComment"))->property("txtComment").toString(),
             QString());
    QVERIFY(!itemIn(window, QStringLiteral("lbl_error"))->isVisible());
    // The assignee is reset as well, so the edit below carries no assignee.
    QCOMPARE(objectIn(window, QStringLiteral("fieldAssignee"))->property("currentId").toInt(), 0);
    click(itemIn(window, QStringLiteral("btnAction")));
    QTRY_COMPARE(taskRequests(m_app->standIn),
                 QStringList{QStringLiteral("POST screenmonitor/task/edit/311 ") +
                             body({{"priority", 4}, {"project_id", cProject}})});
}

void TestTaskWindows::clientReviewSuccessor_data()
{
    QTest::addColumn<int>("taskId");
    QTest::addColumn<QString>("edit");

    // The status each task moves to after review: In Progress goes to 2, QA Review to 1, both
    // review spellings to 8.
    QTest::newRow("In Progress") << 316
                                 << body(
                                        {{"priority", 4}, {"project_id", cProject}, {"status", 2}});
    QTest::newRow("QA Review") << 311
                               << body({{"priority", 4}, {"project_id", cProject}, {"status", 1}});
    QTest::newRow("Requester Review")
        << 317 << body({{"priority", 4}, {"project_id", cProject}, {"status", 8}});
    QTest::newRow("Requestor Review")
        << 318 << body({{"priority", 4}, {"project_id", cProject}, {"status", 8}});
    // No step along the review road: the comment and an edit without a status.
    QTest::newRow("Requestor Feedback") << 313 << body({{"priority", 4}, {"project_id", cProject}});
    // An unknown task sends an edit with an empty body, besides the comment.
    QTest::newRow("unknown task") << 999 << body({});
}

void TestTaskWindows::clientReviewSuccessor()
{
    QFETCH(int, taskId);
    QFETCH(QString, edit);

    QVERIFY(m_app->start());
    QQuickWindow* window = showWindow(Defines::Window::WindowUpdateTaskStatusClientReview, taskId,
                                      QStringLiteral("wndUpdateTaskStatusClientReview"));
    QTRY_VERIFY(window->isVisible());
    // y = 540 - 320 / 1.5 = 326.67, cut to 326, the same rule as the delete window.
    QCOMPARE(window->geometry(), QRect(745, 326, 430, 320));
    // Blanks count as feedback.
    typeInto(window, QStringLiteral("fieldComment2"), QStringLiteral("  "));
    click(itemIn(window, QStringLiteral("btnAction")));
    QTRY_VERIFY(!window->isVisible());
    const QString id = QString::number(taskId);
    // The feedback goes out as a comment on the same task, next to the edit; their order is not
    // fixed, so both lists are sorted.
    QTRY_COMPARE(
        sorted(taskRequests(m_app->standIn)),
        sorted({QStringLiteral("POST screenmonitor/comment/add {\"user_id\":7,\"task_id\":") + id +
                    QStringLiteral(",\"comment\":\"  \",\"refrence_id\":") + id +
                    QStringLiteral(",\"type\":\"tasks\"}"),
                QStringLiteral("POST screenmonitor/task/edit/") + id + QLatin1Char(' ') + edit}));
}

void TestTaskWindows::clientReviewNeedsFeedback()
{
    QVERIFY(m_app->start());
    QQuickWindow* window = showWindow(Defines::Window::WindowUpdateTaskStatusClientReview, 311,
                                      QStringLiteral("wndUpdateTaskStatusClientReview"));
    QTRY_VERIFY(window->isVisible());
    click(itemIn(window, QStringLiteral("btnAction")));
    QQuickItem* error = itemIn(window, QStringLiteral("lbl_error"));
    // Empty feedback shows the error line and grows the window by its height.
    QVERIFY(error->isVisible());
    QTRY_COMPARE(window->height(), 320 + qRound(error->height()));
    m_app->host.grab(window, QStringLiteral("client-review-feedback-missing"));
    typeInto(window, QStringLiteral("fieldComment2"), QStringLiteral("for 311"));
    click(itemIn(window, QStringLiteral("dotClose")));
    QTRY_VERIFY(!window->isVisible());

    // Opened for another task: the feedback and the error line are gone.
    showWindow(Defines::Window::WindowUpdateTaskStatusClientReview, 317,
               QStringLiteral("wndUpdateTaskStatusClientReview"));
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(objectIn(window, QStringLiteral("fieldComment2"))->property("txtComment").toString(),
             QString());
    // The same label object, hidden again by the new showing.
    QVERIFY(!error->isVisible());
    click(itemIn(window, QStringLiteral("btnAction")));
    // Confirming empty feedback fails for this task too.
    QVERIFY(error->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(m_app->host.networkSettled(), 30000);
    QVERIFY(taskRequests(m_app->standIn).isEmpty());
    // Id 0 hides the window.
    showWindow(Defines::Window::WindowUpdateTaskStatusClientReview, 0,
               QStringLiteral("wndUpdateTaskStatusClientReview"));
    QVERIFY(!window->isVisible());
}

void TestTaskWindows::clientReviewStopsTheRunningTask()
{
    QVERIFY(m_app->start());
    // Already in progress: starting it sends no status of its own.
    startTask(316);
    const int mark = int(taskRequests(m_app->standIn).size());
    QQuickWindow* window = showWindow(Defines::Window::WindowUpdateTaskStatusClientReview, 316,
                                      QStringLiteral("wndUpdateTaskStatusClientReview"));
    QTRY_VERIFY(window->isVisible());
    typeInto(window, QStringLiteral("fieldComment2"), QStringLiteral("done"));
    click(itemIn(window, QStringLiteral("btnAction")));
    QTRY_VERIFY(!window->isVisible());
    // Sending moves task 316 to status 2 and stops its timer.
    QTRY_COMPARE(m_app->host.base().runningTaskId(), 0);
    // Two new requests, the comment and the edit, in no fixed order.
    QTRY_COMPARE(requestsAfter(mark).size(), 2);
    QVERIFY(requestsAfter(mark).contains(
        QStringLiteral("POST screenmonitor/task/edit/316 ") +
        body({{"priority", 4}, {"project_id", cProject}, {"status", 2}})));
}

// The area shows rich text, whose lines its plain text would join with U+2029; the service
// reads line feeds.
void TestTaskWindows::commentLinesReachTheServiceAsLines()
{
    QVERIFY(m_app->start());
    QQuickWindow* window = showWindow(Defines::Window::WindowUpdateTaskStatusClientReview, 311,
                                      QStringLiteral("wndUpdateTaskStatusClientReview"));
    QTRY_VERIFY(window->isVisible());
    typeInto(window, QStringLiteral("fieldComment2"), QStringLiteral("first"));
    // Return and Shift+Return both start a new line, and both reach the server as a line feed.
    QTest::keyClick(window, Qt::Key_Return);
    typeText(window, QStringLiteral("second"));
    QTest::keyClick(window, Qt::Key_Return, Qt::ShiftModifier);
    typeText(window, QStringLiteral("third"));
    click(itemIn(window, QStringLiteral("btnAction")));
    QTRY_VERIFY(!window->isVisible());
    // The comment and the edit.
    QTRY_COMPARE(taskRequests(m_app->standIn).size(), 2);
    QVERIFY(taskRequests(m_app->standIn)
                .contains(
                    QStringLiteral("POST screenmonitor/comment/add {\"user_id\":7,\"task_id\":311,"
                                   "\"comment\":\"first\\nsecond\\nthird\",\"refrence_id\":311,"
                                   "\"type\":\"tasks\"}")));
}

void TestTaskWindows::taskWindowsCloseAtSignOut_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<int>("taskId");
    QTest::addColumn<QString>("objectName");

    // One row per task window, each with a task id that window accepts.
    QTest::newRow("create") << int(Defines::Window::WindowCreateNewTask) << 0
                            << QStringLiteral("wndCreateNewTask");
    QTest::newRow("duplicate") << int(Defines::Window::WindowDuplicateTask) << cOwnTask
                               << QStringLiteral("wndDuplicateTask");
    QTest::newRow("edit") << int(Defines::Window::WindowEditTask) << cOwnTask
                          << QStringLiteral("wndEditTask");
    QTest::newRow("status") << int(Defines::Window::WindowUpdateTaskStatus) << 315
                            << QStringLiteral("wndUpdateTaskStatus");
    QTest::newRow("client review") << int(Defines::Window::WindowUpdateTaskStatusClientReview)
                                   << 316 << QStringLiteral("wndUpdateTaskStatusClientReview");
    QTest::newRow("delete") << int(Defines::Window::WindowDeleteTask) << cOwnTask
                            << QStringLiteral("wndDeleteTask");
}

// A task window acts for the member signed in: a sign-out leaves none of them over the sign-in
// form, and nothing of what it held goes out.
void TestTaskWindows::taskWindowsCloseAtSignOut()
{
    QFETCH(int, request);
    QFETCH(int, taskId);
    QFETCH(QString, objectName);

    QVERIFY(m_app->start());
    QQuickWindow* window = showWindow(Defines::Window(request), taskId, objectName);
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());
    m_app->host.base().signOut();
    // The sign-in form is up before the window is checked.
    QTRY_COMPARE(m_app->host.gui().currentScreen(), Defines::Screen::ScreenLogin);
    QTRY_VERIFY(!window->isVisible());
    m_app->host.grab(m_app->host.window(), QStringLiteral("task-window-signed-out-") + objectName);
    QTRY_VERIFY_WITH_TIMEOUT(m_app->host.networkSettled(), 30000);
    // Closing at sign-out sends nothing from what the window held.
    QVERIFY(taskRequests(m_app->standIn).isEmpty());
}

int main(int argc, char** argv)
{
    // As the program: the tray falls back to Qt Widgets.
    QApplication app(argc, argv);
    // Several tests close their last open window; without this the application would quit in the
    // middle of the run.
    QApplication::setQuitOnLastWindowClosed(false);
    TestTaskWindows test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_taskwindows.moc"
