#include "uihost.h"

#include "core/appdata.h"
#include "core/metatypes.h"
#include "core/updater.h"
#include "monitoring/screenmonitor.h"
#include "network/network.h"
#include "support/servicestandin.h"
#include "support/testpki.h"

#include <QCursor>
#include <QFontInfo>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

// The main window as a person meets it: the real document with the real back end, signed in at
// the local stand-in of the service where the timer screen is needed.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void launchAndScreenPlacement();
    void viewModeSizes_data();
    void viewModeSizes();
    void titleBarDragAndNudge();
    void dispatch_data();
    void dispatch();
    void closeDotKeepsTheTrackerRunning();
    void secondaryWindowsStayAsTheyAre();
    void secondaryWindowsAreMadeWhenFirstOpened();
    void hiddenClockIsNotAnnounced_data();
    void hiddenClockIsNotAnnounced();
    void quitWithoutRunningTask();
    void quitWithRunningTask();
    void rejectionNotices_data();
    void rejectionNotices();
    void eventNotifications_data();
    void eventNotifications();
    void updateHandlers();
    void offlineNoticeAndStrip();
    void resizeLimits_data();
    void resizeLimits();
    void fontsResolveToOurFaces();

private:
    // Signs in at the stand-in through the back end and waits for the timer screen.
    static bool signIn(UiHost& host, const ServiceStandIn& standIn);
    // Signs in and waits until the update checks of the sign-in and its first refresh have been
    // answered: an answer of no update hides the update banner whenever it comes.
    static bool signInWithUpdatesChecked(UiHost& host, const ServiceStandIn& standIn);
    // Signs in and starts the stand-in's first task; its id, or 0 when a step failed.
    static int startFirstTask(UiHost& host, ServiceStandIn& standIn);
    static QPoint centre(QQuickItem* item);
    static void drag(QQuickWindow* window, const QPoint& from, const QPoint& to, int steps = 4);
};

void TestMainWindow::initTestCase()
{
    registerCrossThreadMetaTypes();
    qputenv("XDG_SESSION_TYPE", "x11");
    TestPki::trustInThisProcess(TestPki::localServerIdentity().authority);
}

void TestMainWindow::init()
{
    // Every test starts as a first start: no preferences, no stored sign-in, no task to resume.
    QDir(AppData::folder()).removeRecursively();
    // Any warning of our own documents (an unknown name, a failing binding, a missing image).
    QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
}

bool TestMainWindow::signIn(UiHost& host, const ServiceStandIn& standIn)
{
    if (!host.endSplash() || !host.base().userLogin(standIn.email(), standIn.password()))
        return false;
    return QTest::qWaitFor(
        [&] { return host.gui().currentScreen() == Defines::Screen::ScreenTimer; }, 10000);
}

bool TestMainWindow::signInWithUpdatesChecked(UiHost& host, const ServiceStandIn& standIn)
{
    QSignalSpy answers(&host.updater(), &Updater::signalNoUpdate);
    return signIn(host, standIn) &&
           QTest::qWaitFor(
               [&] { return !host.base().lastUpdatedDate().isEmpty() && !answers.isEmpty(); },
               10000) &&
           QTest::qWaitFor([&] { return host.networkSettled(); }, 10000);
}

int TestMainWindow::startFirstTask(UiHost& host, ServiceStandIn& standIn)
{
    if (!signIn(host, standIn))
        return 0;
    const int taskId = standIn.tasks().first().toObject().value(QStringLiteral("id")).toInt();
    host.base().apiUpdateAll();
    if (!QTest::qWaitFor([&] { return !host.models().taskIdToTaskName(taskId).isEmpty(); }, 10000))
        return 0;
    host.base().selectTask(taskId);
    if (!QTest::qWaitFor([&] { return host.base().selectedTaskId() == taskId; }, 10000))
        return 0;
    host.base().toggleTaskTimer(host.models().taskIdToProjectId(taskId));
    return QTest::qWaitFor([&] { return host.base().runningTaskId() == taskId; }, 10000) ? taskId
                                                                                         : 0;
}

