#include "uihost.h"

#include "core/appdata.h"
#include "core/metatypes.h"
#include "models/models.h"
#include "models/taskmodel.h"
#include "monitoring/monitortestclock.h"
#include "monitoring/screenmonitor.h"
#include "network/network.h"
#include "support/fifowatch.h"
#include "support/servicestandin.h"
#include "support/testpki.h"
#include "support/uploadchecks.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString cLoginPath = QStringLiteral("/api/v1/screenmonitor/user/login");

// The stand-in's demo tasks.
constexpr int cDemoTaskCount = 6;

// Delegates and popup contents have no object parent to search: walk the visual tree.
QQuickItem* findVisual(QQuickItem* item, const QString& name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findVisual(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem* need(UiHost& host, const QString& name)
{
    QQuickItem* item = host.item(name);
    if (!item && host.window())
        item = findVisual(host.window()->contentItem(), name);
    if (!item)
        qWarning("no item %s", qPrintable(name));
    return item;
}

// The zoom the main window chose at start (the offscreen screen is low enough to make it start
// below 100 %): the status strip is 40 design pixels high.
qreal zoomOf(UiHost& host)
{
    QQuickItem* strip = findVisual(host.window()->contentItem(), QStringLiteral("viewBottomMenu"));
    return strip ? strip->height() / 40 : 1;
}

// A screen change raises the zoom a tenth for a moment; sizes measured then are off by that.
bool zoomSettled(UiHost& host)
{
    return QTest::qWaitFor(
        [&] { return !host.find(QStringLiteral("timerFix"))->property("running").toBool(); }, 5000);
}

// Asks for a refresh through ask until the network thread takes one: the refresh before it holds
// the throttle for a moment, which the test shortens.
bool refreshTaken(UiHost& host, const std::function<void()>& ask)
{
    host.inNetworkThread([](Network* n) {
        Network::Intervals intervals;
        intervals.refreshThrottleMs = 100;
        n->setIntervals(intervals);
    });
    QSignalSpy status(&host.base(), &Base::signalChangeUpdateStatus);
    return QTest::qWaitFor(
        [&] {
            for (const QList<QVariant>& args : std::as_const(status)) {
                if (args.first().toBool())
                    return true;
            }
            ask();
            return false;
        },
        10000);
}

QPoint centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void click(UiHost& host, QQuickItem* item)
{
    if (!item) {
        QTest::qFail("nothing to click", __FILE__, __LINE__);
        return;
    }
    QTest::mouseClick(host.window(), Qt::LeftButton, {}, centreOf(item));
}

// Types as a person does, one key after the other.
void typeText(QWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

void hover(UiHost& host, QQuickItem* item)
{
    if (!item) {
        QTest::qFail("nothing to hover", __FILE__, __LINE__);
        return;
    }
    QTest::mouseMove(host.window(), centreOf(item));
}

// An item of one task row, found below the row by its name.
QQuickItem* rowItem(UiHost& host, int taskId, const QString& name = {})
{
    QQuickItem* row =
        findVisual(host.window()->contentItem(), QStringLiteral("rectTaskRow_%1").arg(taskId));
    if (!row || name.isEmpty())
        return row;
    return findVisual(row, name);
}

int loginRequests(ServiceStandIn& standIn)
{
    int count = 0;
    for (const TestRequest& request : standIn.server().requests())
        count += request.path() == cLoginPath ? 1 : 0;
    return count;
}

QString text(UiHost& host, const QString& name)
{
    QObject* object = host.find(name);
    if (!object && host.window())
        object = findVisual(host.window()->contentItem(), name);
    return object ? object->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

// A demo task's due day as the rows show it: the stand-in sets them days from today.
QString dueDay(int daysFromToday)
{
    return QLocale(QLocale::English)
        .toString(QDate::currentDate().addDays(daysFromToday), QStringLiteral("dd/MMM/yyyy"));
}

// The names of the rows, top to bottom.
QStringList rowNames(QQuickItem* list)
{
    QStringList names;
    const int count = list->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* row = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row),
                                  Q_ARG(int, i));
        QQuickItem* name = findVisual(row, QStringLiteral("lblRowTaskName"));
        names.append(name ? name->property("text").toString() : QStringLiteral("<no row>"));
    }
    return names;
}

QList<QJsonObject> records(const char* json)
{
    QList<QJsonObject> list;
    for (const QJsonValue& value : QJsonDocument::fromJson(json).array())
        list.append(value.toObject());
    return list;
}

} // namespace

// The screens as a person meets them: the real main window, the real back end and, where the
// service is needed, its stand-in on 127.0.0.1.
class TestViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void welcomePagesEndOnTheSecondClick();
    void unsupportedWindowingSystemShowsTheMessage();
    void signInThroughTheFormShowsTheStandInsTasks();
    void unusableSignInAnswerIsReported();
    void secondSignInWhileTheFirstWaits();
    void blockedSignInPageTakesNoInput();
    void taskListSearchFilterAndSort();
    void clockAndRowsStartAndStopTasks();
    void switchWhileIdleStartsTheChosenTask();
    void switchKeepsTheDayTotal_data();
    void switchKeepsTheDayTotal();
    void refreshClickDuringThePauseIsKept();
    void rowMenuActsOnTheRowThatOpenedIt();
    void clockWithoutTaskAndEstimateMark_data();
    void clockWithoutTaskAndEstimateMark();
    void detailsStepLabel_data();
    void detailsStepLabel();
    void detailsDescriptionIsContained();
    void detailsFollowANewListOfTheSameTask();
    void descriptionOpensNoLocalFile();
    void bottomStripTexts();

private:
    // Ends the splash at once and goes on to the screen Gui chooses after the welcome pages.
    static void skipStartScreens(UiHost& host);
    static bool signIn(UiHost& host, ServiceStandIn& standIn);
};

void TestViews::initTestCase()
{
    registerCrossThreadMetaTypes();
    qputenv("XDG_SESSION_TYPE", "x11");
    TestPki::trustInThisProcess(TestPki::localServerIdentity().authority);
}

void TestViews::init()
{
    // Any warning of our own documents (an unknown name, a failing binding, a missing image).
    QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
    // Every test starts as a first start: no stored credentials, selection or lists, and the
    // list order a run starts with.
    QDir(AppData::folder()).removeRecursively();
    TaskModel::restoreInitialSortOrder();
}

void TestViews::skipStartScreens(UiHost& host)
{
    host.find(QStringLiteral("timerLaunch"))->setProperty("running", false);
    host.gui().splashScreenFinished();
    if (host.gui().currentScreen() == Defines::Screen::ScreenWelcome)
        host.gui().welcomeScreenFinished();
    // The main window hides and shows itself on each screen change; the secondary windows
    // follow it by queued calls, which must have run before a test opens one of them.
    QTest::qWait(50);
}

bool TestViews::signIn(UiHost& host, ServiceStandIn& standIn)
{
    if (!host.load())
        return false;
    skipStartScreens(host);
    host.callOn(QStringLiteral("viewLoginPage"), QStringLiteral("clear"));
    need(host, QStringLiteral("tiEmail"))->setProperty("text", standIn.email());
    need(host, QStringLiteral("tiPassword"))->setProperty("text", standIn.password());
    host.callOn(QStringLiteral("viewLoginPage"), QStringLiteral("userLogin"), {false});
    if (!QTest::qWaitFor([&] { return host.gui().currentScreen() == Defines::Screen::ScreenTimer; },
                         10000))
        return false;
    return QTest::qWaitFor([&] { return !host.base().lastUpdatedDate().isEmpty(); }, 10000) &&
           QTest::qWaitFor(
               [&] {
                   return need(host, QStringLiteral("lvTasks"))->property("count") ==
                          cDemoTaskCount;
               },
               5000) &&
           zoomSettled(host);
}

void TestViews::welcomePagesEndOnTheSecondClick()
{
    UiHost host;
    QVERIFY(host.load());
    QQuickWindow* window = host.window();
    QCOMPARE(text(host, QStringLiteral("lblVersion")),
             QStringLiteral("Version: ") + host.gui().appVersion());
    host.grab(window, QStringLiteral("views-splash"));
    host.find(QStringLiteral("timerLaunch"))->setProperty("running", false);
    host.gui().splashScreenFinished();
    QCOMPARE(host.gui().currentScreen(), Defines::Screen::ScreenWelcome);
    QCOMPARE(text(host, QStringLiteral("lblWelcomeHeading")),
             QStringLiteral("Welcome to Corvane Time Tracker!"));
    QTest::qWait(200);
    host.grab(window, QStringLiteral("views-welcome-1"));

    // Only the button reacts; the first click turns the page and calls nothing.
    click(host, need(host, QStringLiteral("lblWelcomeHeading")));
    QCOMPARE(text(host, QStringLiteral("lblWelcomeButton")), QStringLiteral("Next"));
    click(host, need(host, QStringLiteral("btnWelcome")));
    QCOMPARE(host.gui().currentScreen(), Defines::Screen::ScreenWelcome);
    QCOMPARE(text(host, QStringLiteral("lblWelcomeHeading")),
             QStringLiteral("Track all your Projects and Tasks."));
    QCOMPARE(text(host, QStringLiteral("lblWelcomeButton")), QStringLiteral("Let's Go!"));
    QCOMPARE(need(host, QStringLiteral("rectDotSecond"))->property("color").value<QColor>(),
             QColor(Qt::white));
    host.grab(window, QStringLiteral("views-welcome-2"));
    click(host, need(host, QStringLiteral("btnWelcome")));
    QCOMPARE(host.gui().currentScreen(), Defines::Screen::ScreenLogin);
    host.grab(window, QStringLiteral("views-login"));
}

