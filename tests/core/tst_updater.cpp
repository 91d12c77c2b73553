/*
 * Drives Updater against local servers: an HTTPS TestServer whose certificate authority this
 * process trusts, and a plain HTTP one that should never be reached. The HTTPS server serves a
 * .deb installer built by TestDeb and its detached signature. Each test sets routes, optionally
 * pauses or frames the reply, starts the Updater and watches its signals through UpdaterSpies. It
 * then checks what landed in the Downloads folder and which file URL Desktop received in place of
 * the real desktop handler. initTestCase builds the keys, payload, installer and signature once,
 * and init clears server state, recorded URLs and every file in Downloads before each test.
 */
#include "core/signature.h"
#include "core/updater.h"
#include "support/testdeb.h"
#include "support/testpki.h"
#include "support/testserver.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtTest>

#include <memory>

// Lets TestResponse be used as a QTest data column, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(TestResponse)

namespace {

// The tests expect the offered version to be read from this file name: the text after the
// "CorvaneTimeTracker_v." marker up to the next underscore, here "0.11.89".
const QString cInstallerName = QStringLiteral("CorvaneTimeTracker_v.0.11.89_amd64.deb");
const QString cInstallerPath = QStringLiteral("/dl/") + cInstallerName;
// The signature is fetched from the installer's address with ".sig" appended.
const QString cSignaturePath = cInstallerPath + QStringLiteral(".sig");

QDir downloads()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
}

QStringList downloadedFiles()
{
    // Hidden and system files are counted too, so no leftover file of any kind passes the
    // emptiness checks.
    return downloads().entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, which simply fail a comparison with the installer.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A reply with this body and TestResponse's other defaults.
TestResponse ok(const QByteArray& body)
{
    TestResponse response;
    response.body = body;
    return response;
}

TestResponse notFound()
{
    TestResponse response;
    // Status 404 with an empty body.
    response.status = 404;
    return response;
}

} // namespace