QPoint TestMainWindow::centre(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Presses at from, moves the cursor in steps by (to - from) and releases. The window reads the
// cursor's desktop position while it moves or resizes itself, so the cursor is moved with the
// events, and each event is sent where the cursor then lies within the moving window.
void TestMainWindow::drag(QQuickWindow* window, const QPoint& from, const QPoint& to, int steps)
{
    const QPoint start = window->mapToGlobal(from);
    QCursor::setPos(start);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    QPoint cursor = start;
    for (int i = 1; i <= steps; ++i) {
        cursor = start + (to - from) * i / steps;
        QCursor::setPos(cursor);
        QTest::mouseMove(window, window->mapFromGlobal(cursor));
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(cursor));
}

void TestMainWindow::launchAndScreenPlacement()
{
    UiHost host;
    QVERIFY(host.load());
    QQuickWindow* window = host.window();
    QVERIFY(window->flags() & Qt::FramelessWindowHint);
    QCOMPARE(host.gui().currentScreen(), Defines::Screen::ScreenSplash);
    host.grab(window, QStringLiteral("main-splash"));

    // Two seconds after start the permission word (7 on Linux) ends the splash; the first start
    // goes to the welcome pages, centred by their fixed size.
    QTRY_COMPARE_WITH_TIMEOUT(host.gui().currentScreen(), Defines::Screen::ScreenWelcome, 5000);
    QTRY_COMPARE(window->size(), QSize(620, 440));
    QCOMPARE(window->position(), QPoint(650, 320));
    QCOMPARE(host.find(QStringLiteral("main"))->property("viewMode").toInt(), 1);

    // The redraw nudge after the change: a tenth on the zoom slider, floored 900 ms later.
    QObject* prefs = host.style();
    QObject* global = host.style();
    QCOMPARE(prefs->property("zoom").toDouble(), 100.1);
    QCOMPARE(global->property("sizeCoeff").toDouble(), 1.001);
    QTRY_COMPARE(prefs->property("zoom").toDouble(), 100.0);
    QCOMPARE(global->property("sizeCoeff").toDouble(), 1.0);

    host.gui().welcomeScreenFinished();
    QCOMPARE(host.gui().currentScreen(), Defines::Screen::ScreenLogin);
    QTRY_COMPARE(window->size(), QSize(412, 508));
    QCOMPARE(window->position(), QPoint(754, 286));
    host.grab(window, QStringLiteral("main-login"));

    // The permission path, which Linux never takes at launch: the main window hides and the
    // access review opens with the word it was given.
    host.call(QStringLiteral("finishLaunch"), {3});
    QVERIFY(!window->isVisible());
    QQuickWindow* permissions = host.secondaryWindow(QStringLiteral("windowPermissions"));
    QVERIFY(permissions->isVisible());
    QCOMPARE(permissions->property("permissions").toInt(), 3);
    // Closed, the review brings the window back when the input devices are readable, and ends
    // the program when they are not.
    permissions->close();
    if (host.gui().checkPermissions()) {
        QVERIFY(window->isVisible());
        QCOMPARE(host.quitRequests(), 0);
    } else {
        QTRY_COMPARE(host.quitRequests(), 1);
    }
}

void TestMainWindow::viewModeSizes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("titleCentre");
    QTest::newRow("small") << 0 << QSize(400, 340) << 200.0;
    QTest::newRow("medium") << 1 << QSize(798, 850) << 399.0;
    QTest::newRow("large") << 2 << QSize(1200, 850) << 399.0;
}

void TestMainWindow::viewModeSizes()
{
    QFETCH(int, mode);
    QFETCH(QSize, size);
    QFETCH(double, titleCentre);
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(host.load());
    QVERIFY(signIn(host, standIn));
    QQuickWindow* window = host.window();
    // After sign-in: the timer screen in the medium mode at the screen's corner.
    QCOMPARE(window->position(), QPoint(0, 0));
    QCOMPARE(window->property("viewMode").toInt(), 1);

    QQuickItem* icon = host.item(QStringLiteral("viewModeIcon%1").arg(mode));
    QVERIFY(icon);
    QTRY_VERIFY(icon->isVisible());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(icon));
    QCOMPARE(window->property("viewMode").toInt(), mode);
    QTRY_COMPARE(window->size(), size);
    QQuickItem* title = host.item(QStringLiteral("lblTitle"));
    QTRY_COMPARE(title->mapToScene(QPointF(title->width() / 2, 0)).x(), titleCentre);
    if (mode == 2) {
        QCOMPARE(host.item(QStringLiteral("viewModeIcon0"))->x(), 699.0);
        QCOMPARE(host.item(QStringLiteral("viewModeIcon2"))->x() + 22, 765.0);
        QCOMPARE(host.item(QStringLiteral("prefIcon"))->x(), 770.0);
    }
    host.grab(window, QStringLiteral("main-timer-mode%1").arg(mode));
}

