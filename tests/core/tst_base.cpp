/*
 * Checks Base, which sits in the GUI thread between the models, the gui and the stored preferences
 * on one side and the Network and ScreenMonitor workers in their own threads on the other. Each
 * case builds a fresh Base after init has wiped the data folder and the stored token, records what
 * Base sends out with SignalLog or QSignalSpy, and plays a worker's signals from that worker's own
 * thread through inThreadOf. Answers come back to Base as queued calls, so checks on the resulting
 * state use the QTRY macros, which turn the event loop until the value arrives or the wait times
 * out.
 */
#include "core/appdata.h"
#include "core/base.h"
#include "core/logger.h"
#include "core/secretstore.h"
#include "models/savedlists.h"
#include "monitoring/screenmonitor.h"
#include "network/network.h"

#include "support/signallog.h"
#include "support/testenv.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QJsonObject>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include <functional>

using Emitter = std::function<void(Network*, ScreenMonitor*)>;
// Lets a data row carry a lambda: QTest::addColumn and QFETCH need the column's type known to
// QMetaType.
Q_DECLARE_METATYPE(Emitter)

namespace {

// Runs f in obj's thread and waits for it, as a worker's own emission would happen.
template<typename F> void inThreadOf(QObject* obj, F f)
{
    // The caller blocks until obj's thread has run f, so by the time this returns the emission has
    // happened and its queued deliveries to the GUI thread are posted. obj must live in another
    // thread than the caller, or the blocking call waits on itself.
    QMetaObject::invokeMethod(obj, f, Qt::BlockingQueuedConnection);
}

// Writes into the Preferences group of the file that Base's preferences read, so a Base built
// after this call starts from these values; QSettings writes the file out when it goes out of
// scope at the end of the function.
void writePreferences(const QMap<QString, QVariant>& values)
{
    QSettings settings(AppData::folder() + QStringLiteral("/preferences.ini"),
                       QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Preferences"));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
    settings.endGroup();
}

} // namespace

class TestBase : public QObject
{
    Q_OBJECT

private:
    // These reach Base's own members, so a case can watch the gui, the models and the preferences
    // directly and emit from the worker objects themselves.
    static Network* network(Base& base) { return base.m_network.data(); }
    static ScreenMonitor* monitor(Base& base) { return base.m_monitor; }
    static Gui& gui(Base& base) { return base.m_gui; }
    static Models& models(Base& base) { return base.m_models; }
    static Prefs& prefs(Base& base) { return base.m_prefs; }

private slots:
    void initTestCase();
    void init();

    void toggleTaskTimerAsksInOrder();
    void editTaskStopsOnlyTheActiveTaskOnHold_data();
    void editTaskStopsOnlyTheActiveTaskOnHold();
    void selectTaskSendsStatusFirst();
    void stagingFlagChangesOnlyOnNewValue();
    void cameraSwitchIsForwardedBothWays();
    void initialAnswers();

    void mirrorsAnnounceEveryUpdate_data();
    void mirrorsAnnounceEveryUpdate();
    void startUpAnswersStoreWithoutAnnouncing();
    void runningTaskCarriesItsTeam();
    void resumedTaskGetsItsTeamFromTheTaskList();
    void organizationChangeStopsThroughTheMonitor_data();
    void organizationChangeStopsThroughTheMonitor();
    void taskWaitsForItsMember_data();
    void taskWaitsForItsMember();

    void signInWaitRefusesLocally_data();
    void signInWaitRefusesLocally();
    void userNameIsEmptyWithoutSignIn();
    void signInAndSignOut();
    void stagingSignInIsNotStored();
    void onlyFirstTaskListSendsStatus();
    void budgetLimitStopsARunningTask();
    void taskToResumeIsStoredOnChange();
    void savedListsFollowTheirMember_data();
    void savedListsFollowTheirMember();

    void runSendsStoredCredentials_data();
    void runSendsStoredCredentials();
    void runDoesNotResumeOutsideX11();
    void runAsksInOrderWithTheStoredState();

    void shutDownWhileTheMonitorAsks();
};

void TestBase::initTestCase()
{
    // Registers the types that cross threads in queued signals, without which those deliveries
    // fail; the logger is installed once, for the whole run, and shutDownWhileTheMonitorAsks reads
    // what it collected.
    registerCrossThreadMetaTypes();
    Logger::setup();
    Logger::install();
}

void TestBase::init()
{
    // Nothing of the previous case survives: no saved lists, no preferences, no token. The X11
    // session values matter because run restores the running task only in an X11 session (see
    // runDoesNotResumeOutsideX11).
    QDir(AppData::folder()).removeRecursively();
    SecretStore::deleteToken();
    qputenv("XDG_SESSION_TYPE", "x11");
    qunsetenv("WAYLAND_DISPLAY");
}

void TestBase::toggleTaskTimerAsksInOrder()
{
    Base base;
    SignalLog recorder;
    recorder.watch(&base, &Base::show_some_notify_changed, QStringLiteral("notify"));
    recorder.watch(&base, &Base::sig_check_disable, QStringLiteral("check_disable"));
    recorder.watch(&base, &Base::sig_check_budget, QStringLiteral("check_budget"));
    recorder.watch(&base, &Base::sig_toggleTaskTimer, QStringLiteral("toggle"));

    // One call makes four emissions in a fixed order: the notification flag is set first, then the
    // disabled check, the budget check for project 5, and the toggle itself.
    base.toggleTaskTimer(5);

    QCOMPARE(recorder.events(),
             QStringList({QStringLiteral("notify"), QStringLiteral("check_disable"),
                          QStringLiteral("check_budget(5)"),
                          QStringLiteral("toggle(false,false,false)")}));
    QVERIFY(base.get_show_some_notify());
}

void TestBase::editTaskStopsOnlyTheActiveTaskOnHold_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("stops");

