// Runs against a private Xvfb server with two screens: the screenshots of the desktop and the
// application of the active window come from a real X server.
#include "core/metatypes.h"
#include "monitoring/trackingactivity.h"
#include "monitortestclock.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const QDateTime cStart(QDate(2026, 12, 14), QTime(9, 0, 0));
constexpr int cFirstWidth = 1366;
constexpr int cFirstHeight = 768;
constexpr int cSecondWidth = 800;
constexpr int cSecondHeight = 600;

// A private X server for the whole test program.
class Xvfb
{
public:
    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        const std::string fd = std::to_string(fds[1]);
        const std::string first =
            std::to_string(cFirstWidth) + "x" + std::to_string(cFirstHeight) + "x24";
        const std::string second =
            std::to_string(cSecondWidth) + "x" + std::to_string(cSecondHeight) + "x24";
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(),    "-nolisten", "tcp",
                              "-screen",      "0",          first.c_str(), "-screen",   "1",
                              second.c_str(), nullptr};
        if (posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            return false;
        ::close(fds[1]);
        std::string display;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            display += c;
        ::close(fds[0]);
        if (display.empty())
            return false;
        qputenv("DISPLAY", QByteArray(":") + display.c_str());
        return true;
    }
    ~Xvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = 0;
};

// Windows and the root's active-window property, set the way a window manager would.
class WindowManager
{
public:
    WindowManager()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_activeAtom = atom("_NET_ACTIVE_WINDOW");
        m_pidAtom = atom("_NET_WM_PID");
    }
    ~WindowManager() { xcb_disconnect(m_connection); }

    xcb_window_t window(uint32_t pid)
    {
        const xcb_window_t id = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, id, m_root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (pid)
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, m_pidAtom,
                                XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_aux_sync();
        return id;
    }
    void activate(xcb_window_t id)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, m_activeAtom,
                            XCB_ATOM_WINDOW, 32, 1, &id);
        xcb_aux_sync();
    }
    void destroy(xcb_window_t id)
    {
        xcb_destroy_window(m_connection, id);
        xcb_aux_sync();
    }

private:
    void xcb_aux_sync()
    {
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t value = reply->atom;
        free(reply);
        return value;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_activeAtom = 0;
    xcb_atom_t m_pidAtom = 0;
};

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
    if (!server.start()) {
        fprintf(stderr, "Xvfb could not be started\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TestX11Monitor test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11monitor.moc"
