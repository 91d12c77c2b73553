// Start-up of the user interface and memory of the running tracker, on a private X server.
// Every figure needs a fresh process, which a benchmark loop cannot give, so this program
// measures runs itself and prints the median with the range:
//
//   bench_ui [--runs N] [--tasks N] <tracker executable>
//
// For each Qt Quick backend (software, then the default one), each run:
//  - first frame: this program again, as a child that builds what the tracker's main() builds and
//    loads qrc:/main.qml; the time from just before its exec to the main window's first
//    frameSwapped, and its resident memory at that moment;
//  - the tracker: the real executable, from just before its exec to its main window being mapped,
//    and its resident memory (current and peak) once the first screen after the splash is up.
// Each process starts in a fresh home whose saved task list holds --tasks tasks, so the task
// models hold them from the start.
#include "core/appstart.h"
#include "core/base.h"
#include "core/logger.h"
#include "core/metatypes.h"
#include "core/resourceonlynetwork.h"
#include "models/savedlists.h"
#include "monitoring/x11testserver.h"
#include "support/typicaltasks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <poll.h>
#include <string>
#include <vector>

namespace {

qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// A field of /proc/<pid>/status in KiB ("VmRSS", "VmHWM"); -1 when unreadable.
qint64 statusKiB(pid_t pid, const char* field)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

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

// A fresh home with the saved task list, for one process.
class SeededHome
{
public:
    explicit SeededHome(const QList<QJsonObject>& tasks)
    {
        const QString home = m_dir.path();
        QDir().mkpath(home + QStringLiteral("/.local/share"));
        QDir().mkpath(home + QStringLiteral("/.config"));
        QDir().mkpath(home + QStringLiteral("/.cache"));
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
        if (!tasks.isEmpty())
            SaveData(tasks, QStringLiteral("data_tasks"));
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Starts argv in folder, with this process's environment; 0 on failure.
pid_t spawnIn(const QString& folder, std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const QByteArray dir = folder.toLocal8Bit();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.constData()) != 0)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid < 0 ? 0 : pid;
}

struct FirstFrame
{
    double ms = 0;
    double rssMiB = 0;
};

std::optional<FirstFrame> measureFirstFrame(const std::string& self,
                                            const QList<QJsonObject>& tasks)
{
    SeededHome home(tasks);
    const QString resultPath = home.path() + QStringLiteral("/result");
    const qint64 start = monotonicNs();
    const pid_t pid = spawnIn(home.path(), {self, "--first-frame-child", std::to_string(start),
                                            resultPath.toStdString()});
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

// Watches the X server for the windows a process maps.
class MapWatcher
{
public:
    MapWatcher()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, 11, "_NET_WM_PID"), nullptr);
        m_pidAtom = reply ? reply->atom : 0;
        free(reply);
        xcb_flush(m_connection);
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    // Waits for a window of pid to be mapped; the moment it was seen, or nothing on timeout.
    std::optional<qint64> nextMap(pid_t pid, int timeoutMs)
    {
        const qint64 deadline = monotonicNs() + qint64(timeoutMs) * 1000000;
        while (monotonicNs() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const bool map = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window =
                    map ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
                free(event);
                if (map && windowPid(window) == uint32_t(pid))
                    return monotonicNs();
            }
            pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&fd, 1, 10);
        }
        return std::nullopt;
    }

private:
    uint32_t windowPid(xcb_window_t window)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        uint32_t pid = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = *static_cast<uint32_t*>(xcb_get_property_value(reply));
        free(reply);
        return pid;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = 0;
};

struct Running
{
    double mappedMs = 0;
    double rssMiB = 0;
    double peakMiB = 0;
};

std::optional<Running> measureTracker(const std::string& tracker, const QList<QJsonObject>& tasks)
{
    SeededHome home(tasks);
    MapWatcher watcher;
    const qint64 start = monotonicNs();
    const pid_t pid = spawnIn(home.path(), {tracker});
    if (!pid)
        return std::nullopt;
    std::optional<Running> running;
    // The splash maps the window; the first screen after it maps it again where it belongs.
    const std::optional<qint64> mapped = watcher.nextMap(pid, 30000);
    if (mapped && watcher.nextMap(pid, 30000)) {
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

QString summary(std::vector<double> values)
{
    if (values.empty())
        return QStringLiteral("failed");
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 [%2-%3]")
        .arg(values[values.size() / 2], 0, 'f', 1)
        .arg(values.front(), 0, 'f', 1)
        .arg(values.back(), 0, 'f', 1);
}

int usage()
{
    std::fprintf(stderr, "usage: bench_ui [--runs N] [--tasks N] <tracker executable>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--first-frame-child")
        return runFirstFrameChild(1, argv, std::stoll(argv[2]), QString::fromLocal8Bit(argv[3]));

    int runs = 5;
    int taskCount = 1000;
    std::string tracker;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--runs" || arg == "--tasks") && i + 1 < argc)
            (arg == "--runs" ? runs : taskCount) = std::max(0, std::atoi(argv[++i]));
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
    if (!xvfb.start({QSize(1920, 1080)})) {
        std::fprintf(stderr, "Xvfb could not be started\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("XDG_SESSION_TYPE", "x11");
    const QList<QJsonObject> tasks = BenchData::typicalTasks(taskCount);

    std::printf("%d runs each, %d saved tasks, Xvfb 1920x1080, no window manager\n", runs,
                taskCount);
    std::printf("| backend | first frame, ms | RSS at first frame, MiB | tracker mapped, ms | "
                "tracker RSS, MiB | tracker peak RSS, MiB |\n|---|---|---|---|---|---|\n");
    for (const char* backend : {"software", ""}) {
        if (*backend)
            qputenv("QT_QUICK_BACKEND", backend);
        else
            qunsetenv("QT_QUICK_BACKEND");
        std::vector<double> frame, frameRss, mapped, rss, peak;
        for (int run = 0; run < runs; ++run) {
            if (const auto f = measureFirstFrame(self, tasks)) {
                frame.push_back(f->ms);
                frameRss.push_back(f->rssMiB);
            }
            if (const auto r = measureTracker(tracker, tasks)) {
                mapped.push_back(r->mappedMs);
                rss.push_back(r->rssMiB);
                peak.push_back(r->peakMiB);
            }
        }
        std::printf("| %s | %s | %s | %s | %s | %s |\n", *backend ? backend : "default",
                    qPrintable(summary(frame)), qPrintable(summary(frameRss)),
                    qPrintable(summary(mapped)), qPrintable(summary(rss)),
                    qPrintable(summary(peak)));
        std::fflush(stdout);
    }
    return 0;
}
