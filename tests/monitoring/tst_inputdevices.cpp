#include "fakeinputdevice.h"
#include "monitoring/trackingactivity.h"
#include "monitoring/trackingactivity_linux.h"
#include "monitortestclock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <linux/input.h>

namespace {

const QDateTime cStart(QDate(2026, 12, 14), QTime(9, 0, 0));

const char cTouchpadBlock[] = "I: Bus=0018 Vendor=06cb Product=7e7e\n"
                              "N: Name=\"Touchpad\"\n"
                              "H: Handlers=mouse0 event7\n"
                              "B: EV=b\n";

// The threads of this process.
QStringList threadIds()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// How often a thread of this process has gone to sleep and been woken; -1 once it has ended.
int wakeups(const QString& threadId)
{
    QFile status(QStringLiteral("/proc/self/task/%1/status").arg(threadId));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toInt();
    }
    return -1;
}

// Points the readers at a device list of the given blocks in folder.
void listDevices(const QTemporaryDir& folder, const QByteArray& blocks)
{
    QFile list(folder.filePath("devices"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(blocks);
    list.close();
    InputDevicePaths::set(list.fileName(), folder.path());
}

} // namespace

class TestInputDevices : public QObject
{
    Q_OBJECT

private slots:
    void deviceChoice_data();
    void deviceChoice();
    void readersCountFedInput();
    void failedDeviceEndsItsReader();
    void silentDevicesCostNoWakeups();
    void noDeviceListStartsNoReader_data();
    void noDeviceListStartsNoReader();
};

void TestInputDevices::deviceChoice_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("path");

    const QString keyboard = QString::fromLatin1(cKeyboardBlock);
    QString second = keyboard;
    second.replace("event3", "event9");
    QTest::newRow("last matching keyboard wins")
        << keyboard + "\n" + second << 0x120013 << "/dev/input/event9";
    QString extraBits = keyboard;
    extraBits.replace("EV=120013", "EV=120017");
    QTest::newRow("more bits are not a keyboard") << extraBits << 0x120013 << "";
    QString trailing = keyboard;
    trailing.replace("sysrq kbd leds event3 ", "sysrq kbd leds event12 ");
    QTest::newRow("handler among others") << trailing << 0x120013 << "/dev/input/event12";
    QString noEvent = second;
    noEvent.replace("sysrq kbd leds event9 ", "mouse0");
    QTest::newRow("matching block without an event handler keeps the earlier one")
        << keyboard + "\n" + noEvent << 0x120013 << "/dev/input/event3";
    QTest::newRow("touchpad") << keyboard + "\n" + QString::fromLatin1(cTouchpadBlock) << 0xb
                              << "/dev/input/event7";
    QString joystick = QString::fromLatin1(cTouchpadBlock);
    joystick.replace("EV=b", "EV=1b");
    QTest::newRow("joystick is not a touchpad") << joystick << 0xb << "";
    QString lower = keyboard;
    lower.replace("B: EV=", "b: EV=");
    QTest::newRow("prefix is case-sensitive") << lower << 0x120013 << "";
}

void TestInputDevices::deviceChoice()
{
    QFETCH(QString, list);
    QFETCH(int, bits);
    QFETCH(QString, path);
    InputDevicePaths::set(QStringLiteral("/proc/bus/input/devices"), QStringLiteral("/dev/input"));
    QCOMPARE(GetInputEventIndex(list.split("\n\n", Qt::SkipEmptyParts), bits), path);
}

void TestInputDevices::readersCountFedInput()
{
    TestClock clock(cStart);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    listDevices(folder, QByteArray(cKeyboardBlock) + "\n" + cTouchpadBlock);
    FakeDevice keyboard(folder.filePath("event3"));
    FakeDevice mice(folder.filePath("mice"));
    FakeDevice touchpad(folder.filePath("event7"));

    TrackingActivity activity;
    activity.startTracking();
    QCOMPARE(activity.runningReaders(), 3);

    // A key press and its release in the same second, and a mouse packet. The counts only
    // settle once the readers have ended, so each run is stopped before it is checked.
    keyboard.event(EV_KEY, 30, 1);
    keyboard.event(EV_KEY, 30, 0);
    mice.bytes(QByteArray("\x08\x01\x00", 3));
    QTRY_COMPARE(activity.inputCounts().keyboard, 1);
    QTRY_COMPARE(activity.inputCounts().mouse, 1);
    QTRY_COMPARE(keyboard.unread(), 0);
    activity.stopTracking();
    QTRY_COMPARE(activity.runningReaders(), 0);
    InputCounts counts = activity.inputCounts();
    QCOMPARE(counts.keyboard, 1);
    QCOMPARE(counts.mouse, 1);
    QCOMPARE(counts.input, 1);

    // A new run: events of other types from the keyboard count nothing, the touchpad counts
    // as mouse input.
    clock.advance(60);
    activity.startTracking();
    QCOMPARE(activity.inputCounts().input, 0);
    keyboard.event(EV_REL, 0, 5);
    keyboard.event(EV_ABS, 0, 5);
    touchpad.event(EV_ABS, 0, 100);
    QTRY_COMPARE(activity.inputCounts().mouse, 1);
    QTRY_COMPARE(keyboard.unread(), 0);

    // Silent devices: the readers end within their bounded wait once stopped, and what comes
    // after that is not counted.
    activity.stopTracking();
    QTRY_COMPARE(activity.runningReaders(), 0);
    keyboard.event(EV_KEY);
    counts = activity.inputCounts();
    QCOMPARE(counts.keyboard, 0);
    QCOMPARE(counts.mouse, 1);
    QCOMPARE(counts.input, 1);
    QCOMPARE(activity.lastInputTime(), cStart.addSecs(60).toSecsSinceEpoch());
}

