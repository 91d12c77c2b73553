#include "uihost.h"

#include "core/gui.h"
#include "core/metatypes.h"
#include "models/models.h"
#include "network/network.h"
#include "support/servicestandin.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Calls back when a window of the given objectName is shown, from anywhere in the application.
class ShowWatcher : public QObject
{
public:
    ShowWatcher(const QString& objectName, std::function<void(QObject*)> onShown)
        : m_objectName(objectName)
        , m_onShown(std::move(onShown))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWindowType() &&
            watched->objectName() == m_objectName)
            m_onShown(watched);
        return false;
    }

private:
    QString m_objectName;
    std::function<void(QObject*)> m_onShown;
};

const QString cApi = QStringLiteral("/api/v1/");

TestResponse successReply(const QJsonValue& value)
{
    TestResponse response;
    response.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    const QJsonObject body{{QStringLiteral("success"), value}};
    response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return response;
}

QJsonObject organization(int id, const QString& name)
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}

// Items of a popup hang below its background and content item, not below the popup object.
QQuickItem* findIn(QQuickItem* item, const QString& objectName)
{
    if (!item)
        return nullptr;
    if (item->objectName() == objectName)
        return item;
    const auto children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findIn(child, objectName))
            return found;
    }
    return nullptr;
}

QQuickItem* menuPart(UiHost& host, const QString& menuName, const QString& partName)
{
    QObject* menu = host.find(menuName);
    if (!menu)
        return nullptr;
    for (const char* root : {"background", "contentItem"}) {
        if (QQuickItem* found = findIn(menu->property(root).value<QQuickItem*>(), partName))
            return found;
    }
    return nullptr;
}

QPoint centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void click(QQuickWindow* window, QQuickItem* item)
{
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

// Typing as a person does, one key after the other.
void typeText(QWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// The tool tips open now under the item. A tip hangs below its control as a plain object, and
// the controls a Repeater makes have no object parent: the visual tree is walked.
QList<QObject*> openTips(QQuickItem* item)
{
    QList<QObject*> tips;
    const auto children = item->children();
    for (QObject* child : children) {
        if (child->inherits("QQuickToolTip") && child->property("opened").toBool())
            tips.append(child);
    }
    const auto childItems = item->childItems();
    for (QQuickItem* childItem : childItems)
        tips += openTips(childItem);
    return tips;
}

QRectF sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QStringList rowTexts(UiHost& host, const QString& menuName)
{
    QStringList texts;
    for (int i = 0;; ++i) {
        QQuickItem* row = menuPart(host, menuName, QStringLiteral("menuRow%1").arg(i));
        if (!row)
            return texts;
        texts.append(findIn(row, QStringLiteral("menuRowText"))->property("text").toString());
    }
}

bool isOpen(UiHost& host, const QString& menuName)
{
    return host.find(menuName)->property("opened").toBool();
}

// A shown window takes the activation through the window system's queue, after show() has
// returned. The main window closes its timer menu on every change of its activation, so a
// hand-over still under way would close a menu opened meanwhile: clicks wait for it.
bool waitForActivation(QWindow* window)
{
    return QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window; }, 10000);
}

} // namespace

// The application menus of the real main window: their rows in order and what each row does,
// against the real back end and the service stand-in.
class TestMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void signInMenuRows_data();
    void signInMenuRows();
    void timerMenuRows_data();
    void timerMenuRows();
    void timerMenuOutlivesItsWindowsActivation();
    void timerMenuCapFollowsTheWindow_data();
    void timerMenuCapFollowsTheWindow();
    void startStopRowAsksForTheSelectedTask();
    void organizationRows_data();
    void organizationRows();
    void preferencesTipBelowTheIcon_data();
    void preferencesTipBelowTheIcon();
    void menuRowsShowTheirWholeText_data();
    void menuRowsShowTheirWholeText();
    void gearOpensTheMenuAfterPointerPasses_data();
    void gearOpensTheMenuAfterPointerPasses();
    void titleTipsLeaveTheControlsFree_data();
    void titleTipsLeaveTheControlsFree();
    void clickAfterTheMenuClosed_data();
    void clickAfterTheMenuClosed();
    void signInAgainAfterSignOut();

private:
    std::unique_ptr<UiHost> splashHost();
    std::unique_ptr<UiHost> timerHost();
    void openTimerMenu(UiHost& host);
    bool settledOn(UiHost& host, Defines::Screen screen);
    void signInThroughTheForm(UiHost& host);
    int loginRequests() const;

    std::unique_ptr<ServiceStandIn> m_standIn;
};

