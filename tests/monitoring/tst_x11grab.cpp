// Runs against a private Xvfb server with one screen: the desktop grabbed through X shared memory
// must be the very image the ordinary grab gives.
#include "monitoring/screenshotcapture.h"
#include "monitoring/x11shmgrabber.h"
#include "x11testserver.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTest>

namespace {

constexpr int cWidth = 1366;
constexpr int cHeight = 768;
const QRgb cMarker = qRgb(1, 2, 3);

// Every pixel differs from its neighbours, so a shifted row or column shows.
class PatternWindow : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QImage image(size(), QImage::Format_RGB32);
        quint32 seed = 2463534242u;
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                seed ^= seed << 13;
                seed ^= seed >> 17;
                seed ^= seed << 5;
                line[x] = qRgb(int(seed & 0xff), int((seed >> 8) & 0xff), (x + y) & 0xff);
            }
        }
        QPainter(this).drawImage(0, 0, image);
    }
};

QImage ordinaryGrab()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

} // namespace

class TestX11Grab : public QObject
{
    Q_OBJECT

public:
    explicit TestX11Grab(QByteArray displayWithoutShm)
        : m_displayWithoutShm(std::move(displayWithoutShm))
    {
    }

private slots:
    void initTestCase();
    void desktopMatchesTheOrdinaryGrab_data();
    void desktopMatchesTheOrdinaryGrab();
    void rectanglesLandInPlace_data();
    void rectanglesLandInPlace();
    void refusedRectangleLeavesTheTarget();
    void displayWithoutSharedMemory();

private:
    QByteArray m_displayWithoutShm;
    PatternWindow m_window;
};

namespace {

// System V shared memory mapped into this process, as the kernel lists it.
int sharedSegmentsMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    return int(maps.readAll().count("/SYSV"));
}

} // namespace

void TestX11Grab::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 1);
    m_window.setFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    m_window.setGeometry(0, 0, cWidth, cHeight);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    QTest::qWait(300);
    // The pattern is on the screen, so equal grabs mean equal pixels, not two empty screens.
    const QImage plain = ordinaryGrab();
    for (const QPoint& at : {QPoint(0, 0), QPoint(77, 5), QPoint(cWidth - 1, cHeight - 1)})
        QCOMPARE(qBlue(plain.pixel(at)), (at.x() + at.y()) & 0xff);
    X11ShmGrabber grabber;
    QVERIFY(grabber.isAvailable());
    QCOMPARE(grabber.screenCount(), 1);
}

void TestX11Grab::desktopMatchesTheOrdinaryGrab_data()
{
    QTest::addColumn<bool>("idle");
    QTest::newRow("active") << false;
    QTest::newRow("idle") << true;
}

void TestX11Grab::desktopMatchesTheOrdinaryGrab()
{
    QFETCH(bool, idle);
    const ScreenshotCapture capture{QProcessEnvironment()};
    const QImage plain = ordinaryGrab();
    const QImage shared = capture.takeScreenshot(idle).toImage();
    QCOMPARE(shared.format(), QImage::Format_RGB32);
    QCOMPARE(shared.size(), QSize(cWidth, cHeight));
    QCOMPARE(shared, plain);
    // Twice: a second grab makes its segment anew.
    QCOMPARE(capture.takeScreenshot(idle).toImage(), plain);
    // No desktop-sized segment stays mapped between screenshots.
    QCOMPARE(sharedSegmentsMapped(), 0);
}

void TestX11Grab::rectanglesLandInPlace_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("whole root") << QRect(0, 0, cWidth, cHeight) << QPoint(0, 0);
    QTest::newRow("a part, placed further right") << QRect(101, 37, 333, 211) << QPoint(400, 5);
    QTest::newRow("odd width at the far corner")
        << QRect(cWidth - 17, cHeight - 9, 17, 9) << QPoint(0, 0);
    QTest::newRow("one pixel") << QRect(5, 6, 1, 1) << QPoint(cWidth, cHeight - 1);
}

void TestX11Grab::rectanglesLandInPlace()
{
    QFETCH(QRect, rect);
    QFETCH(QPoint, offset);
    const QImage plain = ordinaryGrab();
    X11ShmGrabber grabber;
    QImage target(cWidth + 1, cHeight, QImage::Format_RGB32);
    target.fill(cMarker);
    QVERIFY(grabber.grabInto(rect, target, offset));
    QCOMPARE(target.copy(QRect(offset, rect.size())), plain.copy(rect));
    // Nothing outside the placed rectangle is written.
    QImage outside = target;
    QPainter(&outside).fillRect(QRect(offset, rect.size()), cMarker);
    QImage expected(target.size(), QImage::Format_RGB32);
    expected.fill(cMarker);
    QCOMPARE(outside, expected);
}

void TestX11Grab::refusedRectangleLeavesTheTarget()
{
    X11ShmGrabber grabber;
    QImage target(100, 100, QImage::Format_RGB32);
    target.fill(cMarker);
    const QImage untouched = target.copy();
    // Beyond the root, and larger than the target.
    QVERIFY(!grabber.grabInto(QRect(cWidth - 10, 0, 50, 50), target, QPoint(0, 0)));
    QVERIFY(!grabber.grabInto(QRect(0, 0, 50, 50), target, QPoint(60, 60)));
    QCOMPARE(target, untouched);
    // The refusal does not spoil later grabs.
    QVERIFY(grabber.grabInto(QRect(0, 0, 100, 100), target, QPoint(0, 0)));
    QCOMPARE(target, ordinaryGrab().copy(0, 0, 100, 100));
}

void TestX11Grab::displayWithoutSharedMemory()
{
    QVERIFY(!m_displayWithoutShm.isEmpty());
    X11ShmGrabber grabber(m_displayWithoutShm);
    QVERIFY(!grabber.isAvailable());
    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(cMarker);
    QVERIFY(!grabber.grabInto(QRect(0, 0, 10, 10), target, QPoint(0, 0)));
    QCOMPARE(target.pixel(0, 0), cMarker);
}

int main(int argc, char** argv)
{
    Xvfb withoutShm;
    if (!withoutShm.start({QSize(320, 200)}, {"-extension", "MIT-SHM"})) {
        fprintf(stderr, "Xvfb could not be started\n");
        return 1;
    }
    const QByteArray displayWithoutShm = qgetenv("DISPLAY");
    Xvfb server;
    if (!server.start({QSize(cWidth, cHeight)})) {
        fprintf(stderr, "Xvfb could not be started\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TestX11Grab test(displayWithoutShm);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11grab.moc"
