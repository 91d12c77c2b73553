#include "core/metatypes.h"
#include "historydb.h"
#include "monitoring/trackingactivity.h"
#include "monitortestclock.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QMap>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// Intervals of these tests end at 600 s, on the ten-minute mark of 10:10:00.
const QDateTime cStart(QDate(2026, 12, 14), QTime(10, 0, 0));

// Steps the open interval to `second`, one tick per second, calling `during(i)` at each
// second index i before the step that leaves it.
template<typename F> void stepTo(TrackingActivity& activity, TestClock& clock, int second, F during)
{
    while (activity.secondIndex() < second) {
        during(activity.secondIndex());
        clock.advance(1);
        activity.setCurrentTimeStamp(clock.now().toSecsSinceEpoch());
        activity.newUpdateStatus();
    }
}

void stepTo(TrackingActivity& activity, TestClock& clock, int second)
{
    stepTo(activity, clock, second, [](int) {});
}

QImage decodeDataUrl(const QString& url)
{
    const QString prefix = QStringLiteral("data:image/jpeg;base64,");
    if (!url.startsWith(prefix))
        return {};
    return QImage::fromData(QByteArray::fromBase64(url.mid(prefix.size()).toLatin1()), "JPEG");
}

// Luminance quantisation of libjpeg's standard table scaled to `quality` (first entry 16).
int expectedFirstQuant(int quality)
{
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    return qBound(1, (16 * scale + 50) / 100, 255);
}

struct JpegFacts
{
    int firstQuant = -1;
    QList<int> sampling;
};

JpegFacts inspectJpeg(const QByteArray& jpeg)
{
    JpegFacts facts;
    int i = 2;
    while (i + 4 <= jpeg.size() && uchar(jpeg[i]) == 0xFF) {
        const uchar marker = uchar(jpeg[i + 1]);
        const int length = (uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3]);
        const int body = i + 4;
        if (marker == 0xDB && facts.firstQuant < 0)
            facts.firstQuant = uchar(jpeg[body + 1]);
        if (marker == 0xC0 || marker == 0xC1) {
            const int components = uchar(jpeg[body + 5]);
            for (int c = 0; c < components; ++c)
                facts.sampling.append(uchar(jpeg[body + 6 + c * 3 + 1]));
        }
        if (marker == 0xDA)
            break;
        i += 2 + length;
    }
    return facts;
}

} // namespace

class TestActivityRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerCrossThreadMetaTypes(); }

    void inputShares();
    void sharesNeverExceedAHundred_data();
    void sharesNeverExceedAHundred();
    void shortIntervalHasNoRecord();
    void inputWhileTheRecordIsBuiltCountsForTheNextInterval();
    void applicationTimes();
    void recordMembersAndTheirTypes();
    void webPagesOfTheInterval();
    void acceptedScreenshotsBelongToTheOpenInterval();
    void screenshotSchedule();
    void screenshotUploads();
    void compressionTable_data();
    void compressionTable();
    void jpegQualityAndSampling_data();
    void jpegQualityAndSampling();
    void nullImageGivesEmptyText();
    void jpegOfEveryPixelFormatIsTheSame_data();
    void jpegOfEveryPixelFormatIsTheSame();
    void desktopDetection_data();
    void desktopDetection();
};

void TestActivityRecord::inputShares()
{
    TestClock clock(cStart);
    TrackingActivity activity;
    activity.initNewInterval();
    stepTo(activity, clock, 600, [&](int second) {
        if (second < 300)
            activity.updateKeyboardActivity();
        if (second >= 50 && second < 500) {
            activity.updateMouseActivity();
            activity.updateMouseActivity();
        }
    });
    int count = 0;
    const QJsonObject record = activity.dumpActivityData(count);
    QCOMPARE(count, 600);
    QCOMPARE(record.value("activity").toInt(), 83);
    QCOMPARE(record.value("keyboard_activity").toInt(), 50);
    QCOMPARE(record.value("mouse_activity").toInt(), 75);
    // The last input moved to the last second with input.
    QCOMPARE(activity.lastInputTime(), cStart.addSecs(499).toSecsSinceEpoch());
}

