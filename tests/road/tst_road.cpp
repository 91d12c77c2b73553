// The road a member takes, end to end, on the real executable: a private Xvfb with a window
// manager, the service stand-in of the tests on 127.0.0.1 with its demo data, the tracker's
// clock shifted with libfaketime so that ten-minute marks pass in seconds, and input fed into
// the devices the tracker reads. The window is driven with xdotool at the places a member clicks
// and observed through X (windows, their geometry, screenshots), the stand-in (requests and
// decrypted uploads) and the files in the temporary home. One test function per step, in order;
// a step that fails names itself and leaves its screenshots, and the steps after it are skipped.
#include "core/appdata.h"
#include "roadtracker.h"
#include "support/uploadchecks.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <limits>
#include <memory>

using RoadTracker::cSpeed;
using RoadTracker::fileText;
using RoadTracker::waitFor;

namespace {

const QString cApi = QStringLiteral("/api/v1/");
const QString cTitle = QStringLiteral("Corvane Time Tracker");
const QString cTaskName = QStringLiteral("Check the road");
constexpr qint64 cMarkMs = 600 * 1000;

// Sizes by which the road tells the screens and notices apart.
const QSize cSplash(430, 450);
const QSize cWelcome(620, 440);
const QSize cSignIn(412, 508);
const QSize cStagingQuestion(420, 240);
const QSize cLostConnection(430, 290);
const QSize cCreateTask(430, 630);
constexpr int cRejectedWidth = 480;
constexpr int cWideWidth = 798;
constexpr int cWithDetailsWidth = 1200;

// A key block of the kernel's device list for a keyboard on "event3".
constexpr char cKeyboardBlock[] = "I: Bus=0011 Vendor=0001 Product=0001 Version=ab41\n"
                                  "N: Name=\"AT Translated Set 2 keyboard\"\n"
                                  "H: Handlers=sysrq kbd leds event3 \n"
                                  "B: EV=120013\n"
                                  "B: KEY=402000000 3803078f800d001\n";

// The writing end of a FIFO standing in for an input device. Opened read-write so that neither
// side blocks while the other is missing; what the tracker does not read while it is not
// tracking is simply not written.
class InputFifo
{
public:
    bool open(const QString& path)
    {
        if (mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            return false;
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
        return m_fd >= 0;
    }
    ~InputFifo()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    void write(const void* data, size_t size)
    {
        const ssize_t written = m_fd >= 0 ? ::write(m_fd, data, size) : 0;
        Q_UNUSED(written)
    }

private:
    int m_fd = -1;
};

// The tracker's clock: the real one, or one started at a chosen time and running cSpeed times
// faster. Each launch continues the same line, so the stand-in can answer the tracker's time.
struct ShiftedClock
{
    bool shifted = false;
    qint64 realStartMs = 0;
    qint64 fakeStartMs = 0;

    qint64 nowMs() const
    {
        const qint64 real = QDateTime::currentMSecsSinceEpoch();
        return shifted ? fakeStartMs + (real - realStartMs) * cSpeed : real;
    }
    void startAt(qint64 fakeMs)
    {
        shifted = true;
        realStartMs = QDateTime::currentMSecsSinceEpoch();
        fakeStartMs = fakeMs;
    }
};

struct Window
{
    QString id;
    QRect rect;
};

} // namespace

class TestRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void step1_firstStart();
    void step2_signIn();
    void step3_taskList();
    void step4_createTask();
    void step5_tenMinuteMark();
    void step6_lostConnection();
    void step7_dailyLimit();
    void step8_quitAndResume();
    void step9_organizationChanged();
    void step10_signOut();
    void step11_signInAgain();
    void step12_gearAfterPointerPasses();

private:
    // Tools run while the stand-in keeps answering.
    QByteArray run(const QString& program, const QStringList& args);
    QByteArray xdotool(const QStringList& args) { return run(QStringLiteral("xdotool"), args); }
    QList<QString> visibleWindows();
    QRect geometry(const QString& id);
    bool isViewable(const QString& id);
    // The main window (titled with the product name), or an empty id.
    Window mainWindow();
    // A visible window of the tracker other than the main one whose geometry matches.
    Window otherWindow(const std::function<bool(const QRect&)>& matches);
    Window windowOfSize(const QSize& size);
    Window windowOfWidth(int width);
    bool waitForMainSize(const QSize& size, int timeoutMs = 15000);
    // A click at a point relative to the window's top-left corner.
    void click(const Window& window, int x, int y);
    void typeText(const QString& text);
    void key(const QString& name);
    QImage grab(const QRect& rect);
    // Whether the place (relative to the window) holds dark text on a light background.
    bool hasText(const Window& window, const QRect& rect);
    // Whether the place holds the red of an error message.
    bool hasRed(const Window& window, const QRect& rect);
    // Name-column rows of the task list that hold any text.
    int rowsWithText(const Window& main);
    void screenshot(const QString& name);

    // The refresh button above the task list (wide modes), until the lists are fetched again.
    bool refreshLists(const Window& main);
    bool openMenu(Window& main);
    // Starts the first row's task. A start asks for the service's clock; the member clicks
    // once more if the first click came before the service's last answer was read.
    bool startFirstRow(const Window& main);
    // Quits through the application menu and waits for the process to end.
    bool quitFromMenu();
    bool launchTracker();
    void stopTracker();
    QString trackerLogTail() const;

    int requestCount(const QString& apiPath) const;
    TestRequest lastRequest(const QString& apiPath) const;
    bool waitForRequest(const QString& apiPath, int before, int timeoutMs = 15000);
    QList<ReceivedUpload> uploadsSince(int index) const;
    // Whether an upload to path has arrived since the index-th.
    bool uploadArrivedSince(int index, const QString& path) const;
    int queuedFiles() const;
    void feedInput(bool keyboard, bool mouse);
    // Waits until the shifted clock is well inside a ten-minute interval. A stop within the
    // first ten ticks after a mark sends no record, so a step that waits for a stop's record
    // begins its stop here.
    bool waitInsideAnInterval();

    QString m_work;
    QString m_display;
    QProcess m_xvfb;
    QProcess m_openbox;
    QProcess m_tracker;
    int m_launches = 0;
    ShiftedClock m_clock;
    std::unique_ptr<ServiceStandIn> m_standIn;
    InputFifo m_keyboard;
    InputFifo m_mice;
    QTimer m_feeder;
    bool m_feedKeyboard = false;
    bool m_feedMouse = false;
    qint64 m_mouseUntilMs = std::numeric_limits<qint64>::max();
    // When the tracker last asked for the service's clock, on its own clock.
    qint64 m_lastClockCheckMs = 0;
    int m_step = 0;
    bool m_failed = false;
    int m_newTaskId = 0;
};

QByteArray TestRoad::run(const QString& program, const QStringList& args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(env);
    process.start(program, args);
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        process.waitForFinished(5);
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    return process.readAllStandardOutput();
}