void TestViews::unsupportedWindowingSystemShowsTheMessage()
{
    qputenv("XDG_SESSION_TYPE", "wayland");
    UiHost host;
    const bool loaded = host.load();
    skipStartScreens(host);
    qputenv("XDG_SESSION_TYPE", "x11");
    QVERIFY(loaded);
    QCOMPARE(host.gui().currentScreen(), Defines::Screen::ScreenWindowingSystemMessage);
    QQuickItem* message = need(host, QStringLiteral("lblWindowingMessage"));
    QQuickItem* picture = need(host, QStringLiteral("imgSession"));
    QVERIFY(message->isVisible());
    QTRY_COMPARE(picture->width(), 495.0);
    QCOMPARE(picture->height(), 213.0);
    // The picture hangs 20 below the message's last line, centred under it.
    const QRectF m = message->mapRectToScene(QRectF(0, 0, message->width(), message->height()));
    const QRectF p = picture->mapRectToScene(QRectF(0, 0, picture->width(), picture->height()));
    QCOMPARE(p.top(), m.bottom() + 20);
    QVERIFY(qAbs(p.center().x() - m.center().x()) <= 0.5);
    host.grab(host.window(), QStringLiteral("views-windowing-system"));
}

void TestViews::signInThroughTheFormShowsTheStandInsTasks()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(host.load());
    skipStartScreens(host);
    QCOMPARE(host.gui().currentScreen(), Defines::Screen::ScreenLogin);
    QQuickWindow* window = host.window();
    QQuickItem* email = need(host, QStringLiteral("tiEmail"));
    QQuickItem* password = need(host, QStringLiteral("tiPassword"));

    // Refused before anything is sent: the e-mail is tested first.
    click(host, need(host, QStringLiteral("btnLogin")));
    QTRY_COMPARE(text(host, QStringLiteral("lblLoginError")), QStringLiteral("Email is empty"));
    click(host, email);
    typeText(window, standIn.email());
    // Return in the e-mail field signs nothing in.
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(host.networkSettled(), 30000);
    QCOMPARE(text(host, QStringLiteral("lblLoginError")), QStringLiteral("Email is empty"));
    click(host, need(host, QStringLiteral("btnLogin")));
    QTRY_COMPARE(text(host, QStringLiteral("lblLoginError")), QStringLiteral("Password is empty"));
    QCOMPARE(loginRequests(standIn), 0);

    // Tab moves on to the password; Return there signs in with the texts as typed.
    click(host, email);
    QTest::keyClick(window, Qt::Key_Tab);
    QVERIFY(password->hasActiveFocus());
    typeText(window, QStringLiteral("not the password"));
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(text(host, QStringLiteral("lblLoginError")),
                              QStringLiteral("Login attempt failed"), 10000);
    QCOMPARE(loginRequests(standIn), 1);
    const QJsonObject sent =
        QJsonDocument::fromJson(standIn.server().requests().constLast().body).object();
    QCOMPARE(sent.value(QStringLiteral("email")).toString(), standIn.email());
    QCOMPARE(sent.value(QStringLiteral("password")).toString(), QStringLiteral("not the password"));
    // A failure keeps what was typed.
    QCOMPARE(email->property("text").toString(), standIn.email());
    host.grab(window, QStringLiteral("views-login-failed"));

    // The right password, sent with the keypad's Enter.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    typeText(window, standIn.password());
    QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_COMPARE_WITH_TIMEOUT(host.gui().currentScreen(), Defines::Screen::ScreenTimer, 10000);
    QCOMPARE(email->property("text").toString(), QString());
    QCOMPARE(password->property("text").toString(), QString());

    QQuickItem* list = need(host, QStringLiteral("lvTasks"));
    QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), cDemoTaskCount, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!host.base().lastUpdatedDate().isEmpty(), 10000);
    QVERIFY(!need(host, QStringLiteral("itemEmptyList"))->isVisible());
    for (const QJsonValue& task : std::as_const(standIn.tasks())) {
        const QJsonObject record = task.toObject();
        QQuickItem* name = rowItem(host, record.value(QStringLiteral("id")).toInt(),
                                   QStringLiteral("lblRowTaskName"));
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(),
                 record.value(QStringLiteral("task_name")).toString());
    }
    QCOMPARE(standIn.tasks().size(), cDemoTaskCount);
    // Each row shows its task's status as the service names it, its priority mark and its
    // due day without the time.
    const QList<std::tuple<int, QString, int, int>> rows = {
        {101, QStringLiteral("Todo"), 2, 14},
        {102, QStringLiteral("In Progress"), 1, 3},
        {103, QStringLiteral("QA Review"), 3, 7},
        {104, QStringLiteral("On Hold"), 4, 30},
        {105, QStringLiteral("Requester Review"), 5, 45},
        {106, QStringLiteral("Requestor Feedback"), 3, 10},
    };
    for (const auto& [id, status, priority, dueInDays] : rows) {
        const QByteArray row = QByteArray::number(id);
        QQuickItem* label = rowItem(host, id, QStringLiteral("lblStatus"));
        QVERIFY2(label, row);
        QCOMPARE(label->property("text").toString(), status);
        QQuickItem* mark = rowItem(host, id, QStringLiteral("priorityLevel"));
        QVERIFY2(mark, row);
        QCOMPARE(mark->property("currentLevel").toInt(), priority);
        QCOMPARE(rowItem(host, id, QStringLiteral("lbl_duedate"))->property("text").toString(),
                 dueDay(dueInDays));
    }
    QCOMPARE(text(host, QStringLiteral("lblOrgName")), QStringLiteral("Demo Organization"));
    QTest::qWait(200);
    host.grab(window, QStringLiteral("views-timer-signed-in"));
}

// The answer to the first sign-in is held; a second Return or click meanwhile sends nothing.
void TestViews::secondSignInWhileTheFirstWaits()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    standIn.holdAnswers(QStringLiteral("screenmonitor/user/login"));
    UiHost host(standIn.apiBase());
    QVERIFY(host.load());
    skipStartScreens(host);
    QQuickWindow* window = host.window();
    need(host, QStringLiteral("tiEmail"))->setProperty("text", standIn.email());
    QQuickItem* password = need(host, QStringLiteral("tiPassword"));
    password->setProperty("text", standIn.password());
    click(host, password);
    QTRY_VERIFY(password->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(loginRequests(standIn), 1);

    click(host, need(host, QStringLiteral("btnLogin")));
    click(host, password);
    QTest::keyClick(window, Qt::Key_Return);
    // Any answer held from here on goes out at once.
    connect(&standIn.server(), &TestServer::requestReceived, this, [&](const TestRequest& request) {
        if (request.path() == cLoginPath)
            standIn.server().resume();
    });
    standIn.server().resume();
    QTRY_COMPARE_WITH_TIMEOUT(host.gui().currentScreen(), Defines::Screen::ScreenTimer, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!host.base().lastUpdatedDate().isEmpty(), 10000);
    QTRY_COMPARE(need(host, QStringLiteral("lvTasks"))->property("count").toInt(), cDemoTaskCount);
    QCOMPARE(loginRequests(standIn), 1);
    // One sign-in handled: one first list.
    int taskLists = 0;
    for (const TestRequest& request : standIn.server().requests())
        taskLists += request.path().endsWith(QLatin1String("screenmonitor/task/list")) ? 1 : 0;
    QCOMPARE(taskLists, 1);

    // Once answered, the form signs in again.
    host.base().signOut();
    QTRY_COMPARE(host.gui().currentScreen(), Defines::Screen::ScreenLogin);
    QVERIFY(host.base().userLogin(standIn.email(), standIn.password()));
    QTRY_COMPARE(loginRequests(standIn), 2);
}

void TestViews::unusableSignInAnswerIsReported()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    standIn.server().setHandler(cLoginPath, [](const TestRequest&) {
        TestResponse response;
        response.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
        response.body = R"({"success": "maintenance"})";
        return response;
    });
    UiHost host(standIn.apiBase());
    QVERIFY(host.load());
    skipStartScreens(host);
    need(host, QStringLiteral("tiEmail"))->setProperty("text", standIn.email());
    need(host, QStringLiteral("tiPassword"))->setProperty("text", standIn.password());
    click(host, need(host, QStringLiteral("btnLogin")));
    QTRY_COMPARE_WITH_TIMEOUT(text(host, QStringLiteral("lblLoginError")),
                              QStringLiteral("Login attempt failed"), 10000);
    QCOMPARE(host.gui().currentScreen(), Defines::Screen::ScreenLogin);
}

