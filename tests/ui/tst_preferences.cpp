/*
 * Runs the preferences window of a signed-in app instance through the test host and checks what it
 * shows, what it writes to the preferences ini file and the autostart entry, and how the style
 * object's zoom reacts. init() builds a new SignedIn instance and waits for its welcome screen,
 * and cleanup() destroys it, so each test function starts from a fresh app. openPreferences() asks
 * for the window as the application does, sliderValue() reads the style object's zoom percent, and
 * scaledWidth() sends 430 through the style's getSize so width checks follow that zoom.
 */
#include "windowtest.h"

#include <cmath>

#include "support/testenv.h"

#include <QScreen>
#include <QSettings>

using namespace WindowTest;

namespace {

// The ini file that the preferences are saved to, inside the app's data folder; tests open it with
// QSettings, or read it raw to see whether a key was written at all.
QString preferencesFile()
{
    return AppData::folder() + QStringLiteral("/preferences.ini");
}

// The desktop entry in the user's autostart folder, written when auto-start is checked and removed
// when it is unchecked; closeDotSavesEverything checks it both ways.
QString autostartEntry()
{
    return QDir::homePath() + QStringLiteral("/.config/autostart/CorvaneTimeTracker.desktop");
}

} // namespace

// The preferences window on a 1366 x 768 primary screen, where the start rule zooms to 76 %:
// loading from and saving to the settings file, the zoom and the clearing of the cache.
class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartShowsTheDefaults();
    void setScaleTakesWholePercents_data();
    void setScaleTakesWholePercents();
    void sliderSetsTheZoom();
    void closeDotSavesEverything();
    void openingAgainDropsUnsavedEdits();
    void pressOnAnOpenBoxOnlyClosesItsList();
    void clearCacheConfirmedSignsOut();
    void closeDotClosesTheConfirmationAndSaves();

private:
    QQuickWindow* openPreferences();
    double sliderValue();
    int scaledWidth();

    // Built in init() and destroyed in cleanup(); every helper below dereferences it, so the
    // helpers only work inside a test function.
    std::unique_ptr<SignedIn> m_app;
};

// Runs once for the whole binary, before any app instance exists, so the environment variable and
// the trusted authority are in place when init() builds one.
void TestPreferences::initTestCase()
{
    registerCrossThreadMetaTypes();
    qputenv("XDG_SESSION_TYPE", "x11");
    TestPki::trustInThisProcess(TestPki::localServerIdentity().authority);
    // The expected zoom of 76 % and the window geometries below hold only on this screen, so the
    // run stops here on any other.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
}

void TestPreferences::init()
{
    // Set in init() because failOnWarning lasts for one test function: any warning naming a qrc:/
    // resource fails the test that is running.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
    // Removed before the app starts, so each test begins with auto-start off and the existence
    // checks reflect only what that test did.
    QFile::remove(autostartEntry());
    m_app = std::make_unique<SignedIn>();
    QVERIFY(m_app->host.load());
    // The tests expect the signed-in welcome screen as their starting point, with nothing else
    // open.
    QVERIFY(waitForScreen(m_app->host, Defines::Screen::ScreenWelcome));
}

void TestPreferences::cleanup()
{
    // Destroying the app closes its windows, so the next init() starts clean.
    m_app.reset();
}

// As the application menu's "Preferences" row and the window request do.
QQuickWindow* TestPreferences::openPreferences()
{
    // processEvents gives the request one pass of the event loop before the window is looked up by
    // object name; callers still wait for isVisible.
    m_app->host.gui().showWindow(Defines::Window::WindowPreferences, 5);
    QCoreApplication::processEvents();
    return m_app->window(QStringLiteral("wndPreferences"));
}

double TestPreferences::sliderValue()
{
    // A percent, not a factor: 76 when the coefficient is 0.76.
    return m_app->host.style()->property("zoom").toDouble();
}

// A width through the zoom, whole pixels as a window takes it: the idle notice's 430 at 100 %.
int TestPreferences::scaledWidth()
{
    // Truncates rather than rounds: at 76 %, 430 x 0.76 = 326.8 yields 326, the value
    // firstStartShowsTheDefaults expects.
    return int(std::trunc(
        UiHost::invoke(m_app->host.style(), QStringLiteral("getSize"), {430}).toDouble()));
}