// Stands in for the desktop's handler of local files.
class Desktop : public QObject
{
    Q_OBJECT

public slots:
    // The slot name matches the "open" string passed to setUrlHandler, so QDesktopServices calls
    // it with each file URL to be opened; it records the URL instead of opening anything.
    void open(const QUrl& url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

// Every signal of one Updater.
struct UpdaterSpies
{
    // Each spy counts only emissions after it is built, so signals from calls made before the
    // spies exist are not counted.
    explicit UpdaterSpies(Updater* updater)
        : noUpdate(updater, &Updater::signalNoUpdate)
        , newUpdate(updater, &Updater::signalNewUpdate)
        , progress(updater, &Updater::signalDownloadProgress)
        , quit(updater, &Updater::signalQuitApplication)
        , offline(updater, &Updater::signalSetOffline)
        , failed(updater, &Updater::signalDownloadFailed)
    {
    }

    // The first argument of each progress emission, read as the percent reported.
    QList<int> progressValues() const
    {
        QList<int> values;
        for (const QList<QVariant>& arguments : progress)
            values.append(arguments.at(0).toInt());
        return values;
    }

    QSignalSpy noUpdate;
    QSignalSpy newUpdate;
    QSignalSpy progress;
    QSignalSpy quit;
    QSignalSpy offline;
    QSignalSpy failed;
};

class TestUpdater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void setDownloadUrl_data();
    void setDownloadUrl();
    void progress_data();
    void progress();
    void installsVerifiedInstaller();
    void desktopRefusalIsAFailure();
    void failedDownload_data();
    void failedDownload();
    void cancelRemovesPartialFile();
    void laterOfferKeepsRunningDownload();
    void offersAndInstallsOnlyNewerVersions_data();
    void offersAndInstallsOnlyNewerVersions();
    void installRefusesAVersionNoLongerNewer();
    void packageVersionDecides_data();
    void packageVersionDecides();
    void verifyFile_data();
    void verifyFile();

private:
    // Key and address are set before updateApp, so the download starts with everything it needs.
    void start(Updater& updater, const QByteArray& key);
    // Serves the installer so that its delivery stops at offset until the server resumes.
    void serveInstallerPausedAt(qsizetype offset);

    // Serves the installer and signature under the trusted local identity.
    std::unique_ptr<TestServer> m_https;
    // Target of the http redirects; tests check that it receives no request.
    std::unique_ptr<TestServer> m_http;
    // Signs the installer, and its public half is the key the Updater verifies with.
    TestPki::KeyPair m_key;
    // A second key pair, for signatures that must not verify.
    TestPki::KeyPair m_otherKey;
    // Exactly 200,000 bytes of numbered lines wrapped into each built package.
    QByteArray m_payload;
    // A package of version 0.11.89, matching the version in cInstallerName.
    QByteArray m_installer;
    QByteArray m_signature;
    // Receives the file URLs the Updater asks the desktop to open.
    Desktop m_desktop;
};

void TestUpdater::initTestCase()
{
    const TestPki::ServerIdentity& identity = TestPki::localServerIdentity();
    QVERIFY(!identity.certificate.isNull());
    // Trusting the test authority lets the Updater accept the local HTTPS server's certificate.
    TestPki::trustInThisProcess(identity.authority);
    m_https = std::make_unique<TestServer>(identity);
    m_http = std::make_unique<TestServer>();
    QVERIFY(m_https->isListening());
    QVERIFY(m_http->isListening());

    m_key = TestPki::generateRsaKeyPair();
    m_otherKey = TestPki::generateRsaKeyPair();
    // Larger than one read block of the verifier.
    for (int i = 0; m_payload.size() < 200 * 1000; ++i)
        m_payload += QByteArray::number(i) + '\n';
    // The loop stops only after passing 200,000 bytes, so the payload is cut back to exactly that
    // size.
    m_payload.truncate(200 * 1000);
    // The package of the version its name offers.
    m_installer = TestDeb::build(QStringLiteral("0.11.89"), m_payload);
    // The package wraps the payload, so it must be larger than it.
    QVERIFY(m_installer.size() > m_payload.size());
    m_signature = TestPki::sign(m_installer, m_key.privatePem);
    QVERIFY(!m_signature.isEmpty());

    QVERIFY(downloads().exists());
    // Stays set for the whole test case, and cleanupTestCase removes it.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_desktop, "open");
}

void TestUpdater::init()
{
    // Resetting both servers means each test's request checks see only its own requests.
    m_https->reset();
    m_http->reset();
    m_desktop.opened.clear();
    // Every test starts with an empty Downloads folder, and a file that cannot be removed fails
    // init.
    for (const QString& name : downloadedFiles())
        QVERIFY(downloads().remove(name));
}

void TestUpdater::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void TestUpdater::start(Updater& updater, const QByteArray& key)
{
    updater.setVerificationKey(key);
    updater.setDownloadUrl(m_https->url(cInstallerPath).toString());
    updater.updateApp();
}

void TestUpdater::serveInstallerPausedAt(qsizetype offset)
{
    TestResponse slow = ok(m_installer);
    // The server holds the reply at this byte offset until resume is called.
    slow.pauses = {offset};
    m_https->setRoute(cInstallerPath, slow);
    m_https->setRoute(cSignaturePath, ok(m_signature));
}

void TestUpdater::setDownloadUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("noUpdate");
    QTest::addColumn<QString>("version"); // null: no offer

