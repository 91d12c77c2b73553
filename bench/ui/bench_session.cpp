// The signed-in tracker at work: CPU over whole ten-minute intervals, resident memory with the
// task list shown, and the quit path with a task running. The real executable (the road build,
// which talks to the service stand-in on 127.0.0.1) runs on a private X server against the
// stand-in served by this program:
//
//   bench_session [--runs N] [--tasks N] [--rate N] [--backend shipped|software|opengl]
//                 [--hidden] [--quit-after-shots K] [--no-interval] [--shots DIR] <road tracker>
//
// Run it as root inside tests/run-isolated.sh: the secret store of that private session bus
// holds the sign-in, and the tracker runs in a mount namespace of its own whose input devices
// are FIFOs this program writes to (a bind mount over /dev/input and the kernel's device list).
//
// Each run:
//  - a fresh home is left as a signed-in tracker leaves it when it is quit with a task running
//    (user id, token in the secret store, the service's upload key, the running task), so the
//    tracker resumes the task as it starts; the stand-in serves --tasks tasks;
//  - the tracker's clock (libfaketime) starts 20 real seconds before a ten-minute mark, at or
//    after the real time, and runs --rate times as fast; the stand-in's time answer follows it;
//  - input: a key in every 2nd shifted second, a mouse move in every 3rd;
//  - the backend: shipped is the tracker as it ships, no QT_QUICK_BACKEND nor QSG_RHI_BACKEND
//    (the software renderer); software sets QT_QUICK_BACKEND=software, opengl
//    QSG_RHI_BACKEND=opengl (Qt's own default);
//  - interval: CPU time (utime + stime) from the first activity record to the second, which
//    closes one whole ten-minute interval of the tracker's clock with its screenshots; resident
//    memory (current and peak) when the second record arrives. With --hidden the main window's
//    close dot is clicked as the first record arrives: with no tray it minimises the window;
//  - the floor (bench_floor beside this program: a bare Qt Quick window with a clock redrawn
//    every second and a list of 1,000 rows) runs beside the tracker on the same X server at the
//    real clock; its CPU over the same real span and its memory at the same moment;
//  - quit: once K screenshots of the next interval have arrived, Quit from the timer screen's
//    menu, and the times from the click to that interval's record in the offline queue on disk,
//    to the record at the stand-in, and to the end of the process.
#include "monitoring/x11testserver.h"
#include "support/benchprocess.h"
#include "support/mapwatcher.h"
#include "support/servicestandin.h"
#include "support/typicaltasks.h"

#include "core/prefs.h"
#include "models/savedlists.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <linux/input.h>
#include <optional>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef CORVANE_ROAD_PORT
#define CORVANE_ROAD_PORT 18443
#endif

namespace {

using namespace BenchProcess;

const char* const cFakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
const QString cRecordPath = QStringLiteral("screenmonitor/add");
const QString cScreenshotPath = QStringLiteral("screenmonitor/saveScreenmonitorImage");
constexpr int cResumedTaskIndex = 0;
constexpr int cLeadRealSeconds = 20;

// A keyboard as the kernel's device list describes it; its device is "event3".
const char cDeviceList[] = "I: Bus=0011 Vendor=0001 Product=0001 Version=ab41\n"
                           "N: Name=\"AT Translated Set 2 keyboard\"\n"
                           "H: Handlers=sysrq kbd leds event3 \n"
                           "B: EV=120013\n"
                           "B: KEY=402000000 3803078f800d001\n\n";

// Mounts the input FIFOs where the tracker looks for its devices, in the mount namespace the
// tracker runs in; /dev itself gets an overlay, so nothing outside the namespace changes.
const char cMountScript[] = R"(set -e
mount -t overlay overlay -o "lowerdir=/dev,upperdir=$2,workdir=$3" /dev
mkdir -p /dev/input
mount --bind "$1" /dev/input
mount --bind "$1/devices" /proc/bus/input/devices
shift 3
exec "$@")";

// The tracker's shifted clock, as the stand-in answers it.
struct ShiftedClock
{
    qint64 startSecs = 0;
    qint64 realStartNs = 0;
    int rate = 1;

    qint64 now() const { return startSecs + (monotonicNs() - realStartNs) * rate / 1000000000; }
};