void TestMenus::initTestCase()
{
    registerCrossThreadMetaTypes();
    qputenv("XDG_SESSION_TYPE", "x11");
    TestPki::trustInThisProcess(TestPki::localServerIdentity().authority);
    m_standIn = std::make_unique<ServiceStandIn>(TestPki::localServerIdentity());
    // Three organizations, the first one current.
    m_standIn->server().setRoute(
        cApi + QStringLiteral("screenmonitor/team/allteam"),
        successReply(QJsonArray{organization(1, QStringLiteral("Demo Organization")),
                                organization(2, QStringLiteral("Second Organization")),
                                organization(3, QStringLiteral("Third Organization"))}));
    m_standIn->server().setRoute(
        cApi + QStringLiteral("screenmonitor/team/currentteam"),
        successReply(QJsonArray{organization(1, QStringLiteral("Demo Organization"))}));
}

void TestMenus::init()
{
    // Any warning of our own documents (an unknown name, a failing binding, a missing image).
    QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
}

// The main window held on its splash screen, where the preferences icon opens the sign-in menu.
std::unique_ptr<UiHost> TestMenus::splashHost()
{
    auto host = std::make_unique<UiHost>(m_standIn->apiBase());
    if (!host->load())
        return nullptr;
    host->find(QStringLiteral("timerLaunch"))->setProperty("running", false);
    // The sizes below are those of a 100 % zoom, whatever the test screen's height.
    host->invoke(host->style(), QStringLiteral("setScale"), {1.0});
    return host;
}

// The main window on its timer screen, signed in at the stand-in.
std::unique_ptr<UiHost> TestMenus::timerHost()
{
    auto host = splashHost();
    if (!host)
        return nullptr;
    host->call(QStringLiteral("finishLaunch"), {7});
    if (host->gui().currentScreen() == Defines::Screen::ScreenWelcome)
        host->gui().welcomeScreenFinished();
    if (host->gui().currentScreen() == Defines::Screen::ScreenLogin &&
        !host->base().userLogin(m_standIn->email(), m_standIn->password()))
        return nullptr;
    if (!QTest::qWaitFor(
            [&] {
                return host->gui().currentScreen() == Defines::Screen::ScreenTimer &&
                       host->models().organizationModel()->rowCount() == 3 &&
                       host->models().currentOrganization() == 1 &&
                       // the redraw nudge of the screen change is over
                       !host->find(QStringLiteral("timerFix"))->property("running").toBool() &&
                       // and the window, shown again for the new screen, is active again
                       QGuiApplication::focusWindow() == host->window();
            },
            10000))
        return nullptr;
    host->clearNotifications();
    return host;
}

void TestMenus::openTimerMenu(UiHost& host)
{
    click(host.window(), host.item(QStringLiteral("prefIcon")));
    QTRY_VERIFY(isOpen(host, QStringLiteral("popupAppMenu")));
}

void TestMenus::signInMenuRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("effect");

    QTest::newRow("Dashboard") << 0 << "dashboard";
    QTest::newRow("About") << 1 << "wndAbout";
    QTest::newRow("Quit") << 2 << "quit";
}

void TestMenus::signInMenuRows()
{
    QFETCH(int, row);
    QFETCH(QString, effect);

    auto host = splashHost();
    QVERIFY(host);
    QQuickWindow* window = host->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    click(window, host->item(QStringLiteral("prefIcon")));
    QTRY_VERIFY(isOpen(*host, QStringLiteral("popupAppMenuLogin")));
    QCOMPARE(rowTexts(*host, QStringLiteral("popupAppMenuLogin")),
             QStringList({QStringLiteral("Dashboard"), QStringLiteral("About Corvane Time Tracker"),
                          QStringLiteral("Quit Corvane Time Tracker")}));
    QCOMPARE(host->find(QStringLiteral("popupAppMenuLogin"))->property("height").toReal(), 91.5);
    QVERIFY(!menuPart(*host, QStringLiteral("popupAppMenuLogin"), QStringLiteral("rectStartStop"))
                 ->isVisible());
    if (row == 0) {
        QTRY_COMPARE(
            menuPart(*host, QStringLiteral("popupAppMenuLogin"), QStringLiteral("rectMain"))
                ->opacity(),
            1.0);
        host->grab(window, QStringLiteral("menu-sign-in"));
    }

    QSignalSpy toggleSpy(&host->base(), &Base::sig_toggleTaskTimer);
    click(window, menuPart(*host, QStringLiteral("popupAppMenuLogin"),
                           QStringLiteral("menuRow%1").arg(row)));
    QTRY_VERIFY(!host->find(QStringLiteral("popupAppMenuLogin"))->property("visible").toBool());

    if (effect == QLatin1String("dashboard")) {
        QCOMPARE(host->openedUrls().size(), 1);
        QCOMPARE(host->openedUrls().at(0).host(), host->gui().webAppHost());
        QCOMPARE(host->openedUrls().at(0).path(), QStringLiteral("/home"));
    } else if (effect == QLatin1String("quit")) {
        // At once, without the quit path's stop of a running task.
        QCOMPARE(host->quitRequests(), 1);
        QVERIFY(!window->isVisible());
        QCOMPARE(toggleSpy.count(), 0);
        QVERIFY(!host->find(QStringLiteral("quitTimer"))->property("running").toBool());
    } else {
        QVERIFY(host->secondaryWindow(effect)->isVisible());
        QCOMPARE(host->quitRequests(), 0);
    }
}

