/*
 * Exercises ScreenMonitor through Loop, a harness that builds a monitor next to a TestClock,
 * collects each record the monitor sends and answers its isCompleted and signalIsOffline queries
 * from its own fields. A test moves the clock and then calls onTaskTimer directly, so one call
 * stands for one timer tick at the new time, and input() registers keyboard activity between
 * ticks. Results are read from the collected records, from QSignalSpy objects (often through
 * lastString and lastMap) and from log lines gathered by DebugLines. Data-driven tests pair each
 * _data function with QFETCH columns; the LoopAction metatype lets a row carry a std::function
 * that acts on the Loop.
 */
#include "core/appdata.h"
#include "core/metatypes.h"
#include "monitoring/screenmonitor.h"
#include "monitoring/trackingactivity.h"
#include "monitortestclock.h"

#include "support/debuglines.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Builds a local date-time; the default day is a Monday, so tests that never pass a day all expect
// "MONDAY, 14 DEC 2026" as the date text.
QDateTime at(int h, int m, int s, QDate day = QDate(2026, 12, 14))
{
    return QDateTime(day, QTime(h, m, s));
}

// A started monitor with an injected clock; records and every answer are collected.
struct Loop
{
    // clock is declared before monitor, so it is constructed first and destroyed last.
    explicit Loop(const QDateTime& start)
        : clock(start)
    {
        // The monitor is the context object, so this connection ends when the monitor is
        // destroyed; each record is appended in the order it was sent.
        QObject::connect(&monitor, &ScreenMonitor::sendScreenMonitorData, &monitor,
                         [this](QJsonObject& record) { records.append(record); });
        // The value a signal returns comes from a directly connected slot, so DirectConnection is
        // needed for the monitor to read this answer.
        QObject::connect(
            &monitor, &ScreenMonitor::isCompleted, &monitor,
            [this](int taskId) { return completed.contains(taskId); }, Qt::DirectConnection);
        // Same pattern as isCompleted: the monitor reads the offline flag as the return value of
        // its own signal.
        QObject::connect(
            &monitor, &ScreenMonitor::signalIsOffline, &monitor, [this] { return offline; },
            Qt::DirectConnection);
        // Called only after the connections above, so any record or query during startup already
        // reaches the harness.
        monitor.on_start_thr();
    }

    // Selecting and then toggling with every flag false starts the selected task when nothing
    // runs; the same toggle on a running task stops it, as the tests below rely on.
    void start(int taskId)
    {
        monitor.selectTask(taskId);
        monitor.toggleTaskTimer(false, false, false);
    }

    void tick(qint64 secs = 1)
    {
        // The clock moves before the tick, so onTaskTimer sees the new time; a negative secs moves
        // the clock back.
        clock.advance(secs);
        // Invoking by name needs onTaskTimer to be a slot or invokable; the direct connection runs
        // it before tick returns.
        QMetaObject::invokeMethod(&monitor, "onTaskTimer", Qt::DirectConnection);
    }

    // Each call counts as fresh input, which restarts the count toward idle.
    void input() { monitor.trackingActivity()->updateKeyboardActivity(); }

    TestClock clock;
    ScreenMonitor monitor;
    QList<QJsonObject> records;
    // Task ids that the isCompleted handler reports as completed.
    QList<int> completed;
    // Returned to signalIsOffline; offlineRecordAddsTrackedTime sets it to true.
    bool offline = false;
};

QString lastString(const QSignalSpy& spy)
{
    // Reads the first argument of the most recent emission; an empty spy gives an empty string, so
    // a comparison with real text fails instead of crashing.
    return spy.isEmpty() ? QString() : spy.constLast().at(0).toString();
}

using TaskTimes = QMap<int, int>;

using LoopAction = std::function<void(Loop&)>;

// argument picks which signal argument holds the map; signalSaveTasksTime carries it as argument
// 1. An empty spy gives an empty map.
TaskTimes lastMap(const QSignalSpy& spy, int argument = 0)
{
    return spy.isEmpty() ? TaskTimes() : spy.constLast().at(argument).value<TaskTimes>();
}

} // namespace

// Required so QTest::addColumn<LoopAction> and QFETCH can store the action in a QVariant.
Q_DECLARE_METATYPE(LoopAction)

class TestScreenMonitor : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the types it registers are known to every spy created
    // later.
    void initTestCase() { registerCrossThreadMetaTypes(); }

    void firstRecordAtTheTenMinuteMark();
    void shortIntervalSendsNoRecord_data();
    void shortIntervalSendsNoRecord();
    void idleAndReturn_data();
    void idleAndReturn();
    void twoHoursIdleStopsTheTask();
    void idleOffWithoutThreshold();
    void dayChangeKeepsTheEndingInterval();
    void clockSetBackNeverGivesNegativeTime();
    void timeTexts_data();
    void timeTexts();
    void currentDateText();
    void hiddenClockAnnouncesNothing();
    void stopSwitchesSelectionAndForceStartSwitchesTask();
    void disabledTrackingBlocksStartsNotStops();
    void idleBlocksStartsNotStops();
    void stopOrSwitchEndsIdle_data();
    void stopOrSwitchEndsIdle();
    void completedTaskDoesNotStart();
    void startMovesTaskInProgress_data();
    void startMovesTaskInProgress();
    void quitRecordsTheTaskToResume();
    void resumeAtStart();
    void stopMonitoringDropsTheInterval_data();
    void stopMonitoringDropsTheInterval();
    void stopMonitoringDuringIdleAllowsTheNextStart();
    void estimateNotices_data();
    void estimateNotices();
    void estimateRatio_data();
    void estimateRatio();
    void taskListWithoutRunningTask();
    void organizationChangeStopsLikeTheTimer();
    void unrequestedStopIsLoggedWithItsCause_data();
    void unrequestedStopIsLoggedWithItsCause();
    void resumeForTheSignedInMember();
    void offlineRecordAddsTrackedTime();
    void idleOverrideFile_data();
    void idleOverrideFile();
    void serviceTodayMap();
};

