#include "windowtest.h"

#include <QScreen>

using namespace WindowTest;

namespace {

// The signed-in member of the stand-in is user 7.
const int cOwnTask = 301;
const int cOthersTask = 302;

} // namespace

// The task windows as a signed-in member uses them; every request they cause is checked where
// it arrives, at the stand-in of the service.
class TestTaskWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void deleteFaces_data();
    void deleteFaces();
    void deleteSendsTheRequest();
    void deleteFaceFollowsTheTaskWhileShown();
    void deleteClosesOnSignOutAndOnZero();

private:
    void addTasks();
    QQuickWindow* showWindow(Defines::Window request, int taskId, const QString& objectName);

    std::unique_ptr<SignedIn> m_app;
};

void TestTaskWindows::initTestCase()
{
    registerCrossThreadMetaTypes();
    qputenv("XDG_SESSION_TYPE", "x11");
    TestPki::trustInThisProcess(TestPki::localServerIdentity().authority);
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
}

void TestTaskWindows::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
    m_app = std::make_unique<SignedIn>();
    addTasks();
}

void TestTaskWindows::cleanup()
{
    m_app.reset();
}

void TestTaskWindows::addTasks()
{
    QJsonArray& tasks = m_app->standIn.tasks();
    tasks.append(taskRecord(cOwnTask, QStringLiteral("Own task"), 21, 11, QStringLiteral("Todo"),
                            QStringLiteral("High"), 7, QStringLiteral("2025-03-05 10:00:00"),
                            QStringLiteral("<p>First line</p>")));
    tasks.append(taskRecord(cOthersTask, QStringLiteral("Someone else's task"), 21, 11,
                            QStringLiteral("In Progress"), QString(), 99, QString(), QString()));
}

// As the task list, the details pane and the menus ask for a window.
QQuickWindow* TestTaskWindows::showWindow(Defines::Window request, int taskId,
                                          const QString& objectName)
{
    m_app->host.gui().showWindow(request, taskId);
    QCoreApplication::processEvents();
    return m_app->window(objectName);
}

void TestTaskWindows::deleteFaces_data()
{
    QTest::addColumn<int>("taskId");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("hasButton");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("cancelTop");

    QTest::newRow("creator") << cOwnTask
                             << QStringLiteral("Are you sure you want this task to be deleted?")
                             << true << QRect(745, 340, 430, 300) << 258;
    // 540 - 250 / 1.5 = 373.33
    QTest::newRow("other member") << cOthersTask
                                  << QStringLiteral(
                                         "You can't delete a task which is not created by you!")
                                  << false << QRect(745, 373, 430, 250) << 208;
    QTest::newRow("task not in the list")
        << 999 << QStringLiteral("You can't delete a task which is not created by you!") << false
        << QRect(745, 373, 430, 250) << 208;
}

void TestTaskWindows::deleteFaces()
{
    QFETCH(int, taskId);
    QFETCH(QString, message);
    QFETCH(bool, hasButton);
    QFETCH(QRect, geometry);
    QFETCH(int, cancelTop);

    QVERIFY(m_app->start());
    QQuickWindow* window =
        showWindow(Defines::Window::WindowDeleteTask, taskId, QStringLiteral("wndDeleteTask"));
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->geometry(), geometry);
    QCOMPARE(itemIn(window, QStringLiteral("lblHeading"))->property("text").toString(),
             QStringLiteral("Delete Task"));
    QCOMPARE(itemIn(window, QStringLiteral("lblMessage"))->property("text").toString(), message);
    QCOMPARE(itemIn(window, QStringLiteral("btnDelete"))->isVisible(), hasButton);
    QCOMPARE(itemIn(window, QStringLiteral("lblCancel"))->y(), cancelTop);
    m_app->host.grab(window, QStringLiteral("delete-task-") + QTest::currentDataTag());

    // Where the button would be, a click does nothing for someone else's task.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(215, 206));
    QTest::qWait(300);
    QCOMPARE(window->isVisible(), !hasButton);
    if (!hasButton) {
        QVERIFY(taskRequests(m_app->standIn).isEmpty());
        click(itemIn(window, QStringLiteral("lblCancel")));
        QTRY_VERIFY(!window->isVisible());
    }
}

void TestTaskWindows::deleteSendsTheRequest()
{
    QVERIFY(m_app->start());
    QQuickWindow* window =
        showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QTRY_VERIFY(window->isVisible());

    // Cancel sends nothing.
    click(itemIn(window, QStringLiteral("lblCancel")));
    QTRY_VERIFY(!window->isVisible());
    window =
        showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QTRY_VERIFY(window->isVisible());
    click(itemIn(window, QStringLiteral("btnDelete")));
    QTRY_VERIFY(!window->isVisible());
    QTRY_COMPARE(taskRequests(m_app->standIn),
                 QStringList{QStringLiteral("DELETE screenmonitor/task/delete/301")});
}

void TestTaskWindows::deleteFaceFollowsTheTaskWhileShown()
{
    QVERIFY(m_app->start());
    QQuickWindow* window =
        showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QTRY_VERIFY(window->isVisible());
    window->setPosition(5, 5);
    showWindow(Defines::Window::WindowDeleteTask, cOthersTask, QStringLiteral("wndDeleteTask"));
    QCOMPARE(window->geometry(), QRect(745, 373, 430, 250));
    QVERIFY(!itemIn(window, QStringLiteral("btnDelete"))->isVisible());
    showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QCOMPARE(window->geometry(), QRect(745, 340, 430, 300));
    QVERIFY(itemIn(window, QStringLiteral("btnDelete"))->isVisible());
}

void TestTaskWindows::deleteClosesOnSignOutAndOnZero()
{
    QVERIFY(m_app->start());
    QQuickWindow* window =
        showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QTRY_VERIFY(window->isVisible());
    showWindow(Defines::Window::WindowDeleteTask, 0, QStringLiteral("wndDeleteTask"));
    QVERIFY(!window->isVisible());
    showWindow(Defines::Window::WindowDeleteTask, 0, QStringLiteral("wndDeleteTask"));
    QVERIFY(!window->isVisible());

    window =
        showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QTRY_VERIFY(window->isVisible());
    m_app->host.base().signOut();
    QTRY_VERIFY(!window->isVisible());
    QTRY_COMPARE(m_app->host.base().userId(), 0);
    // Nobody signed in: nothing opens.
    showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QVERIFY(!window->isVisible());

    // Signed in again within the run: the creator test follows the member signed in now.
    QVERIFY(m_app->host.base().userLogin(m_app->standIn.email(), m_app->standIn.password()));
    QTRY_COMPARE(m_app->host.base().userId(), m_app->standIn.userId());
    showWindow(Defines::Window::WindowDeleteTask, cOwnTask, QStringLiteral("wndDeleteTask"));
    QTRY_VERIFY(window->isVisible());
    QVERIFY(itemIn(window, QStringLiteral("btnDelete"))->isVisible());
    QVERIFY(taskRequests(m_app->standIn).isEmpty());
}

int main(int argc, char** argv)
{
    useScreen(1920, 1080);
    // As the program: the tray falls back to Qt Widgets.
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestTaskWindows test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_taskwindows.moc"
