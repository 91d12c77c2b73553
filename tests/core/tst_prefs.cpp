/*
 * Tests Prefs against its ini file under AppData::folder(), the secret store that holds the
 * sign-in token, the autostart desktop entry under ~/.config/autostart, and clearCache. init wipes
 * the data folder, the entry and the stored token before every test function and data row, so each
 * one begins as a first start. Most tests use a Prefs in an inner scope, let it go, and then check
 * the result through QSettings or a second Prefs, which sees what a later start would see.
 * snapshot and defaults compare every start-time getter at once as key=value text. Credential
 * steps that need the store out of reach run a helper executable whose session bus address points
 * at a socket that does not exist.
 */
#include "core/appdata.h"
#include "core/logger.h"
#include "core/prefs.h"
#include "core/secretstore.h"

#include "support/testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The fixed head of the expected desktop entry. Tests append the Exec value, which is quoted only
// when the path holds a space.
const QByteArray cEntryHead = QByteArrayLiteral("[Desktop Entry]\n"
                                                "Type=Application\n"
                                                "Name=CorvaneTimeTracker\n"
                                                "X-GNOME-Autostart-enabled=true\n"
                                                "Exec=");

QString prefsPath()
{
    return AppData::folder() + QStringLiteral("/preferences.ini");
}

QString autostartFolder()
{
    return QDir::homePath() + QStringLiteral("/.config/autostart");
}

QString autostartPath()
{
    return autostartFolder() + QStringLiteral("/CorvaneTimeTracker.desktop");
}

// Returns an empty array for a missing or unreadable file, so a comparison shows absence as empty.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Creates the data folder first. Truncate makes the given bytes the whole file.
void writePrefsFile(const QByteArray& text)
{
    QVERIFY(QDir().mkpath(AppData::folder()));
    QFile file(prefsPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(text) == text.size());
}

// Reads one key of the [Preferences] group straight from disk, independent of any Prefs, so it
// shows only what was actually written. A missing key gives an empty string.
QString storedValue(const QString& key)
{
    const QSettings settings(prefsPath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Preferences/") + key).toString();
}

using Snapshot = QMap<QString, QString>;

// Everything Prefs answers from what it read at start.
Snapshot snapshot(const Prefs& prefs)
{
    // credentials fills userId through its reference. Starting at -1 shows whether it was written.
    int userId = -1;
    const QString token = prefs.credentials(userId);
    // Booleans become "0" or "1" through QString::number, matching the text in defaults.
    return {
        {QStringLiteral("iconMode"), QString::number(prefs.showIconMode())},
        {QStringLiteral("timer"), QString::number(prefs.isShowNotificationTimer())},
        {QStringLiteral("projectTask"), QString::number(prefs.isShowNotificationProjectTask())},
        {QStringLiteral("screenshot"), QString::number(prefs.isShowNotificationScreenshot())},
        {QStringLiteral("autoStart"), QString::number(prefs.isAutoStart())},
        {QStringLiteral("camera"), QString::number(prefs.isUseCamera())},
        {QStringLiteral("cameraName"), prefs.selectedCamera()},
        {QStringLiteral("zoom"), QString::number(prefs.adjustZoom())},
        {QStringLiteral("launched"), QString::number(prefs.isLaunched())},
        {QStringLiteral("userId"), QString::number(prefs.userId())},
        {QStringLiteral("credentialsUserId"), QString::number(userId)},
        {QStringLiteral("token"), token},
        {QStringLiteral("publicKey"), QString::fromUtf8(prefs.publicKey())},
    };
}

// These are the answers of a start with no usable file. Each row of
// readsAcceptedValuesAtStart_data differs from them in one field at most.
Snapshot defaults()
{
    return {
        {QStringLiteral("iconMode"), QStringLiteral("0")},
        {QStringLiteral("timer"), QStringLiteral("1")},
        {QStringLiteral("projectTask"), QStringLiteral("1")},
        {QStringLiteral("screenshot"), QStringLiteral("1")},
        {QStringLiteral("autoStart"), QStringLiteral("0")},
        {QStringLiteral("camera"), QStringLiteral("0")},
        {QStringLiteral("cameraName"), QString()},
        {QStringLiteral("zoom"), QStringLiteral("100")},
        {QStringLiteral("launched"), QStringLiteral("0")},
        {QStringLiteral("userId"), QStringLiteral("0")},
        {QStringLiteral("credentialsUserId"), QStringLiteral("0")},
        {QStringLiteral("token"), QString()},
        {QStringLiteral("publicKey"), QString()},
    };
}

// One line per field, so a failure shows exactly which one differs.
QString show(const Snapshot& values)
{
    // QMap iterates in key order, so both sides list the fields in the same order.
    QStringList lines;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        lines.append(it.key() + QLatin1Char('=') + it.value());
    return lines.join(QLatin1Char('\n'));
}

// Same as writePrefsFile, but for any path, creating its parent folders.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(bytes) == bytes.size());
}