    // Only the address's form is checked here; rows that are accepted return before any download.
    const QString base = QStringLiteral("https://downloads.corvane.example/");
    QTest::newRow("installer") << base + cInstallerName << false << QStringLiteral("0.11.89");
    // Only the last path segment counts, so the version comes from the file name and not the
    // folder.
    QTest::newRow("marker in folder and file name")
        << base + "CorvaneTimeTracker_v.0.11.88/" + cInstallerName << false
        << QStringLiteral("0.11.89");
    // The expected version is the one after the last marker: 0.11.89 and not 0.11.88.
    QTest::newRow("marker twice in file name")
        << base + "CorvaneTimeTracker_v.0.11.88_CorvaneTimeTracker_v.0.11.89_amd64.deb" << false
        << QStringLiteral("0.11.89");
    // With no underscore after it, the rest of the name, ".deb" included, is taken as the version.
    QTest::newRow("no underscore after marker")
        << base + "CorvaneTimeTracker_v.0.11.89.deb" << false << QStringLiteral("0.11.89.deb");
    QTest::newRow("query is not part of the name")
        << base + cInstallerName + "?token=abc_def" << false << QStringLiteral("0.11.89");
    QTest::newRow("no marker") << base + "tracker_0.11.89_amd64.deb" << false << QString();
    // The marker must begin the file name.
    QTest::newRow("marker not at start of name")
        << base + "MyCorvaneTimeTracker_v.0.11.89_amd64.deb" << false << QString();
    QTest::newRow("marker only in folder")
        << base + "CorvaneTimeTracker_v.0.11.89/setup.deb" << false << QString();
    // The marker is matched with its case.
    QTest::newRow("marker in other case")
        << base + "corvanetimetracker_v.0.11.89_amd64.deb" << false << QString();
    // An http address is refused even though its file name is valid.
    QTest::newRow("http address") << "http://downloads.corvane.example/" + cInstallerName << false
                                  << QString();
    QTest::newRow("encoded backslash")
        << base + "CorvaneTimeTracker_v.0.11.89%5C..%5Cevil.deb" << false << QString();
    // An encoded slash in the name is refused, just as an encoded backslash is.
    QTest::newRow("encoded slash")
        << base + cInstallerName + "%2F..%2F.profile" << false << QString();
    // An empty address means there is no update, which is not a failure.
    QTest::newRow("empty") << QString() << true << QString();
}

void TestUpdater::setDownloadUrl()
{
    QFETCH(QString, url);
    QFETCH(bool, noUpdate);
    QFETCH(QString, version);

    Updater updater;
    // This offer is made before the spies exist, so its newUpdate signal is not counted.
    updater.setDownloadUrl(m_https->url(cInstallerPath).toString()); // an earlier offer
    UpdaterSpies spies(&updater);
    updater.setDownloadUrl(url);

    QCOMPARE(spies.noUpdate.count(), noUpdate ? 1 : 0);
    QCOMPARE(spies.newUpdate.count(), version.isNull() ? 0 : 1);
    // A refused address ends the check the user may be waiting for, as a failure.
    const bool refused = version.isNull() && !noUpdate;
    QCOMPARE(spies.failed.count(), refused ? 1 : 0);
    if (!version.isNull()) {
        // The offered version arrives as the first argument of newUpdate.
        QCOMPARE(spies.newUpdate.at(0).at(0).toString(), version);
        return;
    }
    // Neither this address nor the earlier offer is left to download.
    updater.updateApp();
    QCOMPARE(spies.failed.count(), refused ? 2 : 1);
    QVERIFY(downloadedFiles().isEmpty());
}

void TestUpdater::progress_data()
{
    QTest::addColumn<TestResponse>("installer");
    QTest::addColumn<bool>("sizeKnown");

    // Many small steps within a few percent, so that several reports fall on the same percent.
    TestResponse known = ok(m_installer);
    // With installer size S, the pauses fall at S/10 + step*S/500, that is from 10.0% to 13.8% in
    // steps of 0.2%, so about five pauses land within each whole percent.
    for (int step = 0; step < 20; ++step)
        known.pauses.append(m_installer.size() / 10 + step * m_installer.size() / 500);
    // Same pauses, but chunked and until-close replies do not announce a total size.
    TestResponse chunked = known;
    chunked.framing = TestResponse::Framing::Chunked;
    TestResponse untilClose = known;
    untilClose.framing = TestResponse::Framing::UntilClose;
    QTest::newRow("size known") << known << true;
    QTest::newRow("chunked") << chunked << false;
    QTest::newRow("until close") << untilClose << false;
}