void TestMenus::timerMenuRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("effect");

    QTest::newRow("Hide Timer") << 0 << "minimised";
    QTest::newRow("Add New Task") << 1 << "wndCreateNewTask";
    QTest::newRow("Dashboard") << 2 << "dashboard";
    QTest::newRow("Help Center") << 3 << "help";
    QTest::newRow("About") << 4 << "wndAbout";
    QTest::newRow("Preferences") << 5 << "wndPreferences";
    QTest::newRow("Adjust Zoom") << 6 << "wndPreferences";
    QTest::newRow("Check for updates") << 7 << "update";
    QTest::newRow("Sign Out") << 8 << "signOut";
    QTest::newRow("Quit") << 9 << "quit";
}

void TestMenus::timerMenuRows()
{
    QFETCH(int, row);
    QFETCH(QString, effect);

    auto host = timerHost();
    QVERIFY(host);
    QQuickWindow* window = host->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    openTimerMenu(*host);
    QCOMPARE(
        rowTexts(*host, QStringLiteral("popupAppMenu")),
        QStringList({QStringLiteral("Hide Timer"), QStringLiteral("Add New Task"),
                     QStringLiteral("Dashboard"), QStringLiteral("Help Center"),
                     QStringLiteral("About Corvane Time Tracker"), QStringLiteral("Preferences"),
                     QStringLiteral("Adjust Zoom"), QStringLiteral("Check for updates"),
                     QStringLiteral("Sign Out"), QStringLiteral("Quit Corvane Time Tracker")}));

    // The update window's state at the moment it shows.
    QString updateStateWhenShown;
    // The window is made when it first opens: its show is caught wherever it comes from.
    ShowWatcher showWatcher(QStringLiteral("wndUpdate"), [&](QObject* shown) {
        updateStateWhenShown = shown->property("currentState").toString();
    });
    QSignalSpy toggleSpy(&host->base(), &Base::sig_toggleTaskTimer);
    const qsizetype requestsBefore = m_standIn->server().requests().size();

    click(window,
          menuPart(*host, QStringLiteral("popupAppMenu"), QStringLiteral("menuRow%1").arg(row)));
    QTRY_VERIFY(!host->find(QStringLiteral("popupAppMenu"))->property("visible").toBool());

    if (effect == QLatin1String("minimised")) {
        QTRY_COMPARE(window->windowState(), Qt::WindowMinimized);
    } else if (effect == QLatin1String("dashboard")) {
        QCOMPARE(host->openedUrls().size(), 1);
        QCOMPARE(host->openedUrls().at(0).host(), host->gui().webAppHost());
        QCOMPARE(host->openedUrls().at(0).path(), QStringLiteral("/home"));
    } else if (effect == QLatin1String("help")) {
        QCOMPARE(host->openedUrls().size(), 1);
        QCOMPARE(host->openedUrls().at(0).scheme(), QStringLiteral("https"));
        QVERIFY(host->openedUrls().at(0).host() != host->gui().webAppHost());
        QCOMPARE(host->openedUrls().at(0).path(), QStringLiteral("/"));
    } else if (effect == QLatin1String("update")) {
        QTRY_VERIFY(host->isOpen(QStringLiteral("wndUpdate")));
        QVERIFY(waitForActivation(host->secondaryWindow(QStringLiteral("wndUpdate"))));
        QCOMPARE(updateStateWhenShown, QStringLiteral("CHECKING"));
        QTRY_VERIFY(std::any_of(m_standIn->server().requests().cbegin() + requestsBefore,
                                m_standIn->server().requests().cend(), [](const TestRequest& r) {
                                    return r.method == "POST" &&
                                           r.path().endsWith(
                                               QLatin1String("tracker/download/checkUpdate"));
                                }));
    } else if (effect == QLatin1String("signOut")) {
        QTRY_COMPARE(host->gui().currentScreen(), Defines::Screen::ScreenLogin);
        QTRY_VERIFY(
            host->notifications().contains(QStringLiteral("Time Tracker|You've signed out")));
    } else if (effect == QLatin1String("quit")) {
        // Nothing runs: the quit path ends the application at once.
        QCOMPARE(host->quitRequests(), 1);
        QCOMPARE(toggleSpy.count(), 0);
    } else {
        QTRY_VERIFY(host->secondaryWindow(effect)->isVisible());
        QVERIFY(waitForActivation(host->secondaryWindow(effect)));
    }
    if (effect != QLatin1String("quit"))
        QCOMPARE(host->quitRequests(), 0);

    // A row that closed the menu leaves no click to be taken: the next one acts.
    // The mouse area's own enabled, which shadows the item's.
    QQuickItem* overlap = host->item(QStringLiteral("mouseAreaOverlap"));
    QTRY_VERIFY(!overlap->property("enabled").toBool());
    if (effect == QLatin1String("quit") || effect == QLatin1String("minimised"))
        return;
    if (host->gui().currentScreen() != Defines::Screen::ScreenTimer)
        return;
    openTimerMenu(*host);
}

