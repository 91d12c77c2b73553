#include "core/base.h"

#include "support/testenv.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

// The main window loads with every context object and the enums it uses, and follows the
// screen that Gui reports.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsAndFollowsTheScreen();
};

void TestMainWindow::initTestCase()
{
    registerCrossThreadMetaTypes();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    qputenv("XDG_SESSION_TYPE", "x11");
}

void TestMainWindow::loadsAndFollowsTheScreen()
{
    // Any warning from the engine (an unknown name, a failing binding) fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));

    Base base;
    QQmlApplicationEngine engine;
    base.registerQmlTypes(engine.rootContext());
    engine.rootContext()->setContextProperty(QStringLiteral("Base"), &base);
    base.run();
    engine.load(QUrl::fromLocalFile(QStringLiteral(MAIN_QML_PATH)));
    QCOMPARE(engine.rootObjects().size(), 1);

    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    QVERIFY(window);
    QVERIFY(window->flags() & Qt::FramelessWindowHint);

    // First start: the launch timer leaves the splash screen for the welcome screen.
    Gui* gui = engine.rootContext()->contextProperty(QStringLiteral("Gui")).value<Gui*>();
    QVERIFY(gui);
    QTRY_COMPARE_WITH_TIMEOUT(gui->currentScreen(), Defines::Screen::ScreenWelcome, 10000);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