// Marks fall on whole ten-minute clock times, and the first mark after a start is skipped when it
// comes only seconds later.
void TestScreenMonitor::firstRecordAtTheTenMinuteMark()
{
    Loop loop(at(10, 9, 55));
    QSignalSpy worked(&loop.monitor, &ScreenMonitor::syncWorkedTime);
    loop.monitor.set_runningTaskTeamId(4);
    loop.start(12);

    // 10:10:00 is reached after five ticks: too short an interval for a mark.
    while (loop.clock.now() < at(10, 19, 59)) {
        // Input after every tick keeps idle from starting during the 604 ticks that lead up to
        // 10:19:59.
        loop.tick();
        loop.input();
    }
    QCOMPARE(loop.records.count(), 0);
    // The 605th tick reaches 10:20:00, the first mark that closes an interval long enough for a
    // record.
    loop.tick();
    QCOMPARE(loop.records.count(), 1);

    const QJsonObject record = loop.records.constFirst();
    QCOMPARE(record.value("date_start").toString(),
             QString::number(at(10, 9, 55).toSecsSinceEpoch()));
    QCOMPARE(record.value("date_end").toString(),
             QString::number(at(10, 20, 0).toSecsSinceEpoch()));
    QCOMPARE(record.value("task_id").toInt(), 12);
    QCOMPARE(record.value("team_id").toInt(), 4);
    QCOMPARE(record.value("isTrackerRunning").toInt(), 1);
    // 605 is the span from 10:09:55 to 10:20:00.
    QCOMPARE(lastMap(worked), (TaskTimes{{12, 605}}));

    // The next interval starts at the mark and ends at the next one.
    for (int i = 0; i < 600; ++i)
        loop.tick();
    // The 600 further ticks reach 10:30:00; 1205 below is 605 plus 600.
    QCOMPARE(loop.records.count(), 2);
    QCOMPARE(loop.records.at(1).value("date_start").toString(),
             QString::number(at(10, 20, 0).toSecsSinceEpoch()));
    QCOMPARE(lastMap(worked), (TaskTimes{{12, 1205}}));
}

void TestScreenMonitor::shortIntervalSendsNoRecord_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("records");
    // Started at 11:00:30, neither row crosses a ten-minute mark, so only the stop can produce a
    // record, and nine seconds is too short for one.
    QTest::newRow("nine ticks") << 9 << 0;
    QTest::newRow("ten ticks") << 10 << 1;
}

void TestScreenMonitor::shortIntervalSendsNoRecord()
{
    QFETCH(int, ticks);
    QFETCH(int, records);
    Loop loop(at(11, 0, 30));
    QSignalSpy worked(&loop.monitor, &ScreenMonitor::syncWorkedTime);
    loop.start(3);
    for (int i = 0; i < ticks; ++i)
        loop.tick();
    // A stop sends the open interval with isTrackerRunning 0, unlike the value 1 on records sent
    // at a mark.
    loop.monitor.toggleTaskTimer(false, false, false);

    QCOMPARE(loop.records.count(), records);
    if (records)
        QCOMPARE(loop.records.constFirst().value("isTrackerRunning").toInt(), 0);
    // Short or not, the seconds are worked time.
    QCOMPARE(lastMap(worked), (TaskTimes{{3, ticks}}));
    QCOMPARE(loop.monitor.runningTaskId(), 0);
}

void TestScreenMonitor::idleAndReturn_data()
{
    QTest::addColumn<int>("gap");
    QTest::newRow("ticks every second") << 1;
    QTest::newRow("ticks three seconds apart") << 3;
}