// A click on the icon of a main window that is not active opens the menu, and the activation
// that the same click hands the window must not close it again; losing the activation to another
// application does.
void TestMenus::timerMenuOutlivesItsWindowsActivation()
{
    auto host = timerHost();
    QVERIFY(host);
    QQuickWindow* window = host->window();
    QWindow otherApplication;
    otherApplication.setGeometry(0, 0, 100, 100);
    otherApplication.show();
    otherApplication.requestActivate();
    QVERIFY(waitForActivation(&otherApplication));
    QVERIFY(!window->isActive());

    openTimerMenu(*host);
    window->requestActivate();
    QVERIFY(waitForActivation(window));
    QVERIFY(isOpen(*host, QStringLiteral("popupAppMenu")));

    otherApplication.requestActivate();
    QVERIFY(waitForActivation(&otherApplication));
    QTRY_VERIFY(!isOpen(*host, QStringLiteral("popupAppMenu")));
}

void TestMenus::timerMenuCapFollowsTheWindow_data()
{
    QTest::addColumn<int>("viewMode");
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<qreal>("menuHeight");
    QTest::addColumn<bool>("scrolls");

    // Natural height with three organizations: 40 + 9 + 22 + 3 x 22 + 9 + 263 + 18 = 427.
    QTest::newRow("small view mode") << 0 << 340 << 301.0 << true;
    QTest::newRow("medium view mode") << 1 << 850 << 427.0 << false;
}

void TestMenus::timerMenuCapFollowsTheWindow()
{
    QFETCH(int, viewMode);
    QFETCH(int, windowHeight);
    QFETCH(qreal, menuHeight);
    QFETCH(bool, scrolls);

    auto host = timerHost();
    QVERIFY(host);
    QQuickWindow* window = host->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->setProperty("viewMode", viewMode);
    QTRY_COMPARE(window->height(), windowHeight);
    openTimerMenu(*host);
    QObject* menu = host->find(QStringLiteral("popupAppMenu"));
    QCOMPARE(menu->property("pop_height").toInt(), windowHeight - 39);
    QCOMPARE(menu->property("height").toReal(), menuHeight);
    QCOMPARE(
        menuPart(*host, QStringLiteral("popupAppMenu"), QStringLiteral("scrollBar"))->isVisible(),
        scrolls);
    QQuickItem* organizations =
        menuPart(*host, QStringLiteral("popupAppMenu"), QStringLiteral("lvOrganizations"));
    QCOMPARE(organizations->height(), 66.0);
    QTRY_COMPARE(menu->property("background").value<QQuickItem*>()->opacity(), 1.0);
    host->grab(window, QStringLiteral("menu-timer-mode%1").arg(viewMode));

    // The window's height changes after the opening: the cap stays.
    window->setProperty("viewMode", viewMode == 0 ? 1 : 0);
    QTRY_VERIFY(window->height() != windowHeight);
    QCOMPARE(menu->property("pop_height").toInt(), windowHeight - 39);
}

void TestMenus::startStopRowAsksForTheSelectedTask()
{
    auto host = timerHost();
    QVERIFY(host);
    QQuickWindow* window = host->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(host->models().taskIdToProjectId(102), 21);
    host->base().selectTask(102);
    QTRY_COMPARE(host->base().selectedTaskId(), 102);

    openTimerMenu(*host);
    QQuickItem* row =
        menuPart(*host, QStringLiteral("popupAppMenu"), QStringLiteral("rectStartStop"));
    QCOMPARE(findIn(row, QStringLiteral("lblStartStop"))->property("text").toString(),
             QStringLiteral("Start Timer"));
    QSignalSpy toggleSpy(&host->base(), &Base::sig_toggleTaskTimer);
    QSignalSpy budgetSpy(&host->base(), &Base::sig_check_budget);
    click(window, row);
    QTRY_VERIFY(!isOpen(*host, QStringLiteral("popupAppMenu")));
    // The selected task's project, forced because it is not the running one; not a quit;
    // tracking rights checked.
    QCOMPARE(budgetSpy.count(), 1);
    QCOMPARE(budgetSpy.at(0).at(0).toInt(), 21);
    QCOMPARE(toggleSpy.count(), 1);
    QCOMPARE(toggleSpy.at(0), QVariantList({true, false, true}));
}

