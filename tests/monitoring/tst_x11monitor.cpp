// Runs against a private Xvfb server with two screens: the screenshots of the desktop and the
// application of the active window come from a real X server.
#include "core/metatypes.h"
#include "monitoring/trackingactivity.h"
#include "monitortestclock.h"
#include "x11testserver.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

const QDateTime cStart(QDate(2026, 12, 14), QTime(9, 0, 0));
constexpr int cFirstWidth = 1366;
constexpr int cFirstHeight = 768;
constexpr int cSecondWidth = 800;
constexpr int cSecondHeight = 600;

void step(TrackingActivity& activity, TestClock& clock)
{
    clock.advance(1);
    activity.setCurrentTimeStamp(clock.now().toSecsSinceEpoch());
    activity.newUpdateStatus();
}

QImage decodeDataUrl(const QString& url)
{
    return QImage::fromData(QByteArray::fromBase64(url.mid(23).toLatin1()), "JPEG");
}

} // namespace

class TestX11Monitor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerCrossThreadMetaTypes();
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }

    void screenshots_data();
    void screenshots();
    void activeApplication();
};

void TestX11Monitor::screenshots_data()
{
    QTest::addColumn<bool>("idle");
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("width");
    // Both screens side by side: 2166x768 pixels.
    QTest::newRow("active: every screen") << false << 30 << chooseCompression(2166, 768).width;
    QTest::newRow("idle: the first screen") << true << 60 << 1280;
}

void TestX11Monitor::screenshots()
{
    QFETCH(bool, idle);
    QFETCH(int, quality);
    QFETCH(int, width);
    TestClock clock(cStart);
    TrackingActivity activity;
    QSignalSpy uploads(&activity, &TrackingActivity::signalSendScreenshot);
    activity.initNewInterval();
    activity.setLastInputTime(cStart.toSecsSinceEpoch() + (idle ? -1000 : 10));
    while (activity.secondIndex() < 10)
        step(activity, clock);

    QCOMPARE(uploads.count(), 1);
    const QJsonObject upload = uploads.constFirst().at(0).toJsonObject();
    const QImage shot = decodeDataUrl(upload.value("screenshot_url").toString());
    QCOMPARE(activity.screenshotQuality(), quality);
    QCOMPARE(shot.width(), width);
    const QImage thumbnail = decodeDataUrl(upload.value("screenshot_thumbnail_url").toString());
    QCOMPARE(thumbnail.height(), 128);
    const int fullWidth = idle ? cFirstWidth : cFirstWidth + cSecondWidth;
    QCOMPARE(thumbnail.width(), qRound(fullWidth * 128.0 / cFirstHeight));
}

void TestX11Monitor::activeApplication()
{
    TestClock clock(cStart);
    WindowManager wm;
    const xcb_window_t ours = wm.window(uint32_t(getpid()));
    const xcb_window_t anonymous = wm.window(0);
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();

    TrackingActivity activity;
    wm.activate(ours);
    activity.initNewInterval();
    QCOMPARE(activity.lastActiveApp(), name);
    while (activity.secondIndex() < 5)
        step(activity, clock);

    // A window without a process closes our span and records no name.
    wm.activate(anonymous);
    step(activity, clock);
    QCOMPARE(activity.lastActiveApp(), QString());
    wm.activate(ours);
    step(activity, clock);
    QCOMPARE(activity.lastActiveApp(), name);

    // A window that is gone by the time it is looked up (our span: seconds 0-6 and 7-8).
    const xcb_window_t vanished = wm.window(uint32_t(getpid()));
    wm.activate(vanished);
    wm.destroy(vanished);
    while (activity.secondIndex() < 12)
        step(activity, clock);
    QCOMPARE(activity.lastActiveApp(), QString());

    int count = 0;
    const QJsonArray apps = activity.dumpActivityData(count).value("apps").toArray();
    QCOMPARE(apps.size(), 1);
    QCOMPARE(apps.at(0).toObject(),
             (QJsonObject{{"app_name", name}, {"time_spent", 7}, {"visit_count", 2}}));
}

int main(int argc, char** argv)
{
    Xvfb server;
    if (!server.start({QSize(cFirstWidth, cFirstHeight), QSize(cSecondWidth, cSecondHeight)})) {
        fprintf(stderr, "Xvfb could not be started\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TestX11Monitor test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11monitor.moc"