// Every file under folder, relative to it, with its content.
QMap<QString, QByteArray> tree(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden and System include dot files and special entries. Keys are relative to folder, so two
    // trees compare equal only with the same names and the same bytes.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readBytes(path));
    }
    return files;
}

} // namespace

class TestPrefs : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void readsAcceptedValuesAtStart_data();
    void readsAcceptedValuesAtStart();
    void saveStoresValuesUnchecked();
    void fileValuesReadAtEachCall();

    void oldFileTokenMovesToSecretStore_data();
    void oldFileTokenMovesToSecretStore();
    void signInAndSignOutFollowSecretStore();
    void storedTokenIsOnlyItsMembers_data();
    void storedTokenIsOnlyItsMembers();
    void tokenReachesNeitherFileNorLog();

    void autostartEntryFollowsSwitch();
    void autostartEntryText_data();
    void autostartEntryText();
    void autostartEntryRunsAnExecutable();

    void clearCacheRemovesFolderAndToken();
    void clearCacheKeepsUploadQueues();
    void clearCacheReportsWhatResisted();
    void clearCacheRefusesALinkedDataFolder_data();
    void clearCacheRefusesALinkedDataFolder();

    void privateFolderAndFile_data();
    void privateFolderAndFile();
};

void TestPrefs::init()
{
    // removeRecursively also returns true when the folder does not exist, so a first run passes
    // too.
    QVERIFY(QDir(AppData::folder()).removeRecursively());
    QFile::remove(autostartPath());
    // Every test starts without a stored token, so credentials come only from what the test itself
    // sets up.
    QVERIFY(SecretStore::deleteToken());
}

// Each row writes one key and names the snapshot fields it should change. Refused values fall back
// to the default. For example, AdjustZoom accepts 55 to 150 (54 and 151 give 100), ShowIconMode
// accepts 0 to 2, and the flags accept only 0 or 1, so "true", "2" and "-1" give the default.
void TestPrefs::readsAcceptedValuesAtStart_data()
{
    QTest::addColumn<QByteArray>("fileText");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    const QByteArray group = QByteArrayLiteral("[Preferences]\n");
    // Puts the group header before the key line and a newline after it.
    auto row = [&](const char* name, const char* line, const char* field, const char* expected) {
        QTest::newRow(name) << group + line + '\n'
                            << QString::fromLatin1(field) << QString::fromUtf8(expected);
    };
    // An empty field name leaves the wanted snapshot equal to the defaults.
    QTest::newRow("empty file") << QByteArray() << QString() << QString();
    row("Launched 1", "Launched=1", "launched", "1");
    row("Launched 2", "Launched=2", "launched", "0");
    row("Launched true", "Launched=true", "launched", "0");
    row("ShowIconMode 2", "ShowIconMode=2", "iconMode", "2");
    row("ShowIconMode 3", "ShowIconMode=3", "iconMode", "0");
    row("ShowIconMode -1", "ShowIconMode=-1", "iconMode", "0");
    row("ShowIconMode abc", "ShowIconMode=abc", "iconMode", "0");
    row("ShowNotificationTimer 0", "ShowNotificationTimer=0", "timer", "0");
    row("ShowNotificationTimer 2", "ShowNotificationTimer=2", "timer", "1");
    row("ShowNotificationTimer false", "ShowNotificationTimer=false", "timer", "1");
    row("ShowNotificationProjectTask 0", "ShowNotificationProjectTask=0", "projectTask", "0");
    row("ShowNotificationScreenshot 0", "ShowNotificationScreenshot=0", "screenshot", "0");
    row("AutoStart 1", "AutoStart=1", "autoStart", "1");
    row("AutoStart -1", "AutoStart=-1", "autoStart", "0");
    row("UseCamera 1", "UseCamera=1", "camera", "1");
    row("UseCamera 7", "UseCamera=7", "camera", "0");
    row("AdjustZoom 54", "AdjustZoom=54", "zoom", "100");
    row("AdjustZoom 55", "AdjustZoom=55", "zoom", "55");
    row("AdjustZoom 150", "AdjustZoom=150", "zoom", "150");
    row("AdjustZoom 151", "AdjustZoom=151", "zoom", "100");
    row("AdjustZoom abc", "AdjustZoom=abc", "zoom", "100");
    row("SelectedCamera", "SelectedCamera=Integrated Camera (04f2:b6dd)", "cameraName",
        "Integrated Camera (04f2:b6dd)");
    // QSettings writes a byte array as @ByteArray(...) with the newline escaped as \n. Reading it
    // back must give the real newline.
    row("PublicKey", "PublicKey=@ByteArray(-----BEGIN PUBLIC KEY-----\\n)", "publicKey",
        "-----BEGIN PUBLIC KEY-----\n");

    // The user id shows in both getters.
    const char* userLines[][2] = {{"UserId=42", "42"}, {"UserId=-3", "-3"}, {"UserId=x", "0"}};
    for (const auto& [line, expected] : userLines) {
        QTest::newRow(line) << group + line + '\n'
                            << QStringLiteral("userId,credentialsUserId")
                            << QString::fromLatin1(expected);
    }
}