void TestPreferences::firstStartShowsTheDefaults()
{
    QQuickWindow* window = openPreferences();
    // In the geometry checked next, x is the centred (1366 - 520) / 2 = 423.
    QTRY_VERIFY(window->isVisible());
    // Fixed pixels whatever the zoom; centred, but never above y = 70.
    QCOMPARE(window->geometry(), QRect(423, 70, 520, 555));
    // 76 is the zoom the start rule picks for a 768-high screen when no zoom has been stored.
    QCOMPARE(sliderValue(), 76.0);
    QCOMPARE(scaledWidth(), 326);
    QCOMPARE(itemIn(window, QStringLiteral("lblZoom"))->property("text").toString(),
             QStringLiteral("76%"));
    // Mode 0 is the "Dock and Menu Bar" choice checked below; the camera is off and all three
    // notifications are on.
    QCOMPARE(window->property("showIconMode").toInt(), 0);
    QCOMPARE(window->property("isUseCamera").toBool(), false);
    QCOMPARE(window->property("isNotificationTimer").toBool(), true);
    QCOMPARE(window->property("isNotificationProjectTask").toBool(), true);
    QCOMPARE(window->property("isNotificationScreenshot").toBool(), true);
    QCOMPARE(window->property("isAutoStart").toBool(), false);
    QCOMPARE(itemIn(window, QStringLiteral("rectShowIconIn"))->property("text").toString(),
             QStringLiteral("Dock and Menu Bar"));
    QCOMPARE(itemIn(window, QStringLiteral("rectShowCamerasIn"))->property("text").toString(),
             QStringLiteral("Select a Camera"));
    QCOMPARE(itemIn(window, QStringLiteral("checkAutoStartImage"))->property("source").toUrl(),
             QUrl(QStringLiteral("qrc:/icons/other/preferences_checkbox_off.png")));
    QCOMPARE(
        itemIn(window, QStringLiteral("checkNotificationTimerImage"))->property("source").toUrl(),
        QUrl(QStringLiteral("qrc:/icons/other/preferences_checkbox_on.png")));
    m_app->host.grab(window, QStringLiteral("preferences"));
}

void TestPreferences::setScaleTakesWholePercents_data()
{
    // 0.57 x 100 is 56.99999999999999 in double arithmetic, yet the slider must read 57; 0.768 x
    // 100 is 76.8 and must read 76, so the fraction is cut off, not rounded.
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("percent");

    // Products a rounding error below a whole number count as that number.
    QTest::newRow("0.57") << 0.57 << 57.0;
    QTest::newRow("1.15") << 1.15 << 115.0;
    QTest::newRow("1.13") << 1.13 << 113.0;
    QTest::newRow("0.768") << 0.768 << 76.0;
    // 0.55 and 1.5 are the ends of the slider's range and are taken as they are.
    QTest::newRow("lowest") << 0.55 << 55.0;
    QTest::newRow("highest") << 1.5 << 150.0;
    // Outside the slider's range: the slider keeps its value.
    QTest::newRow("too small") << 0.5 << 76.0;
    QTest::newRow("too large") << 1.51 << 76.0;
}

void TestPreferences::setScaleTakesWholePercents()
{
    QFETCH(double, scale);
    QFETCH(double, percent);

    m_app->host.invoke(m_app->host.style(), QStringLiteral("setScale"), {scale});
    QCOMPARE(sliderValue(), percent);
    // The width follows the whole percent: for 0.57, 430 x 57 / 100 = 245.1, cut to 245.
    QCOMPARE(scaledWidth(), int(430 * percent / 100));
}