// The first moment, at or after now, that lies leadSecs before a ten-minute mark.
qint64 startBeforeMark(qint64 leadSecs)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    qint64 mark = (now + leadSecs + 599) / 600 * 600;
    return mark - leadSecs;
}

// Places in the timer screen's main window (798 wide, zoom 100 %): the preferences icon, a blank
// spot of the timer menu over the green header, and the menu's Quit entry.
QPoint cMenuIcon(const QRect& window)
{
    return {window.width() - 21, 13};
}
QPoint cMenuBlank(const QRect& window)
{
    return {window.width() - 185, 90};
}
QPoint cQuitEntry(const QRect& window)
{
    return {window.width() - 108, 397};
}

struct Upload
{
    QString path;
    qint64 atNs = 0;
    QJsonObject body;
};

// An input device stand-in: the writing end of a FIFO, opened read-write so that neither side
// blocks while the other is missing.
class FifoDevice
{
public:
    explicit FifoDevice(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        if (mkfifo(name.constData(), 0600) == 0)
            m_fd = ::open(name.constData(), O_RDWR | O_NONBLOCK);
    }
    ~FifoDevice()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FifoDevice(const FifoDevice&) = delete;
    FifoDevice& operator=(const FifoDevice&) = delete;

    bool ok() const { return m_fd >= 0; }
    void write(const void* data, size_t size)
    {
        // A full FIFO (the tracker not reading) drops the event, as a busy device would.
        if (m_fd >= 0 && ::write(m_fd, data, size) < 0)
            return;
    }

private:
    int m_fd = -1;
};

// Keys and mouse moves on the FIFOs, one step per shifted second.
class InputFeed
{
public:
    InputFeed(const QString& folder, int rate)
        : m_keyboard(folder + QStringLiteral("/event3"))
        , m_mouse(folder + QStringLiteral("/mice"))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1000 / rate);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
    }
    bool ok() const { return m_keyboard.ok() && m_mouse.ok(); }
    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }

private:
    void step()
    {
        if (m_second % 2 == 0) {
            input_event key{};
            key.type = EV_KEY;
            key.code = KEY_A;
            key.value = 1;
            m_keyboard.write(&key, sizeof key);
        }
        if (m_second % 3 == 0) {
            const char move[3] = {0x08, 0x01, 0x01};
            m_mouse.write(move, sizeof move);
        }
        ++m_second;
    }

    FifoDevice m_keyboard;
    FifoDevice m_mouse;
    QTimer m_timer;
    qint64 m_second = 0;
};

