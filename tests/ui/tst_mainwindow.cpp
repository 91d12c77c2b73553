#include "uihost.h"

#include "core/metatypes.h"

#include <QRegularExpression>
#include <QtTest>

// The main window as a person meets it: the real document, the real back end.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsCleanAndLeavesTheSplash();
};

void TestMainWindow::initTestCase()
{
    registerCrossThreadMetaTypes();
    qputenv("XDG_SESSION_TYPE", "x11");
}

void TestMainWindow::loadsCleanAndLeavesTheSplash()
{
    // Any warning of our own documents (an unknown name, a failing binding, a missing image).
    QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
    UiHost host;
    QVERIFY(host.load());
    QQuickWindow* window = host.window();
    QVERIFY(window->flags() & Qt::FramelessWindowHint);
    host.grab(window, QStringLiteral("splash"));
    QTRY_COMPARE_WITH_TIMEOUT(host.gui().currentScreen(), Defines::Screen::ScreenWelcome, 5000);
    host.grab(window, QStringLiteral("welcome"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