void TestMainWindow::titleBarDragAndNudge()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(host.load());
    QVERIFY(signInWithUpdatesChecked(host, standIn));
    QQuickWindow* window = host.window();
    QObject* prefs = host.style();
    QTRY_COMPARE(prefs->property("zoom").toDouble(), 100.0);

    // With the update banner shown the row sits 22 lower; the pressed point stays under the
    // cursor wherever the window goes.
    host.find(QStringLiteral("viewUpdate"))->setProperty("canBeShown", true);
    QTRY_COMPARE(window->height(), 872);
    QCOMPARE(host.item(QStringLiteral("titleRow"))->y(), 22.0);
    const QPoint grip(300, 22 + 10);
    drag(window, grip, grip + QPoint(150, 70));
    QCOMPARE(window->position(), QPoint(150, 70));
    QCOMPARE(prefs->property("zoom").toDouble(), 100.1);

    // A second release within the 900 ms adds its tenth; both are floored once.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, grip);
    QCOMPARE(prefs->property("zoom").toDouble(), 100.2);
    QTRY_COMPARE(prefs->property("zoom").toDouble(), 100.0);
}

void TestMainWindow::dispatch_data()
{
    QTest::addColumn<int>("appWindow");
    QTest::addColumn<int>("param");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("taskId");

    const auto row = [](const char* tag, Defines::Window w, int param, const char* opened,
                        int taskId = -1) {
        QTest::newRow(tag) << int(w) << param << QString::fromLatin1(opened) << taskId;
    };
    row("about", Defines::Window::WindowAbout, 0, "wndAbout");
    row("create new project: nothing", Defines::Window::WindowCreateNewProject, 0, "");
    row("create new task", Defines::Window::WindowCreateNewTask, 0, "wndCreateNewTask");
    // The delete window keeps -1 for a task the member did not create (task 11 is unknown);
    // the duplicate window keeps no task id at all.
    row("delete task", Defines::Window::WindowDeleteTask, 11, "wndDeleteTask", -1);
    row("duplicate task", Defines::Window::WindowDuplicateTask, 11, "wndDuplicateTask");
    row("edit task", Defines::Window::WindowEditTask, 12, "wndEditTask", 12);
    row("edit with no task closes", Defines::Window::WindowEditTask, 0, "", 0);
    row("idle time: nothing", Defines::Window::WindowIdleTime, 0, "");
    row("installer", Defines::Window::WindowInstaller, 0, "wndInstaller");
    row("internet problem: nothing", Defines::Window::WindowInternetProblem, 0, "");
    row("preferences", Defines::Window::WindowPreferences, 0, "wndPreferences");
    row("task status", Defines::Window::WindowUpdateTaskStatus, 13, "wndUpdateTaskStatus", 13);
    row("client review", Defines::Window::WindowUpdateTaskStatusClientReview, 14,
        "wndUpdateTaskStatusClientReview", 14);
    row("update", Defines::Window::WindowUpdate, -2, "wndUpdate");
}

void TestMainWindow::dispatch()
{
    QFETCH(int, appWindow);
    QFETCH(int, param);
    QFETCH(QString, opened);
    QFETCH(int, taskId);
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(host.load());
    QVERIFY(signIn(host, standIn));
    const QStringList windows = {QStringLiteral("wndAbout"),
                                 QStringLiteral("wndCreateNewTask"),
                                 QStringLiteral("wndDeleteTask"),
                                 QStringLiteral("wndDuplicateTask"),
                                 QStringLiteral("wndEditTask"),
                                 QStringLiteral("wndInstaller"),
                                 QStringLiteral("wndPreferences"),
                                 QStringLiteral("wndUpdateTaskStatus"),
                                 QStringLiteral("wndUpdateTaskStatusClientReview"),
                                 QStringLiteral("wndUpdate"),
                                 QStringLiteral("wndIdleTime"),
                                 QStringLiteral("wndInternetProblem")};
    if (appWindow == int(Defines::Window::WindowEditTask) && param == 0) {
        host.gui().showWindow(Defines::Window::WindowEditTask, 5);
        QVERIFY(host.secondaryWindow(QStringLiteral("wndEditTask"))->isVisible());
    }

    host.gui().showWindow(Defines::Window(appWindow), param);
    for (const QString& name : windows) {
        // A window never opened does not exist yet.
        QQuickWindow* w = host.secondaryWindow(name);
        QCOMPARE(w && w->isVisible(), name == opened);
    }
    if (opened.isEmpty())
        return;
    QQuickWindow* w = host.secondaryWindow(opened);
    if (taskId >= 0)
        QCOMPARE(w->property("taskId").toInt(), taskId);
    // Centred on the primary screen, a sixth of its height above the centre, never above 70.
    QCOMPARE(w->x(), 960 - w->width() / 2);
    QCOMPARE(w->y(), qMax(70, int(540 - w->height() / 1.5)));
}