    QTest::newRow("on hold") << 3 << true;
    QTest::newRow("in progress") << 22 << false;
}

// The monitor stops the task when it is the running one; the edit follows that stop, so the
// stop's record goes to the network first. The stop itself: tst_endtoend.
void TestBase::editTaskStopsOnlyTheActiveTaskOnHold()
{
    QFETCH(int, status);
    QFETCH(bool, stops);

    Base base;
    SignalLog recorder;
    recorder.watch(&base, &Base::sig_stop_monitoring, QStringLiteral("drop"));
    recorder.watch(&base, &Base::sig_stop_for_task, QStringLiteral("stop"));
    recorder.watch(&base, &Base::sig_apiEditTask, QStringLiteral("edit"));
    base.apiEditTask(7, 2, 1, 1, QStringLiteral("n"), QString(), QString(), QString(), status, 0);

    // The stop is emitted at once; the edit follows through the event loop, so right after the
    // call the log holds only the stop, and the QTRY waits for the edit as the second entry.
    if (stops) {
        QCOMPARE(recorder.events(),
                 QStringList{QStringLiteral("stop(7,the task was put on hold)")});
        QTRY_COMPARE(recorder.events().size(), 2);
    }
    QVERIFY(recorder.events().last().startsWith(QStringLiteral("edit(7,")));
    QCOMPARE(recorder.events().size(), stops ? 2 : 1);
}

void TestBase::selectTaskSendsStatusFirst()
{
    Base base;
    SignalLog recorder;
    recorder.watch(&base, &Base::sig_set_curTaskStatus, QStringLiteral("status"));
    recorder.watch(&base, &Base::sig_selectTask, QStringLiteral("select"));

    base.selectTask(12345); // unknown task: status class 0

    QCOMPARE(recorder.events(),
             QStringList({QStringLiteral("status(0)"), QStringLiteral("select(12345)")}));
}

void TestBase::stagingFlagChangesOnlyOnNewValue()
{
    Base base;
    SignalLog recorder;
    recorder.watch(&base, &Base::sig_set_new_stage, QStringLiteral("request"));
    recorder.watch(&base, &Base::isStagedChanged, QStringLiteral("changed"));

    // The flag starts false, so writing false again emits nothing at all; the write through the
    // property system below reaches the same setter with a new value.
    base.setIsStaged(false);
    QVERIFY(recorder.events().isEmpty());

    base.setProperty("isStaged", true);
    QCOMPARE(recorder.events(),
             QStringList({QStringLiteral("request(true)"), QStringLiteral("changed")}));
    QVERIFY(base.getIsStaged());
}