void TestUpdater::progress()
{
    QFETCH(TestResponse, installer);
    QFETCH(bool, sizeKnown);
    m_https->setRoute(cInstallerPath, installer);
    m_https->setRoute(cSignaturePath, ok(m_signature));

    Updater updater;
    UpdaterSpies spies(&updater);
    start(updater, m_key.publicPem);
    // One pause further at each poll, until the installer is handed over.
    const auto resumedUntilDone = [&] {
        m_https->resume();
        return !spies.quit.isEmpty();
    };
    QTRY_VERIFY(resumedUntilDone());

    const QList<int> values = spies.progressValues();
    if (!sizeKnown) {
        // Without a known size, no progress is reported at all.
        QCOMPARE(values, QList<int>());
        return;
    }
    QVERIFY2(values.size() >= 2, "no report before the end");
    QCOMPARE(values.last(), 100);
    // Strictly rising values mean that no percent is reported twice even with many pauses inside
    // one percent, and the last report is 100.
    for (qsizetype i = 1; i < values.size(); ++i)
        QVERIFY2(values[i - 1] < values[i], "a percent reported twice or going back");
}

void TestUpdater::desktopRefusalIsAFailure()
{
    m_https->setRoute(cInstallerPath, ok(m_installer));
    m_https->setRoute(cSignaturePath, ok(m_signature));
    // Without a handler the offscreen platform opens nothing.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    Updater updater;
    UpdaterSpies spies(&updater);
    start(updater, m_key.publicPem);

    // The desktop refusing to open the file ends as one failed download.
    QTRY_COMPARE(spies.failed.count(), 1);
    // Restored before the remaining checks, so a failing QCOMPARE cannot leave later tests without
    // the handler.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_desktop, "open");
    QCOMPARE(spies.quit.count(), 0);
    // The verified installer stays for the user to open.
    QCOMPARE(downloadedFiles(), QStringList{cInstallerName});
}

void TestUpdater::installsVerifiedInstaller()
{
    m_https->setRoute(cInstallerPath, ok(m_installer));
    m_https->setRoute(cSignaturePath, ok(m_signature));
    const QString finalPath = downloads().filePath(cInstallerName);
    {
        // An older file already at the final path; afterwards it must hold the new installer and
        // be the only file.
        QFile older(finalPath);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("an older download");
    }

    Updater updater;
    UpdaterSpies spies(&updater);
    start(updater, m_key.publicPem);

    QTRY_COMPARE(spies.quit.count(), 1);
    // The desktop gets exactly one URL, the local file at its final path.
    QCOMPARE(m_desktop.opened, QList<QUrl>{QUrl::fromLocalFile(finalPath)});
    QCOMPARE(downloadedFiles(), QStringList{cInstallerName});
    QCOMPARE(readFile(finalPath), m_installer);
    QCOMPARE(spies.failed.count(), 0);
    QCOMPARE(spies.offline.count(), 0);

    QCOMPARE(m_https->requests().size(), 2);
    // The installer is fetched first and its signature second.
    QCOMPARE(m_https->requests().at(0).path(), cInstallerPath);
    QCOMPARE(m_https->requests().at(1).path(), cSignaturePath);
    for (const TestRequest& request : m_https->requests()) {
        // The downloads carry no credentials: no Authorization and no Cookie header.
        QVERIFY(request.header("Authorization").isEmpty());
        QVERIFY(request.header("Cookie").isEmpty());
    }
}

