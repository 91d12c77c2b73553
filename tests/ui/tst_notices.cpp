#include "windowtest.h"

#include "monitoring/screenmonitor.h"
#include "network/network.h"

#include <QScreen>

using namespace WindowTest;

// The idle notice and the lost-connection notice on a 1920 x 1080 primary screen, fed by the
// monitor's and the network's own signals.
class TestNotices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void idleNoticeTicksAndComesBackToTheCentre();
    void idleNoticeSizes_data();
    void idleNoticeSizes();
    void idleNoticeButtonAndDots();
    void idleNoticeIsNotAWindowRequest();

    void lostConnectionPlacedWhicheverHandlerRunsFirst_data();
    void lostConnectionPlacedWhicheverHandlerRunsFirst();
    void lostConnectionClosedByTheMemberStaysClosed();
    void lostConnectionLinkAndMinimise();

private:
    void idleTick(const QString& duration);
    void setOffline(bool offline);
    void setZoom(int percent);

    std::unique_ptr<ServiceStandIn> m_standIn;
    std::unique_ptr<UiHost> m_host;
};

void TestNotices::initTestCase()
{
    registerCrossThreadMetaTypes();
    qputenv("XDG_SESSION_TYPE", "x11");
    TestPki::trustInThisProcess(TestPki::localServerIdentity().authority);
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
}

void TestNotices::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
    // A service within reach: a failing request would turn the offline state on by itself.
    m_standIn = std::make_unique<ServiceStandIn>(TestPki::localServerIdentity());
    SignedIn::clearAppData();
    m_host = std::make_unique<UiHost>(m_standIn->apiBase());
    QVERIFY(m_host->load());
    QVERIFY(waitForScreen(*m_host, Defines::Screen::ScreenWelcome));
}

void TestNotices::cleanup()
{
    m_host.reset();
    m_standIn.reset();
}

// What the monitor's one-second tick reports while the member is away.
void TestNotices::idleTick(const QString& duration)
{
    m_host->inMonitorThread([duration](ScreenMonitor* m) {
        emit m->isIdleChanged(true);
        emit m->idleFormatStringChanged(duration);
        emit m->idleDetected();
    });
    QTRY_COMPARE(m_host->base().idleFormatString(), duration);
    QCoreApplication::processEvents();
}

void TestNotices::setOffline(bool offline)
{
    m_host->inNetworkThread([offline](Network* n) {
        if (offline)
            n->onSetOffline();
        else
            n->resetOffline();
    });
    QTRY_COMPARE(m_host->base().isOffline(), offline);
}

void TestNotices::setZoom(int percent)
{
    QObject* preferences = m_host->style();
    QVERIFY(preferences);
    preferences->setProperty("zoom", percent);
}

void TestNotices::idleNoticeTicksAndComesBackToTheCentre()
{
    QVERIFY(!m_host->isOpen(QStringLiteral("wndIdleTime")));

    idleTick(QStringLiteral("00:05:00"));
    QTRY_VERIFY(m_host->isOpen(QStringLiteral("wndIdleTime")));
    QQuickWindow* notice = m_host->secondaryWindow(QStringLiteral("wndIdleTime"));
    const QString host = m_host->gui().webAppHost();
    QVERIFY(!host.isEmpty());
    QQuickItem* message = itemIn(notice, QStringLiteral("lblMessage"));
    QVERIFY(message);
    QCOMPARE(message->property("text").toString(),
             QStringLiteral("You were idle for 00:05:00 hours. Please check online on ") + host);
    // 540 - 248 / 1.5 = 374.67, truncated.
    QCOMPARE(notice->position(), QPoint(745, 374));
    QCOMPARE(notice->size(), QSize(430, 248));
    m_host->grab(notice, QStringLiteral("idle-notice"));

    // Dragged aside by the member; the next idle second puts it back and counts on.
    notice->setPosition(12, 30);
    idleTick(QStringLiteral("00:05:01"));
    QCOMPARE(message->property("text").toString(),
             QStringLiteral("You were idle for 00:05:01 hours. Please check online on ") + host);
    QCOMPARE(notice->position(), QPoint(745, 374));

    // The member is back: the notice stays open with the last duration.
    m_host->inMonitorThread([](ScreenMonitor* m) {
        emit m->isIdleChanged(false);
        emit m->userNotAfk(QStringLiteral("00:05:01"));
    });
    QTRY_VERIFY(!m_host->base().getIsIdle());
    QVERIFY(notice->isVisible());
    QVERIFY(message->property("text").toString().contains(QLatin1String("00:05:01")));
    // Nor does a sign-out or organization switch close it.
    emit m_host->base().siganlCloseWindows();
    QVERIFY(notice->isVisible());
}

void TestNotices::idleNoticeSizes_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("stripHeight");

    QTest::newRow("100 %") << 100 << QSize(430, 248) << 38.6;
    QTest::newRow("150 %") << 150 << QSize(645, 372) << 57.9;
    // 0.55 x 430 = 236.5 and 0.55 x 248 = 136.4: whole pixels, cut.
    QTest::newRow("55 %") << 55 << QSize(236, 136) << 21.23;
}

void TestNotices::idleNoticeSizes()
{
    QFETCH(int, zoom);
    QFETCH(QSize, size);
    QFETCH(qreal, stripHeight);

    setZoom(zoom);
    idleTick(QStringLiteral("00:10:00"));
    QTRY_VERIFY(m_host->isOpen(QStringLiteral("wndIdleTime")));
    QQuickWindow* notice = m_host->secondaryWindow(QStringLiteral("wndIdleTime"));
    QCOMPARE(notice->size(), size);
    QCOMPARE(itemIn(notice, QStringLiteral("titleStrip"))->height(), stripHeight);
    QCOMPARE(itemIn(notice, QStringLiteral("btnReview"))
                 ->property("border")
                 .value<QObject*>()
                 ->property("width")
                 .toReal(),
             2.0);
    m_host->grab(notice, QStringLiteral("idle-notice-zoom-%1").arg(zoom));
}