void TestBase::cameraSwitchIsForwardedBothWays()
{
    Base base;
    QSignalSpy spy(&base, &Base::sig_update_camera);
    // Both directions of the switch are forwarded with their camera name; the second emission's
    // arguments are the ones checked.
    base.update_camera(true, QStringLiteral("Front"));
    base.update_camera(false, QStringLiteral("Front"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
    QCOMPARE(spy.at(1).at(1).toString(), QStringLiteral("Front"));
}

void TestBase::initialAnswers()
{
    Base base;
    // On Linux every permission counts as granted from the start.
    QCOMPARE(base.getPermissions(), 7);
    QCOMPARE(base.prevRunningTaskId(), 0);
    QCOMPARE(base.runningTaskId(), 0);
    QCOMPARE(base.get_show_some_notify(), false);

    QSignalSpy spy(&base, &Base::show_some_notify_changed);
    // Unlike the staging flag, this setter announces every write, even one that repeats the
    // current value: two identical writes give two signals.
    base.set_show_some_notify(false);
    base.set_show_some_notify(false);
    QCOMPARE(spy.count(), 2);
}

void TestBase::mirrorsAnnounceEveryUpdate_data()
{
    // Each row names a worker emission, the Base property that mirrors it with its expected value,
    // and which worker has to emit it.
    QTest::addColumn<Emitter>("emitter");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("fromMonitor");

    QTest::newRow("offline") << Emitter([](Network* n, ScreenMonitor*) {
        emit n->isOfflineChanged(true);
    }) << QByteArray("isOffline")
                             << QVariant(true) << false;
    // The start-up answer carries the offline flag itself.
    QTest::newRow("online answer")
        << Emitter([](Network* n, ScreenMonitor*) { emit n->sig_is_online(true); })
        << QByteArray("isOffline") << QVariant(true) << false;
    QTest::newRow("role") << Emitter([](Network* n, ScreenMonitor*) {
        emit n->update_user_role(QStringLiteral("manager"));
    }) << QByteArray("mRole")
                          << QVariant(QStringLiteral("manager")) << false;
    QTest::newRow("sign-in error") << Emitter([](Network* n, ScreenMonitor*) {
        emit n->loginErrorStringChanged(QStringLiteral("Wrong password"));
    }) << QByteArray("loginErrorString")
                                   << QVariant(QStringLiteral("Wrong password")) << false;
    QTest::newRow("staged answer")
        << Emitter([](Network* n, ScreenMonitor*) { emit n->sig_staged(true); })
        << QByteArray("isStaged") << QVariant(true) << false;
    QTest::newRow("idle") << Emitter(
                                 [](Network*, ScreenMonitor* m) { emit m->isIdleChanged(true); })
                          << QByteArray("isIdle") << QVariant(true) << true;
    QTest::newRow("ratio") << Emitter([](Network*, ScreenMonitor* m) {
        emit m->currentTaskTimeRatioChanged(42);
    }) << QByteArray("currentTaskTimeRatio")
                           << QVariant(42) << true;
    QTest::newRow("today") << Emitter([](Network*, ScreenMonitor* m) {
        emit m->totalTodayWorkTimeChanged(QStringLiteral("01:02:03"));
    }) << QByteArray("totalTodayWorkTime")
                           << QVariant(QStringLiteral("01:02:03")) << true;
    QTest::newRow("date") << Emitter([](Network*, ScreenMonitor* m) {
        emit m->currentDateChanged(QStringLiteral("MONDAY, 14 DEC 2026"));
    }) << QByteArray("currentDate")
                          << QVariant(QStringLiteral("MONDAY, 14 DEC 2026")) << true;
}

void TestBase::mirrorsAnnounceEveryUpdate()
{
    QFETCH(Emitter, emitter);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);
    QFETCH(bool, fromMonitor);

    Base base;
    // The property is looked up by name so one body serves every row; its notify signal is what
    // gets counted, and an invalid lookup means the row names no property of Base.
    const QMetaProperty meta =
        base.metaObject()->property(base.metaObject()->indexOfProperty(property));
    QVERIFY(meta.isValid());
    // The monitor announces the day once when its thread starts; count only what follows.
    QTRY_VERIFY(!base.property("currentDate").toString().isEmpty());
    QSignalSpy spy(&base, meta.notifySignal());

    Network* n = network(base);
    ScreenMonitor* m = monitor(base);
    // The emission must come from the worker's own thread so that Base receives it as a queued
    // call, exactly as in the running tracker.
    QObject* sender = fromMonitor ? static_cast<QObject*>(m) : static_cast<QObject*>(n);
    // The same value twice: each update is announced.
    inThreadOf(sender, [&]() { emitter(n, m); });
    inThreadOf(sender, [&]() { emitter(n, m); });

    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(base.property(property), expected);
}

void TestBase::startUpAnswersStoreWithoutAnnouncing()
{
    // The monitor's start-up answers store their values in Base but announce no change, unlike
    // runningTaskIdChanged.
    Base base;
    QSignalSpy runningSpy(&base, &Base::runningTaskIdChanged);
    QSignalSpy timeSpy(&base, &Base::totalCurrentTaskTimeChanged);
    ScreenMonitor* m = monitor(base);

    inThreadOf(m, [m]() {
        emit m->sig_runningTaskId(31);
        emit m->sig_totalCurrentTaskTime(QStringLiteral("00:10:00"));
        emit m->sig_return_permissions(3);
        emit m->prevRunningTaskIdChanged(30);
    });

    // prevRunningTaskIdChanged is emitted last; queued calls from one thread arrive in their
    // order, so once it has arrived the other three have too.
    QTRY_COMPARE(base.prevRunningTaskId(), 30);
    QCOMPARE(base.runningTaskId(), 31);
    QCOMPARE(base.totalCurrentTaskTime(), QStringLiteral("00:10:00"));
    QCOMPARE(base.getPermissions(), 3);
    QCOMPARE(runningSpy.count(), 0);
    QCOMPARE(timeSpy.count(), 0);
}

void TestBase::runningTaskCarriesItsTeam()
{
    Base base;
    QSignalSpy teamSpy(&base, &Base::sig_set_team_id);
    QSignalSpy windowSpy(&gui(base), &Gui::signalShowWindow);
    ScreenMonitor* m = monitor(base);

    // Each change is awaited before the next so that both reach Base as separate changes.
    inThreadOf(m, [m]() { emit m->runningTaskIdChanged(9); });
    QTRY_COMPARE(base.runningTaskId(), 9);
    inThreadOf(m, [m]() { emit m->runningTaskIdChanged(0); });
    QTRY_COMPARE(base.runningTaskId(), 0);

    // Each change sends the running task's team (0 when nothing runs) and raises the timer
    // notification, the stop included.
    QCOMPARE(teamSpy.count(), 2);
    QCOMPARE(teamSpy.at(1).at(0).toInt(), 0);
    QCOMPARE(windowSpy.count(), 2);
    QCOMPARE(windowSpy.at(1).at(0).value<Defines::Window>(),
             Defines::Window::WindowNotificationTimer);
    QCOMPARE(windowSpy.at(1).at(1).toInt(), 0);
}

// A task resumed at start runs before the task list is known; its team follows as soon as a
// list names it, and is sent again only when it changes.
void TestBase::resumedTaskGetsItsTeamFromTheTaskList()
{
    Base base;
    QSignalSpy teamSpy(&base, &Base::sig_set_team_id);
    Network* n = network(base);
    ScreenMonitor* m = monitor(base);
    // Task 8 is another task with a fixed team; only task 9's team varies between the lists sent.
    const auto sendTasks = [n](int teamOfTask9) {
        const QList<QJsonObject> tasks{
            QJsonObject{{QStringLiteral("id"), 8}, {QStringLiteral("team_id"), 3}},
            QJsonObject{{QStringLiteral("id"), 9}, {QStringLiteral("team_id"), teamOfTask9}}};
        inThreadOf(n, [n, tasks]() {
            emit n->updateTaskList(tasks);
            emit n->updateTaskListSt();
        });
    };
    const auto teams = [&teamSpy] {
        QList<int> out;
        for (const QList<QVariant>& arguments : std::as_const(teamSpy))
            out.append(arguments.at(0).toInt());
        return out;
    };

    // The start-up answer names a running task before any list exists; its team is unknown then
    // and goes out as 0.
    inThreadOf(m, [m]() { emit m->sig_runningTaskId(9); });
    QTRY_COMPARE(base.runningTaskId(), 9);
    QCOMPARE(teams(), QList<int>{0});

    sendTasks(4);
    QTRY_COMPARE(teams(), (QList<int>{0, 4}));
    // The same team again: nothing to send.
    sendTasks(4);
    sendTasks(6);
    QTRY_COMPARE(teams(), (QList<int>{0, 4, 6}));
    QCOMPARE(models(base).taskIdToTeamId(9), 6);

    // Nothing runs: a list sends no team.
    inThreadOf(m, [m]() { emit m->runningTaskIdChanged(0); });
    QTRY_COMPARE(base.runningTaskId(), 0);
    sendTasks(7);
    // The QTRY waits only for the model; processEvents then delivers anything else still queued,
    // so an extra team emission would show in the list below.
    QTRY_COMPARE(models(base).taskIdToTeamId(9), 7);
    QCoreApplication::processEvents();
    QCOMPARE(teams(), (QList<int>{0, 4, 6, 0}));
}

void TestBase::organizationChangeStopsThroughTheMonitor_data()
{
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("reported");
    QTest::addColumn<bool>("stops");

    // saved is the organization read from disk at start; reported is the one the service names
    // afterwards. A saved 0 means no organization was known, so the first answer is not a change.
    QTest::newRow("first answer after a start without one") << 0 << 1 << false;
    QTest::newRow("the same organization") << 1 << 1 << false;
    QTest::newRow("another organization") << 1 << 2 << true;
}

void TestBase::organizationChangeStopsThroughTheMonitor()
{
    QFETCH(int, saved);
    QFETCH(int, reported);
    QFETCH(bool, stops);

    // Written before Base is built so the models read it at construction, which the comparison
    // after construction confirms.
    QVERIFY(QDir().mkpath(AppData::folder()));
    QFile orgId(AppData::folder() + QStringLiteral("/orgId"));
    QVERIFY(orgId.open(QIODevice::WriteOnly));
    orgId.write(QByteArray::number(saved));
    orgId.close();

    Base base;
    QCOMPARE(models(base).currentOrganization(), saved);
    QSignalSpy stopSpy(&base, &Base::sig_stop_for_organization);
    QSignalSpy invalidSpy(&base, &Base::signalInvalidTask);
    ScreenMonitor* m = monitor(base);
    inThreadOf(m, [m]() { emit m->runningTaskIdChanged(9); });
    QTRY_COMPARE(base.runningTaskId(), 9);

    // Called directly in the GUI thread, so the stop, if any, has been emitted by the time the
    // call returns and needs no waiting.
    models(base).onUpdateOrganization(reported, QStringLiteral("Org"));
    QCOMPARE(stopSpy.count(), stops ? 1 : 0);
    // Only the monitor tells the user, once it has stopped the task.
    QCOMPARE(invalidSpy.count(), 0);
    // Base relays the monitor's own signalInvalidTask to the user interface; it raises none of its
    // own for the organization change.
    inThreadOf(m, [m]() { emit m->signalInvalidTask(true); });
    QTRY_COMPARE(invalidSpy.count(), 1);
}

void TestBase::taskWaitsForItsMember_data()
{
    QTest::addColumn<int>("signedIn");
    QTest::addColumn<bool>("staged");
    QTest::addColumn<bool>("resumes");

    // The preferences hold member 42 on production with task 14 running; each row signs someone in
    // afterwards.
    QTest::newRow("the member who was tracking") << 42 << false << true;
    QTest::newRow("another member") << 43 << false << false;
    // A staging account is somebody else, whatever its id; the task waits on.
    QTest::newRow("the same id on staging") << 42 << true << false;
    QTest::newRow("another id on staging") << 43 << true << false;
}

void TestBase::taskWaitsForItsMember()
{
    QFETCH(int, signedIn);
    QFETCH(bool, staged);
    QFETCH(bool, resumes);

    // No token: the secret store was not reachable, or the member signed out elsewhere.
    writePreferences({{QStringLiteral("UserId"), 42},
                      {QStringLiteral("Launched"), 1},
                      {QStringLiteral("LastRunningTask"), 14},
                      {QStringLiteral("LastRunningTaskName"), QStringLiteral("A task")}});
    Base base;
    QSignalSpy startSpy(&base, &Base::sig_after_start_thr);
    QSignalSpy resumeSpy(&base, &Base::sig_resume_task);
    base.run();
    // With no token run gives the monitor no task to resume (argument 4 is 0), yet task 14 stays
    // in the preferences for a later sign-in.
    QCOMPARE(startSpy.at(0).at(4).toInt(), 0);
    QCOMPARE(prefs(base).getRunningTaskId(), 14);

    // Each sign-in ends with its notification.
    QSignalSpy windowSpy(&gui(base), &Gui::signalShowWindow);
    const auto signIns = [&windowSpy] {
        return std::count_if(windowSpy.cbegin(), windowSpy.cend(), [](const QList<QVariant>& w) {
            return w.at(0).value<Defines::Window>() == Defines::Window::WindowNotificationLogin;
        });
    };
    Network* n = network(base);
    ScreenMonitor* m = monitor(base);
    // The staged flag is emitted first so Base already knows which service the sign-in belongs to
    // when it decides about the held task.
    inThreadOf(n, [n, signedIn, staged]() {
        emit n->isStagedChanged(staged);
        emit n->updateCredentials(signedIn, QStringLiteral("t"));
    });
    // The login notification closes each sign-in, so once it has been counted the resume count is
    // final.
    QTRY_COMPARE(signIns(), 1);
    QCOMPARE(resumeSpy.count(), resumes ? 1 : 0);
    if (resumes) {
        QCOMPARE(resumeSpy.at(0).at(0).toInt(), 14);
        QCOMPARE(prefs(base).getRunningTaskId(), 14);
    } else if (staged) {
        // What the staging account tracks meanwhile is not stored over it.
        inThreadOf(m, [m]() {
            // A start of task 99 and a stop would otherwise each be stored as the task to resume.
            emit m->runningTaskIdChangedEx(99);
            emit m->runningTaskIdChangedEx(0);
        });
        inThreadOf(n, [n]() { emit n->isStagedChanged(false); });
        QTRY_VERIFY(!base.getIsStaged());
        QCOMPARE(prefs(base).getRunningTaskId(), 14);
        QCOMPARE(prefs(base).getRunningTaskName(), QStringLiteral("A task"));
    } else {
        // Another member signed in on production: the held task and its name are dropped.
        QCOMPARE(prefs(base).getRunningTaskId(), 0);
        QCOMPARE(prefs(base).getRunningTaskName(), QString());
    }
    // The next production sign-in of the member resumes the task only if it is still held.
    const bool stillHeld = staged;
    inThreadOf(n, [n]() { emit n->updateCredentials(42, QStringLiteral("t")); });
    QTRY_COMPARE(signIns(), 2);
    // In the first row the count stays at one: the task was resumed at the first sign-in and the
    // second resumes nothing more.
    QCOMPARE(resumeSpy.count(), resumes || stillHeld ? 1 : 0);
    if (stillHeld)
        QCOMPARE(resumeSpy.at(0).at(0).toInt(), 14);
}

void TestBase::signInWaitRefusesLocally_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error");

    // Base refuses these before anything reaches the network; the e-mail is checked first, so the
    // row with neither gives the e-mail message.
    QTest::newRow("no e-mail") << QString() << QStringLiteral("secret") << "Email is empty";
    QTest::newRow("no password") << QStringLiteral("a@b.example") << QString()
                                 << "Password is empty";
    QTest::newRow("neither") << QString() << QString() << "Email is empty";
}

