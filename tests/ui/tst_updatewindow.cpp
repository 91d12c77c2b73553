#include "uihost.h"

#include "core/appdata.h"
#include "core/metatypes.h"
#include "core/secretstore.h"
#include "core/updater.h"

#include "support/servicestandin.h"
#include "support/testdeb.h"
#include "support/testpki.h"

#include <QDesktopServices>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

// Needed so TestResponse can be a column of the data-driven tests via
// QTest::addColumn<TestResponse>.
Q_DECLARE_METATYPE(TestResponse)

namespace {

// The check route is cApi + cCheck, and checkRequests counts exactly that path.
const QString cApi = QStringLiteral("/api/v1/");
const QString cCheck = QStringLiteral("tracker/download/checkUpdate");
// The "2.0.1" in this name must agree with the version label checked in offerUpdate and the file
// name checked in verifiedInstallerIsHandedOver.
const QString cInstallerPath = QStringLiteral("/dl/CorvaneTimeTracker_v.2.0.1_amd64.deb");
// The signature is served next to the installer, at the same path plus ".sig".
const QString cSignaturePath = cInstallerPath + QStringLiteral(".sig");

// Sets only the body; every other field keeps TestResponse's default.
TestResponse reply(const QByteArray& body)
{
    TestResponse response;
    response.body = body;
    return response;
}

QStringList downloadedFiles()
{
    // Includes hidden and system files, so a leftover partial download under a dot-name still
    // makes the list non-empty.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
        .entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Stands in for the desktop's handler of local files.
class Desktop : public QObject
{
    Q_OBJECT

public slots:
    // Registered by name ("open") through QDesktopServices::setUrlHandler in init, so opening the
    // installer is recorded and nothing is launched.
    void open(const QUrl& url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

} // namespace

// The update window through a real check and a real download, both served by the stand-in.
class TestUpdateWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void checkWithoutUpdate();
    void downloadCancelledAndAgain();
    void downloadEndsInError_data();
    void downloadEndsInError();
    void verifiedInstallerIsHandedOver();
    void failedCheckEndsInError_data();
    void failedCheckEndsInError();
    void progressFollowsTheBytes();

private:
    void signIn();
    void offerUpdate();
    int installerRequests() const;
    int checkRequests() const;
    // Made when it first opens, the way the member opens it.
    QQuickWindow* updateWindow() const
    {
        // Null until the window has been created, which checkWithoutUpdate asserts before the
        // first check.
        return m_host->secondaryWindow(QStringLiteral("wndUpdate"));
    }
    QString state() const
    {
        // Gives an empty string while no window exists, so QTRY_COMPARE on state() keeps polling
        // instead of dereferencing null.
        return updateWindow() ? updateWindow()->property("currentState").toString() : QString();
    }
    QQuickItem* item(const QString& name) const
    {
        return updateWindow()->findChild<QQuickItem*>(name);
    }
    QString label(const QString& name) const { return item(name)->property("text").toString(); }
    bool spinning() const
    {
        return updateWindow()
            ->findChild<QObject*>(QStringLiteral("loadingSpin"))
            ->property("running")
            .toBool();
    }
    void click(const QString& objectName);

    TestPki::KeyPair m_key;
    QByteArray m_installer;
    Desktop m_desktop;
    std::unique_ptr<ServiceStandIn> m_standIn;
    std::unique_ptr<UiHost> m_host;
};

void TestUpdateWindow::initTestCase()
{
    // Types sent across threads by queued signals must be registered before any host starts its
    // threads.
    registerCrossThreadMetaTypes();
    qRegisterMetaType<Defines::Window>();
    // Set before any UiHost loads, since init creates the host after this.
    qputenv("XDG_SESSION_TYPE", "x11");
    TestPki::trustInThisProcess(TestPki::localServerIdentity().authority);
    m_key = TestPki::generateRsaKeyPair();
    QByteArray payload;
    // Grows the payload to at least 300,000 bytes, as lines "0\n", "1\n" and so on; after i = 9 it
    // holds 20 bytes. The size leaves room for the 2/5 and 1/2 pause offsets to fall mid-stream.
    for (int i = 0; payload.size() < 300 * 1000; ++i)
        payload += QByteArray::number(i) + '\n';
    // The package of the version its name offers.
    m_installer = TestDeb::build(QStringLiteral("2.0.1"), payload);
    QVERIFY(!m_installer.isEmpty());
}

void TestUpdateWindow::init()
{
    // Icons that the shared artwork does not provide yet are let through; nothing else is.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
    // Removes what an earlier test downloaded, so tests can compare downloadedFiles() to an empty
    // list.
    for (const QString& name : downloadedFiles())
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) +
                      QLatin1Char('/') + name);
    m_desktop.opened.clear();
    // Without stored app data or a token, every test signs in from scratch and sees the same first
    // checks.
    QDir(AppData::folder()).removeRecursively();
    QVERIFY(SecretStore::deleteToken());
    m_standIn = std::make_unique<ServiceStandIn>(TestPki::localServerIdentity());
    m_host = std::make_unique<UiHost>(m_standIn->apiBase());
    // Installed before load, so every file URL the window opens lands in m_desktop.opened.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_desktop, "open");
    QVERIFY(m_host->load());
    // Set after load but before any download, so signatures from TestPki::sign over
    // m_key.privatePem verify.
    m_host->updater().setVerificationKey(m_key.publicPem);
    signIn();
}