void TestPreferences::sliderSetsTheZoom()
{
    QQuickWindow* window = openPreferences();
    QTRY_VERIFY(window->isVisible());
    QQuickItem* slider = itemIn(window, QStringLiteral("sliderScale"));
    QVERIFY(slider);
    // A press three quarters along the track (less the handle's half): a whole percent near 128.
    const QPointF point = slider->mapToScene(QPointF(slider->width() * 0.75, slider->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, point.toPoint());
    const double value = sliderValue();
    // A range rather than one value, because the handle's width shifts where the press lands on
    // the track.
    QVERIFY2(value >= 124 && value <= 130, qPrintable(QString::number(value)));
    QCOMPARE(value, std::floor(value));
    QCOMPARE(scaledWidth(), int(430 * value / 100));
    // The window keeps its fixed pixel size while the zoom changes.
    QCOMPARE(window->size(), QSize(520, 555));

    // At the top of the range the main window's redraw nudge changes nothing.
    m_app->host.invoke(m_app->host.style(), QStringLiteral("setScale"), {1.5});
    m_app->host.call(QStringLiteral("redrawNudge"));
    QCOMPARE(sliderValue(), 150.0);
    // 430 x 1.5 = 645.
    QCOMPARE(scaledWidth(), 645);
}

void TestPreferences::closeDotSavesEverything()
{
    QQuickWindow* window = openPreferences();
    QTRY_VERIFY(window->isVisible());

    // A check row toggles from its image as well as from its label.
    click(itemIn(window, QStringLiteral("checkAutoStartImage")));
    click(itemIn(window, QStringLiteral("checkUseCameraLabel")));
    click(itemIn(window, QStringLiteral("checkNotificationScreenshotLabel")));
    click(itemIn(window, QStringLiteral("rectShowIconIn")));
    auto* list = objectIn(window, QStringLiteral("popupShowIconIn"))
                     ->property("contentItem")
                     .value<QQuickItem*>();
    // Waits because the rows of the list exist only after the popup has opened.
    QTRY_VERIFY(visualItem(list, QStringLiteral("popupShowIconInRow1")));
    // Row 1 is the second entry, mode 1, shown as "Dock".
    click(visualItem(list, QStringLiteral("popupShowIconInRow1")));
    QCOMPARE(itemIn(window, QStringLiteral("rectShowIconIn"))->property("text").toString(),
             QStringLiteral("Dock"));
    // Set through the style object, as the slider would; it is saved as the percent 120.
    m_app->host.invoke(m_app->host.style(), QStringLiteral("setScale"), {1.2});
    m_app->host.grab(window, QStringLiteral("preferences-edited"));

    click(itemIn(window, QStringLiteral("dotClose")));
    QTRY_VERIFY(!window->isVisible());
    QSettings stored(preferencesFile(), QSettings::IniFormat);
    stored.beginGroup(QStringLiteral("Preferences"));
    // The flags are stored as 1 and 0; the screenshot notification was unchecked, so it is 0 and
    // the other two stay 1.
    QCOMPARE(stored.value(QStringLiteral("ShowIconMode")).toInt(), 1);
    QCOMPARE(stored.value(QStringLiteral("ShowNotificationTimer")).toInt(), 1);
    QCOMPARE(stored.value(QStringLiteral("ShowNotificationProjectTask")).toInt(), 1);
    QCOMPARE(stored.value(QStringLiteral("ShowNotificationScreenshot")).toInt(), 0);
    QCOMPARE(stored.value(QStringLiteral("AutoStart")).toInt(), 1);
    QCOMPARE(stored.value(QStringLiteral("AdjustZoom")).toInt(), 120);
    QCOMPARE(stored.value(QStringLiteral("UseCamera")).toInt(), 1);
    // No camera was chosen, so the stored camera name is empty.
    QCOMPARE(stored.value(QStringLiteral("SelectedCamera")).toString(), QString());
    QVERIFY(QFile::exists(autostartEntry()));
    // The entry must name the launch script for auto-start to run the program.
    QVERIFY(TestEnv::readAll(autostartEntry()).contains(QLatin1String("CorvaneTimeTracker.sh")));

    // Read back at the next opening; switched off again, the entry goes.
    window = openPreferences();
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->property("showIconMode").toInt(), 1);
    QCOMPARE(window->property("isAutoStart").toBool(), true);
    QCOMPARE(window->property("isNotificationScreenshot").toBool(), false);
    // Unchecking from the label this time; saving with auto-start off must delete the entry file.
    click(itemIn(window, QStringLiteral("checkAutoStartLabel")));
    click(itemIn(window, QStringLiteral("dotClose")));
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(!QFile::exists(autostartEntry()));
}

void TestPreferences::openingAgainDropsUnsavedEdits()
{
    QQuickWindow* window = openPreferences();
    QTRY_VERIFY(window->isVisible());
    click(itemIn(window, QStringLiteral("checkNotificationTimerLabel")));
    QCOMPARE(window->property("isNotificationTimer").toBool(), false);
    m_app->host.invoke(m_app->host.style(), QStringLiteral("setScale"), {0.9});
    // Shown again while still open: the checks are reloaded from what is saved, so the unsaved
    // timer edit is gone and the same window object is reused.
    openPreferences();
    QCOMPARE(window->property("isNotificationTimer").toBool(), true);
    // The slider is not reloaded.
    QCOMPARE(sliderValue(), 90.0);
    // Nothing was saved, so the file is either absent or has no zoom key.
    QVERIFY(!QFile::exists(preferencesFile()) ||
            !TestEnv::readAll(preferencesFile()).contains(QLatin1String("AdjustZoom")));
}