void TestActivityRecord::sharesNeverExceedAHundred_data()
{
    QTest::addColumn<int>("clockAtEnd");
    QTest::newRow("clock set back within the interval") << 10;
    QTest::newRow("clock set back before the start") << -5;
}

void TestActivityRecord::sharesNeverExceedAHundred()
{
    QFETCH(int, clockAtEnd);
    TestClock clock(cStart);
    TrackingActivity activity;
    activity.initNewInterval();
    stepTo(activity, clock, 20, [&](int) {
        activity.updateKeyboardActivity();
        activity.updateMouseActivity();
    });
    clock.set(cStart.addSecs(clockAtEnd));
    int count = 0;
    const QJsonObject record = activity.dumpActivityData(count);
    QCOMPARE(record.value("activity").toInt(), 100);
    QCOMPARE(record.value("keyboard_activity").toInt(), 100);
    QCOMPARE(record.value("mouse_activity").toInt(), 100);
}

void TestActivityRecord::shortIntervalHasNoRecord()
{
    TestClock clock(cStart);
    TrackingActivity activity;
    activity.initNewInterval();
    stepTo(activity, clock, 9);
    int count = -1;
    QVERIFY(activity.dumpActivityData(count).isEmpty());
    QCOMPARE(count, 9);
}

// The record takes the interval's input counts and starts them again in one step: input that
// comes while the record is built and sent belongs to the next interval instead of being lost.
void TestActivityRecord::inputWhileTheRecordIsBuiltCountsForTheNextInterval()
{
    TestClock clock(cStart);
    TrackingActivity activity;
    activity.initNewInterval();
    stepTo(activity, clock, 600, [&](int second) {
        if (second < 300)
            activity.updateKeyboardActivity();
    });
    int count = 0;
    QCOMPARE(activity.dumpActivityData(count).value("keyboard_activity").toInt(), 50);

    activity.updateKeyboardActivity();
    activity.updateMouseActivity();
    activity.initNewInterval();
    QCOMPARE(activity.inputCounts().input, 1);
    QCOMPARE(activity.inputCounts().keyboard, 1);
    QCOMPARE(activity.inputCounts().mouse, 1);

    stepTo(activity, clock, 20);
    const QJsonObject next = activity.dumpActivityData(count);
    QCOMPARE(count, 20);
    QCOMPARE(next.value("activity").toInt(), 5);
    QCOMPARE(next.value("keyboard_activity").toInt(), 5);
    QCOMPARE(next.value("mouse_activity").toInt(), 5);
}

void TestActivityRecord::applicationTimes()
{
    TestClock clock(cStart);
    TrackingActivity activity;
    activity.initNewInterval();
    activity.updateAppActivity(QStringLiteral("editor"));
    stepTo(activity, clock, 120);
    activity.updateAppActivity(QStringLiteral("browser"));
    stepTo(activity, clock, 200);
    activity.updateAppActivity(QString()); // a window without a known application
    stepTo(activity, clock, 300);
    activity.updateAppActivity(QStringLiteral("editor"));
    stepTo(activity, clock, 600);

    int count = 0;
    const QJsonArray apps = activity.dumpActivityData(count).value("apps").toArray();
    QCOMPARE(apps.size(), 2);
    QCOMPARE(apps.at(0).toObject(),
             (QJsonObject{{"app_name", "browser"}, {"time_spent", 80}, {"visit_count", 1}}));
    QCOMPARE(apps.at(1).toObject(),
             (QJsonObject{{"app_name", "editor"}, {"time_spent", 420}, {"visit_count", 2}}));
}