// Ticks are either one or three seconds apart, which checks that idle is detected on the first
// tick at or past 300 s even when no tick lands exactly on it.
void TestScreenMonitor::idleAndReturn()
{
    QFETCH(int, gap);
    Loop loop(at(9, 0, 30));
    QSignalSpy idle(&loop.monitor, &ScreenMonitor::isIdleChanged);
    QSignalSpy idleText(&loop.monitor, &ScreenMonitor::idleFormatStringChanged);
    QSignalSpy detected(&loop.monitor, &ScreenMonitor::idleDetected);
    QSignalSpy back(&loop.monitor, &ScreenMonitor::userNotAfk);
    DebugLines log;
    loop.start(8);
    const QDateTime started = loop.clock.now();

    // No input at all: idle starts on the first tick at least 300 s after the start (looked for
    // until well past it, so that a detector that never fires fails here).
    for (int ticks = 0; idle.isEmpty() && ticks < 600 / gap; ++ticks)
        loop.tick(gap);
    // The loop is bounded at 600 s, so a detector that never fires fails here instead of looping
    // forever.
    QVERIFY2(!idle.isEmpty(), "no idle within 600 s without input");
    QCOMPARE(idle.constLast().at(0).toBool(), true);
    const qint64 idleAfter = started.secsTo(loop.clock.now());
    QVERIFY(idleAfter >= 300 && idleAfter < 300 + gap);
    // The idle text shows the whole time since the last input; with one-second ticks that is
    // exactly 300 s, "00:05:00".
    QCOMPARE(lastString(idleText), ScreenMonitor::intToTimeString(idleAfter));
    QCOMPARE(detected.count(), 1);
    if (gap == 1)
        QCOMPARE(lastString(idleText), QStringLiteral("00:05:00"));

    // It is repeated on every idle tick, and starts are refused meanwhile.
    loop.tick(gap);
    // idleDetected is emitted again on every tick spent idle, not only once when idle begins.
    QCOMPARE(detected.count(), 2);
    QVERIFY(loop.monitor.getIsIdle());
    for (int i = 0; i < 10; ++i)
        loop.tick(gap);

    // One input: the next tick ends idle and the interval, idle part included.
    loop.tick(gap);
    // Input comes between two ticks; the return is seen only on the tick after it.
    loop.input();
    loop.tick(gap);
    QCOMPARE(idle.constLast().at(0).toBool(), false);
    QCOMPARE(back.count(), 1);
    QCOMPARE(loop.records.count(), 1);
    QCOMPARE(loop.records.constFirst().value("isTrackerRunning").toInt(), 1);
    // The record sent on return covers the whole time since the start, the idle seconds included,
    // even though no mark has been reached.
    QCOMPARE(loop.records.constFirst().value("date_end").toString().toLongLong() -
                 loop.records.constFirst().value("date_start").toString().toLongLong(),
             started.secsTo(loop.clock.now()));
    QVERIFY(!loop.monitor.getIsIdle());

    // The user stays active: no idle is detected again.
    loop.tick(gap);
    loop.input();
    loop.tick(gap);
    QCOMPARE(idle.constLast().at(0).toBool(), false);
    QCOMPARE(loop.monitor.runningTaskId(), 8);

    // The log tells when idle began and ended, not every second of it.
    const QStringList idleLines = log.containing(QStringLiteral("idle"));
    // Only two lines mention idle although idleDetected fired on many ticks.
    QCOMPARE(idleLines.size(), 2);
    QVERIFY2(idleLines.at(0).startsWith(QStringLiteral("Idle: started")),
             qPrintable(idleLines.at(0)));
    QVERIFY2(idleLines.at(1).startsWith(QStringLiteral("Idle: ended")),
             qPrintable(idleLines.at(1)));
}

void TestScreenMonitor::twoHoursIdleStopsTheTask()
{
    // 30-second ticks from 14:00:30 put a tick exactly on the two-hour point.
    Loop loop(at(14, 0, 30));
    QSignalSpy running(&loop.monitor, &ScreenMonitor::runningTaskIdChanged);
    QSignalSpy runningEx(&loop.monitor, &ScreenMonitor::runningTaskIdChangedEx);
    QSignalSpy worked(&loop.monitor, &ScreenMonitor::syncWorkedTime);
    loop.start(21);
    const QDateTime started = loop.clock.now();

    // The bound of 480 ticks allows twice the expected 240, so a task that is never stopped fails
    // the checks below instead of hanging.
    for (int ticks = 0; loop.monitor.runningTaskId() != 0 && ticks < 2 * 7200 / 30; ++ticks)
        loop.tick(30);
    QCOMPARE(started.secsTo(loop.clock.now()), 7200);
    QCOMPARE(running.constLast().at(0).toInt(), 0);
    QCOMPARE(runningEx.constLast().at(0).toInt(), 0);
    // The stop for long idle also clears the idle state.
    QVERIFY(!loop.monitor.getIsIdle());

    // Twelve marks passed during the idle period; the last open interval (16:00:00 to 16:00:30)
    // is dropped without a record.
    QCOMPARE(loop.records.count(), 12);
    // 7170 is 7200 minus the 30 s of the dropped last interval.
    QCOMPARE(lastMap(worked), (TaskTimes{{21, 7170}}));

    // Nothing blocks the next start.
    loop.monitor.toggleTaskTimer(false, false, false);
    QCOMPARE(loop.monitor.runningTaskId(), 21);
}

void TestScreenMonitor::idleOffWithoutThreshold()
{
    Loop loop(at(8, 0, 30));
    QSignalSpy idle(&loop.monitor, &ScreenMonitor::isIdleChanged);
    // A setting of 0 switches idle detection off: 300 ticks of 30 s are 9000 s, past the two-hour
    // stop, and the task still runs.
    loop.monitor.onUpdateSettings(0);
    loop.start(2);
    for (int i = 0; i < 300; ++i)
        loop.tick(30);
    QCOMPARE(idle.count(), 0);
    QCOMPARE(loop.monitor.runningTaskId(), 2);
}

void TestScreenMonitor::dayChangeKeepsTheEndingInterval()
{
    // 17 ticks of 30 s from 23:51:30 reach midnight on a tick that checks the day and ends
    // the interval at once.
    Loop loop(at(23, 51, 30, QDate(2026, 12, 13)));
    // The task map given here, including the -1 entry, belongs to the old day and must be emptied
    // at midnight.
    QSignalSpy worked(&loop.monitor, &ScreenMonitor::syncWorkedTime);
    QSignalSpy day(&loop.monitor, &ScreenMonitor::currentDateChanged);
    loop.monitor.onUpdateTodayTracked({{5, 1000}, {-1, 20}});
    loop.start(6);
    // 17 × 30 s = 510 s, so the last tick lands exactly on 00:00:00.
    for (int i = 0; i < 17; ++i) {
        loop.tick(30);
        loop.input();
    }

    QCOMPARE(lastString(day), QStringLiteral("MONDAY, 14 DEC 2026"));
    QCOMPARE(loop.records.count(), 1);
    // Yesterday's figures are gone; the interval that spans midnight counts for today.
    QCOMPARE(lastMap(worked), (TaskTimes{{6, 510}}));
    // Exactly one emission carried an empty map: the reset at the day change, before the 510 s are
    // counted for the new day.
    const int emptied =
        int(std::count_if(worked.cbegin(), worked.cend(), [](const QList<QVariant>& args) {
            return args.at(0).value<QMap<int, int>>().isEmpty();
        }));
    QCOMPARE(emptied, 1);
}

