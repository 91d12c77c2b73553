// A new task list in the timer screen's list, and that list scrolling, on a private X server:
//
//   bench_tasklist [--runs N] [--tasks N ...]
//
// The real main window (qrc:/Corvane/main.qml with the real Base, started as the executable starts
// it) is brought to the timer screen with tasks and projects side by side. For each list size:
//  - arrival: the list is handed to Models as the network thread's reply hands it over; the time
//    from that call to the first frameSwapped that shows rows in "lvTasks", once into an empty
//    list and once replacing a shown list of the same size;
//  - scroll: "lvTasks" is moved by contentY steps, one step per frame, and each frame is timed
//    from the step to its frameSwapped (the whole work of the frame: the view's new rows, the
//    scene graph update, the rendering and the copy to the X server).
// The Qt Quick backend is the tracker's own choice: the software one unless QT_QUICK_BACKEND or
// QSG_RHI_BACKEND says otherwise. Frames are
// not held back to the display's rate: the window asks for the next frame at once
// (QT_QPA_UPDATE_IDLE_TIME=0), so a frame's time is its work, not a timer's wait.
#include "core/appstart.h"
#include "core/base.h"
#include "core/gui.h"
#include "core/logger.h"
#include "core/resourceonlynetwork.h"
#include "models/models.h"
#include "monitoring/x11testserver.h"
#include "support/benchprocess.h"
#include "support/typicaltasks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace BenchProcess;

double toMs(qint64 ns)
{
    return ns / 1e6;
}