void TestViews::blockedSignInPageTakesNoInput()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(host.load());
    skipStartScreens(host);
    need(host, QStringLiteral("tiEmail"))->setProperty("text", standIn.email());
    need(host, QStringLiteral("tiPassword"))->setProperty("text", QStringLiteral("typed"));
    // As while the staging question is open.
    need(host, QStringLiteral("viewLoginPage"))->setProperty("blocked", true);
    QTRY_VERIFY(need(host, QStringLiteral("rectVeil"))->isVisible());
    host.grab(host.window(), QStringLiteral("views-login-blocked"));
    click(host, need(host, QStringLiteral("btnLogin")));
    click(host, need(host, QStringLiteral("lblRegister")));
    click(host, need(host, QStringLiteral("tiPassword")));
    QTest::keyClick(host.window(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(host.networkSettled(), 30000);
    QCOMPARE(loginRequests(standIn), 0);
    QVERIFY(host.openedUrls().isEmpty());
    QCOMPARE(text(host, QStringLiteral("lblLoginError")), QString());
    // The veil leaves the typed texts alone.
    need(host, QStringLiteral("viewLoginPage"))->setProperty("blocked", false);
    QTRY_VERIFY(!need(host, QStringLiteral("rectVeil"))->isVisible());
    QCOMPARE(need(host, QStringLiteral("tiPassword"))->property("text").toString(),
             QStringLiteral("typed"));

    // Staging: the heading says so, and the link leaves it.
    host.base().setIsStaged(true);
    QTRY_COMPARE(text(host, QStringLiteral("lblLoginHeading")), QStringLiteral("Log In (staging)"));
    QQuickItem* cancel = need(host, QStringLiteral("lblCancelStaging"));
    QVERIFY(cancel->isVisible());
    host.grab(host.window(), QStringLiteral("views-login-staging"));
    click(host, cancel);
    QTRY_VERIFY(!host.base().getIsStaged());
    QCOMPARE(text(host, QStringLiteral("lblLoginHeading")), QStringLiteral("Log In"));
    click(host, need(host, QStringLiteral("lblRegister")));
    QCOMPARE(host.openedUrls().size(), 1);
    QVERIFY(host.openedUrls().constFirst().path().endsWith(QStringLiteral("/register")));
}

void TestViews::taskListSearchFilterAndSort()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(signIn(host, standIn));
    QQuickWindow* window = host.window();
    QQuickItem* list = need(host, QStringLiteral("lvTasks"));

    // The row's columns at the default width, in design pixels at the window's zoom.
    const qreal k = zoomOf(host);
    QCOMPARE(list->width(), 798 * k);
    QQuickItem* row = rowItem(host, 101);
    QVERIFY(row);
    QCOMPARE(row->height(), 50 * k);
    const QList<std::tuple<QString, qreal, qreal>> columns = {
        {QStringLiteral("rec_icon_st"), 20, 29},  {QStringLiteral("itm_tsk_name"), 61, 337},
        {QStringLiteral("itm_status"), 410, 125}, {QStringLiteral("itm_pri"), 550, 90},
        {QStringLiteral("lbl_duedate"), 655, 70}, {QStringLiteral("rec_menu"), 750, 26},
    };
    for (const auto& [name, left, width] : columns) {
        QQuickItem* cell = rowItem(host, 101, name);
        QVERIFY2(cell, qPrintable(name));
        QVERIFY2(qAbs(cell->mapToItem(row, QPointF()).x() - left * k) < 0.01, qPrintable(name));
        QVERIFY2(qAbs(cell->width() - width * k) < 0.01, qPrintable(name));
    }
    QCOMPARE(row->property("color").value<QColor>(), QColor(Qt::white));

    const QString design = QStringLiteral("Design the landing page");
    const QString fix = QStringLiteral("Fix the sign-in form");
    const QString release = QStringLiteral("Release notes");
    const QString push = QStringLiteral("Push notifications");
    const QString offline = QStringLiteral("Offline mode");
    const QString review = QStringLiteral("Accessibility review");
    const auto reversed = [](QStringList names) {
        std::reverse(names.begin(), names.end());
        return names;
    };

    // Search at every keystroke, letter case aside; Escape keeps text and filter.
    click(host, need(host, QStringLiteral("tiSearchTask")));
    typeText(window, QStringLiteral("FIX"));
    QTRY_COMPARE(rowNames(list), QStringList{fix});
    QVERIFY(!need(host, QStringLiteral("lblSearchPlaceholder"))->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!need(host, QStringLiteral("tiSearchTask"))->hasActiveFocus());
    QCOMPARE(list->property("count").toInt(), 1);
    typeText(window, QStringLiteral("x"));
    QCOMPARE(text(host, QStringLiteral("tiSearchTask")), QStringLiteral("FIX"));
    host.grab(window, QStringLiteral("views-list-search"));

    // No match: the empty-list state.
    click(host, need(host, QStringLiteral("tiSearchTask")));
    typeText(window, QStringLiteral("zzz"));
    QTRY_VERIFY(need(host, QStringLiteral("itemEmptyList"))->isVisible());
    QCOMPARE(text(host, QStringLiteral("lblEmptyList")),
             QStringLiteral("Your project list is empty"));
    host.grab(window, QStringLiteral("views-list-empty"));
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(window, Qt::Key_Backspace);
    QTRY_COMPARE(list->property("count").toInt(), cDemoTaskCount);
    QVERIFY(need(host, QStringLiteral("lblSearchPlaceholder"))->isVisible());
    // Letters anywhere in the names, in another case, find every task that has them.
    click(host, need(host, QStringLiteral("tiSearchTask")));
    typeText(window, QStringLiteral("RE"));
    QTRY_COMPARE(list->property("count").toInt(), 2);
    const QStringList found = rowNames(list);
    QCOMPARE(QSet<QString>(found.cbegin(), found.cend()), (QSet<QString>{release, review}));
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(window, Qt::Key_Backspace);
    QTRY_COMPARE(list->property("count").toInt(), cDemoTaskCount);

    // Sort: the first click on TASK LIST sorts the names from Z to A, the second from A to Z.
    const QStringList byName = {review, design, fix, offline, push, release};
    click(host, need(host, QStringLiteral("lblTaskList")));
    QTRY_COMPARE(rowNames(list), reversed(byName));
    click(host, need(host, QStringLiteral("lblTaskList")));
    QTRY_COMPARE(rowNames(list), byName);
    // Status ascending first, by the names of the statuses, then descending.
    const QStringList byStatus = {fix, push, release, offline, review, design};
    click(host, need(host, QStringLiteral("imgStatus")));
    QTRY_COMPARE(rowNames(list), byStatus);
    click(host, need(host, QStringLiteral("lbl_status_")));
    QTRY_COMPARE(rowNames(list), reversed(byStatus));
    hover(host, need(host, QStringLiteral("lbl_status_")));
    QTRY_VERIFY(need(host, QStringLiteral("imgStatus"))
                    ->property("source")
                    .toString()
                    .endsWith(QStringLiteral("sorts_hovered.png")));
    // Due dates, nearest first, then furthest first.
    const QStringList byDueDate = {fix, release, review, design, push, offline};
    click(host, need(host, QStringLiteral("lbl_due_date")));
    QTRY_COMPARE(rowNames(list), byDueDate);
    click(host, need(host, QStringLiteral("imgDueDate")));
    QTRY_COMPARE(rowNames(list), reversed(byDueDate));
    // Priorities, highest first; the two Medium tasks sit together between High and Low.
    click(host, need(host, QStringLiteral("lbl_prior")));
    QTRY_COMPARE(rowNames(list).first(), fix);
    QStringList byPriority = rowNames(list);
    QCOMPARE(byPriority.mid(0, 2), (QStringList{fix, design}));
    QCOMPARE(QSet<QString>(byPriority.cbegin() + 2, byPriority.cbegin() + 4),
             (QSet<QString>{release, review}));
    QCOMPARE(byPriority.mid(4), (QStringList{push, offline}));
    click(host, need(host, QStringLiteral("imgPriority")));
    QTRY_COMPARE(rowNames(list).first(), offline);
    byPriority = rowNames(list);
    QCOMPARE(byPriority.mid(0, 2), (QStringList{offline, push}));
    QCOMPARE(byPriority.mid(4), (QStringList{design, fix}));
    // Back to the status order for the filters below: each order keeps its own direction and
    // flips it at every click.
    click(host, need(host, QStringLiteral("lbl_status_")));
    QTRY_COMPARE(rowNames(list), byStatus);

    // Client filter: the popup lists the clients that have tasks; a choice narrows the list.
    QObject* clientPopup = host.find(QStringLiteral("popupSelectClient"));
    click(host, need(host, QStringLiteral("itemSelectClient")));
    QTRY_VERIFY(clientPopup->property("opened").toBool());
    QVERIFY(!need(host, QStringLiteral("itemSelectClient"))->isEnabled());
    // The lists of the sign-in have all been answered.
    QTRY_VERIFY_WITH_TIMEOUT(host.networkSettled(), 30000);
    auto* clients = qobject_cast<QAbstractItemModel*>(
        host.models().property("filterTasksByClientsModel").value<QObject*>());
    QVERIFY(clients);
    // The picker takes the service's clients with the next task list after them.
    if (clients->rowCount() == 0)
        QVERIFY(refreshTaken(host, [&] { host.base().apiUpdateAll(); }));
    // Fabrikam has a project but no task: it is not offered.
    QTRY_COMPARE_WITH_TIMEOUT(clients->rowCount(), 2, 10000);
    QStringList clientNames;
    for (int i = 0; i < clients->rowCount(); ++i)
        clientNames.append(
            clients->index(i, 0).data(clients->roleNames().key("elName")).toString());
    clientNames.sort();
    QCOMPARE(clientNames, (QStringList{QStringLiteral("Contoso"), QStringLiteral("Northwind")}));
    QTest::qWait(100);
    host.grab(window, QStringLiteral("views-list-client-filter"));
    // The popup chooses as a person's click on a row does: name first, then id.
    clientPopup->setProperty("currentName", QStringLiteral("Contoso"));
    clientPopup->setProperty("currentId", 12);
    QMetaObject::invokeMethod(clientPopup, "close");
    // The client's tasks, still in the chosen order.
    QTRY_COMPARE(rowNames(list), (QStringList{push, release, offline}));
    QCOMPARE(text(host, QStringLiteral("lblSelectClient")), QStringLiteral("Contoso"));
    QTRY_VERIFY(need(host, QStringLiteral("itemSelectClient"))->isEnabled());
    // The arrow turns back up-side down within 360 ms.
    QTRY_COMPARE(need(host, QStringLiteral("arrowClient"))->rotation(), 0.0);
    // The project picker offers only that client's projects with tasks.
    auto* projects = qobject_cast<QAbstractItemModel*>(
        host.models().property("filterTasksByProjectsModel").value<QObject*>());
    QVERIFY(projects);
    QTRY_COMPARE(projects->rowCount(), 1);
    QCOMPARE(projects->index(0, 0).data(projects->roleNames().key("elId")).toInt(), 22);

    // Northwind with its Website project: the two filters together.
    clientPopup->setProperty("currentName", QStringLiteral("Northwind"));
    clientPopup->setProperty("currentId", 11);
    QTRY_COMPARE(rowNames(list), (QStringList{fix, review, design}));
    QTRY_COMPARE(projects->rowCount(), 1);
    QCOMPARE(projects->index(0, 0).data(projects->roleNames().key("elId")).toInt(), 21);
    QObject* projectPopup = host.find(QStringLiteral("popupSelectProject"));
    projectPopup->setProperty("currentName", QStringLiteral("Website"));
    projectPopup->setProperty("currentId", 21);
    QTRY_COMPARE(rowNames(list), (QStringList{fix, review, design}));
    // A project of another client leaves nothing to show.
    projectPopup->setProperty("currentId", 22);
    QTRY_VERIFY(need(host, QStringLiteral("itemEmptyList"))->isVisible());
    QCOMPARE(list->property("count").toInt(), 0);

    // A new organization returns to all clients, all projects and no keyword.
    click(host, need(host, QStringLiteral("tiSearchTask")));
    typeText(window, QStringLiteral("notes"));
    host.models().onUpdateOrganization(2, QStringLiteral("Other Organization"));
    QTRY_COMPARE(list->property("count").toInt(), cDemoTaskCount);
    QCOMPARE(clientPopup->property("currentId").toInt(), 0);
    QCOMPARE(projectPopup->property("currentId").toInt(), 0);
    QCOMPARE(text(host, QStringLiteral("lblSelectClient")), QStringLiteral("ALL CLIENTS"));
    QCOMPARE(text(host, QStringLiteral("lblSelectProject")), QStringLiteral("ALL PROJECTS"));
    QCOMPARE(text(host, QStringLiteral("tiSearchTask")), QString());
}