void TestScreenMonitor::clockSetBackNeverGivesNegativeTime()
{
    Loop loop(at(12, 0, 30));
    QSignalSpy current(&loop.monitor, &ScreenMonitor::totalCurrentTaskTimeChanged);
    QSignalSpy today(&loop.monitor, &ScreenMonitor::totalTodayWorkTimeChanged);
    loop.start(4);
    // The current task text is 20 s; moving the clock back an hour would give a negative span.
    loop.tick(20);
    QCOMPARE(lastString(current), QStringLiteral("00:00:20"));
    // Both texts are held at zero instead of going negative, and the stop that follows keeps today
    // at zero.
    loop.tick(-3600);
    QCOMPARE(lastString(current), QStringLiteral("00:00:00"));
    QCOMPARE(lastString(today), QStringLiteral("00:00:00"));
    loop.monitor.toggleTaskTimer(false, false, false);
    QCOMPARE(lastString(today), QStringLiteral("00:00:00"));
}

void TestScreenMonitor::timeTexts_data()
{
    QTest::addColumn<bool>("dayTotal");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // Day totals use secondsToTimeString, where 86400 still shows as "24:00:00" and a negative
    // value gives an empty text.
    QTest::newRow("day zero") << true << qint64(0) << "00:00:00";
    QTest::newRow("day last second") << true << qint64(86399) << "23:59:59";
    QTest::newRow("day full") << true << qint64(86400) << "24:00:00";
    QTest::newRow("day negative") << true << qint64(-1) << "";
    // Idle spans use intToTimeString, which allows hours above 24 up to 59:59:59 and gives "-"
    // from 216000 s, sixty hours, on.
    QTest::newRow("idle five minutes") << false << qint64(300) << "00:05:00";
    QTest::newRow("idle two days") << false << qint64(215999) << "59:59:59";
    QTest::newRow("idle too long") << false << qint64(216000) << "-";
}

void TestScreenMonitor::timeTexts()
{
    QFETCH(bool, dayTotal);
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    // secondsToTimeString takes an int while intToTimeString takes qint64, so the cast only
    // applies to the day rows.
    QCOMPARE(dayTotal ? ScreenMonitor::secondsToTimeString(int(seconds))
                      : ScreenMonitor::intToTimeString(seconds),
             text);
}

void TestScreenMonitor::currentDateText()
{
    Loop loop(at(10, 0, 0, QDate(2026, 12, 13)));
    // The date text is upper case: weekday, day, short month, year.
    QCOMPARE(loop.monitor.currentDate(), QStringLiteral("SUNDAY, 13 DEC 2026"));
}

// Nobody sees the clock: the tick goes on counting without a word, and the clock shown again
// hears the current texts at once.
void TestScreenMonitor::hiddenClockAnnouncesNothing()
{
    Loop loop(at(10, 0, 0));
    loop.start(4);
    // The spies are created after this tick, so they count only what follows.
    loop.tick(5);
    QSignalSpy current(&loop.monitor, &ScreenMonitor::totalCurrentTaskTimeChanged);
    QSignalSpy today(&loop.monitor, &ScreenMonitor::totalTodayWorkTimeChanged);
    QSignalSpy stopped(&loop.monitor, &ScreenMonitor::totalStoppedSelectedTaskTimeChanged);
    QSignalSpy date(&loop.monitor, &ScreenMonitor::currentDateChanged);

    // With the clock hidden, none of the four texts is announced during the next three ticks.
    loop.monitor.setClockShown(false);
    for (int i = 0; i < 3; ++i)
        loop.tick();
    QCOMPARE(current.count() + today.count() + stopped.count() + date.count(), 0);

    // Showing the clock emits each of the four texts once; 8 s is 5 plus the three hidden ticks,
    // so counting went on while hidden.
    loop.monitor.setClockShown(true);
    QCOMPARE(lastString(current), QStringLiteral("00:00:08"));
    QCOMPARE(lastString(today), QStringLiteral("00:00:08"));
    QCOMPARE(lastString(stopped), QStringLiteral("00:00:00"));
    QCOMPARE(lastString(date), QStringLiteral("MONDAY, 14 DEC 2026"));
    QCOMPARE(current.count() + today.count() + stopped.count() + date.count(), 4);
    loop.tick();
    QCOMPARE(lastString(current), QStringLiteral("00:00:09"));
}

void TestScreenMonitor::stopSwitchesSelectionAndForceStartSwitchesTask()
{
    // A plain stop while another task is selected selects the running task again; a forced start
    // instead switches to the selected task.
    Loop loop(at(10, 0, 30));
    QSignalSpy selected(&loop.monitor, &ScreenMonitor::selectedTaskIdChanged);
    loop.start(5);
    loop.monitor.selectTask(7);
    selected.clear();

    loop.monitor.toggleTaskTimer(false, false, false);
    QCOMPARE(loop.monitor.runningTaskId(), 0);
    QCOMPARE(loop.monitor.selectedTaskId(), 5);
    QCOMPARE(selected.constLast().at(0).toInt(), 5);

    loop.start(5);
    loop.monitor.selectTask(7);
    selected.clear();
    // The first flag forces a start: task 7 replaces 5, 5 becomes the previous task and the
    // selection does not change.
    loop.monitor.toggleTaskTimer(true, false, false);
    QCOMPARE(loop.monitor.runningTaskId(), 7);
    QCOMPARE(loop.monitor.prevRunningTaskId(), 5);
    QCOMPARE(selected.count(), 0);
}