void TestBase::signInWaitRefusesLocally()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, error);

    Base base;
    QCOMPARE(base.userLogin(email, password), false);
    QCOMPARE(base.loginErrorString(), error);
}

void TestBase::userNameIsEmptyWithoutSignIn()
{
    Base base;
    QCOMPARE(base.userName(), QString());
}

void TestBase::signInAndSignOut()
{
    Base base;
    QSignalSpy windowSpy(&gui(base), &Gui::signalShowWindow);
    QSignalSpy stopSpy(&base, &Base::sig_stop_monitoring);
    Network* n = network(base);

    // A sign-in moves the gui to the timer screen, stores the id in the preferences and the token
    // in the secret store.
    inThreadOf(n, [n]() { emit n->updateCredentials(42, QStringLiteral("token-42")); });
    QTRY_COMPARE(base.userId(), 42);
    QCOMPARE(gui(base).currentScreen(), Defines::Screen::ScreenTimer);
    QCOMPARE(prefs(base).userId(), 42);
    QCOMPARE(SecretStore::readToken().token, QStringLiteral("token-42"));

    // The store reads back ok with an empty token, so the sign-out cleared the stored token and
    // did not merely fail to read it.
    inThreadOf(n, [n]() { emit n->updateCredentials(0, QString()); });
    QTRY_COMPARE(base.userId(), 0);
    QCOMPARE(gui(base).currentScreen(), Defines::Screen::ScreenLogin);
    QCOMPARE(prefs(base).userId(), 0);
    const SecretStore::ReadResult stored = SecretStore::readToken();
    QVERIFY(stored.ok);
    QVERIFY(stored.token.isEmpty());

    // Both credential changes, the sign-in and the sign-out, stop monitoring once each.
    QCOMPARE(stopSpy.count(), 2);
    // Each stop of monitoring also announces the (absent) running task; only the sign-in
    // notifications matter here.
    QList<QList<QVariant>> logins;
    for (const QList<QVariant>& shown : std::as_const(windowSpy)) {
        if (shown.at(0).value<Defines::Window>() == Defines::Window::WindowNotificationLogin)
            logins.append(shown);
    }
    QCOMPARE(logins.count(), 2);
    // The sign-out's notification carries user id 0.
    QCOMPARE(logins.at(1).at(1).toInt(), 0);

    QSettings settings(AppData::folder() + QStringLiteral("/preferences.ini"),
                       QSettings::IniFormat);
    // sync rereads the file written by Base's own preferences; Launched is 1 here though this case
    // never wrote it, and the sign-out leaves it so.
    settings.sync();
    QCOMPARE(settings.value(QStringLiteral("Preferences/Launched")).toInt(), 1);
}