QList<QString> TestRoad::visibleWindows()
{
    if (m_tracker.state() != QProcess::Running)
        return {};
    const QByteArray out =
        xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                 QString::number(m_tracker.processId())});
    QList<QString> ids;
    for (const QByteArray& line : out.split('\n'))
        if (!line.trimmed().isEmpty())
            ids.append(QString::fromLatin1(line.trimmed()));
    return ids;
}

QRect TestRoad::geometry(const QString& id)
{
    const QByteArray out =
        xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    QMap<QByteArray, int> values;
    for (const QByteArray& line : out.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            values.insert(line.left(eq), line.mid(eq + 1).toInt());
    }
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"),
                 values.value("HEIGHT"));
}

bool TestRoad::isViewable(const QString& id)
{
    return run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id})
        .contains("Map State: IsViewable");
}

Window TestRoad::mainWindow()
{
    if (m_tracker.state() != QProcess::Running)
        return {};
    const QByteArray out =
        xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--pid"), QString::number(m_tracker.processId()),
                 QStringLiteral("--name"), QLatin1Char('^') + cTitle + QLatin1Char('$')});
    const QByteArray first = out.split('\n').value(0).trimmed();
    if (first.isEmpty())
        return {};
    const QString id = QString::fromLatin1(first);
    return {id, geometry(id)};
}

Window TestRoad::otherWindow(const std::function<bool(const QRect&)>& matches)
{
    const Window main = mainWindow();
    for (const QString& id : visibleWindows()) {
        if (id == main.id)
            continue;
        const QRect rect = geometry(id);
        if (matches(rect) && isViewable(id))
            return {id, rect};
    }
    return {};
}

Window TestRoad::windowOfSize(const QSize& size)
{
    return otherWindow([&](const QRect& rect) { return rect.size() == size; });
}

Window TestRoad::windowOfWidth(int width)
{
    return otherWindow([&](const QRect& rect) { return rect.width() == width; });
}

bool TestRoad::waitForMainSize(const QSize& size, int timeoutMs)
{
    // The size must hold over a few polls: the tracker resizes and moves while it switches.
    int same = 0;
    return waitFor(
        [&] {
            const Window main = mainWindow();
            same = (!main.id.isEmpty() && main.rect.size() == size) ? same + 1 : 0;
            return same >= 3;
        },
        timeoutMs);
}

void TestRoad::click(const Window& window, int x, int y)
{
    const QPoint at = window.rect.topLeft() + QPoint(x, y);
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    QTest::qWait(60);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    QTest::qWait(60);
}

void TestRoad::typeText(const QString& text)
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), text});
}

void TestRoad::key(const QString& name)
{
    xdotool({QStringLiteral("key"), name});
}

QImage TestRoad::grab(const QRect& rect)
{
    const QByteArray png =
        run(QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
             QStringLiteral("%1x%2+%3+%4")
                 .arg(rect.width())
                 .arg(rect.height())
                 .arg(rect.x())
                 .arg(rect.y()),
             QStringLiteral("png:-")});
    return QImage::fromData(png, "PNG");
}

bool TestRoad::hasText(const Window& window, const QRect& rect)
{
    const QImage image = grab(rect.translated(window.rect.topLeft()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 120)
                return true;
    return false;
}

bool TestRoad::hasRed(const Window& window, const QRect& rect)
{
    const QImage image = grab(rect.translated(window.rect.topLeft()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 180 && qGreen(p) < 120 && qBlue(p) < 120)
                return true;
        }
    return false;
}

int TestRoad::rowsWithText(const Window& main)
{
    // Rows of 50 px below the header at 410; the name column from 55 to 390. A row with a
    // task has dark text on a light background.
    const QImage image = grab(QRect(main.rect.x() + 55, main.rect.y() + 412, 335, 50 * 8));
    int rows = 0;
    for (int row = 0; row < 8; ++row) {
        bool text = false;
        for (int y = row * 50 + 10; y < row * 50 + 40 && !text; ++y)
            for (int x = 0; x < image.width() && !text; ++x)
                text = qGray(image.pixel(x, y)) < 120;
        rows += text ? 1 : 0;
    }
    return rows;
}

void TestRoad::screenshot(const QString& name)
{
    static int shots = 0;
    const QString file = QStringLiteral(CORVANE_ROAD_SCREENSHOTS "/%1-%2-%3.png")
                             .arg(m_step, 2, 10, QLatin1Char('0'))
                             .arg(++shots, 2, 10, QLatin1Char('0'))
                             .arg(name);
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
}

bool TestRoad::refreshLists(const Window& main)
{
    // A refresh less than 3 s after the last one is dropped: the member clicks again.
    const QString lists = QStringLiteral("screenmonitor/task/list");
    const int before = requestCount(lists);
    for (int attempt = 0; attempt < 10; ++attempt) {
        click(main, 769, 343);
        if (waitForRequest(lists, before, 1000))
            return true;
    }
    return false;
}

bool TestRoad::openMenu(Window& main)
{
    main = mainWindow();
    click(main, 778, 19); // the gear
    // The menu lies along the right edge of the timer's column; its first row holds dark text.
    return waitFor([&] { return hasText(main, QRect(640, 52, 100, 22)); }, 10000);
}

bool TestRoad::startFirstRow(const Window& main)
{
    const QString clock = QStringLiteral("screenmonitor/getCurrentTime");
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int before = requestCount(clock);
        click(main, 34, 435);
        if (waitForRequest(clock, before, 2000))
            return true;
    }
    return false;
}

bool TestRoad::quitFromMenu()
{
    Window main;
    if (!openMenu(main))
        return false;
    screenshot(QStringLiteral("menu"));
    click(main, 700, 396); // "Quit Corvane Time Tracker"
    return waitFor([this] { return m_tracker.state() == QProcess::NotRunning; }, 20000);
}

bool TestRoad::launchTracker()
{
    ++m_launches;
    std::optional<qint64> fakeStartMs;
    if (m_clock.shifted) {
        // Continue the shifted line from where it is now, to the whole second.
        fakeStartMs = m_clock.nowMs() / 1000 * 1000;
        m_clock.startAt(*fakeStartMs);
    }
    QProcessEnvironment env =
        RoadTracker::environment(m_work + QStringLiteral("/input"), fakeStartMs);
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_tracker.setProcessEnvironment(env);
    m_tracker.setWorkingDirectory(m_work + QStringLiteral("/tracker"));
    m_tracker.setStandardOutputFile(m_work + QStringLiteral("/tracker-%1.log").arg(m_launches));
    m_tracker.setStandardErrorFile(m_work + QStringLiteral("/tracker-%1.log").arg(m_launches));
    m_tracker.start(QStringLiteral(CORVANE_ROAD_TRACKER), {});
    return m_tracker.waitForStarted();
}

void TestRoad::stopTracker()
{
    if (m_tracker.state() == QProcess::NotRunning)
        return;
    m_tracker.terminate();
    if (!waitFor([this] { return m_tracker.state() == QProcess::NotRunning; }, 10000)) {
        m_tracker.kill();
        m_tracker.waitForFinished();
    }
}