void TestPrefs::readsAcceptedValuesAtStart()
{
    QFETCH(QByteArray, fileText);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    writePrefsFile(fileText);
    Snapshot wanted = defaults();
    // field may list several snapshot keys separated by commas, and each one gets the same
    // expected value.
    if (!field.isEmpty()) {
        for (const QString& name : field.split(QLatin1Char(',')))
            wanted[name] = expected;
    }
    {
        // The inner scope ends the Prefs before the file is read back.
        const Prefs prefs;
        QCOMPARE(show(snapshot(prefs)), show(wanted));
    }
    // Every start is recorded, whatever the file held before.
    QCOMPARE(storedValue(QStringLiteral("Launched")), QStringLiteral("1"));
}

void TestPrefs::saveStoresValuesUnchecked()
{
    {
        Prefs prefs;
        // The arguments are, in order: icon mode, the three notification flags, autostart, zoom,
        // camera use and camera name. Autostart is off, so no desktop entry is written. The comma
        // in the camera name must survive the ini round trip.
        prefs.save(3, false, false, false, false, 300, true, QStringLiteral("Cam, front"));
        Snapshot wanted = defaults();
        wanted[QStringLiteral("iconMode")] = QStringLiteral("3");
        wanted[QStringLiteral("timer")] = QStringLiteral("0");
        wanted[QStringLiteral("projectTask")] = QStringLiteral("0");
        wanted[QStringLiteral("screenshot")] = QStringLiteral("0");
        wanted[QStringLiteral("zoom")] = QStringLiteral("300");
        wanted[QStringLiteral("camera")] = QStringLiteral("1");
        wanted[QStringLiteral("cameraName")] = QStringLiteral("Cam, front");
        QCOMPARE(show(snapshot(prefs)), show(wanted));
    }
    // The file holds the raw values 3 and 300 too, so the range checks happen only when a start
    // reads them.
    QCOMPARE(storedValue(QStringLiteral("ShowIconMode")), QStringLiteral("3"));
    QCOMPARE(storedValue(QStringLiteral("AdjustZoom")), QStringLiteral("300"));
    QCOMPARE(storedValue(QStringLiteral("ShowNotificationTimer")), QStringLiteral("0"));
    QCOMPARE(storedValue(QStringLiteral("UseCamera")), QStringLiteral("1"));

    // The next start refuses the out-of-range values and keeps the rest.
    const Prefs prefs;
    Snapshot wanted = defaults();
    // The first Prefs recorded its start, so launched is now 1. Icon mode 3 is above 2 and zoom
    // 300 is above 150, so both are back at their defaults.
    wanted[QStringLiteral("launched")] = QStringLiteral("1");
    wanted[QStringLiteral("timer")] = QStringLiteral("0");
    wanted[QStringLiteral("projectTask")] = QStringLiteral("0");
    wanted[QStringLiteral("screenshot")] = QStringLiteral("0");
    wanted[QStringLiteral("camera")] = QStringLiteral("1");
    wanted[QStringLiteral("cameraName")] = QStringLiteral("Cam, front");
    QCOMPARE(show(snapshot(prefs)), show(wanted));
}