void TestBase::stagingSignInIsNotStored()
{
    // A production token is stored first; a sign-in while staged must leave it as it is, while the
    // gui still moves to the timer screen.
    QVERIFY(SecretStore::writeToken(QStringLiteral("production-token")));
    Base base;
    base.setIsStaged(true);
    Network* n = network(base);

    inThreadOf(n, [n]() { emit n->updateCredentials(77, QStringLiteral("staging-token")); });
    QTRY_COMPARE(base.userId(), 77);
    QCOMPARE(gui(base).currentScreen(), Defines::Screen::ScreenTimer);
    QCOMPARE(SecretStore::readToken().token, QStringLiteral("production-token"));
}

void TestBase::onlyFirstTaskListSendsStatus()
{
    Base base;
    QSignalSpy spy(&base, &Base::sig_set_curTaskStatus);
    Network* n = network(base);

    // The first task list after construction sends the current task's status once.
    inThreadOf(n, [n]() { emit n->updateTaskListSt(); });
    QTRY_COMPARE(spy.count(), 1);
    // A sign-out, a sign-in as member 5 and another list follow; the list that comes after them
    // sends no status.
    inThreadOf(n, [n]() {
        emit n->updateCredentials(0, QString());
        emit n->updateCredentials(5, QStringLiteral("t"));
        emit n->updateTaskListSt();
    });
    QTRY_COMPARE(base.userId(), 5);
    // processEvents delivers whatever is still queued, so a late status emission would raise the
    // count before it is checked.
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
}