void TestActivityRecord::recordMembersAndTheirTypes()
{
    TestClock clock(cStart);
    TrackingActivity activity;
    activity.initNewInterval();
    activity.updateAppActivity(QStringLiteral("editor"));
    activity.onAddScreenshotUrl(QStringLiteral("https://files.example/1.jpg"),
                                QStringLiteral("https://files.example/1t.jpg"), 1765700000);
    stepTo(activity, clock, 15);
    int count = 0;
    const QJsonObject record = activity.dumpActivityData(count);

    QCOMPARE(record.keys(),
             (QStringList{"activity", "apps", "date_end", "date_start", "keyboard_activity",
                          "mouse_activity", "screenshots", "urls"}));
    QVERIFY(record.value("activity").isDouble());
    QVERIFY(record.value("keyboard_activity").isDouble());
    QVERIFY(record.value("mouse_activity").isDouble());
    QCOMPARE(record.value("date_start").toString(), QString::number(cStart.toSecsSinceEpoch()));
    QCOMPARE(record.value("date_end").toString(),
             QString::number(cStart.addSecs(15).toSecsSinceEpoch()));
    QVERIFY(record.value("urls").isArray());
    const QJsonObject app = record.value("apps").toArray().at(0).toObject();
    QVERIFY(app.value("app_name").isString());
    QVERIFY(app.value("time_spent").isDouble());
    QVERIFY(app.value("visit_count").isDouble());
    const QJsonObject shot = record.value("screenshots").toArray().at(0).toObject();
    QCOMPARE(shot.value("screenshot_url").toString(),
             QStringLiteral("https://files.example/1.jpg"));
    QCOMPARE(shot.value("screenshot_thumbnail_url").toString(),
             QStringLiteral("https://files.example/1t.jpg"));
    QVERIFY(shot.value("screenshot_time").isDouble());
    QCOMPARE(shot.value("screenshot_time").toInteger(), 1765700000);
}

// Pages come from the browser's history: the newest visit is looked at every second, a page
// seen in consecutive seconds is one visit, and the record lists every page of the interval
// once, by address, with the time it had while a browser was active.
void TestActivityRecord::webPagesOfTheInterval()
{
    TestClock clock(cStart);
    TrackingActivity activity;
    HistoryDb chrome(browser("chrome"));
    const auto visit = [&chrome](const QString& url, qint64 usBefore) {
        chrome.visit(url, usBefore);
        // The history is read again only when its file changed, which the file's time shows to
        // the millisecond.
        QTest::qSleep(2);
    };
    visit("https://old.example/", 120 * 1000000LL); // before the interval
    activity.initNewInterval();
    stepTo(activity, clock, 600, [&](int second) {
        if (second == 5 || second == 300)
            visit("https://a.example/", 0);
        if (second == 100)
            visit("https://b.example/", 0);
        if (second == 200) {
            // Never the newest visit of a second: listed without time.
            visit("https://c.example/", 500000);
            visit("https://d.example/", 0);
        }
        // A browser active from second 50 to 150.
        if (second == 50 || second == 150)
            activity.updateBrowserIntervals(second == 50);
    });

    const QMap<QString, qint64> merged = activity.mergeTimeIntervals();
    QCOMPARE(merged, (QMap<QString, qint64>{{"https://a.example/", 50},
                                            {"https://b.example/", 50},
                                            {"https://d.example/", 0}}));
    int count = 0;
    const QJsonArray urls = activity.dumpActivityData(count).value("urls").toArray();
    QStringList listed;
    for (const QJsonValue& value : urls) {
        const QJsonObject page = value.toObject();
        QCOMPARE(page.keys(), (QStringList{"time_spent", "title", "url"}));
        QCOMPARE(page.value("title"), page.value("url"));
        QVERIFY(page.value("time_spent").isDouble());
        listed.append(page.value("url").toString() + QLatin1Char(' ') +
                      QString::number(page.value("time_spent").toInteger()));
    }
    QCOMPARE(listed, (QStringList{"https://a.example/ 50", "https://b.example/ 50",
                                  "https://c.example/ 0", "https://d.example/ 0"}));

    // The next interval starts without pages.
    activity.initNewInterval();
    stepTo(activity, clock, 12);
    QVERIFY(activity.dumpActivityData(count).value("urls").toArray().isEmpty());
}