void TestScreenMonitor::disabledTrackingBlocksStartsNotStops()
{
    Loop loop(at(10, 0, 30));
    QSignalSpy enabled(&loop.monitor, &ScreenMonitor::signalUserBecameEnabled);
    QSignalSpy repeat(&loop.monitor, &ScreenMonitor::signalRepeatUserDisabled);
    loop.start(5);
    for (int i = 0; i < 12; ++i)
        loop.tick();

    // Disabling stops the running task with its record.
    loop.monitor.onTrackingDisabled(true);
    QCOMPARE(loop.monitor.runningTaskId(), 0);
    QCOMPARE(loop.records.count(), 1);

    loop.monitor.toggleTaskTimer(false, false, false);
    QCOMPARE(loop.monitor.runningTaskId(), 0);
    QCOMPARE(enabled.count(), 0);
    // With the third flag set, the refused start also emits signalUserBecameEnabled and
    // signalRepeatUserDisabled once each; without it, neither is emitted.
    loop.monitor.toggleTaskTimer(false, false, true);
    QCOMPARE(loop.monitor.runningTaskId(), 0);
    QCOMPARE(enabled.count(), 1);
    QCOMPARE(repeat.count(), 1);

    // Turning tracking back on emits signalUserBecameEnabled again, and the next start goes
    // through.
    loop.monitor.onTrackingDisabled(false);
    QCOMPARE(enabled.count(), 2);
    loop.monitor.toggleTaskTimer(false, false, true);
    QCOMPARE(loop.monitor.runningTaskId(), 5);
}

void TestScreenMonitor::idleBlocksStartsNotStops()
{
    Loop loop(at(10, 0, 30));
    QSignalSpy idle(&loop.monitor, &ScreenMonitor::isIdleChanged);
    loop.start(5);
    // One 300-second jump with no input is enough to enter idle.
    loop.tick(300);
    QVERIFY(loop.monitor.getIsIdle());

    // A toggle during idle still stops the task and clears idle; only the toggle after it starts
    // task 5 again.
    loop.monitor.toggleTaskTimer(false, false, false);
    QCOMPARE(loop.monitor.runningTaskId(), 0);
    QVERIFY(!loop.monitor.getIsIdle());
    QCOMPARE(idle.constLast().at(0).toBool(), false);

    loop.monitor.toggleTaskTimer(false, false, false);
    QCOMPARE(loop.monitor.runningTaskId(), 5);
}

void TestScreenMonitor::stopOrSwitchEndsIdle_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("forceStart");
    QTest::newRow("stop") << 5 << false;
    QTest::newRow("switch to another task") << 7 << true;
}

// The member's own stop or switch during idle ends the idle period as a return would: the
// interval goes out whole, idle part included, and a switch leaves the chosen task running.
void TestScreenMonitor::stopOrSwitchEndsIdle()
{
    QFETCH(int, chosen);
    QFETCH(bool, forceStart);
    Loop loop(at(10, 0, 30));
    QSignalSpy idle(&loop.monitor, &ScreenMonitor::isIdleChanged);
    QSignalSpy worked(&loop.monitor, &ScreenMonitor::syncWorkedTime);
    loop.start(5);
    // Ten seconds with input then 300 s without: the stop record must span 310 s.
    for (int i = 0; i < 10; ++i) {
        loop.tick();
        loop.input();
    }
    loop.tick(300);
    QVERIFY(loop.monitor.getIsIdle());

    // The selection is changed before the toggle; a plain stop ignores it, a forced start runs it.
    loop.monitor.selectTask(chosen);
    loop.monitor.toggleTaskTimer(forceStart, false, false);
    QCOMPARE(loop.monitor.runningTaskId(), forceStart ? chosen : 0);
    QVERIFY(!loop.monitor.getIsIdle());
    QCOMPARE(idle.constLast().at(0).toBool(), false);
    QCOMPARE(loop.records.count(), 1);
    const QJsonObject record = loop.records.constFirst();
    QCOMPARE(record.value("task_id").toInt(), 5);
    QCOMPARE(record.value("isTrackerRunning").toInt(), 0);
    QCOMPARE(record.value("date_end").toString().toLongLong() -
                 record.value("date_start").toString().toLongLong(),
             310);
    QCOMPARE(lastMap(worked), (TaskTimes{{5, 310}}));

    // With a forced start the new task's idle count starts fresh, so one tick later it is not
    // idle.
    if (forceStart) {
        // The task running now counts from the click, not from the last input before it.
        loop.tick();
        QVERIFY(!loop.monitor.getIsIdle());
        QCOMPARE(loop.monitor.runningTaskId(), chosen);
    } else {
        // After a plain stop, the next toggle starts the selected task.
        loop.monitor.toggleTaskTimer(false, false, false);
        QCOMPARE(loop.monitor.runningTaskId(), chosen);
    }
}

void TestScreenMonitor::completedTaskDoesNotStart()
{
    Loop loop(at(10, 0, 30));
    QSignalSpy check(&loop.monitor, &ScreenMonitor::checkSystemTime);
    // The isCompleted handler returns true for 9, so that start is refused before checkSystemTime
    // is emitted; task 10 starts and emits it once.
    loop.completed = {9};
    loop.start(9);
    QCOMPARE(loop.monitor.runningTaskId(), 0);
    QCOMPARE(check.count(), 0);
    loop.start(10);
    QCOMPARE(loop.monitor.runningTaskId(), 10);
    QCOMPARE(check.count(), 1);
}

void TestScreenMonitor::startMovesTaskInProgress_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("requests");
    // Only a status of 1 makes a start emit signalTaskStarted, with the task id as its argument.
    QTest::newRow("status that a start moves on") << 1 << 1;
    QTest::newRow("other status") << 0 << 0;
}