// New files in a folder, with the moment each was seen.
class FolderWatch
{
public:
    explicit FolderWatch(const QString& folder)
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0)
            return;
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { read(); });
    }
    ~FolderWatch()
    {
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // The first moment a file whose name is all digits (a queue entry) arrived; -1 if none.
    qint64 firstEntryNs() const { return m_firstEntryNs; }

private:
    void read()
    {
        const qint64 now = monotonicNs();
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                return;
            for (ssize_t offset = 0; offset < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                const QString name = event->len ? QString::fromLocal8Bit(event->name) : QString();
                bool digits = !name.isEmpty();
                for (const QChar c : name)
                    digits = digits && c.isDigit();
                if (digits && m_firstEntryNs < 0)
                    m_firstEntryNs = now;
                offset += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    qint64 m_firstEntryNs = -1;
};

// Runs the event loop until done() holds or timeoutMs pass; whether done() held.
bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const qint64 deadline = monotonicNs() + qint64(timeoutMs) * 1000000;
    while (!done()) {
        if (monotonicNs() >= deadline)
            return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

struct Options
{
    int runs = 3;
    int tasks = 1000;
    int rate = 10;
    int quitAfterShots = 4;
    bool interval = true;
    QString backend = QStringLiteral("shipped");
    bool hidden = false;
    std::string floor;
    QString shots;
    std::string tracker;
    quint16 port = CORVANE_ROAD_PORT;
};

struct IntervalFigures
{
    double shiftedSeconds = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    int screenshots = 0;
    int activity = 0;
    int keyboard = 0;
    int mouse = 0;
    double rssMiB = 0;
    double peakMiB = 0;
    double floorCpuSeconds = -1;
    double floorRssMiB = -1;
    QString threads;
    QString memory;
};

// The parts of the resident memory: anonymous (heaps, the scene), mapped files (the libraries
// and fonts) and shared memory (the X images), in MiB.
QString memoryParts(pid_t pid)
{
    return QStringLiteral("anonymous %1, files %2, shared %3 MiB")
        .arg(BenchProcess::statusKiB(pid, "RssAnon") / 1024.0, 0, 'f', 1)
        .arg(BenchProcess::statusKiB(pid, "RssFile") / 1024.0, 0, 'f', 1)
        .arg(BenchProcess::statusKiB(pid, "RssShmem") / 1024.0, 0, 'f', 1);
}

struct QuitFigures
{
    int screenshots = 0;
    double onDiskMs = -1;
    double atServiceMs = -1;
    double endedMs = -1;
};

struct RunResult
{
    double firstRecordRssMiB = 0;
    std::optional<IntervalFigures> interval;
    std::optional<QuitFigures> quit;
    QString problem;
};

class SessionBench
{
public:
    SessionBench(const Options& options, ServiceStandIn& standIn, const QJsonArray& tasks)
        : m_options(options)
        , m_standIn(standIn)
        , m_tasks(tasks)
    {
        for (const QJsonValue& task : tasks)
            m_savedTasks.append(task.toObject());
        QObject::connect(
            &m_standIn, &ServiceStandIn::uploadReceived, [this](const ReceivedUpload& upload) {
                m_uploads.push_back({upload.path, monotonicNs(),
                                     QJsonDocument::fromJson(upload.envelope.body).object()});
            });
        // The tracker compares its clock with the service's: the answer follows the shifted one.
        m_standIn.server().setHandler(
            QStringLiteral("/api/v1/screenmonitor/getCurrentTime"), [this](const TestRequest&) {
                TestResponse response;
                response.headers.append(
                    {QByteArray("Content-Type"), QByteArray("application/json")});
                response.body =
                    QJsonDocument(
                        QJsonObject{{"success", QJsonObject{{"currentTime", m_clock.now()}}}})
                        .toJson(QJsonDocument::Compact);
                return response;
            });
    }

    RunResult run(int index)
    {
        RunResult result;
        FreshHome home;
        m_uploads.clear();
        const QString inputFolder = home.path() + QStringLiteral("/input");
        QDir().mkpath(inputFolder);
        QDir().mkpath(home.path() + QStringLiteral("/overlay/upper"));
        QDir().mkpath(home.path() + QStringLiteral("/overlay/work"));
        QFile devices(inputFolder + QStringLiteral("/devices"));
        if (!devices.open(QIODevice::WriteOnly) || devices.write(cDeviceList) < 0) {
            result.problem = QStringLiteral("cannot write the device list");
            return result;
        }
        devices.close();
        InputFeed input(inputFolder, m_options.rate);
        if (!input.ok()) {
            result.problem = QStringLiteral("cannot make the input FIFOs");
            return result;
        }
        seedSignedIn();

        m_clock.rate = m_options.rate;
        m_clock.startSecs = startBeforeMark(qint64(cLeadRealSeconds) * m_options.rate);
        const QString fakeTime = QStringLiteral("FAKETIME=@%1 x%2")
                                     .arg(QDateTime::fromSecsSinceEpoch(m_clock.startSecs)
                                              .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                     .arg(m_options.rate);
        const std::string overlay = (home.path() + QStringLiteral("/overlay")).toStdString();
        m_clock.realStartNs = monotonicNs();
        const pid_t pid =
            spawnIn(home.path(), {"unshare", "--mount", "sh", "-c", cMountScript, "sh",
                                  inputFolder.toStdString(), overlay + "/upper", overlay + "/work",
                                  "env", std::string("LD_PRELOAD=") + cFakeTimeLibrary,
                                  fakeTime.toStdString(), m_options.tracker});
        if (!pid) {
            result.problem = QStringLiteral("cannot start the tracker");
            return result;
        }
        m_floorPid = spawnIn(home.path(), {m_options.floor});
        input.start();
        measure(pid, home.path(), index, result);
        input.stop();
        if (m_floorPid) {
            kill(m_floorPid, SIGTERM);
            waitpid(m_floorPid, nullptr, 0);
            m_floorPid = 0;
        }
        if (waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGTERM);
            if (!waitUntil([pid] { return waitpid(pid, nullptr, WNOHANG) != 0; }, 10000))
                kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        return result;
    }

private:
    // What a tracker signed in at the stand-in, quit with a task running, leaves behind.
    void seedSignedIn()
    {
        // The organization the lists were last fetched for: without it the first team answer
        // reads as a change of organization, which stops the running task.
        writeSavedFile(QStringLiteral("orgId"), "1");
        writeSavedFile(QStringLiteral("orgName"), "Demo Organization");
        SaveData(m_savedTasks, QStringLiteral("data_tasks"));
        Prefs prefs;
        const int taskId = m_tasks.at(cResumedTaskIndex).toObject().value("id").toInt();
        prefs.updateCredentials(m_standIn.userId(), m_standIn.token());
        prefs.onUpdatePublicKey(m_standIn.keys().publicPem);
        prefs.onSaveSelectedTaskId(taskId);
        prefs.onSaveRunningTaskId(taskId);
        prefs.onSaveRunningTaskName(
            m_tasks.at(cResumedTaskIndex).toObject().value("task_name").toString());
        prefs.setIsLaunched(true);
    }

    // The index in m_uploads of the n-th upload to path from `from` on, or -1.
    int nth(const QString& path, int n, int from = 0) const
    {
        for (int i = from; i < int(m_uploads.size()); ++i) {
            if (m_uploads[size_t(i)].path == path && --n == 0)
                return i;
        }
        return -1;
    }
    int countOf(const QString& path, int from, int to) const
    {
        int count = 0;
        for (int i = from; i < to && i < int(m_uploads.size()); ++i)
            count += m_uploads[size_t(i)].path == path ? 1 : 0;
        return count;
    }

    void measure(pid_t pid, const QString& home, int index, RunResult& result)
    {
        const auto alive = [pid] {
            return waitpid(pid, nullptr, WNOHANG) == 0;
        };
        const int intervalMs = 600000 / m_options.rate;
        // The first record closes the short interval the tracker started in.
        if (!waitUntil([&] { return nth(cRecordPath, 1) >= 0 || !alive(); },
                       (cLeadRealSeconds + 30) * 1000) ||
            nth(cRecordPath, 1) < 0) {
            result.problem = QStringLiteral("no first activity record");
            return;
        }
        int last = nth(cRecordPath, 1);
        result.firstRecordRssMiB = statusKiB(pid, "VmRSS") / 1024.0;
        if (m_options.hidden && !closeMainWindow(pid)) {
            result.problem = QStringLiteral("the main window was not found to close");
            return;
        }
        if (m_options.interval) {
            const double cpu0 = cpuSeconds(pid);
            const std::map<QString, double> threads0 = threadCpuSeconds(pid);
            const double floorCpu0 = m_floorPid ? cpuSeconds(m_floorPid) : -1;
            const qint64 t0 = m_uploads[size_t(last)].atNs;
            if (!waitUntil([&] { return nth(cRecordPath, 1, last + 1) >= 0 || !alive(); },
                           intervalMs * 3 / 2) ||
                nth(cRecordPath, 1, last + 1) < 0) {
                result.problem = QStringLiteral("no second activity record");
                return;
            }
            const double cpu1 = cpuSeconds(pid);
            const std::map<QString, double> threads1 = threadCpuSeconds(pid);
            const double floorCpu1 = m_floorPid ? cpuSeconds(m_floorPid) : -1;
            const int next = nth(cRecordPath, 1, last + 1);
            const Upload& record = m_uploads[size_t(next)];
            IntervalFigures f;
            f.shiftedSeconds = double(record.body.value("date_end").toString().toLongLong() -
                                      record.body.value("date_start").toString().toLongLong());
            f.wallSeconds = (record.atNs - t0) / 1e9;
            f.cpuSeconds = cpu1 - cpu0;
            f.screenshots = countOf(cScreenshotPath, last + 1, next);
            f.activity = record.body.value("activity").toInt(-1);
            f.keyboard = record.body.value("keyboard_activity").toInt(-1);
            f.mouse = record.body.value("mouse_activity").toInt(-1);
            f.rssMiB = statusKiB(pid, "VmRSS") / 1024.0;
            f.peakMiB = statusKiB(pid, "VmHWM") / 1024.0;
            f.threads = threadCpuSpent(threads0, threads1);
            f.memory = memoryParts(pid);
            if (m_floorPid)
                f.memory += QStringLiteral("; the floor: ") + memoryParts(m_floorPid);
            if (floorCpu0 >= 0 && floorCpu1 >= 0) {
                f.floorCpuSeconds = floorCpu1 - floorCpu0;
                f.floorRssMiB = statusKiB(m_floorPid, "VmRSS") / 1024.0;
            }
            result.interval = f;
            last = next;
            screenshot(QStringLiteral("run%1-interval").arg(index));
        }
        if (m_options.quitAfterShots >= 0)
            result.quit = quit(pid, home, last, index);
    }

    // The close dot of the title-bar row, 20 px in and 19 down (zoom 100 %); the pointer then
    // leaves the window, so that no tooltip stays up.
    bool closeMainWindow(pid_t pid)
    {
        MapWatcher windows;
        const QRect window = windows.shownWindow(pid);
        if (window.isEmpty())
            return false;
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(window.x() + 20),
                           QString::number(window.y() + 19), QStringLiteral("click"),
                           QStringLiteral("1"), QStringLiteral("mousemove"), QStringLiteral("1910"),
                           QStringLiteral("1070")});
        return true;
    }

    std::optional<QuitFigures> quit(pid_t pid, const QString& home, int lastRecord, int index)
    {
        const auto alive = [pid] {
            return waitpid(pid, nullptr, WNOHANG) == 0;
        };
        const int shots = m_options.quitAfterShots;
        if (shots > 0 &&
            (!waitUntil([&] { return nth(cScreenshotPath, shots, lastRecord + 1) >= 0; },
                        600000 / m_options.rate) ||
             nth(cScreenshotPath, shots, lastRecord + 1) < 0))
            return std::nullopt;
        const QString queue = home + QStringLiteral("/.local/share/CorvaneTimeTracker/"
                                                    "OfflineStorage/data");
        FolderWatch watch(queue);
        MapWatcher windows;
        const QRect window = windows.shownWindow(pid);
        if (window.isEmpty())
            return std::nullopt;
        // The timer menu opens under the preferences icon at the right end of the title row,
        // white over the green header; Quit is its last entry.
        // The press follows the move in one command: the icon's tooltip shows at once and
        // covers the icon. A click that did not open the menu is tried again.
        bool open = false;
        for (int attempt = 0; attempt < 5 && !open; ++attempt) {
            const QPoint icon = window.topLeft() + cMenuIcon(window);
            QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QString::number(icon.x()),
                               QString::number(icon.y()), QStringLiteral("click"),
                               QStringLiteral("1")});
            waitUntil([] { return false; }, 500);
            open = windows.pixel(window.topLeft() + cMenuBlank(window)).lightness() > 240;
        }
        if (!open)
            return std::nullopt;
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"),
                           QString::number(window.x() + cQuitEntry(window).x()),
                           QString::number(window.y() + cQuitEntry(window).y()),
                           QStringLiteral("sleep"), QStringLiteral("0.2")});
        screenshot(QStringLiteral("run%1-menu").arg(index));
        const int before = int(m_uploads.size());
        const qint64 start = monotonicNs();
        QProcess::startDetached(QStringLiteral("xdotool"),
                                {QStringLiteral("click"), QStringLiteral("1")});
        qint64 endedNs = -1;
        waitUntil(
            [&] {
                if (endedNs < 0 && !alive())
                    endedNs = monotonicNs();
                return endedNs >= 0;
            },
            30000);
        QuitFigures f;
        f.screenshots = countOf(cScreenshotPath, lastRecord + 1, before);
        if (watch.firstEntryNs() >= 0)
            f.onDiskMs = (watch.firstEntryNs() - start) / 1e6;
        const int record = nth(cRecordPath, 1, before);
        if (record >= 0)
            f.atServiceMs = (m_uploads[size_t(record)].atNs - start) / 1e6;
        if (endedNs >= 0)
            f.endedMs = (endedNs - start) / 1e6;
        return f;
    }

    void screenshot(const QString& name) const
    {
        if (m_options.shots.isEmpty())
            return;
        QDir().mkpath(m_options.shots);
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"),
                           m_options.shots + QLatin1Char('/') + name + QStringLiteral(".png")});
    }