void TestActivityRecord::acceptedScreenshotsBelongToTheOpenInterval()
{
    TestClock clock(cStart);
    TrackingActivity activity;
    activity.initNewInterval();
    activity.onAddScreenshotUrl(QStringLiteral("a"), QStringLiteral("at"), 1);
    stepTo(activity, clock, 12);
    int count = 0;
    QCOMPARE(activity.dumpActivityData(count).value("screenshots").toArray().size(), 1);

    // A reply that arrives after the interval ended is listed in the next one.
    activity.initNewInterval();
    activity.onAddScreenshotUrl(QStringLiteral("b"), QStringLiteral("bt"), 2);
    stepTo(activity, clock, 12);
    const QJsonArray next = activity.dumpActivityData(count).value("screenshots").toArray();
    QCOMPARE(next.size(), 1);
    QCOMPARE(next.at(0).toObject().value("screenshot_url").toString(), QStringLiteral("b"));
}

void TestActivityRecord::screenshotSchedule()
{
    TestClock clock(cStart);
    TrackingActivity activity;
    for (int round = 0; round < 200; ++round) {
        activity.initNewInterval();
        const QList<int> seconds = activity.screenshotSeconds();
        QCOMPARE(seconds.size(), 4);
        QCOMPARE(seconds.at(0), 10);
        for (int i = 1; i < 4; ++i)
            QVERIFY2(seconds.at(i) >= 11 && seconds.at(i) <= 590,
                     qPrintable(QString::number(seconds.at(i))));
    }
}

void TestActivityRecord::screenshotUploads()
{
    TestClock clock(cStart);
    TrackingActivity activity;
    QSignalSpy uploads(&activity, &TrackingActivity::signalSendScreenshot);
    QSignalSpy announced(&activity, &TrackingActivity::signalNewScreenshot);
    activity.initNewInterval();
    stepTo(activity, clock, 10);
    QCOMPARE(uploads.count(), 1);
    QCOMPARE(announced.count(), 1);

    const QJsonObject upload = uploads.constFirst().at(0).toJsonObject();
    QCOMPARE(upload.keys(),
             (QStringList{"screenshot_thumbnail_url", "screenshot_time", "screenshot_url"}));
    QCOMPARE(upload.value("screenshot_time").toString(),
             QString::number(cStart.addSecs(10).toSecsSinceEpoch()));
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const CompressionChoice choice = chooseCompression(screen.width(), screen.height());
    const QImage shot = decodeDataUrl(upload.value("screenshot_url").toString());
    const QImage thumbnail = decodeDataUrl(upload.value("screenshot_thumbnail_url").toString());
    QCOMPARE(shot.width(), choice.width);
    QCOMPARE(activity.screenshotQuality(), choice.quality);
    QCOMPARE(thumbnail.height(), 128);

    // Every chosen second that the interval reaches gives one upload, equal seconds included.
    const QList<int> seconds = activity.screenshotSeconds();
    stepTo(activity, clock, 590);
    const int due =
        int(std::count_if(seconds.cbegin(), seconds.cend(), [](int s) { return s <= 590; }));
    QCOMPARE(uploads.count(), due);
}

void TestActivityRecord::compressionTable_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("scaledWidth");
    QTest::newRow("1024x768") << 1024 << 768 << 60 << 1024;
    QTest::newRow("1280x720") << 1280 << 720 << 60 << 1280;
    QTest::newRow("1366x768") << 1366 << 768 << 60 << 1280;
    QTest::newRow("1600x900") << 1600 << 900 << 30 << 1600;
    QTest::newRow("1920x1080") << 1920 << 1080 << 20 << 1920;
    QTest::newRow("2560x1440") << 2560 << 1440 << 20 << 1920;
    QTest::newRow("3840x2160") << 3840 << 2160 << 20 << 1920;
    QTest::newRow("two 1920x1080 side by side") << 3840 << 1080 << 20 << 2715;
}

void TestActivityRecord::compressionTable()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, quality);
    QFETCH(int, scaledWidth);
    const CompressionChoice choice = chooseCompression(width, height);
    QCOMPARE(choice.quality, quality);
    QCOMPARE(choice.width, scaledWidth);
}

void TestActivityRecord::jpegQualityAndSampling_data()
{
    QTest::addColumn<int>("quality");
    QTest::newRow("60") << 60;
    QTest::newRow("30") << 30;
    QTest::newRow("20") << 20;
}