void TestPrefs::fileValuesReadAtEachCall()
{
    const QByteArray pem = QByteArrayLiteral("-----BEGIN PUBLIC KEY-----\nMIIB\n"
                                             "-----END PUBLIC KEY-----\n");
    {
        Prefs prefs;
        // With an empty folder, each getter answers 0 or an empty string.
        QCOMPARE(prefs.getRunningTaskId(), 0);
        QCOMPARE(prefs.getRunningTaskName(), QString());
        QCOMPARE(prefs.getSelectedTask(), 0);
        QCOMPARE(prefs.onGetLatestUpdateCheckDate(), QString());

        prefs.onSaveRunningTaskId(31);
        prefs.onSaveRunningTaskName(QStringLiteral("Review, then ship"));
        prefs.onSaveSelectedTaskId(17);
        prefs.onSaveLatestUpdateCheckDate(QStringLiteral("20240229"));
        prefs.onUpdatePublicKey(pem);
        // The same object answers right away what it just saved.
        QCOMPARE(prefs.getRunningTaskId(), 31);
        QCOMPARE(prefs.getSelectedTask(), 17);
        QCOMPARE(prefs.publicKey(), pem);
    }
    {
        // A new object finds everything the first one saved, the multi-line key included.
        Prefs prefs;
        QCOMPARE(prefs.getRunningTaskId(), 31);
        QCOMPARE(prefs.getRunningTaskName(), QStringLiteral("Review, then ship"));
        QCOMPARE(prefs.getSelectedTask(), 17);
        QCOMPARE(prefs.onGetLatestUpdateCheckDate(), QStringLiteral("20240229"));
        QCOMPARE(prefs.publicKey(), pem);
    }

    // A task id key that is not a whole number reads as 0. "12x" counts as not a number.
    writePrefsFile("[Preferences]\nLastTask=abc\nLastRunningTask=12x\n");
    Prefs prefs;
    QCOMPARE(prefs.getSelectedTask(), 0);
    QCOMPARE(prefs.getRunningTaskId(), 0);
}

void TestPrefs::oldFileTokenMovesToSecretStore_data()
{
    QTest::addColumn<QString>("storedToken");
    QTest::addColumn<QByteArray>("fileLine");
    QTest::addColumn<QString>("expected");

    // The columns are: the token already in the store (empty for none), the file's AuthToken line,
    // and what credentials must give. A stored token beats the file's. An empty file token leaves
    // nothing.
    QTest::newRow("file only") << QString() << QByteArray("AuthToken=file-token-1\n")
                               << QStringLiteral("file-token-1");
    QTest::newRow("store wins") << QStringLiteral("store-token-1")
                                << QByteArray("AuthToken=file-token-2\n")
                                << QStringLiteral("store-token-1");
    QTest::newRow("empty in file") << QString() << QByteArray("AuthToken=\n") << QString();
    QTest::newRow("store only") << QStringLiteral("store-token-2") << QByteArray()
                                << QStringLiteral("store-token-2");
}

void TestPrefs::oldFileTokenMovesToSecretStore()
{
    QFETCH(QString, storedToken);
    QFETCH(QByteArray, fileLine);
    QFETCH(QString, expected);

    // Only a non-empty token is written, so an empty column means the store starts empty.
    if (!storedToken.isEmpty())
        QVERIFY(SecretStore::writeToken(storedToken));
    writePrefsFile("[Preferences]\nUserId=7\n" + fileLine + "AdjustZoom=80\n");

    {
        const Prefs prefs;
        int userId = 0;
        QCOMPARE(prefs.credentials(userId), expected);
        QCOMPARE(userId, 7);
    }
    const SecretStore::ReadResult stored = SecretStore::readToken();
    QVERIFY(stored.ok);
    QCOMPARE(stored.token, expected);

    // After the first start, the AuthToken line is gone from the file, while the other keys, like
    // AdjustZoom, stay.
    const QByteArray fileText = readBytes(prefsPath());
    QVERIFY(!fileText.contains("AuthToken"));
    QVERIFY(fileText.contains("AdjustZoom=80"));

    // The next start finds the sign-in in the store alone.
    const Prefs prefs;
    int userId = 0;
    QCOMPARE(prefs.credentials(userId), expected);
    QCOMPARE(userId, 7);
}

void TestPrefs::signInAndSignOutFollowSecretStore()
{
    {
        Prefs prefs;
        prefs.updateCredentials(11, QStringLiteral("first-token"));
        // The second sign-in replaces the first, both in memory and in the store.
        prefs.updateCredentials(12, QStringLiteral("second-token"));
        int userId = 0;
        QCOMPARE(prefs.credentials(userId), QStringLiteral("second-token"));
        QCOMPARE(userId, 12);
        QCOMPARE(prefs.userId(), 12);
    }
    QCOMPARE(SecretStore::readToken().token, QStringLiteral("second-token"));
    QCOMPARE(storedValue(QStringLiteral("UserId")), QStringLiteral("12"));
    {
        Prefs prefs;
        int userId = 0;
        QCOMPARE(prefs.credentials(userId), QStringLiteral("second-token"));
        QCOMPARE(userId, 12);

        // Id 0 with an empty token signs out. The store must then read successfully and hold an
        // empty token.
        prefs.updateCredentials(0, QString());
        QCOMPARE(prefs.credentials(userId), QString());
        QCOMPARE(userId, 0);
        QCOMPARE(prefs.userId(), 0);
    }
    const SecretStore::ReadResult stored = SecretStore::readToken();
    QVERIFY(stored.ok);
    QCOMPARE(stored.token, QString());

    const Prefs prefs;
    // Starting at -1 shows that credentials writes 0 after a sign-out.
    int userId = -1;
    QCOMPARE(prefs.credentials(userId), QString());
    QCOMPARE(userId, 0);
}