void TestViews::clockAndRowsStartAndStopTasks()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(signIn(host, standIn));
    QQuickWindow* window = host.window();

    // A click on the row selects; the clock shows the task and starts it.
    click(host, rowItem(host, 101, QStringLiteral("lblRowTaskName")));
    QTRY_COMPARE(host.base().selectedTaskId(), 101);
    QTRY_COMPARE(text(host, QStringLiteral("lblTaskName")),
                 QStringLiteral("Design the landing page"));
    // The task's client and project by their names, in capitals.
    QCOMPARE(text(host, QStringLiteral("lblClientProject")), QStringLiteral("NORTHWIND / WEBSITE"));
    QVERIFY(!need(host, QStringLiteral("lblChooseTask"))->isVisible());
    QVERIFY(rowItem(host, 101, QStringLiteral("rec_menu"))->isVisible());
    click(host, need(host, QStringLiteral("rectTimer")));
    QTRY_COMPARE_WITH_TIMEOUT(host.base().runningTaskId(), 101, 5000);
    QTRY_VERIFY(need(host, QStringLiteral("imgStartStop"))
                    ->property("source")
                    .toString()
                    .endsWith(QStringLiteral("pause_timer.svg")));
    QCOMPARE(need(host, QStringLiteral("viewTimer"))->property("color").value<QColor>(),
             QColor(QStringLiteral("#01d18f")));
    QCOMPARE(rowItem(host, 101, QStringLiteral("rec_icon_st"))->property("color").value<QColor>(),
             QColor(QStringLiteral("#01d18f")));
    // The clock counts: its next second is on the picture.
    const QString startedAt = text(host, QStringLiteral("lbTimer"));
    QTRY_VERIFY(text(host, QStringLiteral("lbTimer")) != startedAt);
    host.grab(window, QStringLiteral("views-timer-running"));

    // The start glyph of another row stops the running task and starts that one.
    click(host, rowItem(host, 102, QStringLiteral("imgStartPause")));
    QTRY_COMPARE_WITH_TIMEOUT(host.base().runningTaskId(), 102, 5000);
    QCOMPARE(host.base().selectedTaskId(), 102);
    QTRY_COMPARE(text(host, QStringLiteral("lblTaskName")), QStringLiteral("Fix the sign-in form"));
    QCOMPARE(text(host, QStringLiteral("lblClientProject")), QStringLiteral("NORTHWIND / WEBSITE"));
    // Its own glyph stops it and starts nothing.
    click(host, rowItem(host, 102, QStringLiteral("imgStartPause")));
    QTRY_COMPARE_WITH_TIMEOUT(host.base().runningTaskId(), 0, 5000);

    // The clock's button stops a task it started.
    click(host, need(host, QStringLiteral("rectTimer")));
    QTRY_COMPARE_WITH_TIMEOUT(host.base().runningTaskId(), 102, 5000);
    click(host, need(host, QStringLiteral("rectTimer")));
    QTRY_COMPARE_WITH_TIMEOUT(host.base().runningTaskId(), 0, 5000);
    QCOMPARE(need(host, QStringLiteral("viewTimer"))->property("color").value<QColor>(),
             QColor(QStringLiteral("#dde3e7")));

    // The clock's edit and add buttons ask for their windows.
    QSignalSpy windows(&host.gui(), &Gui::signalShowWindow);
    click(host, need(host, QStringLiteral("btnEditTask")));
    click(host, need(host, QStringLiteral("btnAddTask")));
    QCOMPARE(windows.size(), 2);
    QCOMPARE(windows.at(0).at(0).value<Defines::Window>(), Defines::Window::WindowEditTask);
    QCOMPARE(windows.at(0).at(1).toInt(), 102);
    QCOMPARE(windows.at(1).at(0).value<Defines::Window>(), Defines::Window::WindowCreateNewTask);

    // A task of another client and project.
    click(host, rowItem(host, 103, QStringLiteral("lblRowTaskName")));
    QTRY_COMPARE(host.base().selectedTaskId(), 103);
    QTRY_COMPARE(text(host, QStringLiteral("lblTaskName")), QStringLiteral("Release notes"));
    QCOMPARE(text(host, QStringLiteral("lblClientProject")),
             QStringLiteral("CONTOSO / MOBILE APP"));
}

// Idle with a task running, the member presses another task's start glyph: the click ends the
// idle period and the chosen task runs. The idle notice stops counting and stays with the last
// duration, as after any return from idle.
void TestViews::switchWhileIdleStartsTheChosenTask()
{
    // The tracker's clock moves only when the test moves it, and no input device is read.
    TestClock clock(QDateTime::currentDateTime());
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(signIn(host, standIn));
    click(host, rowItem(host, 101, QStringLiteral("imgStartPause")));
    QTRY_COMPARE_WITH_TIMEOUT(host.base().runningTaskId(), 101, 5000);

    // The stand-in's idle timeout is ten minutes.
    host.inMonitorThread([&clock](ScreenMonitor*) { clock.advance(601); });
    QTRY_VERIFY_WITH_TIMEOUT(host.isOpen(QStringLiteral("wndIdleTime")), 5000);
    QVERIFY(host.base().getIsIdle());
    QQuickWindow* notice = host.secondaryWindow(QStringLiteral("wndIdleTime"));
    QQuickItem* message = findVisual(notice->contentItem(), QStringLiteral("lblMessage"));
    QVERIFY(message);

    click(host, rowItem(host, 102, QStringLiteral("imgStartPause")));
    QTRY_COMPARE_WITH_TIMEOUT(host.base().runningTaskId(), 102, 5000);
    QTRY_VERIFY(!host.base().getIsIdle());
    QCOMPARE(host.base().selectedTaskId(), 102);
    QTRY_COMPARE(need(host, QStringLiteral("viewTimer"))->property("color").value<QColor>(),
                 QColor(QStringLiteral("#01d18f")));
    const QString lastIdle = message->property("text").toString();
    QVERIFY2(lastIdle.contains(QLatin1String("00:10:01")), qPrintable(lastIdle));

    // The new task's clock counts on; the notice keeps the idle period it told of.
    const QString before = text(host, QStringLiteral("lbTimer"));
    host.inMonitorThread([&clock](ScreenMonitor*) { clock.advance(5); });
    QTRY_VERIFY(text(host, QStringLiteral("lbTimer")) != before);
    QVERIFY(notice->isVisible());
    QCOMPARE(message->property("text").toString(), lastIdle);
    QVERIFY(!host.base().getIsIdle());
    host.grab(host.window(), QStringLiteral("views-switch-while-idle"));
}