void TestMainWindow::closeDotKeepsTheTrackerRunning()
{
    UiHost host;
    QVERIFY(host.load());
    QQuickWindow* window = host.window();
    QVERIFY(window->isVisible());
    // Without a system tray (as here) the close dot minimises, so the window stays reachable.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      centre(host.item(QStringLiteral("dotClose"))));
    QTRY_COMPARE(window->visibility(), QWindow::Minimized);
    QCOMPARE(host.quitRequests(), 0);

    // A request for the main window brings it back; a close by the window manager takes the
    // close dot's path.
    host.gui().showWindow(Defines::Window::WindowMain, 0);
    QTRY_VERIFY(window->visibility() != QWindow::Minimized && window->isVisible());
    window->close();
    QTRY_COMPARE(window->visibility(), QWindow::Minimized);
    QCOMPARE(host.quitRequests(), 0);
}

void TestMainWindow::secondaryWindowsStayAsTheyAre()
{
    UiHost host;
    QVERIFY(host.load());
    host.gui().showWindow(Defines::Window::WindowAbout, 0);
    emit host.base().signalShowIncorrectTime();
    QQuickWindow* about = host.secondaryWindow(QStringLiteral("wndAbout"));
    QQuickWindow* clock = host.secondaryWindow(QStringLiteral("windowTimeProblem"));
    QVERIFY(about && clock);
    QVERIFY(about->isVisible() && clock->isVisible());

    // Every change of screen hides and shows the main window: what was open stays open...
    host.gui().splashScreenFinished();
    QTest::qWait(200);
    QVERIFY(about->isVisible());
    QVERIFY(clock->isVisible());

    // ...and what was closed stays closed.
    about->close();
    host.gui().welcomeScreenFinished();
    QTest::qWait(200);
    QVERIFY(!about->isVisible());
    QVERIFY(clock->isVisible());
}

void TestMainWindow::secondaryWindowsAreMadeWhenFirstOpened()
{
    // A service that answers: otherwise the notice of a missing connection is the first window.
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(host.load());
    const auto windowCount = [&] {
        return host.window()->findChildren<QQuickWindow*>().size();
    };
    QCOMPARE(windowCount(), 0);

    // The first request makes the window; later ones show that same window again.
    host.gui().showWindow(Defines::Window::WindowAbout, 0);
    QQuickWindow* about = host.secondaryWindow(QStringLiteral("wndAbout"));
    QVERIFY(about && about->isVisible());
    QCOMPARE(windowCount(), 1);
    about->close();
    QVERIFY(!about->isVisible());
    host.gui().showWindow(Defines::Window::WindowAbout, 0);
    QCOMPARE(host.secondaryWindow(QStringLiteral("wndAbout")), about);
    QVERIFY(about->isVisible());
    QCOMPARE(windowCount(), 1);
}

void TestMainWindow::hiddenClockIsNotAnnounced_data()
{
    QTest::addColumn<bool>("minimise");
    QTest::newRow("minimised") << true;
    QTest::newRow("hidden to the tray") << false;
}

// With the main window out of sight the running clock changes no text of the interface; shown
// again, the window has the current time at once.
void TestMainWindow::hiddenClockIsNotAnnounced()
{
    QFETCH(bool, minimise);
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(host.load());
    const int taskId = startFirstTask(host, standIn);
    QVERIFY(taskId > 0);
    const auto monitorText = [&host] {
        QString text;
        host.inMonitorThread([&text](ScreenMonitor* m) { text = m->totalCurrentTaskTime(); });
        return text;
    };
    QQuickItem* timer = host.item(QStringLiteral("lbTimer"));
    QVERIFY(timer);
    QTRY_COMPARE(timer->property("text").toString(), monitorText());

    QQuickWindow* window = host.window();
    QSignalSpy visibility(window, &QWindow::visibilityChanged);
    if (minimise)
        window->showMinimized();
    else
        window->hide();
    // The tracker follows the window through its signal, which for a minimised window comes
    // later, through the window system's queue, although the window says so at once.
    QTRY_VERIFY(std::any_of(visibility.cbegin(), visibility.cend(), [](const QVariantList& args) {
        const auto now = args.constFirst().value<QWindow::Visibility>();
        return now == QWindow::Hidden || now == QWindow::Minimized;
    }));
    // The monitor has heard of it once this call returns; what it said before is delivered.
    const QString hiddenAt = monitorText();
    QCoreApplication::processEvents();
    const QString shown = timer->property("text").toString();
    QSignalSpy current(&host.base(), &Base::totalCurrentTaskTimeChanged);
    QSignalSpy today(&host.base(), &Base::totalTodayWorkTimeChanged);
    QSignalSpy stopped(&host.base(), &Base::totalStoppedSelectedTaskTimeChanged);
    QTRY_VERIFY_WITH_TIMEOUT(monitorText() != hiddenAt, 10000);
    QCoreApplication::processEvents();
    QCOMPARE(current.count() + today.count() + stopped.count(), 0);
    QCOMPARE(timer->property("text").toString(), shown);

    if (minimise)
        window->showNormal();
    else
        window->show();
    QTRY_VERIFY(current.count() > 0);
    QTRY_COMPARE(timer->property("text").toString(), monitorText());
    QVERIFY(timer->property("text").toString() != shown);
}