void TestUpdater::failedDownload_data()
{
    QTest::addColumn<TestResponse>("installer");
    QTest::addColumn<TestResponse>("signature");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<qint64>("installerLimit");
    QTest::addColumn<qint64>("signatureLimit");

    const TestResponse installer = ok(m_installer);
    const TestResponse signature = ok(m_signature);
    const QByteArray key = m_key.publicPem;
    // The default limits, which the normal installer and signature fit within.
    const qint64 anyInstaller = Updater::cDefaultInstallerLimit;
    const qint64 anySignature = Updater::cDefaultSignatureLimit;
    // A redirect from HTTPS to http is expected to give a failure plus the offline signal, without
    // any request reaching the http server.
    QTest::newRow("installer redirected to http")
        << TestResponse::redirect(m_http->url(cInstallerPath)) << signature << key << true
        << anyInstaller << anySignature;
    QTest::newRow("installer missing")
        << notFound() << signature << key << false << anyInstaller << anySignature;
    QTest::newRow("signature redirected to http")
        << installer << TestResponse::redirect(m_http->url(cSignaturePath)) << key << true
        << anyInstaller << anySignature;
    QTest::newRow("signature missing")
        << installer << notFound() << key << false << anyInstaller << anySignature;
    QTest::newRow("empty signature")
        << installer << ok({}) << key << false << anyInstaller << anySignature;
    QTest::newRow("garbage signature")
        << installer << ok("not a signature") << key << false << anyInstaller << anySignature;
    QTest::newRow("signature of other data")
        << installer << ok(TestPki::sign("other data", m_key.privatePem)) << key << false
        << anyInstaller << anySignature;
    QTest::newRow("signed with another key")
        << installer << ok(TestPki::sign(m_installer, m_otherKey.privatePem)) << key << false
        << anyInstaller << anySignature;
    // With an empty key nothing can verify, so even a correct signature fails.
    QTest::newRow("no verification key")
        << installer << signature << QByteArray() << false << anyInstaller << anySignature;

    // Replies past their limits end as failed downloads, whether the size is announced or not.
    TestResponse chunked = installer;
    chunked.framing = TestResponse::Framing::Chunked;
    TestResponse untilClose = installer;
    untilClose.framing = TestResponse::Framing::UntilClose;
    // One byte less than the installer, so the complete installer is just over its limit.
    const qint64 justBelow = m_installer.size() - 1;
    QTest::newRow("installer over its limit, size announced")
        << installer << signature << key << false << justBelow << anySignature;
    QTest::newRow("installer over its limit, chunked")
        << chunked << signature << key << false << justBelow << anySignature;
    QTest::newRow("installer over its limit, until close")
        << untilClose << signature << key << false << justBelow << anySignature;
    TestResponse chunkedSignature = signature;
    chunkedSignature.framing = TestResponse::Framing::Chunked;
    // One byte less than the signature, so the signature is just over its limit.
    QTest::newRow("signature over its limit")
        << installer << signature << key << false << anyInstaller << qint64(m_signature.size() - 1);
    QTest::newRow("signature over its limit, chunked")
        << installer << chunkedSignature << key << false << anyInstaller
        << qint64(m_signature.size() - 1);
}

void TestUpdater::failedDownload()
{
    QFETCH(TestResponse, installer);
    QFETCH(TestResponse, signature);
    QFETCH(QByteArray, key);
    QFETCH(bool, offline);
    QFETCH(qint64, installerLimit);
    QFETCH(qint64, signatureLimit);
    m_https->setRoute(cInstallerPath, installer);
    m_https->setRoute(cSignaturePath, signature);
    // Were a redirect to http followed, it would succeed.
    m_http->setRoute(cInstallerPath, ok(m_installer));
    m_http->setRoute(cSignaturePath, ok(m_signature));

    Updater updater;
    // Limits are set before start so they apply to this download.
    updater.setSizeLimits(installerLimit, signatureLimit);
    UpdaterSpies spies(&updater);
    start(updater, key);

    // Every row ends in exactly one failure, with no quit, nothing opened and no file left.
    QTRY_COMPARE(spies.failed.count(), 1);
    QCOMPARE(spies.offline.count(), offline ? 1 : 0);
    QCOMPARE(spies.quit.count(), 0);
    QVERIFY(m_desktop.opened.isEmpty());
    QVERIFY(downloadedFiles().isEmpty());
    // An empty request list on the http server shows no redirect was followed.
    QVERIFY(m_http->requests().isEmpty());
}