void TestScreenMonitor::startMovesTaskInProgress()
{
    QFETCH(int, status);
    QFETCH(int, requests);
    Loop loop(at(10, 0, 30));
    QSignalSpy started(&loop.monitor, &ScreenMonitor::signalTaskStarted);
    loop.monitor.set_curTaskStatus(status);
    loop.start(6);
    QCOMPARE(started.count(), requests);
    if (requests)
        QCOMPARE(started.constFirst().at(0).toInt(), 6);
}

void TestScreenMonitor::quitRecordsTheTaskToResume()
{
    Loop loop(at(10, 0, 30));
    QSignalSpy runningEx(&loop.monitor, &ScreenMonitor::runningTaskIdChangedEx);
    loop.start(5);
    // The second flag stops for quitting and announces 5 on runningTaskIdChangedEx as the task to
    // resume.
    loop.monitor.toggleTaskTimer(false, true, false);
    QCOMPARE(runningEx.constLast().at(0).toInt(), 5);
    runningEx.clear();

    // The shut-down stop that follows leaves the recorded task alone.
    QSignalSpy running(&loop.monitor, &ScreenMonitor::runningTaskIdChanged);
    // The shutdown stop emits runningTaskIdChanged but leaves the task to resume unannounced.
    loop.monitor.stopMonitoring();
    QCOMPARE(running.count(), 1);
    QCOMPARE(runningEx.count(), 0);
}

void TestScreenMonitor::resumeAtStart()
{
    Loop loop(at(10, 0, 30));
    QSignalSpy selected(&loop.monitor, &ScreenMonitor::selectedTaskIdChanged);
    QSignalSpy today(&loop.monitor, &ScreenMonitor::totalTodayWorkTimeChanged);
    // QTRY_COMPARE runs the event loop until the resumed task is running, so the start may come
    // after this call returns.
    loop.monitor.after_start_thr({{5, 1000}}, {{5, 400}}, true, {{5, 60}, {6, 30}}, 5, 6, false,
                                 QString());
    QTRY_COMPARE(loop.monitor.runningTaskId(), 5);
    QCOMPARE(selected.count(), 0);
    // 40 is 400 of an estimate of 1000; today's 90 s is 60 plus 30 from the map of today's times.
    QCOMPARE(loop.monitor.getSelectedTaskTimeRatio(), 40);
    QCOMPARE(lastString(today), QStringLiteral("00:01:30"));
}

void TestScreenMonitor::stopMonitoringDropsTheInterval_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("task running") << true;
    QTest::newRow("nothing running") << false;
}

void TestScreenMonitor::stopMonitoringDropsTheInterval()
{
    QFETCH(bool, running);
    Loop loop(at(10, 0, 30));
    if (running) {
        loop.start(5);
        loop.tick(100);
    }
    QSignalSpy runningSpy(&loop.monitor, &ScreenMonitor::runningTaskIdChanged);
    QSignalSpy runningEx(&loop.monitor, &ScreenMonitor::runningTaskIdChangedEx);
    QSignalSpy prev(&loop.monitor, &ScreenMonitor::prevRunningTaskIdChanged);
    QSignalSpy active(&loop.monitor, &ScreenMonitor::activeTaskIdChanged);
    QSignalSpy worked(&loop.monitor, &ScreenMonitor::syncWorkedTime);
    // stopMonitoring drops the open interval: no record and no syncWorkedTime, while
    // runningTaskIdChanged and activeTaskIdChanged are emitted even when nothing ran;
    // runningTaskIdChangedEx and prevRunningTaskIdChanged are emitted only when a task ran.
    loop.monitor.stopMonitoring();

    QCOMPARE(runningSpy.count(), 1);
    QCOMPARE(runningEx.count(), running ? 1 : 0);
    QCOMPARE(prev.count(), running ? 1 : 0);
    QCOMPARE(active.count(), 1);
    QCOMPARE(worked.count(), 0);
    QCOMPARE(loop.records.count(), 0);
}

// Sign-out, new credentials, a task put on hold or another organization stop monitoring at any
// moment, idle included; the next start must not be refused for an idle that has ended.
void TestScreenMonitor::stopMonitoringDuringIdleAllowsTheNextStart()
{
    Loop loop(at(10, 0, 30));
    QSignalSpy idle(&loop.monitor, &ScreenMonitor::isIdleChanged);
    loop.start(5);
    loop.tick(300);
    QVERIFY(loop.monitor.getIsIdle());

    // Stopping during idle must clear idle, or the next start would be refused.
    loop.monitor.stopMonitoring();
    QCOMPARE(loop.monitor.runningTaskId(), 0);
    QVERIFY(!loop.monitor.getIsIdle());
    QCOMPARE(idle.constLast().at(0).toBool(), false);

    loop.start(6);
    QCOMPARE(loop.monitor.runningTaskId(), 6);
    // The new run starts its own idle count: no input for a while is not idle at once.
    loop.tick();
    QVERIFY(!loop.monitor.getIsIdle());
    QCOMPARE(idle.constLast().at(0).toBool(), false);
}

void TestScreenMonitor::estimateNotices_data()
{
    QTest::addColumn<int>("estimate");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("notice");
    // A notice is sent only when an update crosses 85 % or 100 % of the estimate; crossing both at
    // once gives only 100, and reaching exactly 1000 is not above it.
    QTest::newRow("crossing 85 %") << 1000 << 800 << 900 << 85;
    QTest::newRow("crossing 100 %") << 1000 << 900 << 1001 << 100;
    QTest::newRow("both at once") << 1000 << 800 << 1200 << 100;
    QTest::newRow("already above 85 %") << 1000 << 900 << 950 << 0;
    QTest::newRow("exactly 100 %") << 1000 << 900 << 1000 << 0;
    // An estimate of 0 never produces a notice, whatever time is tracked.
    QTest::newRow("no estimate") << 0 << 800 << 5000 << 0;
}