void TestMainWindow::quitWithoutRunningTask()
{
    UiHost host;
    QVERIFY(host.load());
    QSignalSpy toggles(&host.base(), &Base::sig_toggleTaskTimer);
    host.call(QStringLiteral("quitApp"));
    QCOMPARE(host.quitRequests(), 1);
    QVERIFY(!host.window()->isVisible());
    QCOMPARE(toggles.size(), 0);
}

void TestMainWindow::quitWithRunningTask()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(host.load());
    const int taskId = startFirstTask(host, standIn);
    QVERIFY(taskId > 0);

    QSignalSpy toggles(&host.base(), &Base::sig_toggleTaskTimer);
    QSignalSpy budgets(&host.base(), &Base::sig_check_budget);
    QElapsedTimer clock;
    clock.start();
    host.call(QStringLiteral("quitApp"));
    // One stop in the quit mode, the window hidden at once, the end 6.5 s later.
    QCOMPARE(toggles.size(), 1);
    QCOMPARE(toggles.first(), (QVariantList{false, true, false}));
    QCOMPARE(budgets.first().first().toInt(), host.models().taskIdToProjectId(taskId));
    QVERIFY(!host.window()->isVisible());
    QTRY_COMPARE(host.base().runningTaskId(), 0);
    // A second quit during the wait changes nothing.
    host.call(QStringLiteral("quitApp"));
    QCOMPARE(toggles.size(), 1);
    QCOMPARE(host.quitRequests(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(host.quitRequests(), 1, 20000);
    QVERIFY2(clock.elapsed() >= 6400, qPrintable(QString::number(clock.elapsed())));
}

void TestMainWindow::rejectionNotices_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("daily limit") << QStringLiteral("daily");
    QTest::newRow("no shift") << QStringLiteral("shift");
    QTest::newRow("weekly limit") << QStringLiteral("weekly");
    QTest::newRow("weekday") << QStringLiteral("weekday");
}

void TestMainWindow::rejectionNotices()
{
    QFETCH(QString, kind);
    UiHost host;
    QVERIFY(host.load());
    Base& base = host.base();
    const auto reject = [&] {
        if (kind == QStringLiteral("daily"))
            emit base.signalWindowRejectedDailyTimeLimit(false, QStringLiteral("msg"));
        else if (kind == QStringLiteral("shift"))
            emit base.signalWindowRejectedDailyTimeLimit(true, QStringLiteral("msg"));
        else if (kind == QStringLiteral("weekly"))
            emit base.signalWindowRejectedWeeklyTimeLimit(QStringLiteral("msg"));
        else
            emit base.signalWindowRejectedWeekday(QStringLiteral("msg"));
    };
    // A rejection found by a background check: the notification only.
    base.set_show_some_notify(false);
    reject();
    QCOMPARE(host.notifications().size(), 1);
    QVERIFY(!host.isOpen(QStringLiteral("windowRejectedTracking")));

    // After a start or stop request the window opens once, with the fixed shift text or the
    // service's message.
    base.set_show_some_notify(true);
    reject();
    QVERIFY(host.isOpen(QStringLiteral("windowRejectedTracking")));
    QQuickWindow* notice = host.secondaryWindow(QStringLiteral("windowRejectedTracking"));
    QCOMPARE(
        notice->property("message").toString(),
        kind == QStringLiteral("shift")
            ? QStringLiteral("Cannot start timer as you can’t track time outside of your shift. "
                             "Please contact your manager to re-schedule your shift if you "
                             "want to track time today.")
            : QStringLiteral("msg"));
    QVERIFY(!base.get_show_some_notify());
    QCOMPARE(host.notifications().size(), 2);

    // Shown once: closed, the same rejection raises neither notification nor window again.
    notice->close();
    base.set_show_some_notify(true);
    reject();
    QVERIFY(!notice->isVisible());
    QCOMPARE(host.notifications().size(), 2);

    // Tracking allowed again clears the gate.
    emit base.signalUserBecameEnabled();
    base.set_show_some_notify(true);
    reject();
    QVERIFY(notice->isVisible());
    QCOMPARE(host.notifications().size(), 3);
}