void TestMenus::organizationRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("organizationId");
    QTest::addColumn<bool>("leavesTheCurrent");

    QTest::newRow("another organization") << 1 << 2 << true;
    QTest::newRow("the current organization") << 0 << 1 << false;
}

void TestMenus::organizationRows()
{
    QFETCH(int, row);
    QFETCH(int, organizationId);
    QFETCH(bool, leavesTheCurrent);

    auto host = timerHost();
    QVERIFY(host);
    QQuickWindow* window = host->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    openTimerMenu(*host);

    // The tick marks the current organization; names are shown as typed.
    QQuickItem* list =
        menuPart(*host, QStringLiteral("popupAppMenu"), QStringLiteral("lvOrganizations"));
    for (int i = 0; i < 3; ++i) {
        QQuickItem* organizationRow = findIn(list, QStringLiteral("organizationRow%1").arg(i));
        QVERIFY(organizationRow);
        QCOMPARE(findIn(organizationRow, QStringLiteral("tick"))->isVisible(), i == 0);
    }
    QQuickItem* tick =
        findIn(findIn(list, QStringLiteral("organizationRow0")), QStringLiteral("tick"));
    QTRY_COMPARE(tick->property("status").toInt(), 1); // Image.Ready

    QSignalSpy dropSpy(&host->base(), &Base::sig_stop_monitoring);
    QSignalSpy stopSpy(&host->base(), &Base::sig_stop_for_organization);
    QSignalSpy deselectSpy(&host->base(), &Base::sig_deselect_task);
    QSignalSpy switchSpy(&host->base(), &Base::sig_setCurrentOrganization);
    const qsizetype requestsBefore = m_standIn->server().requests().size();

    click(window, findIn(list, QStringLiteral("organizationRow%1").arg(row)));
    QTRY_VERIFY(!isOpen(*host, QStringLiteral("popupAppMenu")));
    // A task of the organization left stops with its interval counted, not dropped.
    QCOMPARE(stopSpy.count(), leavesTheCurrent ? 1 : 0);
    QCOMPARE(dropSpy.count(), 0);
    QCOMPARE(deselectSpy.count(), leavesTheCurrent ? 1 : 0);
    QCOMPARE(host->models().currentOrganization(), organizationId);
    QCOMPARE(switchSpy.count(), 1);
    QCOMPARE(switchSpy.at(0).at(0).toInt(), organizationId);
    // Even the current organization is switched to again at the service.
    const QString switchPath = QStringLiteral("screenmonitor/team/switch/%1").arg(organizationId);
    QTRY_VERIFY(std::any_of(m_standIn->server().requests().cbegin() + requestsBefore,
                            m_standIn->server().requests().cend(),
                            [&](const TestRequest& r) { return r.path().endsWith(switchPath); }));
}

void TestMenus::preferencesTipBelowTheIcon_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("150 %") << 1.5;
}

// The tip hangs under the icon, clear of it: its top lies the icon's offset in the title row
// plus its height, less 6, below the icon's top (20.7 with the 38.6 high row).
void TestMenus::preferencesTipBelowTheIcon()
{
    QFETCH(double, scale);

    auto host = splashHost();
    QVERIFY(host);
    QQuickWindow* window = host->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    host->invoke(host->style(), QStringLiteral("setScale"), {scale});
    QQuickItem* icon = host->item(QStringLiteral("prefIcon"));
    QTRY_COMPARE(icon->width(), 14.8 * scale);
    QObject* tip = host->find(QStringLiteral("prefToolTip"));
    QVERIFY(tip);
    QVERIFY(!tip->property("visible").toBool());
    QTest::mouseMove(window,
                     icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2)).toPoint());
    QTRY_VERIFY(tip->property("opened").toBool());
    const auto* tipItem = tip->property("contentItem").value<QQuickItem*>()->parentItem();
    const qreal below = tipItem->mapToScene(QPointF()).y() - icon->mapToScene(QPointF()).y();
    // Within the pixel that the icon's centring rounds to.
    QVERIFY2(qAbs(below - 20.7 * scale) <= 0.5 + 1e-9, qPrintable(QString::number(below)));
    QVERIFY(below > icon->height());
    if (scale == 1.0)
        host->grab(window, QStringLiteral("menu-preferences-tip"));
}

void TestMenus::menuRowsShowTheirWholeText_data()
{
    QTest::addColumn<QString>("menuName");
    QTest::addColumn<double>("scale");

    for (const double scale : {0.8, 1.0, 1.5}) {
        const QByteArray zoom = QByteArray::number(qRound(scale * 100)) + " %";
        QTest::newRow("sign-in menu, " + zoom) << QStringLiteral("popupAppMenuLogin") << scale;
        QTest::newRow("timer menu, " + zoom) << QStringLiteral("popupAppMenu") << scale;
    }
}

