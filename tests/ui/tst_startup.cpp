/*
 * Checks, once per run, the zoom coefficient, the slider percent and the position of the first
 * window that the app picks at start for the primary screen's size and for a zoom already stored
 * in the preferences file. The data function keeps only the rows whose screen matches the current
 * primary screen, so one binary covers several screen sizes across runs. The test function writes
 * AdjustZoom first, then loads a new UiHost and reads sizeCoeff and zoom from its style object and
 * the placement from its window.
 */
#include "uihost.h"

#include "core/appdata.h"
#include "core/metatypes.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QtTest>

// Zoom and placement of the main window at start. The test runs once per screen size (see
// CMakeLists.txt); each run checks the rows of its own screen.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void zoomAndPlacement_data();
    void zoomAndPlacement();
};

void TestStartup::initTestCase()
{
    registerCrossThreadMetaTypes();
    qputenv("XDG_SESSION_TYPE", "x11");
}

void TestStartup::zoomAndPlacement_data()
{
    QTest::addColumn<int>("storedZoom");
    QTest::addColumn<double>("coefficient");
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    // Only rows for this size become test data.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    struct Row
    {
        QSize screen;
        const char* tag;
        int zoom;
        double coefficient;
        int slider;
        int x;
        int y;
    };
    // The splash is centred by its fixed 430 x 450, never above y = 100.
    const Row rows[] = {
        {{1920, 1080}, "1080 high, default zoom", 100, 1.0, 100, 745, 315},
        {{1920, 1080}, "1080 high, stored 113", 113, 1.13, 113, 745, 315},
        {{1366, 768}, "768 high, default zoom: 0.768 taken as 76 %", 100, 0.76, 76, 468, 159},
        {{1366, 768}, "768 high, stored 120", 120, 1.2, 120, 468, 159},
        {{1440, 900}, "900 high", 100, 0.9, 90, 505, 225},
        {{1440, 901}, "901 high", 100, 1.0, 100, 505, 225},
        {{800, 500}, "500 high: the lowest zoom, y held at 100", 100, 0.55, 55, 185, 100},
    };
    // x = (width - 430) / 2 and y = (height - 450) / 2: 1920 x 1080 gives 745 and 315, 1366 x 768
    // gives 468 and 159, 1440 x 900 gives 505 and 225, 1440 x 901 gives 505 and 225.5 cut to 225,
    // and 800 x 500 gives 185 and 25, which is raised to 100.
    for (const Row& row : rows) {
        if (row.screen == screen)
            QTest::newRow(row.tag) << row.zoom << row.coefficient << row.slider << row.x << row.y;
    }
    // Fails the run when the primary screen reports an empty size.
    if (QTest::currentDataTag() == nullptr && screen.isEmpty())
        QFAIL("no screen");
}

void TestStartup::zoomAndPlacement()
{
    QFETCH(int, storedZoom);
    QFETCH(double, coefficient);
    QFETCH(int, slider);
    QFETCH(int, x);
    QFETCH(int, y);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));

    {
        // Scoped so that the QSettings object is destroyed, and its write reaches the file, before
        // UiHost loads and reads the preferences.
        QSettings settings(AppData::folder() + QStringLiteral("/preferences.ini"),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("Preferences/AdjustZoom"), storedZoom);
    }
    UiHost host;
    QVERIFY(host.load());
    QObject* global = host.style();
    QVERIFY(global);
    // A stored 100 leaves the choice to the screen rule; any other stored zoom is taken as it is
    // (113 gives 1.13, 120 gives 1.2).
    QCOMPARE(global->property("sizeCoeff").toDouble(), coefficient);
    QCOMPARE(host.style()->property("zoom").toDouble(), double(slider));
    QCOMPARE(host.window()->x(), x);
    QCOMPARE(host.window()->y(), y);
    // The first window keeps its fixed pixel size whatever the zoom.
    QCOMPARE(host.window()->size(), QSize(430, 450));
    // The image name carries the screen and the stored zoom, for example startup-1366x768-zoom120.
    host.grab(host.window(), QStringLiteral("startup-%1x%2-zoom%3")
                                 .arg(QGuiApplication::primaryScreen()->size().width())
                                 .arg(QGuiApplication::primaryScreen()->size().height())
                                 .arg(storedZoom));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