void TestPreferences::pressOnAnOpenBoxOnlyClosesItsList()
{
    QQuickWindow* window = openPreferences();
    QTRY_VERIFY(window->isVisible());
    QQuickItem* box = itemIn(window, QStringLiteral("rectShowIconIn"));
    QObject* popup = objectIn(window, QStringLiteral("popupShowIconIn"));
    QVERIFY(popup);
    click(box);
    QTRY_VERIFY(popup->property("opened").toBool());
    m_app->host.grab(window, QStringLiteral("preferences-icon-list"));
    click(box);
    QTRY_VERIFY(!popup->property("visible").toBool());
    // The wait makes sure the press that closed the list did not reopen it a moment later.
    QTest::qWait(200);
    QVERIFY(!popup->property("visible").toBool());
    // A press elsewhere closes it too, without a choice.
    click(box);
    QTRY_VERIFY(popup->property("opened").toBool());
    click(itemIn(window, QStringLiteral("lblZoom")));
    QTRY_VERIFY(!popup->property("visible").toBool());
    // Closing the list by a press elsewhere leaves the mode as it was.
    QCOMPARE(window->property("showIconMode").toInt(), 0);
}

void TestPreferences::clearCacheConfirmedSignsOut()
{
    QVERIFY(m_app->host.base().userLogin(m_app->standIn.email(), m_app->standIn.password()));
    QTRY_COMPARE(m_app->host.base().userId(), m_app->standIn.userId());
    // The sign-in writes the preferences file; waiting for it means the checks after No and after
    // Yes read a file that exists.
    QTRY_VERIFY(QFile::exists(preferencesFile()));
    QQuickWindow* window = openPreferences();
    QTRY_VERIFY(window->isVisible());
    // The label's pointer area reaches 7 px left of its text.
    QQuickItem* label = itemIn(window, QStringLiteral("lblClearCache"));
    // Five pixels left of the text, inside the pointer area, outside the label itself.
    const QPointF left = label->mapToScene(QPointF(-5, label->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, left.toPoint());
    QTRY_VERIFY(m_app->host.isOpen(QStringLiteral("wndClearCache")));
    QQuickWindow* confirmation = m_app->host.secondaryWindow(QStringLiteral("wndClearCache"));

    // "No" changes nothing.
    click(itemIn(confirmation, QStringLiteral("btnNo")));
    QTRY_VERIFY(!confirmation->isVisible());
    QVERIFY(window->isVisible());
    // The file is still there after No.
    QVERIFY(QFile::exists(preferencesFile()));

    click(itemIn(window, QStringLiteral("btnClearCache")));
    QTRY_VERIFY(confirmation->isVisible());
    click(itemIn(confirmation, QStringLiteral("btnYes")));
    QTRY_VERIFY(!confirmation->isVisible());
    QTRY_VERIFY(!window->isVisible());
    // Yes signs the member out: the user id drops to 0.
    QTRY_COMPARE(m_app->host.base().userId(), 0);
    // Closed without saving: nothing wrote the settings back.
    QVERIFY(!TestEnv::readAll(preferencesFile()).contains(QLatin1String("AdjustZoom")));
}

void TestPreferences::closeDotClosesTheConfirmationAndSaves()
{
    QQuickWindow* window = openPreferences();
    QTRY_VERIFY(window->isVisible());
    click(itemIn(window, QStringLiteral("btnClearCache")));
    QTRY_VERIFY(m_app->host.isOpen(QStringLiteral("wndClearCache")));
    QQuickWindow* confirmation = m_app->host.secondaryWindow(QStringLiteral("wndClearCache"));
    click(itemIn(window, QStringLiteral("dotClose")));
    QTRY_VERIFY(!confirmation->isVisible());
    QTRY_VERIFY(!window->isVisible());
    QSettings stored(preferencesFile(), QSettings::IniFormat);
    // 76 is the start rule's zoom, unchanged in this test, so saving writes it as it stands.
    QCOMPARE(stored.value(QStringLiteral("Preferences/AdjustZoom")).toInt(), 76);
}

int main(int argc, char** argv)
{
    // As the program: the tray falls back to Qt Widgets.
    QApplication app(argc, argv);
    // The preferences window closes in several tests; without this the application would quit with
    // the last visible window.
    QApplication::setQuitOnLastWindowClosed(false);
    TestPreferences test;
    // Lets Qt Test resolve test data paths from this source file's folder.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_preferences.moc"