QString TestRoad::trackerLogTail() const
{
    const QStringList lines =
        fileText(m_work + QStringLiteral("/tracker/logFile.txt")).split(QLatin1Char('\n'));
    return lines.mid(qMax(0, lines.size() - 40)).join(QLatin1Char('\n'));
}

int TestRoad::requestCount(const QString& apiPath) const
{
    int count = 0;
    for (const TestRequest& request : m_standIn->server().requests())
        if (request.path() == cApi + apiPath)
            ++count;
    return count;
}

TestRequest TestRoad::lastRequest(const QString& apiPath) const
{
    const QList<TestRequest>& requests = m_standIn->server().requests();
    for (auto it = requests.crbegin(); it != requests.crend(); ++it)
        if (it->path() == cApi + apiPath)
            return *it;
    return {};
}

bool TestRoad::waitForRequest(const QString& apiPath, int before, int timeoutMs)
{
    return waitFor([&] { return requestCount(apiPath) > before; }, timeoutMs);
}

bool TestRoad::uploadArrivedSince(int index, const QString& path) const
{
    const QList<ReceivedUpload> uploads = uploadsSince(index);
    return std::any_of(uploads.cbegin(), uploads.cend(),
                       [&path](const ReceivedUpload& upload) { return upload.path == path; });
}

QList<ReceivedUpload> TestRoad::uploadsSince(int index) const
{
    return m_standIn->uploads().mid(index);
}

bool TestRoad::waitInsideAnInterval()
{
    // Half a minute past a mark, and three minutes before the next one: eighteen real seconds
    // for the step to stop the task.
    return waitFor(
        [this] {
            const qint64 intoMark = m_clock.nowMs() % cMarkMs;
            return intoMark >= 30 * 1000 && intoMark < cMarkMs - 180 * 1000;
        },
        int(cMarkMs / cSpeed) + 10000);
}

int TestRoad::queuedFiles() const
{
    int count = 0;
    for (const char* sub : {"data", "image", "photo"})
        count += QDir(AppData::folder() + QStringLiteral("/OfflineStorage/") + QLatin1String(sub))
                     .entryList(QDir::Files)
                     .size();
    return count;
}

void TestRoad::feedInput(bool keyboard, bool mouse)
{
    m_feedKeyboard = keyboard;
    m_feedMouse = mouse;
}