void TestScreenMonitor::estimateNotices()
{
    QFETCH(int, estimate);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(int, notice);
    Loop loop(at(10, 0, 30));
    QSignalSpy notices(&loop.monitor, &ScreenMonitor::signalNotifyExceedingEstimated);
    QSignalSpy saved(&loop.monitor, &ScreenMonitor::signalSaveTasksTime);
    // The first update sets the baseline; its notices are cleared so only the crossing from before
    // to after is counted.
    loop.monitor.onUpdateTaskTime(3, estimate, before, before);
    notices.clear();
    loop.monitor.onUpdateTaskTime(3, estimate, after, after);
    QCOMPARE(notices.count(), notice ? 1 : 0);
    if (notice)
        QCOMPARE(notices.constFirst(), (QList<QVariant>{3, notice}));
    // The saved map in argument 1 holds the new time for the task, notice or not.
    QCOMPARE(lastMap(saved, 1).value(3), after);
}

void TestScreenMonitor::estimateRatio_data()
{
    QTest::addColumn<QString>("tracked");
    QTest::addColumn<int>("ratio");
    // The ratio is tracked time over the estimate, in percent and rounded: 333/1000 gives 33,
    // 335/1000 gives 33.5 rounded to 34; text that is not a number gives 0.
    QTest::newRow("a third") << "333" << 33;
    QTest::newRow("half rounds up") << "335" << 34;
    QTest::newRow("not a number") << "3 hours" << 0;
}

void TestScreenMonitor::estimateRatio()
{
    QFETCH(QString, tracked);
    QFETCH(int, ratio);
    Loop loop(at(10, 0, 30));
    QSignalSpy ratios(&loop.monitor, &ScreenMonitor::currentTaskTimeRatioChanged);
    loop.monitor.onUpdateTaskList(
        {QJsonObject{{"id", 4}, {"estimated_time", "1000"}, {"trackedTime", tracked}}});
    loop.monitor.selectTask(4);
    QCOMPARE(ratios.constLast().at(0).toInt(), ratio);
}

void TestScreenMonitor::taskListWithoutRunningTask()
{
    Loop loop(at(10, 0, 30));
    QSignalSpy invalid(&loop.monitor, &ScreenMonitor::signalInvalidTask);
    QSignalSpy selected(&loop.monitor, &ScreenMonitor::selectedTaskIdChanged);
    loop.start(5);
    for (int i = 0; i < 30; ++i)
        loop.tick();
    // The running task 5 is missing from the new list, so it stops with its 30-second record,
    // signalInvalidTask is emitted once and the selection drops to 0.
    loop.monitor.onUpdateTaskList({QJsonObject{{"id", 8}, {"task_name", "Other"}}});
    QCOMPARE(loop.monitor.runningTaskId(), 0);
    QCOMPARE(invalid.count(), 1);
    QCOMPARE(loop.records.count(), 1);
    QCOMPARE(selected.constLast().at(0).toInt(), 0);
}

void TestScreenMonitor::organizationChangeStopsLikeTheTimer()
{
    Loop loop(at(10, 0, 30));
    QStringList events;
    connect(&loop.monitor, &ScreenMonitor::runningTaskIdChanged, this,
            [&events](int id) { events.append(QStringLiteral("running(%1)").arg(id)); });
    connect(&loop.monitor, &ScreenMonitor::runningTaskIdChangedEx, this,
            [&events](int id) { events.append(QStringLiteral("toResume(%1)").arg(id)); });
    connect(&loop.monitor, &ScreenMonitor::signalInvalidTask, this, [&events](bool organization) {
        events.append(QStringLiteral("invalid(%1)").arg(organization));
    });

    // Nothing runs: nothing to stop, nothing to tell.
    loop.monitor.stop_for_organization();
    QVERIFY(events.isEmpty());

    loop.monitor.set_runningTaskTeamId(4);
    loop.start(5);
    for (int i = 0; i < 30; ++i)
        loop.tick();
    events.clear();
    loop.monitor.stop_for_organization();
    QCOMPARE(loop.monitor.runningTaskId(), 0);
    // The interval so far is reported as stopped, for the team it was worked in.
    QCOMPARE(loop.records.count(), 1);
    QCOMPARE(loop.records.constFirst().value("isTrackerRunning").toInt(), 0);
    QCOMPARE(loop.records.constFirst().value("team_id").toInt(), 4);
    // The user is told only once the task has stopped and is no longer the one to resume.
    QCOMPARE(events, QStringList({"running(0)", "toResume(0)", "invalid(1)"}));
}

void TestScreenMonitor::unrequestedStopIsLoggedWithItsCause_data()
{
    QTest::addColumn<LoopAction>("action");
    QTest::addColumn<QString>("cause");

    QTest::newRow("organization changed")
        << LoopAction([](Loop& loop) { loop.monitor.stop_for_organization(); })
        << "the organization changed";
    QTest::newRow("task missing from a new list") << LoopAction([](Loop& loop) {
        loop.monitor.onUpdateTaskList({QJsonObject{{"id", 8}, {"task_name", "Other"}}});
    }) << "the task is no longer in the task list";
    QTest::newRow("service verdict")
        << LoopAction([](Loop& loop) { loop.monitor.onTrackingDisabled(true); })
        << "the service does not allow tracking";
    QTest::newRow("record refused")
        << LoopAction([](Loop& loop) { loop.monitor.stop_for_budget(); })
        << "the service refused an activity record";
    // This row has no bound: it ticks until the two-hour idle stop ends the task.
    QTest::newRow("idle") << LoopAction([](Loop& loop) {
        while (loop.monitor.runningTaskId() != 0)
            loop.tick(30);
    }) << "idle for more than two hours";
}