void TestMainWindow::eventNotifications_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("opened");

    QTest::newRow("account disabled, twice")
        << QStringLiteral("disabled")
        << QStringList{QStringLiteral("You've been disconnected|gone")}
        << QStringLiteral("windowRejectedUserDisabled");
    QTest::newRow("not verified, twice")
        << QStringLiteral("unverified")
        << QStringList{QStringLiteral("Account not verified|Your account on CORVANE is not "
                                      "verified yet. Please verify in order to track time!")}
        << QStringLiteral("windowUserNotVerified");
    QTest::newRow("invalid task, twice: the open notice keeps its message")
        << QStringLiteral("invalid")
        << QStringList{QStringLiteral("Time tracking is stopped|Task is invalid.")}
        << QStringLiteral("windowStoppedInvalidTask");
    QTest::newRow("organization changed")
        << QStringLiteral("organization")
        << QStringList{QStringLiteral("Time tracking is stopped|Organization was changed.")}
        << QStringLiteral("windowStoppedInvalidTask");
    QTest::newRow("budget limit") << QStringLiteral("budget")
                                  << QStringList{QStringLiteral(
                                         "The project budget limit is reached|spent")}
                                  << QStringLiteral("windowStoppedInvalidTask");
    QTest::newRow("wrong clock") << QStringLiteral("clock") << QStringList{}
                                 << QStringLiteral("windowTimeProblem");
    QTest::newRow("task created") << QStringLiteral("created")
                                  << QStringList{QStringLiteral(
                                         "Time Tracker|New task \"a\" added to project \"b\"")}
                                  << QString();
    QTest::newRow("screenshot") << QStringLiteral("screenshot")
                                << QStringList{QStringLiteral("Time Tracker|Screenshot is taken")}
                                << QString();
    QTest::newRow("estimate") << QStringLiteral("estimate")
                              << QStringList{QStringLiteral(
                                     "Time Tracker|You have consumed 85% of the estimated time on "
                                     "this task. Please save your work!")}
                              << QString();
    QTest::newRow("back from idle")
        << QStringLiteral("afk")
        << QStringList{QStringLiteral("Time Tracker|You were idle for 00:07:00 hours. Please check "
                                      "online on app.corvane.example")}
        << QString();
    QTest::newRow("idle") << QStringLiteral("idle") << QStringList{}
                          << QStringLiteral("wndIdleTime");
    QTest::newRow("staging offer")
        << QStringLiteral("staging") << QStringList{} << QStringLiteral("wndSelectServer");
    QTest::newRow("timer stop of an unknown task: nothing")
        << QStringLiteral("stop") << QStringList{} << QString();
    QTest::newRow("timer start of an unknown task")
        << QStringLiteral("start")
        << QStringList{QStringLiteral("Time Tracker|Started timer for task \"unknown\"")}
        << QString();
    QTest::newRow("sign-out notification")
        << QStringLiteral("signout")
        << QStringList{QStringLiteral("Time Tracker|You've signed out")} << QString();
}