void TestViews::switchKeepsTheDayTotal_data()
{
    QTest::addColumn<bool>("fromIdle");

    QTest::newRow("ordinary switch") << false;
    QTest::newRow("switch from the idle prompt") << true;
}

// The day's total the service answers replaces the one counted here. After a switch it is asked
// for while the stopped interval's record is still on its way: an answer without that interval
// must not take it off the total, whichever of the two the service sees first.
void TestViews::switchKeepsTheDayTotal()
{
    QFETCH(bool, fromIdle);
    // A minute past ten: neither the ticks nor the idle period below reach a ten-minute mark,
    // so the whole interval goes out with the switch.
    TestClock clock(QDateTime(QDate::currentDate(), QTime(10, 1)));
    ServiceStandIn standIn(TestPki::localServerIdentity());
    // The service's day: the intervals of the records it has answered.
    bool recordAnswered = false;
    standIn.server().setHandler(
        QStringLiteral("/api/v1/screenmonitor/getTodayTrackedTask"),
        [&standIn, &recordAnswered](const TestRequest&) {
            QJsonArray tasks;
            qint64 total = 0;
            for (const ReceivedUpload& upload : standIn.uploads()) {
                if (!recordAnswered || upload.path != UploadChecks::cRecordPath)
                    continue;
                const QJsonObject record = UploadChecks::bodyOf(upload);
                const qint64 seconds =
                    record.value(QStringLiteral("date_end")).toString().toLongLong() -
                    record.value(QStringLiteral("date_start")).toString().toLongLong();
                total += seconds;
                tasks.append(QJsonObject{
                    {QStringLiteral("task"),
                     QJsonObject{{QStringLiteral("id"), record.value(QStringLiteral("task_id"))}}},
                    {QStringLiteral("time"), seconds}});
            }
            TestResponse answer;
            answer.headers = {{"Content-Type", "application/json"}};
            answer.body =
                QJsonDocument(QJsonObject{{QStringLiteral("todayTime"), QString::number(total)},
                                          {QStringLiteral("tasks"), tasks}})
                    .toJson(QJsonDocument::Compact);
            return answer;
        });
    UiHost host(standIn.apiBase());
    QVERIFY(signIn(host, standIn));
    // The refresh the switch's budget answer starts is not held back by the sign-in's pause.
    host.inNetworkThread([](Network* n) {
        Network::Intervals intervals;
        intervals.refreshThrottleMs = 0;
        n->setIntervals(intervals);
    });
    click(host, rowItem(host, 101, QStringLiteral("imgStartPause")));
    QTRY_COMPARE_WITH_TIMEOUT(host.base().runningTaskId(), 101, 5000);
    // Enough ticks for the interval to be a record.
    host.inMonitorThread([&clock](ScreenMonitor* m) {
        for (int tick = 0; tick < 15; ++tick) {
            clock.advance(1);
            QMetaObject::invokeMethod(m, "onTaskTimer", Qt::DirectConnection);
        }
    });
    if (fromIdle) {
        // The stand-in's idle timeout is ten minutes.
        host.inMonitorThread([&clock](ScreenMonitor* m) {
            clock.advance(601);
            QMetaObject::invokeMethod(m, "onTaskTimer", Qt::DirectConnection);
        });
        QTRY_VERIFY_WITH_TIMEOUT(host.isOpen(QStringLiteral("wndIdleTime")), 5000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(host.networkSettled(), 30000);
    const QString total = text(host, QStringLiteral("lblTodayWorkedTime"));
    QCOMPARE(total, fromIdle ? QStringLiteral("00:10:16") : QStringLiteral("00:00:15"));

    // The record's answer waits until everything else of the switch is in.
    standIn.holdAnswers(UploadChecks::cRecordPath);
    const qsizetype before = standIn.server().requests().size();
    const auto sentSince = [&standIn](qsizetype from, const QString& apiPath) {
        const auto requests = standIn.server().requests().mid(from);
        return std::count_if(requests.cbegin(), requests.cend(), [&apiPath](const TestRequest& r) {
            return r.path() == QStringLiteral("/api/v1/") + apiPath;
        });
    };
    const auto allButTheRecordAnswered = [&host] {
        bool answered = true;
        host.inNetworkThread([&answered](Network* n) {
            for (const QNetworkReply* reply : n->findChildren<QNetworkReply*>()) {
                const bool record = reply->url().path().endsWith(UploadChecks::cRecordPath);
                answered = answered && (record || reply->isFinished());
            }
        });
        // What the network said has passed the monitor on its way here.
        host.inMonitorThread([](ScreenMonitor*) {});
        QCoreApplication::processEvents();
        return answered;
    };
    click(host, rowItem(host, 102, QStringLiteral("imgStartPause")));
    QTRY_COMPARE_WITH_TIMEOUT(host.base().runningTaskId(), 102, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(sentSince(before, UploadChecks::cRecordPath) == 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(sentSince(before, QStringLiteral("screenmonitor/task/list")) >= 1,
                             30000);
    QTRY_VERIFY_WITH_TIMEOUT(allButTheRecordAnswered(), 30000);
    QCOMPARE(text(host, QStringLiteral("lblTodayWorkedTime")), total);

    // Once the service has the interval, the day's total is asked for and holds it.
    const qsizetype answeredAt = standIn.server().requests().size();
    recordAnswered = true;
    standIn.server().resume();
    QTRY_VERIFY_WITH_TIMEOUT(
        sentSince(answeredAt, QStringLiteral("screenmonitor/getTodayTrackedTask")) >= 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(host.networkSettled(), 30000);
    host.inMonitorThread([](ScreenMonitor*) {});
    QTRY_COMPARE(text(host, QStringLiteral("lblTodayWorkedTime")), total);
}

// A click on the task list's refresh icon within the pause after a refresh is kept: the refresh
// follows the pause, and the icon turns until that refresh is over.
void TestViews::refreshClickDuringThePauseIsKept()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(signIn(host, standIn));
    const auto listRequests = [&standIn] {
        const auto requests = standIn.server().requests();
        return std::count_if(requests.cbegin(), requests.cend(), [](const TestRequest& request) {
            return request.path().endsWith(QLatin1String("screenmonitor/task/list"));
        });
    };
    const auto setPause = [&host](int ms) {
        host.inNetworkThread([ms](Network* n) {
            Network::Intervals intervals;
            intervals.refreshThrottleMs = ms;
            n->setIntervals(intervals);
        });
    };
    QObject* turn = host.find(QStringLiteral("updateAnimation"));
    QVERIFY(turn);

    // Whatever pause the sign-in left ends at once, and so does the pause after one more
    // refresh: by the time its replies are in, it is over.
    setPause(0);
    const auto sentBefore = listRequests();
    host.base().apiUpdateAll();
    QTRY_COMPARE(listRequests(), sentBefore + 1);
    QTRY_VERIFY_WITH_TIMEOUT(host.networkSettled() && !turn->property("running").toBool(), 30000);
    // Then a refresh whose pause lasts until the test ends it.
    setPause(600000);
    host.base().apiUpdateAll();
    QTRY_COMPARE(listRequests(), sentBefore + 2);
    QTRY_VERIFY_WITH_TIMEOUT(host.networkSettled() && !turn->property("running").toBool(), 30000);

    click(host, need(host, QStringLiteral("rectUpdate")));
    QTRY_VERIFY(turn->property("running").toBool());
    // Whatever else is on its way (a periodic check) is let through before the count.
    QTRY_VERIFY_WITH_TIMEOUT(host.networkSettled(), 30000);
    QCOMPARE(listRequests(), sentBefore + 2);
    host.grab(host.window(), QStringLiteral("views-refresh-waiting"));

    setPause(0);
    QTRY_COMPARE(listRequests(), sentBefore + 3);
    QTRY_VERIFY(!turn->property("running").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(host.networkSettled(), 30000);
    QCOMPARE(listRequests(), sentBefore + 3);
}

void TestViews::rowMenuActsOnTheRowThatOpenedIt()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(signIn(host, standIn));
    QObject* menu = host.find(QStringLiteral("popupTaskMenu"));
    QVERIFY(menu);
    // The stand-in's member is neither owner nor manager: four rows, no "Delete Task".
    QCOMPARE(host.base().get_user_role(), QStringLiteral("member"));
    auto* rows = qobject_cast<QAbstractItemModel*>(menu->property("model").value<QObject*>());
    QVERIFY(rows);
    QCOMPARE(rows->rowCount(), 4);

    // The menu button shows on the row under the pointer, also over its status cell. The top
    // row (names A to Z) has room below it.
    QQuickItem* list = need(host, QStringLiteral("lvTasks"));
    QCOMPARE(rowNames(list).constFirst(), QStringLiteral("Accessibility review"));
    QQuickItem* status = rowItem(host, 106, QStringLiteral("lblStatus"));
    hover(host, status);
    QTRY_VERIFY(rowItem(host, 106, QStringLiteral("rec_menu"))->isVisible());
    QCOMPARE(rowItem(host, 106)->property("color").value<QColor>(),
             QColor(QStringLiteral("#f2f4f5")));
    // A start or stop refreshes the list, whose rows are then made anew: the button is looked up
    // again, and pressed again, until the menu is open.
    const auto openRowMenu = [&](int taskId) {
        // The menu places itself when it opens: it must not open while the zoom is raised.
        return zoomSettled(host) && QTest::qWaitFor(
                                        [&] {
                                            if (!menu->property("visible").toBool()) {
                                                if (QQuickItem* button = rowItem(
                                                        host, taskId, QStringLiteral("rec_menu")))
                                                    click(host, button);
                                                QTest::qWait(200);
                                            }
                                            return menu->property("opened").toBool();
                                        },
                                        10000);
    };
    QVERIFY(openRowMenu(106));
    QTRY_COMPARE(host.base().selectedTaskId(), 106);
    QVERIFY(!list->isEnabled());
    // Start/Stop row 40, separator 9, four rows of 24.5 and the end caps: no strip after the
    // last row, which the shared separator index names only in the five-row menu.
    const qreal k = zoomOf(host);
    QTRY_VERIFY(qAbs(menu->property("height").toReal() - 165 * k) < 0.01);
    // Opened 45 below the top of the row, its right edge 2 left of the list's.
    QVERIFY(qAbs(menu->property("y").toReal() - (rowItem(host, 106)->y() + 45 * k)) < 0.01);
    QVERIFY(qAbs(menu->property("x").toReal() + menu->property("width").toReal() + 2 -
                 list->width()) < 0.01);
    QVERIFY(menu->property("isAnchorVisible").toBool());
    QMetaObject::invokeMethod(menu, "close");
    QTRY_VERIFY(!menu->property("visible").toBool());
    QTRY_VERIFY(list->isEnabled());

    // The bottom row's menu would run past the list: it opens upward over the status strip, its
    // bottom 2 above the strip's, 62 further left and without its pointer.
    QCOMPARE(rowNames(list).constLast(), QStringLiteral("Release notes"));
    QVERIFY(openRowMenu(103));
    QTRY_COMPARE(host.base().selectedTaskId(), 103);
    const qreal below = rowItem(host, 103)->y() - list->property("contentY").toReal() + 45 * k;
    const qreal strip = need(host, QStringLiteral("viewBottomMenu"))->height();
    QVERIFY(below + menu->property("height").toReal() > list->height() + strip);
    QVERIFY(qAbs(menu->property("y").toReal() + menu->property("height").toReal() + 2 -
                 (list->height() + int(strip))) < 0.01);
    QVERIFY(qAbs(menu->property("x").toReal() + menu->property("width").toReal() + 2 + 62 * k -
                 list->width()) < 0.01);
    QVERIFY(!menu->property("isAnchorVisible").toBool());
    QTest::qWait(400);
    host.grab(host.window(), QStringLiteral("views-row-menu"));

    // While the menu is open the selection moves and a keyword resets the rows.
    host.base().selectTask(101);
    QTRY_COMPARE(host.base().selectedTaskId(), 101);
    host.models().filterTasksByKeyword(QStringLiteral("design"));
    QSignalSpy windows(&host.gui(), &Gui::signalShowWindow);
    QMetaObject::invokeMethod(menu, "signalItemClicked", Q_ARG(int, 1));
    QMetaObject::invokeMethod(menu, "close");
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.at(0).at(0).value<Defines::Window>(), Defines::Window::WindowEditTask);
    QCOMPARE(windows.at(0).at(1).toInt(), 103);
    QTRY_VERIFY(list->isEnabled());
    QTRY_VERIFY(!menu->property("visible").toBool());

    // Full details opens the task's page by its key, through the desktop.
    host.models().filterTasksByKeyword(QString());
    QTRY_COMPARE(list->property("count").toInt(), cDemoTaskCount);
    click(host, rowItem(host, 102, QStringLiteral("lblRowTaskName")));
    QTRY_COMPARE(host.base().selectedTaskId(), 102);
    QVERIFY(openRowMenu(102));
    // The menu's own Start/Stop row starts the row's task and, opened again, stops it.
    click(host, findVisual(host.window()->contentItem(), QStringLiteral("rectStartStop")));
    QTRY_COMPARE_WITH_TIMEOUT(host.base().runningTaskId(), 102, 5000);
    // Closed, its closing transition over too.
    QTRY_VERIFY(!menu->property("visible").toBool());
    QVERIFY(openRowMenu(102));
    QTRY_COMPARE(text(host, QStringLiteral("lblStartStop")), QStringLiteral("Stop Timer"));
    click(host, findVisual(host.window()->contentItem(), QStringLiteral("rectStartStop")));
    QTRY_COMPARE_WITH_TIMEOUT(host.base().runningTaskId(), 0, 5000);
    QTRY_VERIFY(!menu->property("visible").toBool());

    QVERIFY(openRowMenu(102));
    QMetaObject::invokeMethod(menu, "signalItemClicked", Q_ARG(int, 0));
    QCOMPARE(host.openedUrls().size(), 1);
    QVERIFY(host.openedUrls().constFirst().path().contains(QStringLiteral("/taskmanager/task/")));
}

void TestViews::clockWithoutTaskAndEstimateMark_data()
{
    QTest::addColumn<int>("tracked");
    QTest::addColumn<bool>("markShown");
    QTest::addColumn<QString>("markText");
    QTest::newRow("no estimate reached") << 0 << false << QString();
    QTest::newRow("85 %") << 850 << false << QString();
    QTest::newRow("86 %") << 860 << true << QStringLiteral("86% of estimated time on this task");
}

void TestViews::clockWithoutTaskAndEstimateMark()
{
    QFETCH(int, tracked);
    QFETCH(bool, markShown);
    QFETCH(QString, markText);
    // Online but signed out, so the clock shows its no-task state.
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(host.load());
    skipStartScreens(host);
    host.gui().showTimerScreen();
    QTRY_VERIFY(need(host, QStringLiteral("viewTimer"))->isVisible());

    // No task: dashes, the hint, an empty name line and no mark.
    QCOMPARE(text(host, QStringLiteral("lblClientProject")), QStringLiteral("--- / ---"));
    QVERIFY(need(host, QStringLiteral("lblChooseTask"))->isVisible());
    QCOMPARE(text(host, QStringLiteral("lblChooseTask")), QStringLiteral("CHOOSE A TASK TO START"));
    QCOMPARE(text(host, QStringLiteral("lblTaskName")), QString());
    QVERIFY(!need(host, QStringLiteral("lblEstimate"))->isVisible());
    // No organization: the red mark.
    QVERIFY(need(host, QStringLiteral("rectOrgError"))->isVisible());

    host.models().onUpdateTaskModel(records(
        R"([{"id": 5, "task_name": "Estimated <b>task</b>", "status": {"status": "Todo"},
             "client": {"id": 1, "name": "Acme"}, "project_id": {"id": 2, "project": "Apollo"}}])"));
    // The service's estimate arrives first; the ratio is published with the selection.
    host.inNetworkThread(
        [tracked](Network* n) { emit n->signalUpdateTaskTime(5, 1000, tracked, 0); });
    host.base().selectTask(5);
    QTRY_COMPARE(host.base().activeTaskId(), 5);
    QTRY_COMPARE(host.base().getSelectedTaskTimeRatio(), tracked / 10);
    QCOMPARE(need(host, QStringLiteral("lblEstimate"))->isVisible(), markShown);
    if (markShown)
        QCOMPARE(text(host, QStringLiteral("lblEstimate")), markText);
    QCOMPARE(text(host, QStringLiteral("lblClientProject")), QStringLiteral("ACME / APOLLO"));
    // A member's markup is shown as typed.
    QCOMPARE(text(host, QStringLiteral("lblTaskName")), QStringLiteral("Estimated <b>task</b>"));
    QCOMPARE(need(host, QStringLiteral("lblTaskName"))->property("textFormat").toInt(),
             int(Qt::PlainText));
    if (markShown) {
        QMetaObject::invokeMethod(need(host, QStringLiteral("viewTimer")), "showIdleIcon");
        QVERIFY(need(host, QStringLiteral("idleHelpIcon"))->isVisible());
        host.grab(host.window(), QStringLiteral("views-timer-estimate-idle"));
        click(host, need(host, QStringLiteral("idleHelpIcon")));
        QVERIFY(!need(host, QStringLiteral("idleHelpIcon"))->isVisible());
        QCOMPARE(host.openedUrls().size(), 1);
        QVERIFY(host.openedUrls().constFirst().path().endsWith(QStringLiteral("/activity")));
    }
}

void TestViews::detailsStepLabel_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("tip");
    const QString toQa = QStringLiteral("Send task to QA Review");
    const QString toRequestor = QStringLiteral("Send task to Requestor Review");
    QTest::newRow("Todo") << "Todo" << false << QString() << QString();
    QTest::newRow("Rejected") << "Rejected" << false << QString() << QString();
    QTest::newRow("On Hold") << "On Hold" << false << QString() << QString();
    QTest::newRow("Requestor Review") << "Requestor Review" << true << "Completed" << toRequestor;
    QTest::newRow("Requester Review") << "Requester Review" << true << "Completed" << toRequestor;
    QTest::newRow("QA Review") << "QA Review" << true << "Requestor Review" << toRequestor;
    QTest::newRow("In Progress") << "In Progress" << true << "QA Review" << toQa;
    QTest::newRow("Completed") << "Completed" << true << "QA Review" << toQa;
    QTest::newRow("empty") << "" << true << "QA Review" << toQa;
    QTest::newRow("other case") << "todo" << true << "QA Review" << toQa;
}

void TestViews::detailsStepLabel()
{
    QFETCH(QString, status);
    QFETCH(bool, shown);
    QFETCH(QString, label);
    QFETCH(QString, tip);
    UiHost host;
    QVERIFY(host.load());
    skipStartScreens(host);
    host.gui().showTimerScreen();
    host.window()->setProperty("viewMode", 2);
    QTRY_VERIFY(need(host, QStringLiteral("viewTaskDetails"))->isVisible());
    // Nothing selected: an empty pane.
    QVERIFY(!need(host, QStringLiteral("rectTaskDetailsContent"))->isVisible());

    QJsonObject task{{QStringLiteral("id"), 9},
                     {QStringLiteral("task_name"), QStringLiteral("Review the page")},
                     {QStringLiteral("status"), QJsonObject{{QStringLiteral("status"), status}}},
                     {QStringLiteral("priority"),
                      QJsonObject{{QStringLiteral("priority"), QStringLiteral("High")}}},
                     {QStringLiteral("due_date"), QStringLiteral("5/Mar/2025 10:00")}};
    host.models().onUpdateTaskModel({task});
    host.base().selectTask(9);
    QTRY_VERIFY(need(host, QStringLiteral("rectTaskDetailsContent"))->isVisible());
    QQuickItem* button = need(host, QStringLiteral("btnComplete"));
    QCOMPARE(button->isVisible(), shown);
    QCOMPARE(text(host, QStringLiteral("lblDetailsDueDate")), QStringLiteral("5/Mar/2025"));
    QCOMPARE(need(host, QStringLiteral("detailsPriorityLevel"))->property("currentLevel").toInt(),
             2);
    // Members see no delete button.
    QVERIFY(!need(host, QStringLiteral("btnDeleteTask"))->isVisible());
    if (!shown) {
        // The edit button moves to the start of the bar.
        QQuickItem* edit = need(host, QStringLiteral("btnEdit"));
        QCOMPARE(edit->mapToItem(need(host, QStringLiteral("viewTaskDetails")), QPointF()).x(),
                 25 * zoomOf(host));
        return;
    }
    QCOMPARE(text(host, QStringLiteral("btnComplete_text")), label);
    QCOMPARE(button->property("tipText").toString(), tip);
    QSignalSpy windows(&host.gui(), &Gui::signalShowWindow);
    click(host, button);
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.at(0).at(0).value<Defines::Window>(),
             Defines::Window::WindowUpdateTaskStatusClientReview);
    QCOMPARE(windows.at(0).at(1).toInt(), 9);
}