void TestActivityRecord::jpegQualityAndSampling()
{
    QFETCH(int, quality);
    QImage image(320, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, 160, 100, QColor(200, 30, 40));
    painter.drawText(20, 150, QStringLiteral("status report"));
    painter.end();

    const QString url = pixmapToBase64(QPixmap::fromImage(image), quality);
    QVERIFY(url.startsWith(QStringLiteral("data:image/jpeg;base64,")));
    const QByteArray jpeg = QByteArray::fromBase64(url.mid(23).toLatin1());
    const JpegFacts facts = inspectJpeg(jpeg);
    QCOMPARE(facts.firstQuant, expectedFirstQuant(quality));
    QCOMPARE(facts.sampling, (QList<int>{0x11, 0x11, 0x11}));

    const QImage decoded = QImage::fromData(jpeg, "JPEG");
    QCOMPARE(decoded.size(), image.size());
    const QColor red = decoded.pixelColor(40, 40);
    QVERIFY(red.red() > 150 && red.green() < 90 && red.blue() < 90);
}

void TestActivityRecord::nullImageGivesEmptyText()
{
    QCOMPARE(pixmapToBase64(QPixmap(), 60), QString());
    QVERIFY(encodeJpeg(QImage(), 60).isEmpty());
}

// Opaque 32-bit images go to the encoder without a converted copy; the file must be the one the
// same pixels give as 24-bit RGB.
void TestActivityRecord::jpegOfEveryPixelFormatIsTheSame_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("RGB32") << QImage::Format_RGB32;
    QTest::newRow("ARGB32") << QImage::Format_ARGB32;
    QTest::newRow("ARGB32 premultiplied") << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("RGBX8888") << QImage::Format_RGBX8888;
}

void TestActivityRecord::jpegOfEveryPixelFormatIsTheSame()
{
    QFETCH(QImage::Format, format);
    // An odd width, so that rows of the 24-bit copy are padded.
    QImage image(333, 101, QImage::Format_RGB888);
    quint32 seed = 7;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, qRgb(int(seed >> 24), int((seed >> 16) & 0xff), x & 0xff));
        }
    }
    for (const int quality : {20, 60}) {
        const QByteArray reference = encodeJpeg(image, quality);
        QVERIFY(!reference.isEmpty());
        QCOMPARE(encodeJpeg(image.convertToFormat(format), quality), reference);
    }
}

void TestActivityRecord::desktopDetection_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<int>("kind");
    QTest::newRow("x11") << QStringList{"XDG_SESSION_TYPE=x11"} << false << 2;
    QTest::newRow("x11 type with a wayland display")
        << QStringList{"XDG_SESSION_TYPE=x11", "WAYLAND_DISPLAY=wayland-0"} << true << 2;
    QTest::newRow("gnome inside a list")
        << QStringList{"XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=ubuntu:GNOME"} << true << 0;
    QTest::newRow("gnome session id")
        << QStringList{"XDG_SESSION_TYPE=wayland", "GNOME_DESKTOP_SESSION_ID=this-is-deprecated"}
        << true << 0;
    QTest::newRow("kde full session")
        << QStringList{"XDG_SESSION_TYPE=wayland", "KDE_FULL_SESSION=true"} << true << 1;
    QTest::newRow("kde plasma session")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DESKTOP_SESSION=kde-plasma"} << true << 1;
    QTest::newRow("plasma alone is not enough")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DESKTOP_SESSION=plasma"} << true << 2;
    QTest::newRow("gnome outside wayland")
        << QStringList{"XDG_SESSION_TYPE=x11", "XDG_CURRENT_DESKTOP=GNOME"} << false << 2;
}

void TestActivityRecord::desktopDetection()
{
    QFETCH(QStringList, variables);
    QFETCH(bool, wayland);
    QFETCH(int, kind);
    QProcessEnvironment environment;
    for (const QString& variable : variables)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    const ScreenshotCapture capture(environment);
    QCOMPARE(capture.isWayland(), wayland);
    QCOMPARE(capture.desktopKind(), kind);
}

QTEST_MAIN(TestActivityRecord)
#include "tst_activityrecord.moc"