void TestMainWindow::eventNotifications()
{
    QFETCH(QString, event);
    QFETCH(QStringList, expected);
    QFETCH(QString, opened);
    // A service that answers, so that no notice of a missing connection comes between.
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(host.load());
    Base& base = host.base();
    host.clearNotifications();
    // The idle notice is shown where it is, never raised over the member's work. (Whether it
    // asks for the focus cannot be told here: this platform activates every window it shows.)
    if (event == QStringLiteral("idle"))
        QTest::failOnWarning(QRegularExpression(QStringLiteral("does not support raise")));
    const auto fire = [&](int round) {
        if (event == QStringLiteral("disabled"))
            emit base.signalWindowRejectedUserDisabled(QStringLiteral("gone"));
        else if (event == QStringLiteral("unverified"))
            emit base.signalWindowUserNotVerified();
        else if (event == QStringLiteral("invalid"))
            emit base.signalInvalidTask(round > 0);
        else if (event == QStringLiteral("organization") && round == 0)
            emit base.signalInvalidTask(true);
        else if (event == QStringLiteral("budget") && round == 0)
            emit base.signalWindowBudgetLimit(QStringLiteral("spent"));
        else if (event == QStringLiteral("clock") && round == 0)
            emit base.signalShowIncorrectTime();
        else if (event == QStringLiteral("created") && round == 0)
            emit base.signalShowNotification(
                QStringLiteral("New task \"a\" added to project \"b\""));
        else if (event == QStringLiteral("screenshot") && round == 0)
            emit base.signalNewScreenshot();
        else if (event == QStringLiteral("estimate") && round == 0)
            emit base.signalNotifyExceedingEstimated(3, 85);
        else if (event == QStringLiteral("afk") && round == 0)
            emit base.userNotAfk(QStringLiteral("00:07:00"));
        else if (event == QStringLiteral("idle"))
            emit base.idleDetected();
        else if (event == QStringLiteral("staging") && round == 0)
            emit base.signalSelectServer();
        else if (event == QStringLiteral("stop") && round == 0)
            host.gui().showWindow(Defines::Window::WindowNotificationTimer, 0);
        else if (event == QStringLiteral("start") && round == 0)
            host.gui().showWindow(Defines::Window::WindowNotificationTimer, 987);
        else if (event == QStringLiteral("signout") && round == 0)
            host.gui().showWindow(Defines::Window::WindowNotificationLogin, 0);
    };
    fire(0);
    fire(1);
    QCOMPARE(host.notifications(), expected);
    if (!opened.isEmpty()) {
        QQuickWindow* w = host.secondaryWindow(opened);
        QVERIFY(w->isVisible());
        if (event == QStringLiteral("invalid"))
            QCOMPARE(
                w->property("message").toString(),
                QStringLiteral("Task has been either moved / reassigned, completed or cancelled"));
    }

    // Sign-out and organization switch close the four notices and the update window.
    emit base.siganlCloseWindows();
    for (const char* name : {"windowRejectedTracking", "windowRejectedUserDisabled",
                             "windowStoppedInvalidTask", "windowUserNotVerified", "wndUpdate"})
        QVERIFY(!host.isOpen(QString::fromLatin1(name)));
}

void TestMainWindow::updateHandlers()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(host.load());
    QVERIFY(signInWithUpdatesChecked(host, standIn));
    QObject* banner = host.find(QStringLiteral("viewUpdate"));

    // A new version with the window closed: the window opens on its offer, the banner shows.
    host.clearNotifications();
    emit host.updater().signalNewUpdate(QStringLiteral("0.12.1"));
    QVERIFY(host.isOpen(QStringLiteral("wndUpdate")));
    QQuickWindow* update = host.secondaryWindow(QStringLiteral("wndUpdate"));
    QCOMPARE(update->property("currentState").toString(), QStringLiteral("NEWUPDATE"));
    QCOMPARE(update->property("newVersionStr").toString(), QStringLiteral("0.12.1"));
    QVERIFY(banner->property("visible").toBool());
    QTRY_COMPARE(host.window()->height(), 872);
    QCOMPARE(host.notifications(),
             QStringList{QStringLiteral("New version 0.12.1 available|A new version of Corvane "
                                        "Time Tracker is ready to install.")});

    // While the download runs, a periodic check does not offer the update again.
    QMetaObject::invokeMethod(update, "toStateUpdating");
    emit host.updater().signalDownloadProgress(40);
    QCOMPARE(update->property("progress").toInt(), 40);
    emit host.updater().signalNewUpdate(QStringLiteral("0.12.2"));
    QCOMPARE(update->property("currentState").toString(), QStringLiteral("UPDATING"));
    emit host.updater().signalDownloadFailed();
    QCOMPARE(update->property("currentState").toString(), QStringLiteral("ERROR"));

    // The banner opens nothing new while the window is open; without an update it hides.
    QSignalSpy checks(&host.base(), &Base::sig_checkUpdate);
    QMetaObject::invokeMethod(banner, "contentClicked");
    QCOMPARE(checks.size(), 0);
    update->close();
    QTRY_COMPARE(update->property("currentState").toString(), QStringLiteral("CHECKING"));
    QMetaObject::invokeMethod(banner, "contentClicked");
    QCOMPARE(checks.size(), 1);
    emit host.updater().signalNoUpdate();
    QVERIFY(!banner->property("visible").toBool());
}