void TestViews::detailsDescriptionIsContained()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    int imageRequests = 0;
    standIn.server().setHandler(QStringLiteral("/pixel.png"), [&imageRequests](const TestRequest&) {
        ++imageRequests;
        TestResponse response;
        response.status = 404;
        return response;
    });
    const QString imageUrl = standIn.server().url(QStringLiteral("/pixel.png")).toString();
    QJsonObject first = standIn.tasks().at(0).toObject();
    first.insert(QStringLiteral("description"),
                 QStringLiteral("<p>Read&nbsp;this <a href=\"https://example.org/guide\">page</a> "
                                "and <a href=\"file:///etc/passwd\">that</a>.</p>"
                                "<p><img src=\"%1\" width=\"20\" height=\"20\"></p>")
                     .arg(imageUrl));
    first.insert(QStringLiteral("updated_at"), QStringLiteral("2026-12-01 10:00:00"));
    standIn.tasks()[0] = first;
    UiHost host(standIn.apiBase());
    QVERIFY(signIn(host, standIn));
    host.window()->setProperty("viewMode", 2);
    click(host, rowItem(host, 101, QStringLiteral("lblRowTaskName")));
    QTRY_COMPARE(host.base().selectedTaskId(), 101);
    QTRY_VERIFY(need(host, QStringLiteral("rectTaskDetailsContent"))->isVisible());
    QCOMPARE(text(host, QStringLiteral("taTaskName")), QStringLiteral("Design the landing page"));
    QCOMPARE(text(host, QStringLiteral("lblDetailsStatus")), QStringLiteral("Todo"));
    QCOMPARE(text(host, QStringLiteral("lblDetailsDueDate")), dueDay(14));
    QCOMPARE(need(host, QStringLiteral("detailsPriorityLevel"))->property("currentLevel").toInt(),
             2);
    QCOMPARE(text(host, QStringLiteral("lblDetailsLastUpdated")),
             QStringLiteral("2026-12-01 10:00:00"));

    // The words around &nbsp; stay apart.
    QQuickItem* description = need(host, QStringLiteral("taHint"));
    QString shown;
    QMetaObject::invokeMethod(description, "getText", Q_RETURN_ARG(QString, shown), Q_ARG(int, 0),
                              Q_ARG(int, description->property("length").toInt()));
    QVERIFY2(shown.startsWith(QStringLiteral("Read this page and that.")), qPrintable(shown));

    // The remote image is never asked for, while the request would otherwise reach the server:
    // the picture is not even handed to the text item, so nothing reports a refusal.
    host.call(QStringLiteral("redrawNudge"));
    QVERIFY(zoomSettled(host));
    QTest::qWait(300);
    host.grab(host.window(), QStringLiteral("views-task-details"));
    QCOMPARE(imageRequests, 0);
    QNetworkAccessManager* access = host.engine().networkAccessManager();
    QScopedPointer<QNetworkReply> refused(access->get(QNetworkRequest(QUrl(imageUrl))));
    QTRY_VERIFY(refused->isFinished());
    QCOMPARE(refused->error(), QNetworkReply::ContentAccessDenied);
    QScopedPointer<QNetworkReply> own(
        access->get(QNetworkRequest(QUrl(QStringLiteral("qrc:/Corvane/main.qml")))));
    QTRY_VERIFY(own->isFinished());
    QCOMPARE(own->error(), QNetworkReply::NoError);
    QTest::qWait(300);
    QCOMPARE(imageRequests, 0);

    // Links open through the desktop, web and mail addresses only. Each link is found where
    // the text shows it and activated as a click on it would (the offscreen platform delivers
    // no clicks to the text engine's links).
    const auto clickLink = [&](const QString& target) {
        for (qreal y = 1; y < description->height(); y += 2) {
            for (qreal x = 1; x < description->width(); x += 2) {
                QString link;
                QMetaObject::invokeMethod(description, "linkAt", Q_RETURN_ARG(QString, link),
                                          Q_ARG(qreal, x), Q_ARG(qreal, y));
                if (link == target)
                    return QMetaObject::invokeMethod(description, "linkActivated",
                                                     Q_ARG(QString, link));
            }
        }
        return false;
    };
    QVERIFY(clickLink(QStringLiteral("https://example.org/guide")));
    QTRY_COMPARE(host.openedUrls().size(), 1);
    QCOMPARE(host.openedUrls().constFirst(), QUrl(QStringLiteral("https://example.org/guide")));
    // Caught here too, so that a file address that got through would be seen, not opened.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &host, "openUrl");
    QVERIFY(clickLink(QStringLiteral("file:///etc/passwd")));
    QTest::qWait(200);
    QCOMPARE(host.openedUrls().size(), 1);

    // The full-details button opens the task's page by its key.
    click(host, need(host, QStringLiteral("btnFullTaskStatus")));
    QCOMPARE(host.openedUrls().size(), 2);
    QVERIFY(
        host.openedUrls().constLast().path().endsWith(QStringLiteral("/taskmanager/task/WEB-101")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// The selection stays on one task while new lists arrive: after its own status step and after
// the refresh that brings another member's edit, the pane shows the task as it is now.
void TestViews::detailsFollowANewListOfTheSameTask()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(signIn(host, standIn));
    host.window()->setProperty("viewMode", 2);
    click(host, rowItem(host, 102, QStringLiteral("lblRowTaskName")));
    QTRY_COMPARE(host.base().selectedTaskId(), 102);
    QTRY_VERIFY(need(host, QStringLiteral("rectTaskDetailsContent"))->isVisible());
    QCOMPARE(text(host, QStringLiteral("lblDetailsStatus")), QStringLiteral("In Progress"));
    QCOMPARE(text(host, QStringLiteral("btnComplete_text")), QStringLiteral("QA Review"));

    // The step through the pane's own button: the edit is followed by a new list.
    QSignalSpy selection(&host.base(), &Base::selectedTaskIdChanged);
    click(host, need(host, QStringLiteral("btnComplete")));
    QTRY_VERIFY(host.isOpen(QStringLiteral("wndUpdateTaskStatusClientReview")));
    QQuickWindow* review = host.secondaryWindow(QStringLiteral("wndUpdateTaskStatusClientReview"));
    host.find(QStringLiteral("fieldComment2"))->setProperty("valueText", QStringLiteral("ready"));
    QQuickItem* send = review->findChild<QQuickItem*>(QStringLiteral("btnAction"));
    QVERIFY(send);
    QTest::mouseClick(review, Qt::LeftButton, {},
                      send->mapToScene(QPointF(send->width() / 2, send->height() / 2)).toPoint());
    QTRY_VERIFY(!review->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!selection.isEmpty(), 10000);
    QCOMPARE(host.base().selectedTaskId(), 102);
    QTRY_COMPARE(text(host, QStringLiteral("lblDetailsStatus")), QStringLiteral("QA Review"));
    // The button offers the next step, not the one just sent.
    QCOMPARE(text(host, QStringLiteral("btnComplete_text")), QStringLiteral("Requestor Review"));

    // Another member's edit, brought by the refresh.
    qsizetype at = 0;
    while (at < standIn.tasks().size() &&
           standIn.tasks().at(at).toObject().value(QStringLiteral("id")).toInt() != 102)
        ++at;
    QVERIFY(at < standIn.tasks().size());
    QJsonObject task = standIn.tasks().at(at).toObject();
    task.insert(QStringLiteral("task_name"), QStringLiteral("Fix the sign-in form for good"));
    task.insert(QStringLiteral("priority"),
                QJsonObject{{QStringLiteral("id"), 5},
                            {QStringLiteral("priority"), QStringLiteral("Lowest")}});
    task.insert(QStringLiteral("description"), QStringLiteral("<p>Keep the e-mail.</p>"));
    task.insert(QStringLiteral("updated_at"), QStringLiteral("2026-12-02 09:30:00"));
    standIn.tasks()[at] = task;
    // Refreshes asked for soon after the last one are skipped: asked for until one runs.
    QTRY_VERIFY_WITH_TIMEOUT(
        (host.base().apiUpdateAll(), text(host, QStringLiteral("taTaskName")) ==
                                         QStringLiteral("Fix the sign-in form for good")),
        15000);
    QCOMPARE(host.base().selectedTaskId(), 102);
    QCOMPARE(text(host, QStringLiteral("lblDetailsLastUpdated")),
             QStringLiteral("2026-12-02 09:30:00"));
    QCOMPARE(need(host, QStringLiteral("detailsPriorityLevel"))->property("currentLevel").toInt(),
             5);
    QQuickItem* description = need(host, QStringLiteral("taHint"));
    QString shown;
    QMetaObject::invokeMethod(description, "getText", Q_RETURN_ARG(QString, shown), Q_ARG(int, 0),
                              Q_ARG(int, description->property("length").toInt()));
    QCOMPARE(shown, QStringLiteral("Keep the e-mail."));
    QVERIFY(zoomSettled(host));
    host.grab(host.window(), QStringLiteral("views-task-details-refreshed"));
}

// Pictures, backgrounds and style sheets at local paths are neither opened nor drawn, in the
// pane and in the edit window that loads the description: a pipe would stall the window, a
// device fill the memory, a picture end up in the screenshots.
void TestViews::descriptionOpensNoLocalFile()
{
    const FifoWatch pipe(QDir::homePath() + QStringLiteral("/pipe.png"));
    QVERIFY(pipe.created());
    const QString picture = QDir::homePath() + QStringLiteral("/private.png");
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(picture));
    const QString description =
        QStringLiteral("<p>Look<img src=\"%1\"> here, <b>now</b>.</p>"
                       "<table background=\"%1\"><tr><td>cell</td></tr></table>"
                       "<p style=\"background-image:url(%1)\"><img src=\"%2\" width=\"40\" "
                       "height=\"40\"><a href=\"https://example.org/\">link</a></p>")
            .arg(pipe.url(), QUrl::fromLocalFile(picture).toString());

    UiHost host;
    QVERIFY(host.load());
    skipStartScreens(host);
    host.gui().showTimerScreen();
    host.window()->setProperty("viewMode", 2);
    QTRY_VERIFY(need(host, QStringLiteral("viewTaskDetails"))->isVisible());
    const QJsonObject task{
        {QStringLiteral("id"), 9},
        {QStringLiteral("task_name"), QStringLiteral("Look at this")},
        {QStringLiteral("status"), QJsonObject{{QStringLiteral("status"), QStringLiteral("Todo")}}},
        {QStringLiteral("description"), description}};
    host.models().onUpdateTaskModel({task});
    host.base().selectTask(9);
    QTRY_VERIFY(need(host, QStringLiteral("rectTaskDetailsContent"))->isVisible());
    QQuickItem* shown = need(host, QStringLiteral("taHint"));
    QTRY_VERIFY(shown->property("text").toString().contains(QLatin1String("cell")));
    host.call(QStringLiteral("redrawNudge"));
    QVERIFY(zoomSettled(host));
    QVERIFY(QTest::qWaitForWindowExposed(host.window()));
    host.grab(host.window(), QStringLiteral("views-task-details-no-pictures"));
    QVERIFY(!pipe.wasOpened());
    QString plain;
    QMetaObject::invokeMethod(shown, "getText", Q_RETURN_ARG(QString, plain), Q_ARG(int, 0),
                              Q_ARG(int, shown->property("length").toInt()));
    // The text stays; no picture takes a place in it.
    QVERIFY2(plain.startsWith(QStringLiteral("Look here, now.")), qPrintable(plain));
    QVERIFY2(plain.contains(QLatin1String("cell")), qPrintable(plain));
    QVERIFY2(plain.endsWith(QStringLiteral("link")), qPrintable(plain));
    QVERIFY(!plain.contains(QChar(QChar::ObjectReplacementCharacter)));
    const QString formatted = shown->property("text").toString();
    QVERIFY(!formatted.contains(QLatin1String("<img")));
    QVERIFY(formatted.contains(QLatin1String("href=\"https://example.org/\"")));

    // The edit window loads the description into its own rich-text area.
    host.gui().showWindow(Defines::Window::WindowEditTask, 9);
    QQuickWindow* edit = host.secondaryWindow(QStringLiteral("wndEditTask"));
    QVERIFY(edit);
    QTRY_VERIFY(edit->isVisible());
    QQuickItem* area = edit->findChild<QQuickItem*>(QStringLiteral("taValue"));
    if (!area)
        area = edit->contentItem()->findChild<QQuickItem*>(QStringLiteral("taValue"));
    QVERIFY(area);
    QTRY_VERIFY(area->property("text").toString().contains(QLatin1String("cell")));
    QVERIFY(QTest::qWaitForWindowExposed(edit));
    host.grab(edit, QStringLiteral("edit-task-no-pictures"));
    QVERIFY(!area->property("text").toString().contains(QLatin1String("<img")));
    QVERIFY(!pipe.wasOpened());
}