void TestInputDevices::failedDeviceEndsItsReader()
{
    TestClock clock(cStart);
    QTemporaryDir folder;
    listDevices(folder, cKeyboardBlock);
    FakeDevice keyboard(folder.filePath("event3"));
    FakeDevice mice(folder.filePath("mice"));

    TrackingActivity activity;
    activity.startTracking();
    // No touchpad is listed: its reader ends at once.
    QTRY_COMPARE(activity.runningReaders(), 2);
    // Once the mouse reader is reading, its device goes away.
    mice.bytes("m");
    QTRY_COMPARE(activity.inputCounts().mouse, 1);
    mice.close();
    QTRY_COMPARE(activity.runningReaders(), 1);
    keyboard.event(EV_KEY);
    QTRY_COMPARE(activity.inputCounts().keyboard, 1);
    // The destructor stops and joins the reader that is still running.
}

// A tracker runs all day: readers of silent devices sleep until input comes or the stop, rather
// than waking to look at the stop flag.
void TestInputDevices::silentDevicesCostNoWakeups()
{
    TestClock clock(cStart);
    QTemporaryDir folder;
    listDevices(folder, cKeyboardBlock);
    FakeDevice keyboard(folder.filePath("event3"));
    FakeDevice mice(folder.filePath("mice"));

    const QStringList before = threadIds();
    TrackingActivity activity;
    activity.startTracking();
    QTRY_COMPARE(activity.runningReaders(), 2);
    // The readers are the threads that are new and still running.
    QStringList readers;
    for (const QString& id : threadIds()) {
        if (!before.contains(id) && wakeups(id) >= 0)
            readers.append(id);
    }
    QCOMPARE(readers.size(), 2);
    // Once each reader has read a first event, it is asleep on its device.
    keyboard.event(EV_KEY);
    mice.bytes("m");
    QTRY_COMPARE(activity.inputCounts().mouse, 1);
    QTRY_COMPARE(activity.inputCounts().keyboard, 1);
    QTest::qWait(50);
    QList<int> start;
    for (const QString& id : readers)
        start.append(wakeups(id));

    QTest::qWait(600);
    for (int i = 0; i < readers.size(); ++i)
        QVERIFY2(wakeups(readers.at(i)) - start.at(i) <= 1,
                 qPrintable(QStringLiteral("reader %1 woke %2 times")
                                .arg(readers.at(i))
                                .arg(wakeups(readers.at(i)) - start.at(i))));

    // The stop still ends them: it wakes them, as they would never wake by themselves (the
    // bound leaves room for a loaded machine; a reader left asleep never ends).
    activity.stopTracking();
    QTRY_COMPARE_WITH_TIMEOUT(activity.runningReaders(), 0, 5000);
}

void TestInputDevices::noDeviceListStartsNoReader_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing list") << false;
    QTest::newRow("empty list") << true;
}

void TestInputDevices::noDeviceListStartsNoReader()
{
    QFETCH(bool, exists);
    TestClock clock(cStart);
    QTemporaryDir folder;
    if (exists) {
        QFile list(folder.filePath("devices"));
        QVERIFY(list.open(QIODevice::WriteOnly));
    }
    InputDevicePaths::set(folder.filePath("devices"), folder.path());
    FakeDevice mice(folder.filePath("mice"));
    TrackingActivity activity;
    activity.startTracking();
    QCOMPARE(activity.runningReaders(), 0);
    mice.bytes("xyz");
    QCOMPARE(mice.unread(), 3);
}

QTEST_GUILESS_MAIN(TestInputDevices)
#include "tst_inputdevices.moc"