void TestMainWindow::offlineNoticeAndStrip()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(host.load());
    QVERIFY(signIn(host, standIn));
    QQuickItem* strip = host.item(QStringLiteral("internetProblemStrip"));
    QVERIFY(!host.isOpen(QStringLiteral("wndInternetProblem")));

    // The service's host cannot be found: the next request fails, the notice opens centred.
    const QString nowhere = QStringLiteral("https://nowhere.invalid/api/v1/");
    host.inNetworkThread([nowhere](Network* n) { n->setApiBaseUrls(nowhere, nowhere); });
    // (The refresh right after sign-in holds back another one for a few seconds.)
    QVERIFY(QTest::qWaitFor(
        [&] {
            host.base().apiUpdateAll();
            return host.base().isOffline();
        },
        15000));
    QVERIFY(host.isOpen(QStringLiteral("wndInternetProblem")));
    QQuickWindow* notice = host.secondaryWindow(QStringLiteral("wndInternetProblem"));
    QCOMPARE(notice->position(),
             QPoint(960 - notice->width() / 2, int(540 - notice->height() / 1.5)));
    QVERIFY(strip->isVisible());
    host.grab(host.window(), QStringLiteral("main-offline"));

    // Only in the wide modes; one click hides it for the rest of the run.
    host.window()->setProperty("viewMode", 0);
    QVERIFY(!strip->isVisible());
    host.window()->setProperty("viewMode", 2);
    QVERIFY(strip->isVisible());
    QTest::mouseClick(host.window(), Qt::LeftButton, Qt::NoModifier, centre(strip));
    QVERIFY(!strip->isVisible());
    host.window()->setProperty("viewMode", 1);
    QVERIFY(!strip->isVisible());
}

void TestMainWindow::resizeLimits_data()
{
    QTest::addColumn<int>("zoom");
    QTest::newRow("80 %") << 80;
    QTest::newRow("100 %") << 100;
    QTest::newRow("150 %") << 150;
}

void TestMainWindow::resizeLimits()
{
    QFETCH(int, zoom);
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(host.load());
    QVERIFY(signIn(host, standIn));
    QQuickWindow* window = host.window();
    QObject* prefs = host.style();
    QTRY_COMPARE(prefs->property("zoom").toDouble(), 100.0);
    prefs->setProperty("zoom", zoom);
    const double c = zoom / 100.0;
    QQuickItem* list = host.item(QStringLiteral("viewProject"));
    const int minimum = list->property("minimumHeight").toInt();

    // The bottom edge dragged far up stops at the list's header, never below it or negative.
    const QPoint bottom(window->width() / 2, window->height() - 1);
    drag(window, bottom, bottom - QPoint(0, 2000), 8);
    QVERIFY2(list->height() >= minimum, qPrintable(QString::number(list->height())));
    QVERIFY(list->height() < minimum + c + 0.001);
    if (zoom == 100)
        QCOMPARE(list->height(), 111.0);

    // The left edge dragged outwards widens the window to the left by the zoomed distance while
    // it moves by the cursor's; dragged back inwards it moves until the base width is reached,
    // and then neither narrows nor moves.
    window->setX(300);
    const QPoint left(1, window->height() / 2);
    drag(window, left, left - QPoint(10, 0), 1);
    QCOMPARE(window->x(), 290);
    QCOMPARE(window->width(), int((798 + 10) * c));
    drag(window, left, left + QPoint(50, 0), 5);
    QCOMPARE(window->x(), 300);
    QCOMPARE(window->width(), int(798 * c));

    // Small mode and back: the extra size is dropped.
    window->setProperty("dragWidth", 50);
    window->setProperty("viewMode", 0);
    QCOMPARE(window->property("dragWidth").toInt(), 0);
    QCOMPARE(window->property("dragHeight").toInt(), 0);
}

void TestMainWindow::fontsResolveToOurFaces()
{
    UiHost host;
    QVERIFY(host.load());
    QQuickItem* title = host.item(QStringLiteral("lblTitle"));
    const QFont font = title->property("font").value<QFont>();
    // The build compiles free faces in under the house names.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Inter"));
    QFont light(QStringLiteral("Corvane Sans"));
    light.setStyleName(QStringLiteral("Light"));
    QCOMPARE(QFontInfo(light).family(), QStringLiteral("Open Sans"));
    QCOMPARE(QFontInfo(light).styleName(), QStringLiteral("Light"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