// A sign-in or sign-out in a process of its own; without the store, on a session bus that does
// not exist.
static bool runCredentialsStep(const QStringList& args, bool storeReachable)
{
    // The child gets this process's environment and working directory, so it uses the same data
    // folder and store.
    QProcess step;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The unix socket path "no-bus" does not exist, so only the child's store calls fail, while
    // the rest of its step runs.
    if (!storeReachable)
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") +
                       QDir::current().filePath(QStringLiteral("no-bus")));
    step.setProcessEnvironment(env);
    step.setWorkingDirectory(QDir::currentPath());
    // The child's output goes straight to the test's own output.
    step.setProcessChannelMode(QProcess::ForwardedChannels);
    step.start(QStringLiteral(CREDENTIALS_STEP_PATH), args);
    // The step counts as done only on a normal exit with code 0 within 90 s.
    return step.waitForFinished(90000) && step.exitStatus() == QProcess::NormalExit &&
           step.exitCode() == 0;
}

void TestPrefs::storedTokenIsOnlyItsMembers_data()
{
    QTest::addColumn<bool>("signOutReachesStore");
    QTest::addColumn<bool>("signInReachesStore");
    QTest::addColumn<QString>("storeHolds");
    QTest::addColumn<QString>("startToken");

    // storeHolds is the token read after the three steps, and startToken is what the next start
    // must give. If B's sign-in fails after a sign-out, the store is left empty. If the sign-out
    // fails, B's write still replaces A's token. If both fail, A's token stays stored, but member
    // 8 must start with no token.
    QTest::newRow("both reach it") << true << true << "token-B"
                                   << "token-B";
    QTest::newRow("sign-in fails") << true << false << QString() << QString();
    QTest::newRow("sign-out fails") << false << true << "token-B"
                                    << "token-B";
    QTest::newRow("both fail") << false << false << "token-A" << QString();
}

void TestPrefs::storedTokenIsOnlyItsMembers()
{
    QFETCH(bool, signOutReachesStore);
    QFETCH(bool, signInReachesStore);
    QFETCH(QString, storeHolds);
    QFETCH(QString, startToken);

    // Member A (7) signs in, signs out, and member B (8) signs in, each in a run of its own.
    QVERIFY(runCredentialsStep({QStringLiteral("7"), QStringLiteral("token-A")}, true));
    QVERIFY(runCredentialsStep({QStringLiteral("0")}, signOutReachesStore));
    QVERIFY(
        runCredentialsStep({QStringLiteral("8"), QStringLiteral("token-B")}, signInReachesStore));
    QCOMPARE(SecretStore::readToken().token, storeHolds);

    // The next start, with the store back: B is never signed in with A's token.
    const Prefs prefs;
    int userId = 0;
    QCOMPARE(prefs.credentials(userId), startToken);
    // The user id is 8 in every row, so writing UserId to the file does not depend on the store.
    QCOMPARE(userId, 8);
}

void TestPrefs::tokenReachesNeitherFileNorLog()
{
    // Removes the log file first, so the log searched below holds only this test's lines.
    QFile::remove(QDir::current().filePath(QStringLiteral("logFile.txt")));
    Logger::setup();
    Logger::install();
    const auto release = qScopeGuard([] { Logger::release(); });
    // The probe line proves the log is live. Without it, the absence of the tokens would prove
    // nothing.
    qDebug() << "tst_prefs: log is live";

    // Long, distinct tokens keep a substring search from matching by chance.
    const QString legacyToken = QStringLiteral("legacy-7f3a9c2e51d84b06");
    const QString freshToken = QStringLiteral("fresh-c81d4e0b9a2f6573");
    writePrefsFile("[Preferences]\nUserId=3\nAuthToken=" + legacyToken.toUtf8() + "\n");
    {
        Prefs prefs;
        int userId = 0;
        QCOMPARE(prefs.credentials(userId), legacyToken);
        prefs.updateCredentials(4, freshToken);
        // Saving after the sign-in rewrites the file, and neither token may be written back with
        // it.
        prefs.save(1, true, true, true, false, 100, false, QString());
        QCOMPARE(prefs.credentials(userId), freshToken);
    }
    QCOMPARE(SecretStore::readToken().token, freshToken);

    const QString log = TestEnv::logText();
    QVERIFY(log.contains(QStringLiteral("tst_prefs: log is live")));
    const QString fileText = TestEnv::readAll(prefsPath());
    QVERIFY(fileText.contains(QStringLiteral("UserId=4")));
    for (const QString& token : {legacyToken, freshToken}) {
        QVERIFY2(!log.contains(token), qPrintable(token));
        QVERIFY2(!fileText.contains(token), qPrintable(token));
    }
}