void TestUpdater::cancelRemovesPartialFile()
{
    // Holds the installer at 10% so the download is still running when it is cancelled.
    serveInstallerPausedAt(m_installer.size() / 10);

    Updater updater;
    UpdaterSpies spies(&updater);
    start(updater, m_key.publicPem);
    QTRY_COMPARE(m_https->requests().size(), 1);
    // While paused, the partial file already sits in Downloads.
    QCOMPARE(downloadedFiles().size(), 1);

    // A second start while one runs changes nothing: no second file, no second request.
    updater.updateApp();
    QCOMPARE(downloadedFiles().size(), 1);

    // Removing the partial file completes later, hence the waiting check.
    updater.cancelDownload();
    QTRY_VERIFY(downloadedFiles().isEmpty());
    updater.cancelDownload(); // nothing runs
    // A cancel signals neither offline, failure nor quit.
    QCOMPARE(spies.offline.count(), 0);
    QCOMPARE(spies.failed.count(), 0);
    QCOMPARE(spies.quit.count(), 0);
    QVERIFY(m_desktop.opened.isEmpty());
    // Neither the second updateApp nor the cancels made a new request.
    QCOMPARE(m_https->requests().size(), 1);

    // After a cancel the offer can be downloaded again.
    m_https->setRoute(cInstallerPath, ok(m_installer));
    // The same Updater downloads again from scratch and this time installs.
    updater.updateApp();
    QTRY_COMPARE(spies.quit.count(), 1);
    QCOMPARE(downloadedFiles(), QStringList{cInstallerName});
}

void TestUpdater::laterOfferKeepsRunningDownload()
{
    // Holds the installer halfway, so the new offer arrives during the download.
    serveInstallerPausedAt(m_installer.size() / 2);

    Updater updater;
    UpdaterSpies spies(&updater);
    start(updater, m_key.publicPem);
    QTRY_COMPARE(m_https->requests().size(), 1);

    updater.setDownloadUrl(
        m_https->url(QStringLiteral("/dl/CorvaneTimeTracker_v.0.12.0_amd64.deb")).toString());
    // One newUpdate from start's address and one from this later offer.
    QCOMPARE(spies.newUpdate.count(), 2);
    m_https->resume();

    QTRY_COMPARE(spies.quit.count(), 1);
    // The installer that was already downloading is the one opened, not the 0.12.0 offer.
    QCOMPARE(m_desktop.opened,
             QList<QUrl>{QUrl::fromLocalFile(downloads().filePath(cInstallerName))});
    // The signature fetched second is for the running download, not for the new offer.
    QCOMPARE(m_https->requests().at(1).path(), cSignaturePath);
}

void TestUpdater::offersAndInstallsOnlyNewerVersions_data()
{
    QTest::addColumn<QString>("running");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("newer");

    // The running version for most rows, with a letter after its numbers.
    const QString builtIn = QStringLiteral("0.11.88a");
    QTest::newRow("next patch") << builtIn << "0.11.89" << true;
    QTest::newRow("next minor") << builtIn << "0.12.0" << true;
    QTest::newRow("next major, two parts") << builtIn << "1.0" << true;
    QTest::newRow("later letter") << builtIn << "0.11.88b" << true;
    // Parts compare as numbers, so 100 is above 88 although it sorts lower as text.
    QTest::newRow("numbers, not text") << builtIn << "0.11.100" << true;
    QTest::newRow("same") << builtIn << "0.11.88a" << false;
    // The same numbers without the letter do not count as newer than 0.11.88a.
    QTest::newRow("same numbers, no letter") << builtIn << "0.11.88" << false;
    QTest::newRow("older patch") << builtIn << "0.11.87" << false;
    QTest::newRow("older minor with more digits") << builtIn << "0.9.99" << false;
    // Text that is not a version is never newer.
    QTest::newRow("not a version") << builtIn << "latest" << false;
    QTest::newRow("ten follows nine") << "1.9.9"
                                      << "1.10.0" << true;
    QTest::newRow("nine before ten") << "1.10.0"
                                     << "1.9.9" << false;
    // A missing part counts as 0, so 1.2.0 equals 1.2.
    QTest::newRow("trailing zero is the same") << "1.2"
                                               << "1.2.0" << false;
}