// "About Corvane Time Tracker" is wider than the menu's 200 design pixels: the menu grows to
// its longest row instead of cutting it.
void TestMenus::menuRowsShowTheirWholeText()
{
    QFETCH(QString, menuName);
    QFETCH(double, scale);

    const bool timerMenu = menuName == QLatin1String("popupAppMenu");
    auto host = timerMenu ? timerHost() : splashHost();
    QVERIFY(host);
    QQuickWindow* window = host->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    host->invoke(host->style(), QStringLiteral("setScale"), {scale});
    QQuickItem* icon = host->item(QStringLiteral("prefIcon"));
    QTRY_COMPARE(icon->width(), 14.8 * scale);
    if (timerMenu)
        window->setProperty("viewMode", 1);
    click(window, icon);
    QTRY_VERIFY(isOpen(*host, menuName));
    QObject* menu = host->find(menuName);
    QVERIFY(menu->property("width").toReal() >= 200 * scale);

    int rows = 0;
    for (;; ++rows) {
        QQuickItem* row = menuPart(*host, menuName, QStringLiteral("menuRow%1").arg(rows));
        if (!row)
            break;
        QQuickItem* text = findIn(row, QStringLiteral("menuRowText"));
        QVERIFY2(!text->property("truncated").toBool(),
                 qPrintable(text->property("text").toString()));
        QVERIFY(text->mapToItem(row, QPointF(text->width(), 0)).x() <= row->width());
    }
    QCOMPARE(rows, timerMenu ? 10 : 3);
    // The menu still opens under the icon, inside the window.
    const QRectF box = menuPart(*host, menuName, QStringLiteral("menuRow0"))
                           ->mapRectToScene(QRectF(0, 0, menu->property("width").toReal(), 1));
    QVERIFY(box.left() >= 0);
    QVERIFY(box.right() <= window->width());
    if (scale == 1.0) {
        QTRY_COMPARE(timerMenu ? menu->property("background").value<QQuickItem*>()->opacity()
                               : menuPart(*host, menuName, QStringLiteral("rectMain"))->opacity(),
                     1.0);
        host->grab(window, timerMenu ? QStringLiteral("menu-timer-full-rows")
                                     : QStringLiteral("menu-sign-in-full-rows"));
    }
}

// The screen shows, its redraw nudge is over and the window, shown again for it, is active, as
// a window manager makes the window a member clicks into.
bool TestMenus::settledOn(UiHost& host, Defines::Screen screen)
{
    return QTest::qWaitFor(
               [&] {
                   return host.gui().currentScreen() == screen &&
                          !host.find(QStringLiteral("timerFix"))->property("running").toBool();
               },
               10000) &&
           (host.window()->requestActivate(), waitForActivation(host.window()));
}

int TestMenus::loginRequests() const
{
    int count = 0;
    for (const TestRequest& request : m_standIn->server().requests())
        count += request.path() == cApi + QStringLiteral("screenmonitor/user/login") ? 1 : 0;
    return count;
}

// One click into each input, the texts typed, Return: the member is signed in at the stand-in.
void TestMenus::signInThroughTheForm(UiHost& host)
{
    QQuickWindow* window = host.window();
    QQuickItem* email = host.item(QStringLiteral("tiEmail"));
    QQuickItem* password = host.item(QStringLiteral("tiPassword"));
    const int logins = loginRequests();
    click(window, email);
    QVERIFY(email->hasActiveFocus());
    typeText(window, m_standIn->email());
    click(window, password);
    QVERIFY(password->hasActiveFocus());
    typeText(window, m_standIn->password());
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(loginRequests(), logins + 1);
    const QList<TestRequest>& requests = m_standIn->server().requests();
    const auto login = std::find_if(requests.crbegin(), requests.crend(), [](const TestRequest& r) {
        return r.path() == cApi + QStringLiteral("screenmonitor/user/login");
    });
    const QJsonObject sent = QJsonDocument::fromJson(login->body).object();
    QCOMPARE(sent.value(QStringLiteral("email")).toString(), m_standIn->email());
    QCOMPARE(sent.value(QStringLiteral("password")).toString(), m_standIn->password());
    QTRY_COMPARE_WITH_TIMEOUT(host.gui().currentScreen(), Defines::Screen::ScreenTimer, 10000);
}

void TestMenus::gearOpensTheMenuAfterPointerPasses_data()
{
    QTest::addColumn<int>("passes");
    for (int passes = 0; passes <= 13; ++passes)
        QTest::addRow("%d passes", passes) << passes;
}