void TestBase::budgetLimitStopsARunningTask()
{
    Base base;
    SignalLog recorder;
    recorder.watch(&base, &Base::sig_stop_for_budget, QStringLiteral("stop"));
    recorder.watch(&base, &Base::signalWindowBudgetLimit, QStringLiteral("limit"));
    Network* n = network(base);
    ScreenMonitor* m = monitor(base);

    // With no running task the budget limit only reaches the user interface.
    inThreadOf(n, [n]() { emit n->signalWindowBudgetLimit(QStringLiteral("spent")); });
    QTRY_COMPARE(recorder.events(), QStringList({QStringLiteral("limit(spent)")}));

    inThreadOf(m, [m]() { emit m->runningTaskIdChanged(9); });
    QTRY_COMPARE(base.runningTaskId(), 9);
    // With task 9 running, the stop comes before the limit's window.
    inThreadOf(n, [n]() { emit n->signalWindowBudgetLimit(QStringLiteral("spent")); });
    QTRY_COMPARE(recorder.events(),
                 QStringList({QStringLiteral("limit(spent)"), QStringLiteral("stop"),
                              QStringLiteral("limit(spent)")}));
}

void TestBase::savedListsFollowTheirMember_data()
{
    // savedOwner is the content of the data_owner file next to the saved lists (none for lists
    // saved before it existed); storedMember is the UserId in the preferences; staged and signedIn
    // describe the sign-in that follows.
    QTest::addColumn<QByteArray>("savedOwner");
    QTest::addColumn<int>("storedMember");
    QTest::addColumn<bool>("staged");
    QTest::addColumn<int>("signedIn");
    QTest::addColumn<bool>("shownAtStart");
    QTest::addColumn<bool>("shownAfterSignIn");

    QTest::newRow("the same member again")
        << QByteArray("5 production") << 5 << false << 5 << true << true;
    QTest::newRow("another member")
        << QByteArray("5 production") << 5 << false << 6 << true << false;
    QTest::newRow("the same id on staging")
        << QByteArray("5 production") << 5 << true << 5 << true << false;
    // Lists saved before their owner was noted are the stored member's.
    QTest::newRow("older lists, the stored member")
        << QByteArray() << 5 << false << 5 << true << true;
    QTest::newRow("older lists, another member")
        << QByteArray() << 5 << false << 6 << true << false;
    // The stored sign-in is another member's than the lists': they are not shown at all.
    QTest::newRow("lists of a staging session")
        << QByteArray("5 staging") << 5 << false << 5 << false << false;
}

