// Start-up of the user interface and memory of the running tracker, on a private X server,
// beside the floor: a bare Qt Quick window on the same Qt (bench_floor, beside this program).
// Every figure needs a fresh process, which a benchmark loop cannot give, so this program
// measures runs itself and prints the median with the range:
//
//   bench_ui [--runs N] [--tasks N] [--warm] <tracker executable>
//
// For the tracker as shipped (no QT_QUICK_BACKEND, no QSG_RHI_BACKEND: the software renderer)
// and with QSG_RHI_BACKEND=opengl (Qt's own default), each run:
//  - first frame: this program again, as a child that builds what the tracker's main() builds and
//    loads qrc:/main.qml; the time from just before its exec to the main window's first
//    frameSwapped (the splash), and its resident memory at that moment;
//  - the tracker: the real executable, from just before its exec to its main window being mapped,
//    and its resident memory (current and peak) once the first screen after the splash is up;
//  - the floor, started and weighed the same way: its first frame, and its window mapped and its
//    memory a second later.
// Each process starts in a fresh home whose saved task list holds --tasks tasks, so the task
// models hold them from the start. That is a first start, which compiles every QML document;
// with --warm an unmeasured start in the same home goes first and leaves the QML disk cache.
#include "core/appstart.h"
#include "core/base.h"
#include "core/logger.h"
#include "core/metatypes.h"
#include "core/resourceonlynetwork.h"
#include "monitoring/x11testserver.h"
#include "support/benchprocess.h"
#include "support/mapwatcher.h"
#include "support/typicaltasks.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace BenchProcess;

// The child: the tracker's own start-up, timed to the first frame of the main window.
int runFirstFrameChild(int argc, char** argv, qint64 startNs, const QString& resultPath)
{
    Logger::setup();
    Logger::install();
    QApplication app(argc, argv);
    AppStart::prepareApplication();

    Base base;
    ResourceOnlyNetworkAccessFactory networkAccessFactory;
    QQmlApplicationEngine engine;
    AppStart::prepareEngine(base, engine, networkAccessFactory);

    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &app,
                     [&](QObject* object, const QUrl&) {
                         auto* window = qobject_cast<QQuickWindow*>(object);
                         if (!window) {
                             QCoreApplication::exit(1);
                             return;
                         }
                         AppStart::followMainWindow(base, *window);
                         // Direct: the threaded render loop swaps in its own thread, and the
                         // moment counts, not when the main thread hears of it.
                         QObject::connect(
                             window, &QQuickWindow::frameSwapped, window,
                             [startNs, resultPath] {
                                 const qint64 elapsed = monotonicNs() - startNs;
                                 QFile result(resultPath);
                                 if (result.open(QIODevice::WriteOnly))
                                     result.write(QByteArray::number(elapsed) + ' ' +
                                                  QByteArray::number(statusKiB(getpid(), "VmRSS")));
                                 result.close();
                                 // The tear-down is not measured.
                                 std::_Exit(0);
                             },
                             Qt::DirectConnection);
                     });
    engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
    return app.exec();
}

struct FirstFrame
{
    double ms = 0;
    double rssMiB = 0;
};

