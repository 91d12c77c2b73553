// The monitor in a thread of its own, as the controller runs it, with input readers running:
// input reaches the open interval, and shut-down ends and joins the readers before the
// activity they report to is destroyed.
#include "core/metatypes.h"
#include "monitoring/screenmonitor.h"
#include "monitoring/trackingactivity.h"
#include "monitoring/trackingactivity_linux.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template<typename F> auto inMonitorThread(ScreenMonitor* monitor, F f)
{
    decltype(f()) result{};
    QMetaObject::invokeMethod(
        monitor, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

} // namespace

class TestMonitorThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerCrossThreadMetaTypes(); }
    void inputReachesTheIntervalAndShutDownJoinsTheReaders();
};

void TestMonitorThread::inputReachesTheIntervalAndShutDownJoinsTheReaders()
{
    QTemporaryDir folder;
    QFile list(folder.filePath("devices"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("N: Name=\"keyboard\"\nH: Handlers=kbd event4\nB: EV=120013\n");
    list.close();
    InputDevicePaths::set(list.fileName(), folder.path());
    int writers[2] = {-1, -1};
    const QString devices[2] = {folder.filePath("event4"), folder.filePath("mice")};
    for (int i = 0; i < 2; ++i) {
        QVERIFY(mkfifo(QFile::encodeName(devices[i]).constData(), 0600) == 0);
        writers[i] = ::open(QFile::encodeName(devices[i]).constData(), O_RDWR | O_NONBLOCK);
        QVERIFY(writers[i] >= 0);
    }

    QThread thread;
    auto* monitor = new ScreenMonitor;
    monitor->moveToThread(&thread);
    connect(&thread, &QThread::started, monitor, &ScreenMonitor::on_start_thr);
    thread.start();

    inMonitorThread(monitor, [monitor] {
        monitor->selectTask(3);
        monitor->toggleTaskTimer(false, false, false);
        return true;
    });
    QCOMPARE(inMonitorThread(monitor, [monitor] { return monitor->runningTaskId(); }), 3);
    // Keyboard and mouse; the reader of the unlisted touchpad ends at once.
    QTRY_COMPARE(inMonitorThread(
                     monitor, [monitor] { return monitor->trackingActivity()->runningReaders(); }),
                 2);

    input_event key{};
    key.type = EV_KEY;
    key.code = 30;
    key.value = 1;
    QCOMPARE(::write(writers[0], &key, sizeof(key)), ssize_t(sizeof(key)));
    QCOMPARE(::write(writers[1], "\x09\x00\x00", 3), ssize_t(3));
    QTRY_VERIFY(inMonitorThread(monitor, [monitor] {
        const InputCounts counts = monitor->trackingActivity()->inputCounts();
        return counts.keyboard >= 1 && counts.mouse >= 1;
    }));

    // The controller's shut-down order: stop in the monitor thread, end the thread, then
    // delete the monitor from here while the readers may still be inside their wait.
    inMonitorThread(monitor, [monitor] {
        monitor->stopMonitoring();
        return true;
    });
    thread.quit();
    QVERIFY(thread.wait(5000));
    delete monitor;

    for (int fd : writers)
        ::close(fd);
}

QTEST_MAIN(TestMonitorThread)
#include "tst_monitorthread.moc"