void TestBase::savedListsFollowTheirMember()
{
    QFETCH(QByteArray, savedOwner);
    QFETCH(int, storedMember);
    QFETCH(bool, staged);
    QFETCH(int, signedIn);
    QFETCH(bool, shownAtStart);
    QFETCH(bool, shownAfterSignIn);

    // One saved task, an organization id and name as a previous run leaves them on disk; Base
    // reads them when it is built below.
    SaveData({QJsonObject{{QStringLiteral("id"), 101},
                          {QStringLiteral("task_name"), QStringLiteral("Secret plans")},
                          {QStringLiteral("name"), QStringLiteral("Secret plans")}}},
             QStringLiteral("data_tasks"));
    writeSavedFile(QStringLiteral("orgId"), "3");
    writeSavedFile(QStringLiteral("orgName"), "First member's company");
    if (!savedOwner.isEmpty())
        writeSavedFile(QStringLiteral("data_owner"), savedOwner);
    writePreferences({{QStringLiteral("UserId"), storedMember}});

    Base base;
    // Rows of the task model, which shows the saved list or nothing.
    const auto tasks = [&base]() {
        return models(base).property("taskModel").value<QAbstractItemModel*>()->rowCount();
    };
    QCOMPARE(tasks(), shownAtStart ? 1 : 0);
    QCOMPARE(models(base).currentOrganizationName().isEmpty(), !shownAtStart);

    base.setIsStaged(staged);
    Network* n = network(base);
    inThreadOf(n, [n, signedIn]() { emit n->updateCredentials(signedIn, QStringLiteral("t")); });
    QTRY_COMPARE(base.userId(), signedIn);
    QCOMPARE(tasks(), shownAfterSignIn ? 1 : 0);
    QCOMPARE(models(base).currentOrganizationName().isEmpty(), !shownAfterSignIn);
    // Nor are they on disk for the next start.
    QCOMPARE(RestoreData(QStringLiteral("data_tasks")).size(), shownAfterSignIn ? 1 : 0);
    QCOMPARE(readSavedFile(QStringLiteral("orgName")).isEmpty(), !shownAfterSignIn);
}

void TestBase::taskToResumeIsStoredOnChange()
{
    // The preferences hold task 14 under an old name before Base is built.
    writePreferences({{QStringLiteral("LastRunningTask"), 14},
                      {QStringLiteral("LastRunningTaskName"), QStringLiteral("Old name")}});
    Base base;
    ScreenMonitor* m = monitor(base);

    // The stored task again: nothing is written, the name stays.
    inThreadOf(m, [m]() { emit m->runningTaskIdChangedEx(14); });
    // The emission has posted its call; handle it before looking.
    QCoreApplication::processEvents();
    QCOMPARE(prefs(base).getRunningTaskName(), QStringLiteral("Old name"));

    // An ordinary stop stores 0 and an empty name.
    inThreadOf(m, [m]() { emit m->runningTaskIdChangedEx(0); });
    QTRY_COMPARE(prefs(base).getRunningTaskId(), 0);
    QCOMPARE(prefs(base).getRunningTaskName(), QString());
}

void TestBase::runSendsStoredCredentials_data()
{
    QTest::addColumn<int>("userId");
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("sent");

    // Only the pair of a stored id and a stored token is sent to the network; either one alone
    // sends nothing.
    QTest::newRow("id and token") << 42 << QStringLiteral("t-42") << true;
    QTest::newRow("token without id") << 0 << QStringLiteral("t-0") << false;
    QTest::newRow("id without token") << 42 << QString() << false;
}

void TestBase::runSendsStoredCredentials()
{
    QFETCH(int, userId);
    QFETCH(QString, token);
    QFETCH(bool, sent);

    writePreferences({{QStringLiteral("UserId"), userId}, {QStringLiteral("Launched"), 1}});
    if (!token.isEmpty())
        QVERIFY(SecretStore::writeToken(token));

    Base base;
    QSignalSpy spy(&base, &Base::sig_setCredentials);
    base.run();

    QCOMPARE(spy.count(), sent ? 1 : 0);
    if (sent) {
        QCOMPARE(spy.at(0).at(0).toInt(), userId);
        QCOMPARE(spy.at(0).at(1).toString(), token);
    }
    // Launched before: the splash goes straight to the screen decision.
    gui(base).splashScreenFinished();
    QCOMPARE(gui(base).currentScreen(),
             sent ? Defines::Screen::ScreenTimer : Defines::Screen::ScreenLogin);
}