void TestUpdateWindow::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // The host is destroyed first, while the server it talks to still exists.
    m_host.reset();
    m_standIn.reset();
}

void TestUpdateWindow::signIn()
{
    // The sign-in asks quietly whether an update is out; its first refresh asks again when it
    // runs before that answer is in. Both reach this thread in the order they happened there.
    QStringList order;
    // Owns both connections; it is destroyed on return, so the lambdas never outlive the local
    // order list.
    QObject context;
    connect(&m_host->updater(), &Updater::signalNoUpdate, &context,
            [&order] { order.append(QStringLiteral("answer")); });
    connect(&m_host->base(), &Base::lastUpdatedDateChanged, &context,
            [&order] { order.append(QStringLiteral("refresh")); });
    QVERIFY(m_host->base().userLogin(m_standIn->email(), m_standIn->password()));
    QTRY_COMPARE_WITH_TIMEOUT(m_host->base().userId(), m_standIn->userId(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(order.contains(QStringLiteral("answer")) &&
                                 order.contains(QStringLiteral("refresh")),
                             10000);
    // indexOf gives the first occurrence of each entry. The order {"refresh","answer"} means the
    // refresh ran before the answer and asked again, giving 2; {"answer","refresh"} gives 1.
    const int checks =
        order.indexOf(QStringLiteral("refresh")) < order.indexOf(QStringLiteral("answer")) ? 2 : 1;
    // Every quiet check has been answered (no update) before the test begins.
    QTRY_COMPARE_WITH_TIMEOUT(int(order.count(QStringLiteral("answer"))), checks, 10000);
    QCOMPARE(checkRequests(), checks);
}

int TestUpdateWindow::checkRequests() const
{
    int count = 0;
    for (const TestRequest& request : m_standIn->server().requests())
        count += request.path() == cApi + cCheck;
    return count;
}

int TestUpdateWindow::installerRequests() const
{
    int count = 0;
    for (const TestRequest& request : m_standIn->server().requests())
        count += request.path() == cInstallerPath;
    return count;
}

void TestUpdateWindow::click(const QString& objectName)
{
    QQuickItem* target = item(objectName);
    QVERIFY2(target && target->isVisible(), qPrintable(objectName));
    // QTest::mouseClick takes window coordinates, so the item's centre is mapped to the scene.
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(updateWindow(), Qt::LeftButton, {}, centre.toPoint());
}

// An explicit check that the stand-in answers with the installer's address.
void TestUpdateWindow::offerUpdate()
{
    const QByteArray url = m_standIn->server().url(cInstallerPath).toEncoded();
    // The answer body has the form {"success":{"url":"<installer url>"}}.
    m_standIn->server().setRoute(cApi + cCheck, reply(R"({"success":{"url":")" + url + "\"}}"));
    // Cleared so that tests reading notifications() afterwards see only this offer's notification.
    m_host->clearNotifications();
    m_host->base().checkUpdate();
    QTRY_COMPARE(state(), QStringLiteral("NEWUPDATE"));
    QVERIFY(updateWindow()->isVisible());
    QCOMPARE(label(QStringLiteral("version")), QStringLiteral("Version: 2.0.1"));
    QVERIFY(item(QStringLiteral("btnUpdate"))->isVisible());
}

void TestUpdateWindow::checkWithoutUpdate()
{
    // Nothing is made, so nothing turns, before the member asks.
    QVERIFY(!updateWindow());

    // The answer is held back, so the check can be seen under way.
    TestResponse held = reply(R"({"success":{"url":""}})");
    // Holds the answer until resume(), keeping the window in CHECKING long enough to inspect and
    // grab it.
    held.pauses = {1};
    m_standIn->server().setRoute(cApi + cCheck, held);
    m_host->base().checkUpdate();
    QTRY_VERIFY(updateWindow() && updateWindow()->isVisible());
    QCOMPARE(state(), QStringLiteral("CHECKING"));
    QVERIFY(item(QStringLiteral("loadingIcon"))->isVisible());
    QTRY_VERIFY(spinning());
    QCOMPARE(label(QStringLiteral("title")), QStringLiteral("Checking for updates..."));
    m_host->grab(updateWindow(), QStringLiteral("update-checking"));

    QTRY_VERIFY(checkRequests() > 0);
    QTest::qWait(200);
    m_standIn->server().resume();
    QTRY_COMPARE(state(), QStringLiteral("NOUPDATES"));
    QCOMPARE(label(QStringLiteral("title")), QStringLiteral("You have the latest version!"));
    QVERIFY(item(QStringLiteral("result"))->isVisible());
    QVERIFY(!item(QStringLiteral("loadingIcon"))->isVisible());
    QTRY_VERIFY(!spinning());
    m_host->grab(updateWindow(), QStringLiteral("update-latest"));

    // Every hiding goes back to the check.
    QQuickItem* dot = updateWindow()->findChild<QQuickItem*>(QStringLiteral("dotClose"));
    QTest::mouseClick(updateWindow(), Qt::LeftButton, {},
                      dot->mapToScene(QPointF(dot->width() / 2, dot->height() / 2)).toPoint());
    QVERIFY(!updateWindow()->isVisible());
    // Hiding resets the state to CHECKING even though the window is no longer shown.
    QCOMPARE(state(), QStringLiteral("CHECKING"));
    QTRY_VERIFY(!spinning());
}

void TestUpdateWindow::downloadCancelledAndAgain()
{
    offerUpdate();
    QCOMPARE(m_host->notifications(),
             QStringList{QStringLiteral("New version 2.0.1 available|A new version of Corvane "
                                        "Time Tracker is ready to install.")});
    m_host->grab(updateWindow(), QStringLiteral("update-offer"));

    // Held at two fifths: the progress shows, the download runs.
    TestResponse slow = reply(m_installer);
    // The pause sits at two fifths of the installer's bytes; for a 300,010-byte installer that is
    // byte 120,004.
    slow.pauses = {m_installer.size() * 2 / 5};
    m_standIn->server().setRoute(cInstallerPath, slow);
    m_standIn->server().setRoute(cSignaturePath,
                                 reply(TestPki::sign(m_installer, m_key.privatePem)));
    // A double press starts one download.
    QQuickItem* button = item(QStringLiteral("btnUpdate"));
    const QPoint centre =
        button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    // After the double click, the 300 ms wait gives a second download time to start, and the count
    // must still be 1.
    QTest::mouseDClick(updateWindow(), Qt::LeftButton, {}, centre);
    QCOMPARE(state(), QStringLiteral("UPDATING"));
    const int progress = updateWindow()->property("progress").toInt();
    // The version label shows the progress as a number followed by " %".
    QCOMPARE(label(QStringLiteral("version")), QString::number(progress) + QStringLiteral(" %"));
    QVERIFY(item(QStringLiteral("progressBar"))->isVisible());
    QVERIFY(item(QStringLiteral("btnCancel"))->isEnabled());
    m_host->grab(updateWindow(), QStringLiteral("update-downloading"));
    QTRY_COMPARE(installerRequests(), 1);
    QTest::qWait(300);
    QCOMPARE(installerRequests(), 1);

    // A new offer while downloading leaves the download on screen.
    const int checks = checkRequests();
    QSignalSpy offered(&m_host->updater(), &Updater::signalNewUpdate);
    m_host->base().checkUpdate();
    QTRY_VERIFY(checkRequests() > checks);
    QTRY_VERIFY(!offered.isEmpty());
    QCOMPARE(state(), QStringLiteral("UPDATING"));
    QVERIFY(!item(QStringLiteral("btnUpdate"))->isVisible());

    // Cancel: back to the offer, the partial download gone.
    click(QStringLiteral("btnCancel"));
    QCOMPARE(state(), QStringLiteral("NEWUPDATE"));
    // QTRY, because the partial file may be removed only after the cancel has been processed.
    QTRY_COMPARE(downloadedFiles(), QStringList{});
    QCOMPARE(m_desktop.opened.size(), 0);

    // Again, from 0 %, this time to its end.
    m_standIn->server().setRoute(cInstallerPath, reply(m_installer));
    click(QStringLiteral("btnUpdate"));
    QCOMPARE(state(), QStringLiteral("UPDATING"));
    QTRY_COMPARE(m_desktop.opened.size(), 1);
    // One request for the cancelled download and one for the restart.
    QCOMPARE(installerRequests(), 2);
}

void TestUpdateWindow::downloadEndsInError_data()
{
    QTest::addColumn<TestResponse>("installer");
    QTest::addColumn<TestResponse>("signature");

    TestResponse dropped = reply(QByteArray(1000, 'x'));
    // The connection is dropped partway, after some of the 1000 bytes.
    dropped.drop = true;
    TestResponse missing;
    missing.status = 404;
    // An empty TestResponse{} marks a default that downloadEndsInError replaces with a real
    // installer.
    QTest::newRow("connection lost") << dropped << TestResponse{};
    QTest::newRow("installer missing") << missing << TestResponse{};
    QTest::newRow("no signature") << TestResponse{} << missing;
    QTest::newRow("signature of other data") << TestResponse{} << reply(QByteArrayLiteral("x"));
}

void TestUpdateWindow::downloadEndsInError()
{
    QFETCH(TestResponse, installer);
    QFETCH(TestResponse, signature);
    // Only the two signature rows reach this branch. Their installer is the real package, so it is
    // the signature alone that fails.
    if (installer.body.isEmpty() && installer.status == 200 && !installer.drop)
        installer = reply(m_installer);
    // The "x" marker becomes a well-formed signature over other data, which cannot match the
    // installer.
    if (signature.body == "x")
        signature = reply(TestPki::sign("other data", m_key.privatePem));
    m_standIn->server().setRoute(cInstallerPath, installer);
    m_standIn->server().setRoute(cSignaturePath, signature);

    offerUpdate();
    click(QStringLiteral("btnUpdate"));
    QTRY_COMPARE(state(), QStringLiteral("ERROR"));
    QCOMPARE(label(QStringLiteral("title")), QStringLiteral("Network error"));
    QCOMPARE(item(QStringLiteral("title"))->property("color").value<QColor>(),
             QColor(QStringLiteral("firebrick")));
    // Nothing of the download is left, nothing was opened, nothing quits.
    QCOMPARE(downloadedFiles(), QStringList{});
    QCOMPARE(m_desktop.opened.size(), 0);
    QCOMPARE(m_host->quitRequests(), 0);
    // Close works even when the download had reached 100 %.
    QVERIFY(item(QStringLiteral("btnClose"))->isEnabled());
    // Only one row grabs the screenshot, so repeated rows do not overwrite it.
    if (QByteArray(QTest::currentDataTag()) == "no signature")
        m_host->grab(updateWindow(), QStringLiteral("update-error"));
    click(QStringLiteral("btnClose"));
    QVERIFY(!updateWindow()->isVisible());
    QCOMPARE(state(), QStringLiteral("CHECKING"));
    // Closing from ERROR also resets the progress to 0.
    QCOMPARE(updateWindow()->property("progress").toInt(), 0);
}

void TestUpdateWindow::verifiedInstallerIsHandedOver()
{
    m_standIn->server().setRoute(cInstallerPath, reply(m_installer));
    m_standIn->server().setRoute(cSignaturePath,
                                 reply(TestPki::sign(m_installer, m_key.privatePem)));
    offerUpdate();
    click(QStringLiteral("btnUpdate"));
    QTRY_COMPARE(m_desktop.opened.size(), 1);
    const QString path = m_desktop.opened.first().toLocalFile();
    QVERIFY(path.endsWith(QStringLiteral("/CorvaneTimeTracker_v.2.0.1_amd64.deb")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The handed-over file must hold exactly the served bytes.
    QCOMPARE(file.readAll(), m_installer);
    QCOMPARE(updateWindow()->property("progress").toInt(), 100);
    // The program then ends by its quit path.
    QTRY_COMPARE(m_host->quitRequests(), 1);
}

void TestUpdateWindow::failedCheckEndsInError_data()
{
    QTest::addColumn<TestResponse>("answer");

    TestResponse dropped;
    dropped.drop = true;
    TestResponse serverError = reply(R"({"error":"unavailable"})");
    // A 503 answer with a JSON error body, as opposed to the dropped connection of the other row.
    serverError.status = 503;
    QTest::newRow("connection lost") << dropped;
    QTest::newRow("server error") << serverError;
}

// The member asked and waits: a check without an answer ends the wait, as a failed download
// does.
void TestUpdateWindow::failedCheckEndsInError()
{
    QFETCH(TestResponse, answer);
    m_standIn->server().setRoute(cApi + cCheck, answer);
    m_host->base().checkUpdate();
    QTRY_VERIFY(updateWindow() && updateWindow()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(state(), QStringLiteral("ERROR"), 10000);
    QCOMPARE(label(QStringLiteral("title")), QStringLiteral("Network error"));
    QTRY_VERIFY(!spinning());
    QVERIFY(item(QStringLiteral("btnClose"))->isEnabled());
    if (QByteArray(QTest::currentDataTag()) == "server error")
        m_host->grab(updateWindow(), QStringLiteral("update-check-failed"));
    click(QStringLiteral("btnClose"));
    QVERIFY(!updateWindow()->isVisible());
    QCOMPARE(state(), QStringLiteral("CHECKING"));

    // A quiet check that fails leaves an offer on screen as it is.
    offerUpdate();
    // offerUpdate replaced the check route, so the failing answer is set again here.
    m_standIn->server().setRoute(cApi + cCheck, answer);
    QSignalSpy failed(&m_host->updater(), &Updater::signalCheckFailed);
    // The true argument makes this the quiet check named in the comment above; its failure is seen
    // only through signalCheckFailed.
    m_host->base().checkUpdate(true);
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QCOMPARE(state(), QStringLiteral("NEWUPDATE"));
}

// The download held half-way: the window shows how far it got, not 0 % until the end.
void TestUpdateWindow::progressFollowsTheBytes()
{
    offerUpdate();
    TestResponse held = reply(m_installer);
    // Pausing at exactly half the bytes makes the integer progress read 50.
    held.pauses = {m_installer.size() / 2};
    m_standIn->server().setRoute(cInstallerPath, held);
    m_standIn->server().setRoute(cSignaturePath,
                                 reply(TestPki::sign(m_installer, m_key.privatePem)));
    click(QStringLiteral("btnUpdate"));
    QCOMPARE(state(), QStringLiteral("UPDATING"));
    QTRY_COMPARE_WITH_TIMEOUT(updateWindow()->property("progress").toInt(), 50, 10000);
    QCOMPARE(label(QStringLiteral("version")), QStringLiteral("50 %"));
    QQuickItem* bar = item(QStringLiteral("progressBar"));
    // The fill must cover exactly half of the bar at 50 %.
    QCOMPARE(item(QStringLiteral("progressFill"))->width(), bar->width() / 2);
    m_host->grab(updateWindow(), QStringLiteral("update-half-way"));

    m_standIn->server().resume();
    QTRY_COMPARE(m_desktop.opened.size(), 1);
    QCOMPARE(updateWindow()->property("progress").toInt(), 100);
}

QTEST_MAIN(TestUpdateWindow)
#include "tst_updatewindow.moc"