QObject* findNamed(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    if (QObject* found = item->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return found;
    const auto children = item->childItems();
    for (QQuickItem* child : children) {
        if (QObject* found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

// Runs the event loop until the window has swapped a frame for which done() holds; the moment
// of that swap, or -1 after timeoutMs.
qint64 swapWhen(QQuickWindow* window, const std::function<bool()>& done, int timeoutMs)
{
    QEventLoop loop;
    qint64 swapped = -1;
    // Direct: the moment of the swap counts, not when the event loop hears of it.
    const auto connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (swapped < 0 && done()) {
                swapped = monotonicNs();
                loop.quit();
            }
        },
        Qt::DirectConnection);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return swapped;
}

// Lets the window draw whatever is pending and the back end's start-up work settle.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Stats
{
    double median = 0;
    double p99 = 0;
    double max = 0;
    double min = 0;
    size_t count = 0;
    size_t over16 = 0;
};

Stats statsOf(std::vector<double> values)
{
    Stats s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    s.count = values.size();
    s.median = values[values.size() / 2];
    s.p99 = values[size_t(std::ceil(0.99 * double(values.size()))) - 1];
    s.max = values.back();
    s.min = values.front();
    s.over16 = size_t(std::count_if(values.begin(), values.end(), [](double v) { return v > 16; }));
    return s;
}

// The timer screen of the real main window, with its task list.
class TimerScreen
{
public:
    TimerScreen()
    {
        AppStart::prepareEngine(m_base, m_engine, m_networkAccessFactory);
        m_engine.load(QUrl(QStringLiteral("qrc:/Corvane/main.qml")));
        // The objects the interface itself sees.
        m_gui = qobject_cast<Gui*>(singleton("Gui"));
        m_models = qobject_cast<Models*>(singleton("Models"));
    }

    bool open()
    {
        const auto roots = m_engine.rootObjects();
        m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
        if (!m_window || !m_gui || !m_models)
            return false;
        // The screens behind the splash are made once the splash has shown.
        QElapsedTimer made;
        made.start();
        while (!m_window->property("screensWanted").toBool() && made.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // No splash wait and no sign-in: the screen after it, then the timer screen itself.
        if (QObject* launch = findNamed(m_window->contentItem(), QStringLiteral("timerLaunch")))
            launch->setProperty("running", false);
        m_gui->splashScreenFinished();
        if (m_gui->currentScreen() == Defines::Screen::ScreenWelcome)
            m_gui->welcomeScreenFinished();
        m_gui->showTimerScreen();
        m_window->setProperty("viewMode", 1);
        m_list = qobject_cast<QQuickItem*>(findNamed(m_window->contentItem(), "lvTasks"));
        if (!m_list)
            return false;
        const qint64 shown = swapWhen(
            m_window, [this] { return m_window->isExposed() && m_list->isVisible(); }, 10000);
        settle(1000);
        return shown > 0;
    }

    QQuickWindow* window() const { return m_window; }
    QQuickItem* list() const { return m_list; }
    Models& models() { return *m_models; }

    int rows() const { return m_list->property("count").toInt(); }

    // Rows of the list that the scene shows.
    bool showsRows() const
    {
        auto* content = m_list->property("contentItem").value<QQuickItem*>();
        if (!content || rows() == 0)
            return false;
        const auto delegates = content->childItems();
        return std::any_of(delegates.begin(), delegates.end(),
                           [](QQuickItem* row) { return row->isVisible() && row->height() > 0; });
    }

private:
    QObject* singleton(const char* name)
    {
        const int typeId = qmlTypeId("Corvane", 1, 0, name);
        return typeId < 0 ? nullptr : m_engine.singletonInstance<QObject*>(typeId);
    }

    Base m_base;
    ResourceOnlyNetworkAccessFactory m_networkAccessFactory;
    QQmlApplicationEngine m_engine;
    QQuickWindow* m_window = nullptr;
    QQuickItem* m_list = nullptr;
    Gui* m_gui = nullptr;
    Models* m_models = nullptr;
};

struct Arrival
{
    double toFrameMs = -1;
    double modelMs = 0;
};

// Hands the list over as the network thread's reply does and waits for the frame showing it.
Arrival arrive(TimerScreen& screen, const QList<QJsonObject>& tasks)
{
    Arrival arrival;
    const qint64 start = monotonicNs();
    screen.models().onUpdateTaskModel(tasks);
    arrival.modelMs = toMs(monotonicNs() - start);
    const qint64 swapped = swapWhen(
        screen.window(), [&] { return screen.showsRows(); }, 30000);
    if (swapped > 0)
        arrival.toFrameMs = toMs(swapped - start);
    return arrival;
}

// One contentY step per frame, stepPx each, for at most `frames` frames or to the list's end;
// each frame's time from its step to its swap.
std::vector<double> scroll(TimerScreen& screen, double stepPx, int frames)
{
    QQuickItem* list = screen.list();
    list->setProperty("contentY", list->property("originY"));
    settle(200);
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame) {
        const double origin = list->property("originY").toDouble();
        const double end = origin + list->property("contentHeight").toDouble() - list->height();
        const double from = list->property("contentY").toDouble();
        const double to = std::min(end, from + stepPx);
        if (to <= from)
            break;
        const qint64 start = monotonicNs();
        list->setProperty("contentY", to);
        const qint64 swapped = swapWhen(
            screen.window(), [] { return true; }, 5000);
        if (swapped < 0)
            break;
        times.push_back(toMs(swapped - start));
    }
    return times;
}

int usage()
{
    std::fprintf(stderr, "usage: bench_tasklist [--runs N] [--tasks N ...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--tasks" && i + 1 < argc)
            sizes.push_back(std::max(1, std::atoi(argv[++i])));
        else
            return usage();
    }
    if (sizes.empty())
        sizes = {1000, 10000};

    FreshHome home;
    Xvfb xvfb;
    if (!BenchProcess::startDesktop(xvfb))
        return 1;
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");

    Logger::setup();
    Logger::install();
    QApplication app(argc, argv);
    AppStart::prepareApplication();
    TimerScreen screen;
    if (!screen.open()) {
        std::fprintf(stderr, "the timer screen with its task list did not show\n");
        return 1;
    }
    const QSizeF listSize = screen.list()->size();
    std::printf("backend %s, Xvfb 1920x1080, window %dx%d, list %.0fx%.0f, %d runs of each "
                "arrival\n\n",
                screen.window()->rendererInterface()->graphicsApi() ==
                        QSGRendererInterface::Software
                    ? "software"
                    : "other than software",
                screen.window()->width(), screen.window()->height(), listSize.width(),
                listSize.height(), runs);

    const double rowHeight = screen.list()->property("rowHeight").toDouble();
    struct Pattern
    {
        const char* name;
        double rowsPerFrame;
    };
    // A slow wheel, a quick flick, and the scroll bar's thumb dragged through the whole list.
    const Pattern patterns[] = {{"0.25 row/frame", 0.25}, {"3 rows/frame", 3}, {"whole list", 0}};
    constexpr int cScrollFrames = 600;

    std::printf("| tasks | rows | into empty list, ms | of which Models, ms | replacing the list, "
                "ms |\n|---|---|---|---|---|\n");
    std::vector<std::string> scrollLines;
    for (const int size : sizes) {
        const QList<QJsonObject> tasks = BenchData::typicalTasks(size);
        std::vector<double> fresh, model, replacing;
        for (int run = 0; run < runs; ++run) {
            screen.models().onUpdateTaskModel({});
            settle(300);
            const Arrival a = arrive(screen, tasks);
            if (a.toFrameMs >= 0) {
                fresh.push_back(a.toFrameMs);
                model.push_back(a.modelMs);
            }
            settle(300);
            const Arrival r = arrive(screen, tasks);
            if (r.toFrameMs >= 0)
                replacing.push_back(r.toFrameMs);
        }
        std::printf("| %d | %d | %s | %s | %s |\n", size, screen.rows(),
                    qPrintable(medianRange(fresh)), qPrintable(medianRange(model)),
                    qPrintable(medianRange(replacing)));
        std::fflush(stdout);

        for (const Pattern& pattern : patterns) {
            const double travel =
                screen.list()->property("contentHeight").toDouble() - screen.list()->height();
            const double step = pattern.rowsPerFrame > 0 ? pattern.rowsPerFrame * rowHeight
                                                         : travel / cScrollFrames;
            const Stats s = statsOf(scroll(screen, step, cScrollFrames));
            char line[256];
            std::snprintf(line, sizeof line, "| %d | %s | %zu | %.2f | %.2f | %.2f | %zu |\n", size,
                          pattern.name, s.count, s.median, s.p99, s.max, s.over16);
            scrollLines.emplace_back(line);
        }
    }
    std::printf("\n| tasks | scroll | frames | median, ms | p99, ms | max, ms | over 16 ms |\n"
                "|---|---|---|---|---|---|---|\n");
    for (const std::string& line : scrollLines)
        std::printf("%s", line.c_str());
    return 0;
}