void TestRoad::initTestCase()
{
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "import", "secret-tool"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is not installed (tools/install-deps.sh)")
                                .arg(QLatin1String(tool))));
    QVERIFY2(QFile::exists(QStringLiteral(CORVANE_FAKETIME_LIBRARY)), "libfaketime is missing");
    m_work = QDir::currentPath();
    QVERIFY(QDir().mkpath(m_work + QStringLiteral("/tracker")));
    QVERIFY(QDir().mkpath(m_work + QStringLiteral("/input")));
    QVERIFY(QDir().mkpath(QStringLiteral(CORVANE_ROAD_SCREENSHOTS)));
    for (const QString& old :
         QDir(QStringLiteral(CORVANE_ROAD_SCREENSHOTS)).entryList({QStringLiteral("*.png")}))
        QFile::remove(QStringLiteral(CORVANE_ROAD_SCREENSHOTS "/") + old);

    // The input devices the tracker reads: a keyboard on event3 and the mice device.
    QFile devices(m_work + QStringLiteral("/input/devices"));
    QVERIFY(devices.open(QIODevice::WriteOnly));
    devices.write(cKeyboardBlock);
    devices.close();
    QVERIFY(m_keyboard.open(m_work + QStringLiteral("/input/event3")));
    QVERIFY(m_mice.open(m_work + QStringLiteral("/input/mice")));
    m_feeder.setInterval(20);
    connect(&m_feeder, &QTimer::timeout, this, [this] {
        if (m_feedKeyboard) {
            input_event event{};
            event.type = EV_KEY;
            event.code = KEY_A;
            event.value = 1;
            m_keyboard.write(&event, sizeof(event));
        }
        if (m_feedMouse && m_clock.nowMs() < m_mouseUntilMs)
            m_mice.write("\x08\x01\x00", 3);
    });
    m_feeder.start();

    // The stand-in, its time following the tracker's clock, shifted or not.
    m_standIn = RoadTracker::startStandIn([this] {
        m_lastClockCheckMs = m_clock.nowMs();
        return m_lastClockCheckMs;
    });
    QVERIFY2(m_standIn, "the stand-in cannot listen on its port (another road running?)");

    // The X server, its number written to a file once it listens, and the window manager.
    const QString displayFile = m_work + QStringLiteral("/display");
    m_xvfb.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("exec Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 "
                                 "3>'%1' 2>'%2/xvfb.log'")
                      .arg(displayFile, m_work)});
    QVERIFY(m_xvfb.waitForStarted());
    QVERIFY2(waitFor([&] { return fileText(displayFile).contains(QLatin1Char('\n')); }, 20000),
             "Xvfb did not report its display");
    m_display = QLatin1Char(':') + fileText(displayFile).trimmed();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    m_openbox.setProcessEnvironment(env);
    m_openbox.setStandardOutputFile(m_work + QStringLiteral("/openbox.log"), QIODevice::Append);
    m_openbox.setStandardErrorFile(m_work + QStringLiteral("/openbox.log"), QIODevice::Append);
    // On a busy machine the window manager's first connection to a just-started X server now
    // and then fails ("Failed to open the display"), and it ends at once: it is started again.
    int wmStarts = 0;
    const bool wmUp = waitFor(
        [&] {
            if (m_openbox.state() == QProcess::NotRunning) {
                if (++wmStarts > 5)
                    return false;
                m_openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
                m_openbox.waitForStarted();
            }
            return run(QStringLiteral("xprop"),
                       {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains("window id");
        },
        30000);
    if (wmStarts > 1)
        qWarning() << "openbox came up at its start number" << wmStarts;
    QVERIFY2(wmUp, qPrintable(QStringLiteral("openbox did not come up: ") +
                              fileText(m_work + QStringLiteral("/openbox.log"))));
}

void TestRoad::init()
{
    ++m_step;
    if (m_failed)
        QSKIP("an earlier step failed");
}

void TestRoad::cleanup()
{
    if (!QTest::currentTestFailed())
        return;
    m_failed = true;
    screenshot(QStringLiteral("failed"));
    qWarning().noquote() << "Step" << m_step << "failed. The tracker's log ends with:\n"
                         << trackerLogTail();
}

void TestRoad::cleanupTestCase()
{
    feedInput(false, false);
    stopTracker();
    m_openbox.terminate();
    m_openbox.waitForFinished(5000);
    m_xvfb.terminate();
    m_xvfb.waitForFinished(5000);
}

// Compares two grabs of the same place.
static bool differs(const QImage& a, const QImage& b)
{
    return a.isNull() || b.isNull() || a != b;
}

void TestRoad::step1_firstStart()
{
    QVERIFY(launchTracker());
    // The splash, once drawn: a window just mapped is still black.
    QVERIFY2(waitFor(
                 [this] {
                     const Window main = mainWindow();
                     if (main.rect.size() != cSplash)
                         return false;
                     const QImage image = grab(main.rect);
                     return !image.isNull() &&
                            qGreen(image.pixel(image.width() / 2, image.height() / 2)) > 100;
                 },
                 30000),
             "no splash screen");
    screenshot(QStringLiteral("splash"));

    QVERIFY2(waitForMainSize(cWelcome), "no welcome page after the splash");
    Window main = mainWindow();
    screenshot(QStringLiteral("welcome-first-page"));
    const QRect heading(main.rect.x() + 60, main.rect.y() + 75, 500, 90);
    const QImage first = grab(heading);
    click(main, 310, 380); // "Next"
    QVERIFY2(waitFor([&] { return differs(grab(heading), first); }, 10000),
             "\"Next\" did not turn to the second welcome page");
    screenshot(QStringLiteral("welcome-second-page"));
    click(main, 310, 380); // "Let's Go!"
    QVERIFY2(waitForMainSize(cSignIn), "no sign-in screen after the welcome pages");
    screenshot(QStringLiteral("sign-in"));
}

void TestRoad::step2_signIn()
{
    Window main = mainWindow();
    const auto hasRedText = [&] {
        return hasRed(main, QRect(60, 350, 300, 18));
    };
    QVERIFY(!hasRedText());

    const QString login = QStringLiteral("screenmonitor/user/login");
    int logins = requestCount(login);
    click(main, 206, 238);
    typeText(m_standIn->email());
    click(main, 206, 296);
    typeText(QStringLiteral("not the password"));
    key(QStringLiteral("Return"));
    QVERIFY2(waitForRequest(login, logins), "the sign-in request did not arrive");
    QVERIFY2(waitFor(hasRedText, 10000), "no error under the form after a wrong password");
    QCOMPARE(mainWindow().rect.size(), cSignIn);
    screenshot(QStringLiteral("wrong-password"));

    // The member is on the quality-assurance staff: the service asks which server to use.
    m_standIn->setQualityAssurance(true);
    logins = requestCount(login);
    click(main, 206, 296);
    key(QStringLiteral("ctrl+a"));
    typeText(m_standIn->password());
    key(QStringLiteral("Return"));
    QVERIFY2(waitForRequest(login, logins), "the second sign-in request did not arrive");
    Window question;
    QVERIFY2(
        waitFor([&] { return !(question = windowOfSize(cStagingQuestion)).id.isEmpty(); }, 10000),
        "the staging question did not come up");
    screenshot(QStringLiteral("staging-question"));
    click(question, 272, 193); // "No"
    QVERIFY2(
        waitFor(
            [&] { return mainWindow().rect.width() >= 400 && mainWindow().rect.size() != cSignIn; },
            15000),
        "no timer screen after the sign-in");
    // Asked once: the sign-in repeated after "No" goes to production without asking again.
    QCOMPARE(requestCount(login), logins + 2);
    QVERIFY(windowOfSize(cStagingQuestion).id.isEmpty());
    QVERIFY(!hasRedText());
    screenshot(QStringLiteral("signed-in"));
}

void TestRoad::step3_taskList()
{
    QVERIFY2(waitFor([this] { return mainWindow().rect.width() == cWideWidth; }, 10000),
             "the timer screen does not show the task list");
    Window main = mainWindow();
    QVERIFY2(waitFor([&] { return rowsWithText(main) == 6; }, 15000),
             "the six demo tasks are not listed");
    screenshot(QStringLiteral("demo-tasks"));

    // Search: only the task whose name holds the word is left.
    click(main, 640, 340);
    typeText(QStringLiteral("sign-in"));
    QVERIFY2(waitFor([&] { return rowsWithText(main) == 1; }, 10000),
             "the search did not narrow the list to one task");
    screenshot(QStringLiteral("search"));
    key(QStringLiteral("ctrl+a"));
    key(QStringLiteral("BackSpace"));
    QVERIFY2(waitFor([&] { return rowsWithText(main) == 6; }, 10000),
             "the emptied search did not bring every task back");

    // Filter by client: the three tasks of Contoso's project are left. The client picker takes
    // the clients with the task list that follows them; the first lists after the sign-in may
    // come in either order, so the member refreshes the lists first.
    QVERIFY2(refreshLists(main), "the refresh button did not fetch the lists again");
    // Where the picker's "Contoso" begins, left of the list's start buttons.
    const QRect contoso(30, 508, 25, 22);
    click(main, 140, 340);
    QVERIFY2(waitFor([&] { return hasText(main, contoso); }, 10000),
             "the client filter did not open with the clients");
    screenshot(QStringLiteral("client-filter"));
    click(main, 60, 519);
    QVERIFY2(waitFor([&] { return rowsWithText(main) == 3; }, 10000),
             "the client filter did not narrow the list to Contoso's three tasks");

    // Sort by priority: the same three tasks in another order.
    const QRect names(55, 412, 335, 150);
    const QImage before = grab(names.translated(main.rect.topLeft()));
    click(main, 595, 399);
    QVERIFY2(waitFor([&] { return differs(grab(names.translated(main.rect.topLeft())), before); },
                     10000),
             "sorting by priority did not reorder the list");
    QCOMPARE(rowsWithText(main), 3);
    screenshot(QStringLiteral("filtered-and-sorted"));

    // Open again: the chosen client is marked in green, "Northwind" above it is not.
    click(main, 140, 340);
    QVERIFY2(waitFor([&] { return hasText(main, contoso.translated(0, -40)); }, 10000),
             "the client filter did not open again");
    click(main, 72, 439); // "ALL CLIENTS"
    QVERIFY2(waitFor([&] { return rowsWithText(main) == 6; }, 10000),
             "every task is not listed again after the filter was taken off");

    // The large mode, then a task picked: its details panel opens beside the list.
    click(main, 754, 19);
    click(main, 200, 485);
    QVERIFY2(waitFor([this] { return mainWindow().rect.width() == cWithDetailsWidth; }, 10000),
             "no details panel beside the list in the large mode");
    main = mainWindow();
    QVERIFY2(waitFor([&] { return hasText(main, QRect(830, 90, 360, 50)); }, 10000),
             "the details panel shows no task name");
    screenshot(QStringLiteral("details-panel"));
}

void TestRoad::step4_createTask()
{
    Window main = mainWindow();
    click(main, 487, 182); // "+"
    Window form;
    QVERIFY2(waitFor([&] { return !(form = windowOfSize(cCreateTask)).id.isEmpty(); }, 10000),
             "the create-task window did not open");
    screenshot(QStringLiteral("create-task-window"));
    // The project, the one field besides the name that must be filled.
    click(form, 215, 255);
    QVERIFY2(waitFor([&] { return hasText(form, QRect(30, 330, 100, 22)); }, 10000),
             "the project picker did not open");
    screenshot(QStringLiteral("project-picker"));
    click(form, 60, 341); // "Website"
    QVERIFY2(waitFor([&] { return hasText(form, QRect(30, 246, 120, 18)); }, 10000),
             "the project was not taken");
    click(form, 215, 318);
    typeText(cTaskName);
    screenshot(QStringLiteral("create-task-filled"));

    // The service refuses the task first: the window stays open with what was typed and grows
    // by the service's message above its button.
    const QString create = QStringLiteral("screenmonitor/task/create");
    TestResponse refusal;
    refusal.status = 422;
    refusal.headers = {{"Content-Type", "application/json"}};
    refusal.body = R"({"message":"Tasks cannot be added to this project right now."})";
    m_standIn->server().setRoute(cApi + create, refusal);
    int before = requestCount(create);
    click(form, 215, 580); // "Create New Task"
    QVERIFY2(waitForRequest(create, before), "the new task did not reach the service");
    Window refused;
    QVERIFY2(waitFor(
                 [&] {
                     refused = otherWindow([](const QRect& rect) {
                         return rect.width() == cCreateTask.width() &&
                                rect.height() > cCreateTask.height();
                     });
                     return !refused.id.isEmpty();
                 },
                 10000),
             "the create-task window did not stay open with the service's message");
    const int grown = refused.rect.height() - cCreateTask.height();
    // The message's box lies where the button was, pushing it down.
    QVERIFY2(hasRed(refused, QRect(20, 520, 390, grown)), "no message under the form");
    screenshot(QStringLiteral("create-task-refused"));

    // The member presses again, and the form as it stands reaches the service.
    m_standIn->restoreDefaultHandler(create);
    before = requestCount(create);
    click(refused, 215, 580 + grown);
    QVERIFY2(waitForRequest(create, before), "the second press sent nothing");
    const QJsonObject body = QJsonDocument::fromJson(lastRequest(create).body).object();
    QCOMPARE(body.value(QStringLiteral("task_name")).toString(), cTaskName);
    QCOMPARE(body.value(QStringLiteral("project_id")).toInt(), 21);
    QVERIFY2(waitFor(
                 [&] {
                     return otherWindow([](const QRect& rect) {
                                return rect.width() == cCreateTask.width();
                            })
                         .id.isEmpty();
                 },
                 10000),
             "the create-task window stays open");
    m_newTaskId = m_standIn->tasks().last().toObject().value(QStringLiteral("id")).toInt();

    // The lists are fetched again and the new task is the seventh.
    main = mainWindow();
    if (!waitFor([&] { return rowsWithText(main) == 7; }, 5000))
        QVERIFY(refreshLists(main));
    QVERIFY2(waitFor([&] { return rowsWithText(main) == 7; }, 10000),
             "the new task does not appear in the list");
    screenshot(QStringLiteral("task-created"));
}
void TestRoad::step5_tenMinuteMark()
{
    // The tracker starts again on the shifted clock, a little before a ten-minute mark, so that
    // the start falls in the last seconds before it: the interval then runs to the mark after,
    // a whole ten minutes and more, whatever ticks a busy machine may lose.
    QVERIFY(quitFromMenu());
    qint64 mark = (QDateTime::currentMSecsSinceEpoch() + 120 * 1000) / cMarkMs * cMarkMs + cMarkMs;
    m_clock.startAt(mark - 70 * 1000);
    QVERIFY(launchTracker());
    QVERIFY2(waitFor([this] { return mainWindow().rect.width() >= cWideWidth; }, 30000),
             "the tracker did not come back signed in on its timer screen");
    Window main = mainWindow();
    screenshot(QStringLiteral("shifted-start"));
    QVERIFY2(waitFor([&] { return rowsWithText(main) == 7; }, 15000),
             "the tasks are not listed after the start");
    click(main, 640, 340);
    typeText(cTaskName);
    QVERIFY2(waitFor([&] { return rowsWithText(main) == 1; }, 10000),
             "the search did not find the new task");

    // The start reaches the monitor within a second of the shifted clock; the first tick
    // comes a second later, so the mark falls on the fourth or fifth tick. A start that a busy
    // machine delays past the mark (or that comes too early) would make a shorter interval: the
    // member stops and starts again before the next mark.
    const QString clock = QStringLiteral("screenmonitor/getCurrentTime");
    int uploadsBefore = 0;
    qint64 startedMs = 0;
    for (int attempt = 0;; ++attempt) {
        QVERIFY2(waitFor([&] { return m_clock.nowMs() >= mark - 6000; }, 80000),
                 "the shifted clock did not reach the mark");
        uploadsBefore = int(m_standIn->uploads().size());
        const int clockChecks = requestCount(clock);
        m_mouseUntilMs = mark + 300 * 1000;
        feedInput(true, true);
        click(main, 34, 435); // the row's start button
        // Every start asks for the service's clock.
        QVERIFY2(waitForRequest(clock, clockChecks), "the task did not start");
        startedMs = m_lastClockCheckMs;
        if (startedMs >= mark - 9000 && startedMs < mark - 500)
            break;
        QVERIFY2(attempt == 0, "the start missed the seconds before the mark twice");
        qWarning() << "The start came" << (startedMs - mark) / 1000.0
                   << "s from the mark; stopping and starting again before the next one";
        // A stop within ten ticks of its start sends no record, a later one does: whatever the
        // stop sends is told apart from the next interval's uploads below.
        click(main, 34, 435);
        mark += cMarkMs;
    }
    screenshot(QStringLiteral("task-started"));

    // The uploads of the interval that began at this start: a stop's record of a run stopped
    // above, and its screenshots, may still come in after the count.
    const auto intervalUploads = [&] {
        QList<ReceivedUpload> found;
        for (const ReceivedUpload& upload : uploadsSince(uploadsBefore)) {
            const QJsonObject body = UploadChecks::bodyOf(upload);
            const bool earlier =
                upload.path == UploadChecks::cRecordPath
                    ? body.value(QStringLiteral("isTrackerRunning")).toInt() == 0
                    : body.value(QStringLiteral("screenshot_time")).toString().toLongLong() <
                          startedMs / 1000 - 60;
            if (!earlier)
                found.append(upload);
        }
        return found;
    };
    // The interval ends at the second mark: four screenshots before it, then the record.
    const auto recordArrived = [&] {
        const QList<ReceivedUpload> uploads = intervalUploads();
        return std::any_of(uploads.cbegin(), uploads.cend(), [](const ReceivedUpload& upload) {
            return upload.path == UploadChecks::cRecordPath;
        });
    };
    QVERIFY2(waitFor(recordArrived, int((mark + cMarkMs - startedMs) / cSpeed) + 30000),
             "no activity record after the ten-minute mark");
    screenshot(QStringLiteral("interval-sent"));

    const QList<ReceivedUpload> uploads = intervalUploads();
    QCOMPARE(uploads.size(), 5);
    const QList<ReceivedUpload> shots = uploads.mid(0, 4);
    for (const ReceivedUpload& shot : shots) {
        // A desktop of 1920x1080 goes out whole.
        const QString problem = UploadChecks::screenshotProblem(shot, 1920);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    const QString problem = UploadChecks::recordProblem(uploads.at(4));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QJsonObject record = UploadChecks::bodyOf(uploads.at(4));

    QCOMPARE(record.value(QStringLiteral("user_id")).toInt(), m_standIn->userId());
    QCOMPARE(record.value(QStringLiteral("task_id")).toInt(), m_newTaskId);
    QCOMPARE(record.value(QStringLiteral("team_id")).toInt(), 1);
    QCOMPARE(record.value(QStringLiteral("isTrackerRunning")).toInt(), 1);
    QCOMPARE(record.value(QStringLiteral("offline")), QJsonValue(false));
    QCOMPARE(record.value(QStringLiteral("date_end")).toString(),
             QString::number((mark + cMarkMs) / 1000));
    const qint64 start = record.value(QStringLiteral("date_start")).toString().toLongLong();
    QVERIFY2(start >= mark / 1000 - 10 && start < mark / 1000, "the interval began elsewhere");
    // Two screenshots on their way side by side may be answered in either order.
    const auto sorted = [](const QJsonArray& entries) {
        QStringList texts;
        for (const QJsonValue& entry : entries)
            texts.append(QString::fromUtf8(QJsonDocument(entry.toObject()).toJson()));
        texts.sort();
        return texts;
    };
    QCOMPARE(sorted(record.value(QStringLiteral("screenshots")).toArray()),
             sorted(UploadChecks::pairedEntries(shots)));
    // Keys all the time, the pointer for the first half: the shares as fed, give or take the
    // ticks a busy machine loses.
    const int activity = record.value(QStringLiteral("activity")).toInt();
    QVERIFY2(activity >= 90 && activity <= 100, qPrintable(QString::number(activity)));
    QCOMPARE(record.value(QStringLiteral("keyboard_activity")).toInt(), activity);
    const int mouse = record.value(QStringLiteral("mouse_activity")).toInt();
    QVERIFY2(mouse >= 40 && mouse <= 55, qPrintable(QString::number(mouse)));
}
void TestRoad::step6_lostConnection()
{
    // The first upload meets the service's maintenance page, an answer that confirms nothing;
    // every later one is lost on the way: the link breaks before an answer comes back.
    const QStringList paths{UploadChecks::cRecordPath, UploadChecks::cScreenshotPath,
                            QStringLiteral("screenmonitor/uploadWorkingUserPhoto")};
    const int requestsBefore = int(m_standIn->server().requests().size());
    auto maintenanceAnswers = std::make_shared<int>(0);
    for (const QString& path : paths)
        m_standIn->server().setHandler(cApi + path, [maintenanceAnswers](const TestRequest&) {
            TestResponse answer;
            if (++*maintenanceAnswers == 1) {
                answer.headers = {{"Content-Type", "text/html"}};
                answer.body = "<html><body><h1>Down for maintenance</h1>"
                              "<p>We will be back shortly.</p></body></html>";
            } else {
                answer.corrupt = true;
            }
            return answer;
        });
    const auto dropped = [&] {
        QList<TestRequest> found;
        const QList<TestRequest> requests = m_standIn->server().requests().mid(requestsBefore);
        for (const TestRequest& request : requests)
            if (paths.contains(request.path().mid(cApi.size())))
                found.append(request);
        return found;
    };
    // The first screenshot of the interval goes out ten seconds after the mark, the next ones
    // every few minutes of the shifted clock.
    QVERIFY2(waitFor([&] { return !dropped().isEmpty(); }, 30000), "no upload was tried");
    QVERIFY2(waitFor([this] { return queuedFiles() > 0; }, 10000),
             "the upload the maintenance page answered is not kept in the queue");
    Window notice;
    QVERIFY2(waitFor([&] { return !(notice = windowOfSize(cLostConnection)).id.isEmpty(); }, 60000),
             "no lost-connection notice after an upload was dropped");
    screenshot(QStringLiteral("lost-connection"));
    click(notice, 215, 225); // "Work Off-Line"
    QVERIFY2(waitFor([&] { return windowOfSize(cLostConnection).id.isEmpty(); }, 10000),
             "the notice stays after \"Work Off-Line\"");
    QVERIFY2(queuedFiles() > 0, "the dropped upload is not kept in the queue");

    // The service returns; the member refreshes and the queue is sent.
    for (const QString& path : paths)
        m_standIn->restoreDefaultHandler(path);
    const int uploadsBefore = int(m_standIn->uploads().size());
    const QList<TestRequest> lost = dropped();
    QVERIFY(refreshLists(mainWindow()));
    QVERIFY2(waitFor([&] { return queuedFiles() == 0; }, 20000),
             "the queue folders are not empty after the service returned");
    screenshot(QStringLiteral("queue-sent"));

    // Each dropped upload arrives once, recognised by its time.
    const auto identity = [](const QJsonObject& body) {
        return body
            .value(body.contains(QStringLiteral("date_start")) ? QStringLiteral("date_start")
                                                               : QStringLiteral("screenshot_time"))
            .toString();
    };
    for (const TestRequest& request : lost) {
        const OpenedEnvelope opened =
            ServiceStandIn::openEnvelope(request.body, m_standIn->keys().privatePem);
        QVERIFY2(opened.ok, qPrintable(opened.problem));
        const QString id = identity(QJsonDocument::fromJson(opened.body).object());
        int arrived = 0;
        for (const ReceivedUpload& upload : uploadsSince(uploadsBefore))
            if (upload.path == request.path().mid(cApi.size()) &&
                identity(UploadChecks::bodyOf(upload)) == id)
                ++arrived;
        QVERIFY2(
            arrived == 1,
            qPrintable(
                QStringLiteral("%1 of %2 arrived %3 times").arg(request.path(), id).arg(arrived)));
    }
}
void TestRoad::step7_dailyLimit()
{
    // The service answers the next check of the member's tracking with a daily limit.
    const QString tracker = QStringLiteral("screenmonitor/userTracker");
    TestResponse limit;
    limit.headers = {{"Content-Type", "application/json"}};
    limit.body = R"({"success":{"timeTracking":"disable","reason":"daily-limit",)"
                 R"("message":"You have reached your daily limit of 8 hours."}})";
    // The limit stops the task at the next check, which a mark's record may also start.
    QVERIFY2(waitInsideAnInterval(), "the shifted clock stands");
    m_standIn->server().setRoute(cApi + tracker, limit);
    const int uploadsBefore = int(m_standIn->uploads().size());
    int checks = requestCount(tracker);
    Window main = mainWindow();
    QVERIFY(refreshLists(main));
    QVERIFY2(waitForRequest(tracker, checks), "the tracking was not checked again");

    Window notice;
    QVERIFY2(waitFor([&] { return !(notice = windowOfWidth(cRejectedWidth)).id.isEmpty(); }, 10000),
             "no rejected-tracking notice after the daily limit");
    screenshot(QStringLiteral("daily-limit"));

    // The task stops: the interval so far goes out as a stopped one, and the clock stands.
    const auto stoppedRecord = [&] {
        for (const ReceivedUpload& upload : uploadsSince(uploadsBefore))
            if (upload.path == UploadChecks::cRecordPath &&
                UploadChecks::bodyOf(upload).value(QStringLiteral("isTrackerRunning")).toInt() == 0)
                return true;
        return false;
    };
    QVERIFY2(waitFor(stoppedRecord, 10000), "no record of the stopped interval");
    main = mainWindow();
    const QRect digits = QRect(290, 90, 220, 55).translated(main.rect.topLeft());
    const QImage first = grab(digits);
    // Twenty seconds of the shifted clock.
    QTest::qWait(20 * 1000 / cSpeed);
    QVERIFY2(!differs(grab(digits), first), "the timer still runs");

    // Closed, the notice stays closed for the next check of the same verdict.
    click(notice, 20, 19);
    QVERIFY2(waitFor([&] { return windowOfWidth(cRejectedWidth).id.isEmpty(); }, 10000),
             "the notice did not close");
    checks = requestCount(tracker);
    QVERIFY(refreshLists(main));
    QVERIFY2(waitForRequest(tracker, checks), "the tracking was not checked again");
    // Five seconds of the shifted clock for the answer to be read.
    QTest::qWait(5 * 1000 / cSpeed);
    QVERIFY2(windowOfWidth(cRejectedWidth).id.isEmpty(), "the notice showed a second time");
    screenshot(QStringLiteral("notice-closed"));
    m_standIn->restoreDefaultHandler(tracker);
}

void TestRoad::step8_quitAndResume()
{
    // The service lets the member track again.
    const QString clock = QStringLiteral("screenmonitor/getCurrentTime");
    Window main = mainWindow();
    QVERIFY2(startFirstRow(main), "the task did not start again");
    screenshot(QStringLiteral("started-again"));
    // Past the first ten seconds, so the interval so far is worth a record.
    const int uploadsBefore = int(m_standIn->uploads().size());
    QVERIFY2(
        waitFor([&] { return uploadArrivedSince(uploadsBefore, UploadChecks::cScreenshotPath); },
                10000),
        "no screenshot after the start");

    // Quit with the task running: the process ends, the interval's record goes out first.
    const int recordsBefore = int(m_standIn->uploads().size());
    QVERIFY2(quitFromMenu(), "the tracker did not end after Quit");
    screenshot(QStringLiteral("quit"));
    const auto recordSince = [&](int index) {
        for (const ReceivedUpload& upload : uploadsSince(index))
            if (upload.path == UploadChecks::cRecordPath &&
                UploadChecks::bodyOf(upload).value(QStringLiteral("task_id")).toInt() ==
                    m_newTaskId)
                return true;
        return false;
    };
    QVERIFY2(recordSince(recordsBefore) || queuedFiles() > 0,
             "the running interval was neither sent nor queued at the quit");

    // A home as an older build leaves it, or one whose saved lists were lost: no saved
    // organization.
    for (const char* name : {"orgId", "orgName"})
        QFile::remove(AppData::folder() + QLatin1Char('/') + QLatin1String(name));

    // Started again, the tracker resumes the task: it asks for the service's clock as every
    // start does, and the first screenshot of the run follows.
    const int clockChecks = requestCount(clock);
    const int uploadsAtStart = int(m_standIn->uploads().size());
    QVERIFY(launchTracker());
    QVERIFY2(waitForRequest(clock, clockChecks, 30000), "the task did not resume");
    QVERIFY2(
        waitFor([&] { return uploadArrivedSince(uploadsAtStart, UploadChecks::cScreenshotPath); },
                15000),
        "no screenshot after the task resumed");
    QVERIFY2(waitFor([this] { return mainWindow().rect.width() >= cWideWidth; }, 10000),
             "the timer screen did not come back");
    screenshot(QStringLiteral("resumed"));
}

void TestRoad::step9_organizationChanged()
{
    Window main = mainWindow();
    const QRect digits = QRect(290, 90, 220, 55).translated(main.rect.topLeft());
    const QString team = QStringLiteral("screenmonitor/team/currentteam");

    // The home had no saved organization: the service's first answer only set it. Once more,
    // with the same organization, and the task runs on without a notice.
    int answers = requestCount(team);
    QVERIFY(refreshLists(main));
    QVERIFY2(waitForRequest(team, answers), "the organization was not asked for");
    // Five seconds of the shifted clock for the answer to be read.
    QTest::qWait(5 * 1000 / cSpeed);
    QVERIFY2(windowOfWidth(cRejectedWidth).id.isEmpty(),
             "a notice shows though the organization did not change");
    const QImage running = grab(digits);
    QVERIFY2(waitFor([&] { return differs(grab(digits), running); }, 10000),
             "the timer does not run after the resume");
    screenshot(QStringLiteral("same-organization"));

    // The organization changes at the service.
    QVERIFY2(waitInsideAnInterval(), "the shifted clock stands");
    m_standIn->setOrganization(2, QStringLiteral("Second Organization"));
    const int uploadsBefore = int(m_standIn->uploads().size());
    answers = requestCount(team);
    QVERIFY(refreshLists(main));
    QVERIFY2(waitForRequest(team, answers), "the organization was not asked for");
    Window notice;
    QVERIFY2(waitFor([&] { return !(notice = windowOfWidth(cRejectedWidth)).id.isEmpty(); }, 10000),
             "no notice after the organization changed");

    // Under the notice the task has stopped: its interval went out as a stopped one, and the
    // clock stands.
    const auto stoppedRecord = [&] {
        for (const ReceivedUpload& upload : uploadsSince(uploadsBefore))
            if (upload.path == UploadChecks::cRecordPath &&
                UploadChecks::bodyOf(upload).value(QStringLiteral("isTrackerRunning")).toInt() ==
                    0 &&
                UploadChecks::bodyOf(upload).value(QStringLiteral("task_id")).toInt() ==
                    m_newTaskId)
                return true;
        return false;
    };
    QVERIFY2(waitFor(stoppedRecord, 10000), "no record of the stopped interval");
    // The lists of the new organization and the day's times may still redraw the clock once;
    // a running one never stands still for twenty seconds of the shifted clock.
    const auto standsStill = [&] {
        const QImage before = grab(digits);
        QTest::qWait(20 * 1000 / cSpeed);
        return !differs(grab(digits), before);
    };
    QVERIFY2(waitFor(standsStill, 15000), "the timer still runs under the notice");
    screenshot(QStringLiteral("organization-changed"));
    QVERIFY2(fileText(m_work + QStringLiteral("/tracker/logFile.txt"))
                 .contains(QStringLiteral("stopped: the organization changed")),
             "the log does not say why the task stopped");

    click(notice, 20, 19);
    QVERIFY2(waitFor([&] { return windowOfWidth(cRejectedWidth).id.isEmpty(); }, 10000),
             "the notice did not close");
}

void TestRoad::step10_signOut()
{
    const QString token = m_standIn->token();
    const QStringList lookup{QStringLiteral("lookup"), QStringLiteral("server"),
                             QStringLiteral("CorvaneTimeTracker"), QStringLiteral("user"),
                             QStringLiteral("AuthToken")};
    // Signed in, the secret store holds the token: the lookup below finds what it looks for.
    QCOMPARE(QString::fromUtf8(run(QStringLiteral("secret-tool"), lookup)).trimmed(), token);

    // The member starts the task again and signs out while it runs.
    Window main = mainWindow();
    QVERIFY2(startFirstRow(main), "the task did not start again");
    const qint64 startedMs = m_lastClockCheckMs;
    // Past the first ten seconds, so the interval is worth a record.
    const int uploadsAtStart = int(m_standIn->uploads().size());
    QVERIFY2(
        waitFor([&] { return uploadArrivedSince(uploadsAtStart, UploadChecks::cScreenshotPath); },
                10000),
        "no screenshot after the start");
    screenshot(QStringLiteral("running-before-sign-out"));

    // A new task is being typed when the member signs out: its window goes with the session.
    click(main, 487, 182); // "+"
    Window form;
    QVERIFY2(waitFor([&] { return !(form = windowOfSize(cCreateTask)).id.isEmpty(); }, 10000),
             "the create-task window did not open");
    click(form, 215, 318);
    typeText(QStringLiteral("Left open at the sign-out"));
    const int creates = requestCount(QStringLiteral("screenmonitor/task/create"));

    QVERIFY(openMenu(main));
    screenshot(QStringLiteral("menu"));
    QVERIFY2(waitInsideAnInterval(), "the shifted clock stands");
    const qint64 signOutMs = m_clock.nowMs();
    click(main, 700, 371); // "Sign Out"
    QVERIFY2(waitForMainSize(cSignIn), "no sign-in screen after signing out");
    QVERIFY2(waitFor([&] { return windowOfSize(cCreateTask).id.isEmpty(); }, 10000),
             "the create-task window stays over the sign-in form");
    screenshot(QStringLiteral("signed-out"));
    QCOMPARE(requestCount(QStringLiteral("screenmonitor/task/create")), creates);

    // The running interval reached the service for the member, stopped, up to the sign-out.
    QJsonObject stopped;
    int stoppedBy = 0;
    QVERIFY2(waitFor(
                 [&] {
                     for (const ReceivedUpload& upload : uploadsSince(uploadsAtStart)) {
                         const QJsonObject body = UploadChecks::bodyOf(upload);
                         if (upload.path == UploadChecks::cRecordPath &&
                             body.value(QStringLiteral("isTrackerRunning")).toInt() == 0) {
                             stoppedBy = upload.memberId;
                             stopped = body;
                             return true;
                         }
                     }
                     return false;
                 },
                 15000),
             "the running interval did not reach the service at the sign-out");
    QCOMPARE(stoppedBy, m_standIn->userId());
    QCOMPARE(stopped.value(QStringLiteral("user_id")).toInt(), m_standIn->userId());
    const qint64 start = stopped.value(QStringLiteral("date_start")).toString().toLongLong();
    const qint64 end = stopped.value(QStringLiteral("date_end")).toString().toLongLong();
    // From the start, or the last ten-minute mark after it, to the click.
    QVERIFY2(start >= startedMs / 1000 - 2 && end >= signOutMs / 1000 - 2 && end > start,
             qPrintable(QStringLiteral("the interval %1..%2 for a run of %3..%4")
                            .arg(start)
                            .arg(end)
                            .arg(startedMs / 1000)
                            .arg(signOutMs / 1000)));
    // Nothing is left waiting for anybody.
    QVERIFY2(waitFor([this] { return queuedFiles() == 0; }, 15000),
             "uploads are left in the queue after the sign-out");
    // The task on the row clicked, which the lists of the new organization decide.
    QVERIFY2(fileText(m_work + QStringLiteral("/tracker/logFile.txt"))
                 .contains(QStringLiteral("Tracking of task %1 stopped: the member signed out")
                               .arg(stopped.value(QStringLiteral("task_id")).toInt())),
             "the log does not say which task the sign-out stopped");

    QVERIFY2(waitFor([&] { return run(QStringLiteral("secret-tool"), lookup).isEmpty(); }, 10000),
             "the token is still in the secret store");
    // Nor in any file under the home folder.
    QDirIterator files(QDir::homePath(), QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QVERIFY2(!file.readAll().contains(token.toUtf8()),
                 qPrintable(QStringLiteral("the token is in %1").arg(path)));
    }
}

void TestRoad::step11_signInAgain()
{
    // The staging question was met at the first sign-in.
    m_standIn->setQualityAssurance(false);
    Window main = mainWindow();
    QCOMPARE(main.rect.size(), cSignIn);
    // A key pressed before any click reaches neither input: the page shows with none focused.
    key(QStringLiteral("x"));
    const QString login = QStringLiteral("screenmonitor/user/login");
    const int logins = requestCount(login);
    // The first click after the menu's "Sign Out" already goes into the e-mail input.
    click(main, 206, 238);
    typeText(m_standIn->email());
    click(main, 206, 296);
    typeText(m_standIn->password());
    screenshot(QStringLiteral("sign-in-again-filled"));
    key(QStringLiteral("Return"));
    QVERIFY2(waitForRequest(login, logins), "the sign-in request did not arrive");
    const QJsonObject sent = QJsonDocument::fromJson(lastRequest(login).body).object();
    QCOMPARE(sent.value(QStringLiteral("email")).toString(), m_standIn->email());
    QCOMPARE(sent.value(QStringLiteral("password")).toString(), m_standIn->password());
    QVERIFY2(
        waitFor(
            [&] { return mainWindow().rect.width() >= 400 && mainWindow().rect.size() != cSignIn; },
            15000),
        "no timer screen after signing in again");
    screenshot(QStringLiteral("signed-in-again"));
}

// The gear turns a step on each entry and exit of the pointer; after any number of passes over
// it, a click on it opens the menu.
void TestRoad::step12_gearAfterPointerPasses()
{
    Window main = mainWindow();
    const QRect menuRow(640, 52, 100, 22);
    const auto moveTo = [&](int x, int y) {
        const QPoint at = main.rect.topLeft() + QPoint(x, y);
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    };
    for (int passes = 0; passes <= 13; ++passes) {
        for (int i = 0; i < passes; ++i) {
            moveTo(778, 19);
            moveTo(600, 19);
        }
        click(main, 778, 19); // the gear
        QVERIFY2(waitFor([&] { return hasText(main, menuRow); }, 10000),
                 qPrintable(QStringLiteral("no menu after %1 passes").arg(passes)));
        if (passes == 13)
            screenshot(QStringLiteral("menu-after-passes"));
        // The click that closes the menu does nothing else.
        click(main, 600, 19);
        QVERIFY2(waitFor([&] { return !hasText(main, menuRow); }, 10000), "the menu did not close");
        QCOMPARE(mainWindow().rect, main.rect);
    }
}

QTEST_GUILESS_MAIN(TestRoad)

#include "tst_road.moc"