// A genuinely signed older installer would bring back what a later version mended: it is
// neither offered nor installed.
void TestUpdater::offersAndInstallsOnlyNewerVersions()
{
    QFETCH(QString, running);
    QFETCH(QString, offered);
    QFETCH(bool, newer);
    const QString path =
        QStringLiteral("/dl/CorvaneTimeTracker_v.") + offered + QStringLiteral("_amd64.deb");
    // Newer offers need a package of their own version to pass the check on the package; other
    // rows are refused before any download, so the standard installer is enough.
    const QByteArray package = newer ? TestDeb::build(offered, m_payload) : m_installer;
    QVERIFY(!package.isEmpty());
    m_https->setRoute(path, ok(package));
    m_https->setRoute(path + QStringLiteral(".sig"), ok(TestPki::sign(package, m_key.privatePem)));

    Updater updater;
    updater.setVerificationKey(m_key.publicPem);
    // Set before the offer, so the offer is judged against this version.
    updater.setRunningVersion(running);
    UpdaterSpies spies(&updater);
    updater.setDownloadUrl(m_https->url(path).toString());
    QCOMPARE(spies.newUpdate.count(), newer ? 1 : 0);
    // An offer that is not newer gives noUpdate and no newUpdate.
    QCOMPARE(spies.noUpdate.count(), newer ? 0 : 1);

    updater.updateApp();
    if (newer) {
        QTRY_COMPARE(spies.quit.count(), 1);
        return;
    }
    // The refusal comes at once, before any request, so no waiting is needed.
    QCOMPARE(spies.failed.count(), 1);
    QVERIFY(m_https->requests().isEmpty());
    QVERIFY(downloadedFiles().isEmpty());
}

// The offer was newer when it came, but the running version caught up before the download.
void TestUpdater::installRefusesAVersionNoLongerNewer()
{
    m_https->setRoute(cInstallerPath, ok(m_installer));
    m_https->setRoute(cSignaturePath, ok(m_signature));

    Updater updater;
    updater.setVerificationKey(m_key.publicPem);
    UpdaterSpies spies(&updater);
    updater.setDownloadUrl(m_https->url(cInstallerPath).toString());
    QCOMPARE(spies.newUpdate.count(), 1);
    // The running version now equals the offer, so the offer is no longer newer.
    updater.setRunningVersion(QStringLiteral("0.11.89"));
    updater.updateApp();

    // updateApp compares the versions again and fails at once without any request.
    QCOMPARE(spies.failed.count(), 1);
    QCOMPARE(spies.quit.count(), 0);
    QVERIFY(m_https->requests().isEmpty());
    QVERIFY(downloadedFiles().isEmpty());
}

void TestUpdater::packageVersionDecides_data()
{
    QTest::addColumn<QString>("packaged");
    QTest::addColumn<bool>("opened");

    // Each is offered under the name of 0.11.89, while 0.11.88a runs.
    QTest::newRow("newer") << "0.11.89" << true;
    // A Debian revision after the version does not stop it from being newer.
    QTest::newRow("newer, with its revision") << "0.11.89-1" << true;
    QTest::newRow("newer, with an epoch") << "1:0.12.0-2" << true;
    QTest::newRow("older") << "0.11.87" << false;
    QTest::newRow("the running version") << "0.11.88a" << false;
    QTest::newRow("the running version, repackaged") << "0.11.88a-3" << false;
    // The rows expect the epoch and the revision not to decide: 2:0.11.80 is refused although its
    // epoch is 2, and 0.11.88a-3 is refused like 0.11.88a.
    QTest::newRow("older, under an epoch") << "2:0.11.80" << false;
    QTest::newRow("not a package") << "" << false;
}