private:
    const Options& m_options;
    ServiceStandIn& m_standIn;
    QJsonArray m_tasks;
    QList<QJsonObject> m_savedTasks;
    ShiftedClock m_clock;
    std::vector<Upload> m_uploads;
    pid_t m_floorPid = 0;
};

int usage()
{
    std::fprintf(stderr, "usage: bench_session [--runs N] [--tasks N] [--rate N] "
                         "[--backend shipped|software|opengl] [--hidden] [--quit-after-shots K] "
                         "[--no-interval] [--shots DIR] <road tracker>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--runs" && hasValue)
            options.runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--tasks" && hasValue)
            options.tasks = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--rate" && hasValue)
            options.rate = std::clamp(std::atoi(argv[++i]), 1, 60);
        else if (arg == "--quit-after-shots" && hasValue)
            options.quitAfterShots = std::atoi(argv[++i]);
        else if (arg == "--backend" && hasValue)
            options.backend = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--shots" && hasValue)
            options.shots = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        else if (arg == "--hidden")
            options.hidden = true;
        else if (arg == "--no-interval")
            options.interval = false;
        else if (arg.rfind("--", 0) == 0)
            return usage();
        else
            options.tracker = arg;
    }
    const QString backend = options.backend;
    if (options.tracker.empty() ||
        (backend != QLatin1String("shipped") && backend != QLatin1String("software") &&
         backend != QLatin1String("opengl")))
        return usage();
    // Closed, the window stays closed: no quit through its menu.
    if (options.hidden)
        options.quitAfterShots = -1;
    options.tracker =
        QFileInfo(QString::fromStdString(options.tracker)).absoluteFilePath().toStdString();
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || geteuid() != 0) {
        std::fprintf(stderr, "run as root inside tests/run-isolated.sh (a private session bus "
                             "with a secret store, and a mount namespace for the input)\n");
        return 1;
    }
    if (!QFileInfo::exists(QString::fromLatin1(cFakeTimeLibrary))) {
        std::fprintf(stderr, "libfaketime is missing (tools/install-deps.sh installs it)\n");
        return 1;
    }

    QCoreApplication app(argc, argv);
    Xvfb xvfb;
    if (!BenchProcess::startDesktop(xvfb))
        return 1;
    qunsetenv("QT_QUICK_BACKEND");
    qunsetenv("QSG_RHI_BACKEND");
    if (backend == QLatin1String("software"))
        qputenv("QT_QUICK_BACKEND", "software");
    else if (backend == QLatin1String("opengl"))
        qputenv("QSG_RHI_BACKEND", "opengl");
    options.floor =
        (QCoreApplication::applicationDirPath() + QStringLiteral("/bench_floor")).toStdString();

    // The road build trusts the authority in standin-ca.pem beside its bin folder.
    const QString caFile = QFileInfo(QString::fromStdString(options.tracker)).absolutePath() +
                           QStringLiteral("/../standin-ca.pem");
    const TestPki::ServerIdentity identity = TestPki::newServerIdentity();
    ServiceStandIn standIn(identity, options.port);
    QSaveFile ca(caFile);
    if (!standIn.server().isListening() || !ca.open(QIODevice::WriteOnly) ||
        ca.write(identity.authority.toPem()) < 0 || !ca.commit()) {
        std::fprintf(stderr, "the stand-in cannot listen on port %u or write %s\n", options.port,
                     qPrintable(caFile));
        return 1;
    }
    QJsonArray tasks;
    for (QJsonObject task : BenchData::typicalTasks(options.tasks)) {
        task.insert("team_id", 1);
        tasks.append(task);
    }
    standIn.tasks() = tasks;

    SessionBench bench(options, standIn, tasks);

    std::printf("backend %s, %d tasks, clock x%d, main window %s, Xvfb 1920x1080, no window "
                "manager; the floor beside it\n\n",
                qPrintable(options.backend), options.tasks, options.rate,
                options.hidden ? "closed" : "showing");
    std::printf(
        "| run | interval, shifted s | wall s | CPU s | CPU %% of shifted | CPU %% of wall "
        "| screenshots | activity/keys/mouse %% | RSS at 1st record, MiB | RSS, MiB | peak, "
        "MiB | floor: CPU %% of wall | floor RSS, MiB | quit: shots | record on disk, ms | "
        "record at service, ms | ended, ms |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    std::vector<double> ofShifted, ofWall, rss, peak, firstRss, onDisk, atService, ended;
    std::vector<double> floorOfWall, floorRss, cpuRatio, rssRatio;
    for (int run = 1; run <= options.runs; ++run) {
        const RunResult r = bench.run(run);
        if (!r.problem.isEmpty()) {
            std::printf("| %d | %s |\n", run, qPrintable(r.problem));
            std::fflush(stdout);
            continue;
        }
        firstRss.push_back(r.firstRecordRssMiB);
        QString intervalCells = QStringLiteral("- | - | - | - | - | - | - | %1 | - | - | - | -")
                                    .arg(r.firstRecordRssMiB, 0, 'f', 1);
        if (const auto& f = r.interval) {
            ofShifted.push_back(100 * f->cpuSeconds / f->shiftedSeconds);
            ofWall.push_back(100 * f->cpuSeconds / f->wallSeconds);
            rss.push_back(f->rssMiB);
            peak.push_back(f->peakMiB);
            intervalCells =
                QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7/%8/%9 | %10 | %11 | %12")
                    .arg(f->shiftedSeconds, 0, 'f', 0)
                    .arg(f->wallSeconds, 0, 'f', 1)
                    .arg(f->cpuSeconds, 0, 'f', 2)
                    .arg(ofShifted.back(), 0, 'f', 3)
                    .arg(ofWall.back(), 0, 'f', 2)
                    .arg(f->screenshots)
                    .arg(f->activity)
                    .arg(f->keyboard)
                    .arg(f->mouse)
                    .arg(r.firstRecordRssMiB, 0, 'f', 1)
                    .arg(f->rssMiB, 0, 'f', 1)
                    .arg(f->peakMiB, 0, 'f', 1);
            QString floorCells = QStringLiteral("- | -");
            if (f->floorCpuSeconds >= 0) {
                floorOfWall.push_back(100 * f->floorCpuSeconds / f->wallSeconds);
                floorRss.push_back(f->floorRssMiB);
                if (f->floorCpuSeconds > 0)
                    cpuRatio.push_back(f->cpuSeconds / f->floorCpuSeconds);
                rssRatio.push_back(f->rssMiB / f->floorRssMiB);
                floorCells = QStringLiteral("%1 | %2")
                                 .arg(floorOfWall.back(), 0, 'f', 3)
                                 .arg(f->floorRssMiB, 0, 'f', 1);
            }
            intervalCells += QStringLiteral(" | ") + floorCells;
        }
        QString quitCells = QStringLiteral("- | - | - | -");
        if (const auto& q = r.quit) {
            if (q->onDiskMs >= 0)
                onDisk.push_back(q->onDiskMs);
            if (q->atServiceMs >= 0)
                atService.push_back(q->atServiceMs);
            if (q->endedMs >= 0)
                ended.push_back(q->endedMs);
            quitCells = QStringLiteral("%1 | %2 | %3 | %4")
                            .arg(q->screenshots)
                            .arg(q->onDiskMs, 0, 'f', 1)
                            .arg(q->atServiceMs, 0, 'f', 1)
                            .arg(q->endedMs, 0, 'f', 1);
        }
        std::printf("| %d | %s | %s |\n", run, qPrintable(intervalCells), qPrintable(quitCells));
        if (r.interval)
            std::fprintf(stderr, "run %d, CPU by thread over the interval: %s\nresident: %s\n", run,
                         qPrintable(r.interval->threads), qPrintable(r.interval->memory));
        std::fflush(stdout);
    }
    std::printf("\nCPU %% of one core over the shifted interval: %s; over wall time: %s\n"
                "RSS at the first record: %s MiB; at the second: %s MiB; peak %s MiB\n"
                "quit: record on disk after %s ms, at the service after %s ms, process ended "
                "after %s ms (milliseconds of real time from the click on Quit)\n",
                qPrintable(medianRange(ofShifted, 3)), qPrintable(medianRange(ofWall, 2)),
                qPrintable(medianRange(firstRss)), qPrintable(medianRange(rss)),
                qPrintable(medianRange(peak)), qPrintable(medianRange(onDisk)),
                qPrintable(medianRange(atService)), qPrintable(medianRange(ended)));
    std::printf("the floor over the same real spans: CPU %s %% of one core, RSS %s MiB; the "
                "tracker to the floor: CPU %sx, RSS %sx\n",
                qPrintable(medianRange(floorOfWall, 3)), qPrintable(medianRange(floorRss)),
                qPrintable(medianRange(cpuRatio, 2)), qPrintable(medianRange(rssRatio, 2)));
    return 0;
}
