// The Wayland paths of the screenshot capture against stand-ins of the desktops' screenshot
// services, registered on the test's private session bus.
#include "monitoring/screenshotcapture.h"

#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>

namespace {

constexpr int cServiceWidth = 640;
constexpr int cServiceHeight = 360;

QImage serviceImage()
{
    QImage image(cServiceWidth, cServiceHeight, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

QProcessEnvironment waylandSession(const QString& variable, const QString& value)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment.insert(variable, value);
    return environment;
}

} // namespace

class FakeGnomeShell : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.Screenshot")

public:
    QString lastFile;
    bool answer = true;

public slots:
    bool Screenshot(bool, bool, const QString& fileName)
    {
        lastFile = fileName;
        return serviceImage().save(fileName, "PNG") && answer;
    }
};

class FakeKWin : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Screenshot")

public:
    QString file;

public slots:
    QString screenshotFullscreen()
    {
        serviceImage().save(file, "PNG");
        return file;
    }
};

class TestScreenshotService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void gnome_data();
    void gnome();
    void kde_data();
    void kde();

private:
    FakeGnomeShell m_shell;
    FakeKWin m_kwin;
};

void TestScreenshotService::initTestCase()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.isConnected());
    QVERIFY(bus.registerService(QStringLiteral("org.gnome.Shell")));
    QVERIFY(bus.registerObject(QStringLiteral("/org/gnome/Shell/Screenshot"), &m_shell,
                               QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(QStringLiteral("org.kde.KWin")));
    QVERIFY(bus.registerObject(QStringLiteral("/Screenshot"), &m_kwin,
                               QDBusConnection::ExportAllSlots));
}

void TestScreenshotService::gnome_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("service reports success") << true;
    QTest::newRow("service reports failure") << false;
}

void TestScreenshotService::gnome()
{
    QFETCH(bool, answer);
    m_shell.answer = answer;
    const ScreenshotCapture capture(
        waylandSession(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("ubuntu:GNOME")));
    const QPixmap shot = capture.takeScreenshot(false);

    QVERIFY(!shot.isNull());
    QCOMPARE(shot.size() == QSize(cServiceWidth, cServiceHeight), answer);
    // The file went into a private folder, which is gone afterwards.
    const QFileInfo file(m_shell.lastFile);
    QVERIFY(file.fileName().startsWith(QStringLiteral("CorvaneTimeTracker_")));
    QVERIFY(file.absolutePath() != QFileInfo(QDir::tempPath()).absoluteFilePath());
    QVERIFY(!file.exists());
    QVERIFY(!QFileInfo::exists(file.absolutePath()));
}

void TestScreenshotService::kde_data()
{
    QTest::addColumn<bool>("inTemp");
    QTest::newRow("file in our temporary folder") << true;
    QTest::newRow("file elsewhere") << false;
}

void TestScreenshotService::kde()
{
    QFETCH(bool, inTemp);
    m_kwin.file = (inTemp ? QDir::tempPath() : QDir::homePath()) + QStringLiteral("/kwin-shot.png");
    const ScreenshotCapture capture(
        waylandSession(QStringLiteral("KDE_FULL_SESSION"), QStringLiteral("true")));
    const QPixmap shot = capture.takeScreenshot(false);

    QVERIFY(!shot.isNull());
    QCOMPARE(shot.size() == QSize(cServiceWidth, cServiceHeight), inTemp);
    // Only a file in our own temporary folder is read and removed.
    QCOMPARE(QFileInfo::exists(m_kwin.file), !inTemp);
    QFile::remove(m_kwin.file);
}

QTEST_MAIN(TestScreenshotService)
#include "tst_screenshotservice.moc"