// A genuinely signed older package renamed to a newer version's name is refused by the version
// it gives itself, and is not opened.
void TestUpdater::packageVersionDecides()
{
    QFETCH(QString, packaged);
    QFETCH(bool, opened);
    // An empty row serves the bare payload, which is not a package at all.
    const QByteArray package = packaged.isEmpty() ? m_payload : TestDeb::build(packaged, m_payload);
    QVERIFY(!package.isEmpty());
    m_https->setRoute(cInstallerPath, ok(package));
    m_https->setRoute(cSignaturePath, ok(TestPki::sign(package, m_key.privatePem)));
    // The logged reason is part of what is checked, since QTest fails a test when an expected
    // message never arrives.
    if (!opened)
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(packaged.isEmpty()
                                                    ? QStringLiteral("cannot read the installer's "
                                                                     "own version")
                                                    : QStringLiteral("the installer's own version "
                                                                     ".* is not newer than")));

    Updater updater;
    UpdaterSpies spies(&updater);
    start(updater, m_key.publicPem);
    if (opened) {
        QTRY_COMPARE(spies.quit.count(), 1);
        QCOMPARE(m_desktop.opened,
                 QList<QUrl>{QUrl::fromLocalFile(downloads().filePath(cInstallerName))});
        return;
    }
    // The same end as a package whose signature does not match.
    QTRY_COMPARE(spies.failed.count(), 1);
    QCOMPARE(spies.quit.count(), 0);
    // A refused package is not opened and is deleted from Downloads.
    QCOMPARE(m_desktop.opened, QList<QUrl>{});
    QCOMPARE(downloadedFiles(), QStringList{});
    // Both files were fetched, so the package's own version is checked after download and
    // verification.
    QCOMPARE(m_https->requests().size(), 2);
}

void TestUpdater::verifyFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("valid");

    const TestPki::KeyPair ec = TestPki::generateEcKeyPair();
    // A copy of the installer with the byte at offset 1000 replaced by '#'.
    const QByteArray tampered = QByteArray(m_installer).replace(1000, 1, "#");
    QTest::newRow("RSA") << m_installer << m_signature << m_key.publicPem << true;
    // An EC key pair verifies as well as the RSA one.
    QTest::newRow("EC") << m_installer << TestPki::sign(m_installer, ec.privatePem) << ec.publicPem
                        << true;
    QTest::newRow("tampered file") << tampered << m_signature << m_key.publicPem << false;
    QTest::newRow("wrong key") << m_installer << m_signature << m_otherKey.publicPem << false;
    QTest::newRow("empty key") << m_installer << m_signature << QByteArray() << false;
    // Bytes that are not PEM never verify.
    QTest::newRow("key not PEM") << m_installer << m_signature << QByteArray("key") << false;
    QTest::newRow("garbage signature")
        << m_installer << QByteArray("not a signature") << m_key.publicPem << false;
    QTest::newRow("empty signature") << m_installer << QByteArray() << m_key.publicPem << false;
}

void TestUpdater::verifyFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, signature);
    QFETCH(QByteArray, key);
    QFETCH(bool, valid);

    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(file.write(content), content.size());
    // Flushed so verifyFile, reading by file name, sees every byte written.
    QVERIFY(file.flush());
    QCOMPARE(Signature::verifyFile(file.fileName(), signature, key), valid);
}

// A GUI application object, where the other tests use the GUI-less main; QDesktopServices belongs
// to Qt GUI.
QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