void TestBase::runDoesNotResumeOutsideX11()
{
    writePreferences({{QStringLiteral("UserId"), 42}, {QStringLiteral("LastRunningTask"), 14}});
    QVERIFY(SecretStore::writeToken(QStringLiteral("t-42")));

    // The same stored state runs once as an X11 session and once as a Wayland one; each round
    // builds its own Base, which reads the session type during run.
    for (const bool x11 : {true, false}) {
        qputenv("XDG_SESSION_TYPE", x11 ? "x11" : "wayland");
        Base base;
        QSignalSpy spy(&base, &Base::sig_after_start_thr);
        base.run();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(4).toInt(), x11 ? 14 : 0);
        // Still recorded, to be resumed in a supported session.
        QCOMPARE(prefs(base).getRunningTaskId(), 14);
    }
}

// Every request of the start, in order, each with the stored value it must carry: two values
// of the same type in the wrong place would pass any looser check.
void TestBase::runAsksInOrderWithTheStoredState()
{
    writePreferences({{QStringLiteral("UserId"), 42},
                      {QStringLiteral("PublicKey"), QByteArray("PEM-KEY")},
                      {QStringLiteral("ShowNotificationProjectTask"), 0},
                      {QStringLiteral("estimatedTime"), QStringLiteral("5:1000|6:2000")},
                      {QStringLiteral("trackedTime"), QStringLiteral("5:400")},
                      {QStringLiteral("LastWorkDate"),
                       QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))},
                      {QStringLiteral("WorkTimeData"), QStringLiteral("5:60|6:30")},
                      {QStringLiteral("LastRunningTask"), 14},
                      {QStringLiteral("LastTask"), 15},
                      {QStringLiteral("UseCamera"), 1},
                      {QStringLiteral("SelectedCamera"), QStringLiteral("Front")}});
    QVERIFY(SecretStore::writeToken(QStringLiteral("t-42")));

    Base base;
    SignalLog recorder;
    recorder.watch(&base, &Base::sig_setCredentials, QStringLiteral("credentials"));
    recorder.watch(&base, &Base::sig_set_pub_key, QStringLiteral("key"));
    recorder.watch(&base, &Base::sig_get_task_status, QStringLiteral("statuses"));
    recorder.watch(&base, &Base::sig_get_is_online, QStringLiteral("online"));
    recorder.watch(&base, &Base::sig_get_staged, QStringLiteral("staged"));
    recorder.watch(&base, &Base::sig_set_task_notification, QStringLiteral("notification"));
    recorder.watch(&base, &Base::sig_after_start_thr, QStringLiteral("restore"));
    recorder.watch(&base, &Base::sig_getPermissions, QStringLiteral("permissions"));
    recorder.watch(&base, &Base::sig_get_runningTaskId, QStringLiteral("running"));
    recorder.watch(&base, &Base::sig_get_totalCurrentTaskTime, QStringLiteral("time"));
    recorder.watch(&base, &Base::sig_get_is_idle, QStringLiteral("idle"));
    base.run();

    // SignalLog shows the byte array as its length: "PEM-KEY" has 7 bytes.
    // ShowNotificationProjectTask 0 appears as false and UseCamera 1 as true among the restore
    // arguments.
    QCOMPARE(recorder.events(),
             (QStringList{"credentials(42,t-42)", "key(<7 bytes>)", "statuses", "online", "staged",
                          "notification(false)",
                          "restore(5:1000|6:2000,5:400,true,5:60|6:30,14,15,true,Front)",
                          "permissions", "running", "time", "idle"}));
}

void TestBase::shutDownWhileTheMonitorAsks()
{
    // The monitor asks its two questions as fast as it can while Base is destroyed; the
    // shut-down must never wait on an answer from the GUI thread.
    for (int round = 0; round < 25; ++round) {
        // Each of the 25 rounds builds and runs its own Base, so the threads are started and torn
        // down 25 times.
        auto base = std::make_unique<Base>();
        base->run();
        ScreenMonitor* m = monitor(*base);
        inThreadOf(m, [m, round]() {
            // A timer with interval 0 fires on every pass of the monitor thread's event loop, so
            // the two questions keep coming while the GUI thread destroys Base.
            auto* timer = new QTimer(m);
            QObject::connect(timer, &QTimer::timeout, m, [m, round]() {
                // Both signals return a value, so each emission waits for its answer from the
                // receiving side.
                const bool completed = emit m->isCompleted(round);
                const bool offline = emit m->signalIsOffline();
                Q_UNUSED(completed);
                Q_UNUSED(offline);
            });
            timer->start(0);
        });
        // A wait of 0 to 4 ms, varying by round, lets the destruction land at different points in
        // the monitor's asking.
        QTest::qWait(round % 5);
        base.reset();
    }
    // Any logged line containing "did not" in any round fails the case.
    QVERIFY(!TestEnv::logText().contains(QStringLiteral("did not")));
}

QTEST_MAIN(TestBase)
#include "tst_base.moc"