// The gear turns a step on each entry and exit of the pointer; whatever its angle, the click on
// it opens the menu.
void TestMenus::gearOpensTheMenuAfterPointerPasses()
{
    QFETCH(int, passes);

    auto host = timerHost();
    QVERIFY(host);
    QQuickWindow* window = host->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QQuickItem* gear = host->item(QStringLiteral("prefIcon"));
    QObject* turn = host->find(QStringLiteral("timerPrefs"));
    QVERIFY(turn);
    const QPoint onGear = centreOf(gear);
    // The middle of the title bar, where nothing answers the pointer.
    const QPoint away(window->width() / 2, onGear.y());
    // Each step of the turn is taken before the pointer moves on, as it is at a person's pace.
    const auto moveTo = [&](const QPoint& point) {
        QTest::mouseMove(window, point);
        return QTest::qWaitFor([&] { return !turn->property("running").toBool(); }, 5000);
    };
    // Where the last case left the pointer, a move there would not count as one.
    QVERIFY(moveTo(away));
    const qreal start = gear->rotation();
    for (int i = 0; i < passes; ++i) {
        QVERIFY(moveTo(onGear));
        QVERIFY(moveTo(away));
    }
    QVERIFY(moveTo(onGear));
    QTRY_VERIFY(host->find(QStringLiteral("prefToolTip"))->property("opened").toBool());
    const qreal angle = gear->rotation();
    QCOMPARE(angle - start, 15.0 * (2 * passes + 1));
    if (passes == 3)
        host->grab(window, QStringLiteral("menu-gear-turned-tip"));

    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onGear);
    QTRY_VERIFY2(isOpen(*host, QStringLiteral("popupAppMenu")),
                 qPrintable(QStringLiteral("the gear at %1 degrees").arg(angle)));
}

void TestMenus::titleTipsLeaveTheControlsFree_data()
{
    QTest::addColumn<bool>("timerScreen");
    QTest::addColumn<int>("viewMode");
    QTest::addColumn<QString>("control");

    QTest::newRow("gear, splash") << false << 0 << QStringLiteral("prefIcon");
    for (const int mode : {0, 1, 2})
        QTest::addRow("gear, view mode %d", mode) << true << mode << QStringLiteral("prefIcon");
    // Each from another mode, so that its click changes the mode.
    for (const int icon : {0, 1, 2})
        QTest::addRow("view mode icon %d", icon)
            << true << (icon == 0 ? 1 : 0) << QStringLiteral("viewModeIcon%1").arg(icon);
    QTest::newRow("refresh, view mode 1") << true << 1 << QStringLiteral("rectLastUpdated");
}

// The tip of a control lies over no control of its row, its own included, and the click on the
// control while the tip shows reaches the control.
void TestMenus::titleTipsLeaveTheControlsFree()
{
    QFETCH(bool, timerScreen);
    QFETCH(int, viewMode);
    QFETCH(QString, control);

    auto host = timerScreen ? timerHost() : splashHost();
    QVERIFY(host);
    QQuickWindow* window = host->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->setProperty("viewMode", viewMode);
    QVERIFY(waitForActivation(window));
    QQuickItem* item = host->item(control);
    QVERIFY(item);
    QTRY_VERIFY(item->isVisible() && item->width() > 0);
    // A click on the refresh button less than its throttle after the sign-in's lists is dropped.
    host->inNetworkThread([](Network* n) {
        Network::Intervals intervals;
        intervals.refreshThrottleMs = 0;
        n->setIntervals(intervals);
    });

    // From the middle of the title bar, where nothing answers the pointer. The gear turns a step
    // on each entry and exit: the pointer passes over it three times first.
    const QPoint away(window->width() / 2, centreOf(item).y());
    QObject* turn = host->find(QStringLiteral("timerPrefs"));
    const int passes = control == QLatin1String("prefIcon") ? 3 : 0;
    for (int i = 0; i < 2 * passes + 1; ++i) {
        QTest::mouseMove(window, i % 2 == 0 ? away : centreOf(item));
        QTRY_VERIFY(!turn->property("running").toBool());
    }
    QTest::mouseMove(window, centreOf(item));
    QTRY_COMPARE(openTips(window->contentItem()).size(), 1);
    QObject* tip = openTips(window->contentItem()).constFirst();
    QQuickItem* tipItem = tip->property("contentItem").value<QQuickItem*>()->parentItem();
    const QRectF tipBox = sceneRect(tipItem);
    QStringList controls{control, QStringLiteral("dotClose"), QStringLiteral("dotMinimize"),
                         QStringLiteral("prefIcon")};
    for (int icon = 0; icon < 3; ++icon)
        controls.append(QStringLiteral("viewModeIcon%1").arg(icon));
    for (const QString& name : std::as_const(controls)) {
        QQuickItem* other = host->item(name);
        QVERIFY2(!other->isVisible() || !tipBox.intersects(sceneRect(other)), qPrintable(name));
    }
    host->grab(window, QStringLiteral("menu-tip-%1-%2%3")
                           .arg(timerScreen ? "timer" : "splash", control)
                           .arg(viewMode));

    const QString lists = cApi + QStringLiteral("screenmonitor/task/list");
    const auto listRequests = [&] {
        return std::count_if(m_standIn->server().requests().cbegin(),
                             m_standIn->server().requests().cend(),
                             [&](const TestRequest& r) { return r.path() == lists; });
    };
    const auto listsBefore = listRequests();
    click(window, item);
    if (control == QLatin1String("prefIcon")) {
        QTRY_VERIFY(isOpen(*host, timerScreen ? QStringLiteral("popupAppMenu")
                                              : QStringLiteral("popupAppMenuLogin")));
    } else if (control == QLatin1String("rectLastUpdated")) {
        QTRY_VERIFY(listRequests() > listsBefore);
    } else {
        QCOMPARE(window->property("viewMode").toInt(), control.right(1).toInt());
    }
}