void TestPrefs::autostartEntryFollowsSwitch()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    // The expected Exec line below is built unquoted, so a path with a space would need quoting
    // that this test does not add.
    if (appDir.contains(QLatin1Char(' ')))
        QSKIP("the build folder holds a space; autostartEntryText covers quoting");
    // Exec points at the script in the parent of the executable's folder. For example, /opt/x/bin
    // leads to /opt/x/ plus the script name.
    const QByteArray expected =
        cEntryHead + QFileInfo(appDir).path().toUtf8() + "/CorvaneTimeTracker.sh";

    Prefs prefs;
    prefs.save(0, true, true, true, true, 100, false, QString());
    QCOMPARE(readBytes(autostartPath()), expected);
    QVERIFY(prefs.isAutoStart());

    // Saving with autostart on again must leave the same entry and no extra files beside it.
    prefs.save(0, true, true, true, true, 100, false, QString());
    QCOMPARE(readBytes(autostartPath()), expected);
    const QStringList entries =
        QDir(autostartFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(entries, QStringList{QStringLiteral("CorvaneTimeTracker.desktop")});

    // Switching off removes the entry, and isAutoStart follows at once.
    prefs.save(0, true, true, true, false, 100, false, QString());
    QVERIFY(!QFileInfo::exists(autostartPath()));
    QVERIFY(!prefs.isAutoStart());
    // Off again with nothing to remove changes nothing.
    prefs.save(0, true, true, true, false, 100, false, QString());
    QVERIFY(!QFileInfo::exists(autostartPath()));
}

void TestPrefs::autostartEntryText_data()
{
    QTest::addColumn<QString>("applicationDirPath");
    QTest::addColumn<QByteArray>("exec");

    QTest::newRow("plain") << QStringLiteral("/opt/corvane/bin")
                           << QByteArray("/opt/corvane/CorvaneTimeTracker.sh");
    QTest::newRow("space") << QStringLiteral("/home/ann/My Apps/bin")
                           << QByteArray("\"/home/ann/My Apps/CorvaneTimeTracker.sh\"");
    QTest::newRow("space and reserved characters")
        << QStringLiteral("/opt/a \"b\" $c `d` \\e/bin")
        << QByteArray("\"/opt/a \\\"b\\\" \\$c \\`d\\` \\\\e/CorvaneTimeTracker.sh\"");
    QTest::newRow("reserved characters without space")
        << QStringLiteral("/opt/$dir/bin") << QByteArray("/opt/$dir/CorvaneTimeTracker.sh");
    QTest::newRow("non-ASCII with space")
        << QString::fromUtf8("/opt/Zeiterfassung f\xc3\xbcr alle/bin")
        << QByteArray("\"/opt/Zeiterfassung f\xc3\xbcr alle/CorvaneTimeTracker.sh\"");
    // "bin" gives "bin/" plus the script name, and "/bin" gives the script under the root.
    QTest::newRow("no slash") << QStringLiteral("bin") << QByteArray("bin/CorvaneTimeTracker.sh");
    QTest::newRow("root") << QStringLiteral("/bin") << QByteArray("/CorvaneTimeTracker.sh");
}

void TestPrefs::autostartEntryText()
{
    QFETCH(QString, applicationDirPath);
    QFETCH(QByteArray, exec);
    // entryText builds the text from the given folder alone, so these rows touch no file.
    QCOMPARE(Autostart::entryText(applicationDirPath), cEntryHead + exec);
}

// The desktop starts the entry's Exec target itself, not through a shell: the start script the
// build places beside the tracker's folder must be an executable file.
void TestPrefs::autostartEntryRunsAnExecutable()
{
    const QByteArray entry = Autostart::entryText(QStringLiteral(TRACKER_BIN_DIR));
    QVERIFY(entry.contains("\nExec="));
    // 6 is the length of "\nExec=", so this takes everything after the last Exec key.
    QString target = QString::fromUtf8(entry.mid(entry.lastIndexOf("\nExec=") + 6));
    // Undoes the quoting: it drops the outer quotes, then replaces each backslash pair with the
    // escaped character.
    if (target.startsWith(QLatin1Char('"'))) {
        target = target.mid(1, target.size() - 2);
        target.replace(QRegularExpression(QStringLiteral("\\\\(.)")), QStringLiteral("\\1"));
    }
    const QFileInfo script(target);
    QVERIFY2(script.isFile(), qPrintable(target));
    QVERIFY2(script.isExecutable(), qPrintable(target));
    // ExeOther lets any user run the script, not only its owner.
    QVERIFY(script.permissions().testFlag(QFileDevice::ExeOther));
}