void TestNotices::idleNoticeButtonAndDots()
{
    idleTick(QStringLiteral("00:05:00"));
    QTRY_VERIFY(m_host->isOpen(QStringLiteral("wndIdleTime")));
    QQuickWindow* notice = m_host->secondaryWindow(QStringLiteral("wndIdleTime"));

    // The minimise dot is drawn disabled and does nothing.
    click(itemIn(notice, QStringLiteral("dotMinimize")));
    QCOMPARE(notice->visibility(), QWindow::Windowed);
    QVERIFY(notice->isVisible());

    click(itemIn(notice, QStringLiteral("btnReview")));
    QTRY_VERIFY(!notice->isVisible());
    QCOMPARE(m_host->openedUrls().size(), 1);
    QCOMPARE(m_host->openedUrls().first().path(), QStringLiteral("/activity"));
    QCOMPARE(m_host->openedUrls().first().host(), m_host->gui().webAppHost());

    idleTick(QStringLiteral("00:05:01"));
    QTRY_VERIFY(notice->isVisible());
    click(itemIn(notice, QStringLiteral("dotClose")));
    QTRY_VERIFY(!notice->isVisible());
    QCOMPARE(m_host->openedUrls().size(), 1);
}

void TestNotices::idleNoticeIsNotAWindowRequest()
{
    for (auto request : {Defines::Window::WindowIdleTime, Defines::Window::WindowInternetProblem})
        m_host->gui().showWindow(request, 0);
    QCoreApplication::processEvents();
    QVERIFY(!m_host->isOpen(QStringLiteral("wndIdleTime")));
    QVERIFY(!m_host->isOpen(QStringLiteral("wndInternetProblem")));
}

void TestNotices::lostConnectionPlacedWhicheverHandlerRunsFirst_data()
{
    QTest::addColumn<bool>("mainShowsFirst");
    // The main window's show() may run before the notice's own reaction: it finds the notice
    // where it was left, and the notice's reaction must still centre it.
    QTest::newRow("notice first") << false;
    QTest::newRow("main window first") << true;
}

void TestNotices::lostConnectionPlacedWhicheverHandlerRunsFirst()
{
    QFETCH(bool, mainShowsFirst);

    // The notice is made when the connection is first lost; it is then kept where it was left.
    setOffline(true);
    QTRY_VERIFY(m_host->isOpen(QStringLiteral("wndInternetProblem")));
    setOffline(false);
    QQuickWindow* notice = m_host->secondaryWindow(QStringLiteral("wndInternetProblem"));
    QTRY_VERIFY(!notice->isVisible());
    notice->setPosition(3, 4);
    if (mainShowsFirst)
        notice->show();

    setOffline(true);
    QTRY_VERIFY(notice->isVisible());
    // 960 - 215 and 540 - 290 / 1.5 = 346.67, truncated; no floor of 70 here.
    QCOMPARE(notice->position(), QPoint(745, 346));
    QCOMPARE(notice->size(), QSize(430, 290));
    QCOMPARE(notice->color(), QColor(QStringLiteral("#e24040")));
    QCOMPARE(itemIn(notice, QStringLiteral("lblLink"))->property("text").toString(),
             m_host->gui().webAppHost());
    m_host->grab(notice, QStringLiteral("lost-connection-notice"));

    setOffline(false);
    QTRY_VERIFY(!notice->isVisible());
}

void TestNotices::lostConnectionClosedByTheMemberStaysClosed()
{
    setOffline(true);
    QTRY_VERIFY(m_host->isOpen(QStringLiteral("wndInternetProblem")));
    QQuickWindow* notice = m_host->secondaryWindow(QStringLiteral("wndInternetProblem"));
    click(itemIn(notice, QStringLiteral("btnWorkOffline")));
    QTRY_VERIFY(!notice->isVisible());

    // A repeated report of the same state (a failed installer download) brings it back where it
    // was left, without centring it.
    notice->setPosition(20, 90);
    setOffline(true);
    QTRY_VERIFY(notice->isVisible());
    QCOMPARE(notice->position(), QPoint(20, 90));

    click(itemIn(notice, QStringLiteral("dotClose")));
    QTRY_VERIFY(!notice->isVisible());
    setOffline(false);
    QVERIFY(!notice->isVisible());
    // The next loss of the connection centres it again.
    setOffline(true);
    QTRY_VERIFY(notice->isVisible());
    QCOMPARE(notice->position(), QPoint(745, 346));
}

void TestNotices::lostConnectionLinkAndMinimise()
{
    setOffline(true);
    QTRY_VERIFY(m_host->isOpen(QStringLiteral("wndInternetProblem")));
    QQuickWindow* notice = m_host->secondaryWindow(QStringLiteral("wndInternetProblem"));

    click(itemIn(notice, QStringLiteral("lblLink")));
    QCOMPARE(m_host->openedUrls().size(), 1);
    QCOMPARE(m_host->openedUrls().first().host(), m_host->gui().webAppHost());
    QVERIFY(notice->isVisible());

    click(itemIn(notice, QStringLiteral("dotMinimize")));
    QTRY_COMPARE(notice->visibility(), QWindow::Minimized);
    // The connection returns while it is minimised: it closes.
    setOffline(false);
    QTRY_VERIFY(!notice->isVisible());
}

int main(int argc, char** argv)
{
    // As the program: the tray falls back to Qt Widgets.
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestNotices test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_notices.moc"