void TestMenus::clickAfterTheMenuClosed_data()
{
    QTest::addColumn<QString>("closedBy");

    QTest::newRow("a click outside") << QStringLiteral("outside");
    QTest::newRow("a row") << QStringLiteral("row");
    QTest::newRow("the loss of the activation") << QStringLiteral("activation");
}

// The click that closes the timer menu from outside does nothing else; once the menu is closed,
// however it closed, the next click acts.
void TestMenus::clickAfterTheMenuClosed()
{
    QFETCH(QString, closedBy);

    auto host = timerHost();
    QVERIFY(host);
    QQuickWindow* window = host->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The timer screen opens in the medium mode; the icon of another mode changes it.
    QCOMPARE(window->property("viewMode").toInt(), 1);
    QQuickItem* small = host->item(QStringLiteral("viewModeIcon0"));
    QWindow otherApplication;
    openTimerMenu(*host);

    if (closedBy == QLatin1String("outside")) {
        click(window, small);
        QTRY_VERIFY(!isOpen(*host, QStringLiteral("popupAppMenu")));
        QCOMPARE(window->property("viewMode").toInt(), 1);
    } else if (closedBy == QLatin1String("row")) {
        click(window, menuPart(*host, QStringLiteral("popupAppMenu"), QStringLiteral("menuRow3")));
        QTRY_VERIFY(!isOpen(*host, QStringLiteral("popupAppMenu")));
        QCOMPARE(host->openedUrls().size(), 1);
    } else {
        otherApplication.setGeometry(0, 0, 100, 100);
        otherApplication.show();
        otherApplication.requestActivate();
        QVERIFY(waitForActivation(&otherApplication));
        QTRY_VERIFY(!isOpen(*host, QStringLiteral("popupAppMenu")));
        // The member comes back: the window manager hands the window its activation.
        window->requestActivate();
        QVERIFY(waitForActivation(window));
    }

    QVERIFY2(!host->item(QStringLiteral("mouseAreaOverlap"))->property("enabled").toBool(),
             "the overlap area still takes the next click");
    click(window, small);
    QTRY_COMPARE(window->property("viewMode").toInt(), 0);
    QVERIFY(!isOpen(*host, QStringLiteral("popupAppMenu")));
}

// A member signed in through the form signs out from the menu and in again: the page shows with
// neither input focused, and the first click into each input is the one that gives it the keys.
void TestMenus::signInAgainAfterSignOut()
{
    auto host = splashHost();
    QVERIFY(host);
    QQuickWindow* window = host->window();
    host->call(QStringLiteral("finishLaunch"), {7});
    if (host->gui().currentScreen() == Defines::Screen::ScreenWelcome)
        host->gui().welcomeScreenFinished();
    // A sign-in that an earlier case stored leads to the timer screen: the member leaves it.
    if (host->gui().currentScreen() == Defines::Screen::ScreenTimer)
        host->base().signOut();
    QVERIFY(settledOn(*host, Defines::Screen::ScreenLogin));
    signInThroughTheForm(*host);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(settledOn(*host, Defines::Screen::ScreenTimer));

    openTimerMenu(*host);
    click(window, menuPart(*host, QStringLiteral("popupAppMenu"), QStringLiteral("menuRow8")));
    QVERIFY2(settledOn(*host, Defines::Screen::ScreenLogin),
             qPrintable(QStringLiteral("screen %1, focus %2, menu %3")
                            .arg(int(host->gui().currentScreen()))
                            .arg(QGuiApplication::focusWindow()
                                     ? QGuiApplication::focusWindow()->objectName()
                                     : QStringLiteral("none"))
                            .arg(isOpen(*host, QStringLiteral("popupAppMenu")))));
    QQuickItem* email = host->item(QStringLiteral("tiEmail"));
    QQuickItem* password = host->item(QStringLiteral("tiPassword"));
    QCOMPARE(email->property("text").toString(), QString());
    QCOMPARE(password->property("text").toString(), QString());
    QVERIFY(!email->hasActiveFocus());
    QVERIFY(!password->hasActiveFocus());
    host->grab(window, QStringLiteral("menu-sign-in-after-sign-out"));

    signInThroughTheForm(*host);
}

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