// command: the program and its first arguments, to which the start and the result file are
// added.
std::optional<FirstFrame> firstFrameIn(const FreshHome& home, std::vector<std::string> command)
{
    const QString resultPath = home.path() + QStringLiteral("/result");
    QFile::remove(resultPath);
    const qint64 start = monotonicNs();
    command.push_back(std::to_string(start));
    command.push_back(resultPath.toStdString());
    const pid_t pid = spawnIn(home.path(), command);
    if (!pid)
        return std::nullopt;
    int status = 0;
    waitpid(pid, &status, 0);
    QFile result(resultPath);
    if (!result.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> fields = result.readAll().split(' ');
    if (fields.size() != 2)
        return std::nullopt;
    return FirstFrame{fields.at(0).toLongLong() / 1e6, fields.at(1).toLongLong() / 1024.0};
}

// A warm start follows an unmeasured one in the same home, whose QML disk cache then holds the
// compiled documents, as on every start after the first.
std::optional<FirstFrame> measureFirstFrame(const std::vector<std::string>& command,
                                            const QList<QJsonObject>& tasks, bool warm)
{
    FreshHome home(tasks);
    if (warm)
        firstFrameIn(home, command);
    return firstFrameIn(home, command);
}

struct Running
{
    double mappedMs = 0;
    double rssMiB = 0;
    double peakMiB = 0;
};

// maps: how often the program maps its window before its first screen is up (the tracker's
// splash maps it, the first screen after it maps it again where it belongs; the floor once).
std::optional<Running> trackerIn(const FreshHome& home, const std::string& tracker, int maps)
{
    MapWatcher watcher;
    const qint64 start = monotonicNs();
    const pid_t pid = spawnIn(home.path(), {tracker});
    if (!pid)
        return std::nullopt;
    std::optional<Running> running;
    const std::optional<qint64> mapped = watcher.nextMap(pid, 30000);
    if (mapped && (maps < 2 || watcher.nextMap(pid, 30000))) {
        // Let the first screen's bindings, images and the back end's first work settle.
        const qint64 settle = monotonicNs() + 1000000000;
        while (monotonicNs() < settle)
            watcher.nextMap(pid, 100);
        running = Running{(*mapped - start) / 1e6, statusKiB(pid, "VmRSS") / 1024.0,
                          statusKiB(pid, "VmHWM") / 1024.0};
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return running;
}

std::optional<Running> measureTracker(const std::string& tracker, const QList<QJsonObject>& tasks,
                                      bool warm, int maps)
{
    FreshHome home(tasks);
    if (warm)
        trackerIn(home, tracker, maps);
    return trackerIn(home, tracker, maps);
}

struct Figures
{
    std::vector<double> frame, frameRss, mapped, rss, peak;

    void add(const std::optional<FirstFrame>& f, const std::optional<Running>& r)
    {
        if (f) {
            frame.push_back(f->ms);
            frameRss.push_back(f->rssMiB);
        }
        if (r) {
            mapped.push_back(r->mappedMs);
            rss.push_back(r->rssMiB);
            peak.push_back(r->peakMiB);
        }
    }
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// "median [range]" and, after it, the ratio of the medians to the floor's.
QString withRatio(const std::vector<double>& values, const std::vector<double>& floor)
{
    const double base = median(floor);
    if (values.empty() || base <= 0)
        return medianRange(values);
    return QStringLiteral("%1 (%2x)")
        .arg(medianRange(values))
        .arg(median(values) / base, 0, 'f', 2);
}

int usage()
{
    std::fprintf(stderr, "usage: bench_ui [--runs N] [--tasks N] [--warm] <tracker executable>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--first-frame-child")
        return runFirstFrameChild(1, argv, std::stoll(argv[2]), QString::fromLocal8Bit(argv[3]));

    int runs = 5;
    int taskCount = 1000;
    bool warm = false;
    std::string tracker;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--runs" || arg == "--tasks") && i + 1 < argc)
            (arg == "--runs" ? runs : taskCount) = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--warm")
            warm = true;
        else if (arg.rfind("--", 0) == 0)
            return usage();
        else
            tracker = arg;
    }
    if (tracker.empty() || runs < 1)
        return usage();
    tracker = QFileInfo(QString::fromStdString(tracker)).absoluteFilePath().toStdString();
    const std::string self =
        QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toStdString();

    Xvfb xvfb;
    if (!BenchProcess::startDesktop(xvfb))
        return 1;
    const QList<QJsonObject> tasks = BenchData::typicalTasks(taskCount);

    const std::string floorProgram =
        (QFileInfo(QString::fromStdString(self)).absolutePath() + QStringLiteral("/bench_floor"))
            .toStdString();

    std::printf("%d runs each, %d saved tasks, %s starts, Xvfb 1920x1080, no window manager; "
                "(N.NNx) is the ratio of the medians to the floor's\n",
                runs, taskCount, warm ? "warm" : "first");
    std::printf("| program | first frame, ms | RSS at first frame, MiB | mapped, ms | "
                "RSS, MiB | peak RSS, MiB |\n|---|---|---|---|---|---|\n");
    // The tracker as shipped and with Qt's own default renderer, and the floor in the same
    // runs, each run taking its turn so that the machine's load falls on all alike.
    for (const char* rhi : {"", "opengl"}) {
        qunsetenv("QT_QUICK_BACKEND");
        if (*rhi)
            qputenv("QSG_RHI_BACKEND", rhi);
        else
            qunsetenv("QSG_RHI_BACKEND");
        Figures tracked, floor;
        for (int run = 0; run < runs; ++run) {
            tracked.add(measureFirstFrame({self, "--first-frame-child"}, tasks, warm),
                        measureTracker(tracker, tasks, warm, 2));
            floor.add(measureFirstFrame({floorProgram}, {}, warm),
                      measureTracker(floorProgram, {}, warm, 1));
        }
        const QString name = *rhi ? QStringLiteral("QSG_RHI_BACKEND=%1").arg(QLatin1String(rhi))
                                  : QStringLiteral("shipped");
        std::printf("| tracker, %s | %s | %s | %s | %s | %s |\n", qPrintable(name),
                    qPrintable(withRatio(tracked.frame, floor.frame)),
                    qPrintable(withRatio(tracked.frameRss, floor.frameRss)),
                    qPrintable(withRatio(tracked.mapped, floor.mapped)),
                    qPrintable(withRatio(tracked.rss, floor.rss)),
                    qPrintable(withRatio(tracked.peak, floor.peak)));
        std::printf("| floor, %s | %s | %s | %s | %s | %s |\n", qPrintable(name),
                    qPrintable(medianRange(floor.frame)), qPrintable(medianRange(floor.frameRss)),
                    qPrintable(medianRange(floor.mapped)), qPrintable(medianRange(floor.rss)),
                    qPrintable(medianRange(floor.peak)));
        std::fflush(stdout);
    }
    return 0;
}