void TestViews::bottomStripTexts()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(signIn(host, standIn));
    QCOMPARE(text(host, QStringLiteral("lblLastUpdated")),
             QStringLiteral("Last Updated on ") + host.base().lastUpdatedDate());
    QCOMPARE(text(host, QStringLiteral("lblAppVersion")),
             QStringLiteral("v.") + host.gui().appVersion());
    QVERIFY(need(host, QStringLiteral("lblNote"))->isVisible());
    // The note's right end lies 98 from the strip's right edge.
    QQuickItem* strip = need(host, QStringLiteral("viewBottomMenu"));
    QQuickItem* note = need(host, QStringLiteral("lblNote"));
    QVERIFY(qAbs(strip->width() - (note->x() + note->width()) - 98 * zoomOf(host)) < 0.01);
    host.window()->setProperty("viewMode", 0);
    QTRY_VERIFY(!note->isVisible());
    host.window()->setProperty("viewMode", 1);

    // A refresh draws the stripe while it lasts; the view's own refresh button asks for one too.
    QSignalSpy status(&host.base(), &Base::signalChangeUpdateStatus);
    QVERIFY(
        refreshTaken(host, [&] { click(host, need(host, QStringLiteral("rectLastUpdated"))); }));
    QQuickItem* stripe = need(host, QStringLiteral("rectStripe"));
    QTRY_VERIFY_WITH_TIMEOUT(!status.constLast().first().toBool(), 10000);
    QVERIFY(!stripe->isVisible());

    // Offline: the mark follows the date after a blank.
    host.inNetworkThread([](Network* n) {
        n->setApiBaseUrls(QStringLiteral("https://unresolvable.invalid/api/v1/"),
                          QStringLiteral("https://unresolvable.invalid/api/v1/"));
    });
    QVERIFY(refreshTaken(host, [&] { host.base().apiUpdateAll(); }));
    QTRY_VERIFY_WITH_TIMEOUT(host.base().isOffline(), 15000);
    QCOMPARE(text(host, QStringLiteral("lblLastUpdated")), QStringLiteral("Last Updated on ") +
                                                               host.base().lastUpdatedDate() +
                                                               QStringLiteral(" (offline)"));
    QTest::qWait(200);
    host.grab(host.window(), QStringLiteral("views-timer-offline"));
}

QTEST_MAIN(TestViews)
#include "tst_views.moc"