void TestPrefs::clearCacheRemovesFolderAndToken()
{
    {
        Prefs prefs;
        prefs.updateCredentials(9, QStringLiteral("cache-token"));
        prefs.onSaveSelectedTaskId(5);
        QVERIFY(QDir().mkpath(AppData::folder() + QStringLiteral("/lists")));
        QFile list(AppData::folder() + QStringLiteral("/lists/tasks.json"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.close();
        // Written just before the clear: must not come back after it.
        prefs.save(2, false, true, true, false, 120, true, QStringLiteral("Cam"));

        // With nothing to keep in the folder, the whole folder goes. The stored token is cleared,
        // and the call returns true.
        QVERIFY(prefs.clearCache());
        QVERIFY(!QFileInfo::exists(AppData::folder()));
        const SecretStore::ReadResult stored = SecretStore::readToken();
        QVERIFY(stored.ok);
        QCOMPARE(stored.token, QString());

        // The run goes on with what it had.
        QCOMPARE(prefs.userId(), 9);
        QCOMPARE(prefs.showIconMode(), 2);
    }
    // Ending the Prefs wrote nothing back into the data folder.
    QVERIFY(!QFileInfo::exists(AppData::folder()));

    const Prefs prefs;
    // The next start answers the defaults, with launched 0, so even the start record is gone.
    QCOMPARE(show(snapshot(prefs)), show(defaults()));
}

void TestPrefs::clearCacheKeepsUploadQueues()
{
    const QString folder = AppData::folder();
    // Uploads the service has not confirmed, in both queues.
    writeFile(folder + QStringLiteral("/OfflineStorage/data/1700000000001"), "{\"data\":\"r\"}");
    writeFile(folder + QStringLiteral("/OfflineStorage/image/1700000000002"), "{\"data\":\"s\"}");
    writeFile(folder + QStringLiteral("/OfflineStorage/photo/1700000000003"), "{\"data\":\"p\"}");
    writeFile(folder + QStringLiteral("/OfflineStorageTest/data/1700000000001"), "{\"n\":1}");
    // Taken before the cache files are written, so the comparison below proves the queues are byte
    // for byte unchanged and no other file is left.
    const QMap<QString, QByteArray> queues = tree(folder);
    // Everything else is cache.
    writeFile(folder + QStringLiteral("/TEST.txt"), "confirmed 1699999999999\n");
    writeFile(folder + QStringLiteral("/idle.txt"), "300");
    writeFile(folder + QStringLiteral("/data_tasks"), "[]");
    writeFile(folder + QStringLiteral("/.hidden"), "x");
    // A similar name is not a queue, so only the exact names OfflineStorage and OfflineStorageTest
    // are kept.
    writeFile(folder + QStringLiteral("/OfflineStorageOld/data/1"), "x");
    // A link out of the folder goes as a link; what it points at is not the tracker's.
    const QString outside = QDir::homePath() + QStringLiteral("/outside/keep.txt");
    writeFile(outside, "mine");
    QVERIFY(QFile::link(QFileInfo(outside).absolutePath(), folder + QStringLiteral("/linked")));

    Prefs prefs;
    prefs.updateCredentials(9, QStringLiteral("cache-token"));
    QSignalSpy failed(&prefs, &Prefs::cacheClearFailed);
    // The link inside the folder goes, while the file it points at stays.
    QVERIFY(prefs.clearCache());

    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("OfflineStorage"), QStringLiteral("OfflineStorageTest")}));
    QCOMPARE(tree(folder), queues);
    QCOMPARE(readBytes(outside), QByteArray("mine"));
    const SecretStore::ReadResult stored = SecretStore::readToken();
    QVERIFY(stored.ok);
    QCOMPARE(stored.token, QString());
    // A clear that kept the queues counts as full success, so no failure is reported.
    QCOMPARE(failed.size(), 0);
}

void TestPrefs::clearCacheReportsWhatResisted()
{
    const QString folder = AppData::folder();
    writeFile(folder + QStringLiteral("/OfflineStorage/data/1700000000001"), "queued");
    writeFile(folder + QStringLiteral("/lists/saved.json"), "[]");
    writeFile(folder + QStringLiteral("/idle.txt"), "300");
    // One folder resists removal.
    const QString resisting = folder + QStringLiteral("/lists/deep");
    QVERIFY(TestEnv::makeTooDeepFolder(resisting));
    const auto restore = qScopeGuard([resisting] { TestEnv::removeTooDeepFolder(resisting); });

    Prefs prefs;
    prefs.updateCredentials(9, QStringLiteral("cache-token"));
    QSignalSpy failed(&prefs, &Prefs::cacheClearFailed);
    // A resisting folder makes clearCache return false and emit cacheClearFailed exactly once.
    QVERIFY(!prefs.clearCache());
    QCOMPARE(failed.size(), 1);
    // What could go has gone; the queue stays either way.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/idle.txt")));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/preferences.ini")));
    QVERIFY(QFileInfo::exists(resisting));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/lists/saved.json")));
    QCOMPARE(readBytes(folder + QStringLiteral("/OfflineStorage/data/1700000000001")),
             QByteArray("queued"));
    QCOMPARE(SecretStore::readToken().token, QString());
}