void TestScreenMonitor::unrequestedStopIsLoggedWithItsCause()
{
    QFETCH(LoopAction, action);
    QFETCH(QString, cause);

    Loop loop(at(10, 0, 30));
    loop.start(5);
    loop.tick(20);
    // DebugLines is created after the start, so only lines from the action and later are captured.
    DebugLines log;
    action(loop);
    QCOMPARE(loop.monitor.runningTaskId(), 0);
    QCOMPARE(log.containing(QStringLiteral("stopped")),
             QStringList{QStringLiteral("Tracking of task 5 stopped: ") + cause});

    // A stop the member asks for is theirs to know about: no line.
    loop.monitor.onTrackingDisabled(false);
    loop.start(5);
    loop.tick(20);
    loop.monitor.toggleTaskTimer(false, false, false);
    QCOMPARE(loop.monitor.runningTaskId(), 0);
    // Still one line: the member's own toggle stop adds no "stopped" line.
    QCOMPARE(log.containing(QStringLiteral("stopped")).size(), 1);
}

void TestScreenMonitor::resumeForTheSignedInMember()
{
    Loop loop(at(10, 0, 30));
    QSignalSpy selected(&loop.monitor, &ScreenMonitor::selectedTaskIdChanged);
    loop.monitor.selectTask(6);
    // Resuming selects and starts the task even though another task was selected.
    loop.monitor.resume_task(5);
    QCOMPARE(loop.monitor.runningTaskId(), 5);
    QCOMPARE(selected.constLast().at(0).toInt(), 5);
    // A task already running is not replaced.
    loop.monitor.resume_task(7);
    QCOMPARE(loop.monitor.runningTaskId(), 5);
}

void TestScreenMonitor::offlineRecordAddsTrackedTime()
{
    Loop loop(at(10, 0, 30));
    QSignalSpy notices(&loop.monitor, &ScreenMonitor::signalNotifyExceedingEstimated);
    QSignalSpy saved(&loop.monitor, &ScreenMonitor::signalSaveTasksTime);
    loop.monitor.onUpdateTaskTime(5, 1000, 300, 300);
    // The offline handler now returns true, so the time of each record sent is added to the task's
    // tracked time.
    loop.offline = true;
    loop.start(5);
    // 599 ticks from 10:00:30 reach 10:10:29; the only record closes at 10:10:00 and spans 570 s.
    for (int i = 0; i < 599; ++i)
        loop.tick();
    QCOMPARE(loop.records.count(), 1);
    QCOMPARE(lastMap(saved, 1).value(5), 300 + 570);
    // 300 + 570 = 870 of an estimate of 1000 crosses 85 %.
    QCOMPARE(notices.constLast(), (QList<QVariant>{5, 85}));
}

void TestScreenMonitor::idleOverrideFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("service");
    QTest::addColumn<int>("threshold");
    // The file maps a service value to a threshold, one "service=seconds" pair per line; the first
    // matching line wins and CRLF line ends are accepted.
    QTest::newRow("first match wins") << QByteArray("300=60\r\n300=900\n") << 300 << 60;
    QTest::newRow("no match") << QByteArray("300=60\n") << 600 << 600;
    // A negative service value is not overridden, a zero threshold in the file is ignored, and
    // lines that do not parse are skipped.
    QTest::newRow("negative server value") << QByteArray("-5=60\n") << -5 << -5;
    QTest::newRow("zero seconds") << QByteArray("300=0\n") << 300 << 300;
    QTest::newRow("service zero") << QByteArray("junk\n=4\n0=1200\n") << 0 << 1200;
    // Without a file the service value is used as the threshold.
    QTest::newRow("no file") << QByteArray() << 300 << 300;
}

void TestScreenMonitor::idleOverrideFile()
{
    QFETCH(QByteArray, file);
    QFETCH(int, service);
    QFETCH(int, threshold);
    // The folder is created first so the file can be written on a fresh machine.
    QDir().mkpath(AppData::folder());
    const QString path = AppData::folder() + QStringLiteral("/idle.txt");
    // A file left by an earlier row is removed, so the no-file row really has none.
    QFile::remove(path);
    if (!file.isEmpty()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    Loop loop(at(10, 0, 30));
    loop.monitor.onUpdateSettings(service);
    QCOMPARE(loop.monitor.trackingActivity()->idleThreshold(), threshold);
    // Removed again so the file cannot change the idle threshold of later tests.
    QFile::remove(path);
}

void TestScreenMonitor::serviceTodayMap()
{
    Loop loop(at(10, 0, 30));
    QSignalSpy worked(&loop.monitor, &ScreenMonitor::syncWorkedTime);
    QSignalSpy today(&loop.monitor, &ScreenMonitor::totalTodayWorkTimeChanged);
    // The first map is announced on syncWorkedTime; sending the same map again emits nothing.
    loop.monitor.onUpdateTodayTracked({{5, 100}});
    QCOMPARE(worked.count(), 1);
    loop.monitor.onUpdateTodayTracked({{5, 100}});
    QCOMPARE(worked.count(), 1);
    // The -1 entry changes the map, so it is announced, and its 50 s count in today's total: 100 +
    // 50 = 150 s, "00:02:30".
    loop.monitor.onUpdateTodayTracked({{5, 100}, {-1, 50}});
    QCOMPARE(worked.count(), 2);
    QCOMPARE(lastString(today), QStringLiteral("00:02:30"));
}

// Creates the application object and runs every private slot of TestScreenMonitor in declaration
// order.
QTEST_MAIN(TestScreenMonitor)
#include "tst_screenmonitor.moc"
