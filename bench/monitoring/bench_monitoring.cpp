// Costs of the monitor's per-second work: JPEG encoding of a desktop, the one-second tick (with
// two browser histories no browser writes to), a screenshot step, and the browser history read
// with unchanged databases. Run with QT_QPA_PLATFORM=xcb and DISPLAY pointing at an Xvfb server
// to grab a real X desktop.
#include "monitoring/browserhistory.h"
#include "monitoring/monitorclock.h"
#include "monitoring/screenmonitor.h"
#include "monitoring/screenshotcapture.h"
#include "monitoring/trackingactivity.h"
#include "monitoring/trackingactivity_linux.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Something like a desktop: flat panels, gradients, text and a few photos' worth of noise.
QImage desktopLikeImage()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient background(0, 0, 1920, 1080);
    background.setColorAt(0, QColor(30, 60, 110));
    background.setColorAt(1, QColor(200, 120, 60));
    painter.fillRect(image.rect(), background);
    painter.fillRect(0, 0, 1920, 40, QColor(40, 40, 40));
    painter.fillRect(200, 120, 1100, 800, Qt::white);
    painter.setPen(Qt::black);
    for (int line = 0; line < 40; ++line)
        painter.drawText(220, 150 + line * 19,
                         QStringLiteral("Quarterly figures %1: revenue, costs and the plan for "
                                        "next year, line after line of ordinary text.")
                             .arg(line));
    quint32 seed = 12345;
    for (int y = 300; y < 700; ++y) {
        for (int x = 1350; x < 1850; ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(
                x, y, qRgb(int(seed >> 24), int((seed >> 16) & 0xff), int((seed >> 8) & 0xff)));
        }
    }
    return image;
}

constexpr int cDesktopQuality = 20; // what the size table picks for 1920x1080

void BM_JpegTurboJpeg(benchmark::State& state)
{
    const QImage image = desktopLikeImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeJpeg(image, cDesktopQuality));
    state.SetLabel("1920x1080, quality 20, 4:4:4, accurate DCT");
}
BENCHMARK(BM_JpegTurboJpeg)->Unit(benchmark::kMillisecond);

void BM_JpegQImageSave(benchmark::State& state)
{
    const QImage image = desktopLikeImage();
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", cDesktopQuality);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetLabel("1920x1080, quality 20, QImage::save");
}
BENCHMARK(BM_JpegQImageSave)->Unit(benchmark::kMillisecond);

void writeHistory(const QString& path, const QString& table, const QString& column, qint64 newestUs,
                  int rows)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-writer"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral(
                   "CREATE TABLE %1 (id INTEGER PRIMARY KEY, url TEXT, title TEXT, %2 INTEGER)")
                   .arg(table, column));
        db.transaction();
        q.prepare(
            QStringLiteral("INSERT INTO %1 (url, title, %2) VALUES (?, ?, ?)").arg(table, column));
        for (int i = 0; i < rows; ++i) {
            q.addBindValue(QStringLiteral("https://site%1.example/page/%2").arg(i % 300).arg(i));
            q.addBindValue(QStringLiteral("Page %1").arg(i));
            q.addBindValue(newestUs - qint64(rows - i) * 60000000LL);
            q.exec();
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-writer"));
}

// Moves the files' stamps a minute back: the state between two visits, not the moment of one.
void ageFiles(const QString& root)
{
    const timespec minuteAgo{time(nullptr) - 60, 0};
    const timespec times[2] = {minuteAgo, minuteAgo};
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        utimensat(AT_FDCWD, QFile::encodeName(it.next()).constData(), times, 0);
}

// A home with a Firefox and a Chrome history that no browser is writing to.
void writeUnchangedHistories(const QString& home, int rows)
{
    const qint64 nowUs = QDateTime::currentMSecsSinceEpoch() * 1000;
    writeHistory(home + QStringLiteral("/.mozilla/firefox/a.default/places.sqlite"),
                 QStringLiteral("moz_places"), QStringLiteral("last_visit_date"), nowUs, rows);
    writeHistory(home + QStringLiteral("/.config/google-chrome/Default/History"),
                 QStringLiteral("urls"), QStringLiteral("last_visit_time"),
                 nowUs + 11644473600000000LL, rows);
    ageFiles(home);
}

void BM_TickWithoutScreenshot(benchmark::State& state)
{
    // A UTC clock: the monitor reads seconds since the epoch, which need no time-zone lookup.
    QDateTime now(QDate(2026, 12, 14), QTime(10, 0, 30), Qt::UTC);
    MonitorClock::setSource([&now] { return now; });
    QTemporaryDir folder;
    InputDevicePaths::set(folder.filePath(QStringLiteral("devices")), folder.path());
    // The history step reads the browsers of this home, which no browser writes to.
    const QByteArray realHome = qgetenv("HOME");
    writeUnchangedHistories(folder.path(), 1000);
    qputenv("HOME", folder.path().toUtf8());
    {
        ScreenMonitor monitor;
        monitor.on_start_thr();
        monitor.selectTask(1);
        monitor.toggleTaskTimer(false, false, false);
        for (auto _ : state) {
            now = now.addSecs(1);
            monitor.trackingActivity()->updateKeyboardActivity();
            QMetaObject::invokeMethod(&monitor, "onTaskTimer", Qt::DirectConnection);
            if (monitor.trackingActivity()->secondIndex() >= 9) {
                state.PauseTiming();
                monitor.trackingActivity()->initNewInterval();
                state.ResumeTiming();
            }
        }
        monitor.stopMonitoring();
    }
    qputenv("HOME", realHome);
    MonitorClock::setSource({});
}
BENCHMARK(BM_TickWithoutScreenshot)->Unit(benchmark::kMicrosecond);

// A borderless window over the first screen showing the desktop-like image, so that the grab
// and the JPEG encoder see what a real desktop would show rather than an empty black screen.
class DesktopWindow : public QRasterWindow
{
public:
    explicit DesktopWindow(const QImage& image)
        : m_image(image)
    {
        setFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
        setGeometry(QGuiApplication::primaryScreen()->geometry());
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, m_image); }

private:
    QImage m_image;
};

void BM_ScreenshotStep(benchmark::State& state)
{
    DesktopWindow window(desktopLikeImage());
    window.show();
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const ScreenshotCapture capture;
    for (auto _ : state) {
        const QPixmap desktop = capture.takeScreenshot(false);
        const CompressionChoice choice = chooseCompression(desktop.width(), desktop.height());
        benchmark::DoNotOptimize(pixmapToBase64(
            desktop.scaledToWidth(choice.width, Qt::SmoothTransformation), choice.quality));
        benchmark::DoNotOptimize(
            pixmapToBase64(desktop.scaledToHeight(128, Qt::SmoothTransformation), choice.quality));
    }
    const QPixmap sample = capture.takeScreenshot(false);
    state.SetLabel(
        QStringLiteral("%1x%2 desktop").arg(sample.width()).arg(sample.height()).toStdString());
}
BENCHMARK(BM_ScreenshotStep)->Unit(benchmark::kMillisecond);

void BM_BrowserHistoryUnchanged(benchmark::State& state)
{
    QTemporaryDir home;
    writeUnchangedHistories(home.path(), int(state.range(0)));
    BrowserHistory history(home.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(history.newDumpHistory({}, 300, 0));
    state.SetLabel("two databases, newest visit of the last 300 s");
}
BENCHMARK(BM_BrowserHistoryUnchanged)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