void TestPrefs::clearCacheRefusesALinkedDataFolder_data()
{
    QTest::addColumn<QString>("target");
    // Moved to another disk and linked back.
    QTest::newRow("another disk") << QStringLiteral("/disk2/CorvaneTimeTracker");
    // Even a target of the same name is another folder.
    QTest::newRow("another folder") << QStringLiteral("/somewhere/else");
}

void TestPrefs::clearCacheRefusesALinkedDataFolder()
{
    QFETCH(QString, target);
    const QString folder = AppData::folder();
    // The target lies under the home folder, away from the data folder's own path.
    const QString moved = QDir::homePath() + target;
    // The link goes as a link, before the next test clears the data folder.
    const auto removeLink = qScopeGuard([&] {
        QFile::remove(folder);
        QDir(moved).removeRecursively();
    });
    writeFile(moved + QStringLiteral("/lists/tasks.json"), "[]");
    writeFile(moved + QStringLiteral("/idle.txt"), "300");
    // Only the parent is created, because the data folder path itself becomes the link.
    QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
    QVERIFY(QFile::link(moved, folder));

    Prefs prefs;
    prefs.updateCredentials(9, QStringLiteral("cache-token"));
    QSignalSpy failed(&prefs, &Prefs::cacheClearFailed);
    // A data folder that is a link is not cleared at all. The call returns false and reports the
    // failure once.
    QVERIFY(!prefs.clearCache());
    QCOMPARE(failed.size(), 1);
    // The link, its target's files and the stored token all stay as they were.
    QVERIFY(QFileInfo(folder).isSymLink());
    QCOMPARE(readBytes(moved + QStringLiteral("/lists/tasks.json")), QByteArray("[]"));
    QCOMPARE(readBytes(moved + QStringLiteral("/idle.txt")), QByteArray("300"));
    // Nothing was cleared, the sign-in included.
    QCOMPARE(SecretStore::readToken().token, QStringLiteral("cache-token"));
}

void TestPrefs::privateFolderAndFile_data()
{
    QTest::addColumn<bool>("leftOpen");
    QTest::newRow("first start") << false;
    QTest::newRow("folder and file an older version left open") << true;
}

// The preferences hold the member's ids and key; nobody else on the machine may read them.
void TestPrefs::privateFolderAndFile()
{
    QFETCH(bool, leftOpen);
    const QString folder = AppData::folder();
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (leftOpen) {
        writePrefsFile("[Preferences]\nUserId=9\n");
        // The folder needs its execute bits to be entered, so the open case grants them to
        // everyone.
        QVERIFY(QFile::setPermissions(folder, open | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                  QFileDevice::ExeOther));
        QVERIFY(QFile::setPermissions(prefsPath(), open));
    }
    // These are owner read, write and execute, with the matching user flags, which Qt reports for
    // a folder the test owns.
    const QFileDevice::Permissions privateFolder =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
        QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    const QFileDevice::Permissions privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadUser | QFileDevice::WriteUser;
    {
        Prefs prefs;
        // Constructing Prefs alone narrows the folder, even one left open.
        QCOMPARE(QFile::permissions(folder), privateFolder);
        prefs.onSaveSelectedTaskId(5);
    }
    // The save leaves the file readable only by its owner. Earlier content such as UserId stays.
    QCOMPARE(QFile::permissions(prefsPath()), privateFile);
    QCOMPARE(storedValue(QStringLiteral("LastTask")), QStringLiteral("5"));
    if (leftOpen)
        QCOMPARE(storedValue(QStringLiteral("UserId")), QStringLiteral("9"));

    // After the cache is cleared, the next write makes both anew, closed again.
    {
        // clearCache takes the folder away. The next save must make both the folder and the file
        // anew with the same narrow permissions.
        Prefs prefs;
        QVERIFY(prefs.clearCache());
        QVERIFY(!QFileInfo::exists(folder));
        prefs.onSaveSelectedTaskId(6);
    }
    QCOMPARE(QFile::permissions(folder), privateFolder);
    QCOMPARE(QFile::permissions(prefsPath()), privateFile);
    QCOMPARE(storedValue(QStringLiteral("LastTask")), QStringLiteral("6"));
}

QTEST_GUILESS_MAIN(TestPrefs)
#include "tst_prefs.moc"
