#include "core/appdata.h"
#include "core/base.h"
#include "core/logger.h"
#include "network/network.h"

#include "support/servicestandin.h"
#include "support/testenv.h"
#include "support/testpki.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QtTest>

namespace {

const QStringList cQueueFolders = {QStringLiteral("data"), QStringLiteral("image"),
                                   QStringLiteral("photo")};

QString queueFolder(const QString& sub)
{
    return AppData::folder() + QStringLiteral("/OfflineStorage/") + sub;
}

int queuedFiles()
{
    int count = 0;
    for (const QString& sub : cQueueFolders)
        count += QDir(queueFolder(sub)).entryList(QDir::Files).size();
    return count;
}

} // namespace

class TestServiceRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secretsStayOutOfLogAndPreferences();
    void killedWriterLosesNothing();

private:
    static Network* network(Base& base) { return base.m_network.data(); }
    template<typename F> static void inNetworkThread(Base& base, F f)
    {
        QMetaObject::invokeMethod(
            network(base), [n = network(base), f] { f(n); }, Qt::BlockingQueuedConnection);
    }
};

void TestServiceRoads::initTestCase()
{
    Logger::setup();
    Logger::install();
    TestPki::trustInThisProcess(TestPki::localServerIdentity().authority);
}

void TestServiceRoads::secretsStayOutOfLogAndPreferences()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    {
        Base base;
        const QString api = standIn.apiBase();
        inNetworkThread(base, [api](Network* n) { n->setApiBaseUrls(api, api); });
        base.run();
        QVERIFY(base.userLogin(standIn.email(), standIn.password()));
        QTRY_COMPARE(base.userId(), standIn.userId());
        // The lists arrive with the token on every request.
        QTRY_VERIFY(
            !TestEnv::readAll(AppData::folder() + QStringLiteral("/preferences.ini")).isEmpty());
        QTRY_VERIFY(!base.lastUpdatedDate().isEmpty());
        qDebug() << "signed in";
    }
    const QString log = TestEnv::logText();
    const QString prefs = TestEnv::readAll(AppData::folder() + QStringLiteral("/preferences.ini"));
    QVERIFY(log.contains(QStringLiteral("signed in")));
    for (const QString& secret : {standIn.password(), standIn.token(),
                                  QString::fromUtf8(standIn.keys().privatePem).mid(40, 40)}) {
        QVERIFY2(!log.contains(secret), "a secret reached the log");
        QVERIFY2(!prefs.contains(secret), "a secret reached the preferences file");
    }
}

void TestServiceRoads::killedWriterLosesNothing()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    QDir(AppData::folder()).removeRecursively();
    QVERIFY(QDir().mkpath(AppData::folder()));
    const QString keyPath = QDir::current().filePath(QStringLiteral("service-key.pem"));
    QFile keyFile(keyPath);
    QVERIFY(keyFile.open(QIODevice::WriteOnly));
    keyFile.write(standIn.keys().publicPem);
    keyFile.close();

    // The service is out of reach while uploads pile up; the process dies in the middle of it.
    QProcess writer;
    writer.start(QStringLiteral(QUEUE_WRITER_PATH), {keyPath});
    QVERIFY(writer.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(queuedFiles() >= 60, 30000);
    writer.kill();
    QVERIFY(writer.waitForFinished());

    // Every upload on disk is whole; remember what each one holds.
    QHash<QString, QSet<int>> expected;
    for (const QString& sub : cQueueFolders) {
        const QDir dir(queueFolder(sub));
        for (const QString& name : dir.entryList(QDir::Files)) {
            if (name.toLongLong() <= 0)
                continue;
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const OpenedEnvelope opened =
                ServiceStandIn::openEnvelope(file.readAll(), standIn.keys().privatePem);
            QVERIFY2(opened.ok, qPrintable(name + QLatin1Char(' ') + opened.problem));
            expected[sub].insert(
                QJsonDocument::fromJson(opened.body).object().value(QStringLiteral("n")).toInt());
        }
    }

    // The next start, with the service back.
    {
        QSettings settings(AppData::folder() + QStringLiteral("/preferences.ini"),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("Preferences/PublicKey"), standIn.keys().publicPem);
    }
    Base base;
    const QString api = standIn.apiBase();
    inNetworkThread(base, [api, token = standIn.token(), id = standIn.userId()](Network* n) {
        n->setApiBaseUrls(api, api);
        n->setCredentials(id, token);
    });
    base.run();
    QTRY_VERIFY_WITH_TIMEOUT(queuedFiles() == 0, 60000);
    QTest::qWait(200);

    QHash<QString, QSet<int>> received;
    QHash<QString, int> receivedCount;
    const QHash<QString, QString> folderOf = {
        {QStringLiteral("screenmonitor/add"), QStringLiteral("data")},
        {QStringLiteral("screenmonitor/saveScreenmonitorImage"), QStringLiteral("image")},
        {QStringLiteral("screenmonitor/uploadWorkingUserPhoto"), QStringLiteral("photo")}};
    for (const ReceivedUpload& upload : standIn.uploads()) {
        QVERIFY2(upload.envelope.ok, qPrintable(upload.envelope.problem));
        const QString sub = folderOf.value(upload.path);
        received[sub].insert(QJsonDocument::fromJson(upload.envelope.body)
                                 .object()
                                 .value(QStringLiteral("n"))
                                 .toInt());
        ++receivedCount[sub];
    }
    for (const QString& sub : cQueueFolders) {
        QCOMPARE(received.value(sub), expected.value(sub));
        // Exactly once each.
        QCOMPARE(receivedCount.value(sub), int(expected.value(sub).size()));
    }
    // A record that waited went out with the addresses of its interval's screenshots.
    int withAddresses = 0;
    for (const ReceivedUpload& upload : standIn.uploads()) {
        if (upload.path == QLatin1String("screenmonitor/add") &&
            QJsonDocument::fromJson(upload.envelope.body)
                .object()
                .contains(QStringLiteral("screenshots")))
            ++withAddresses;
    }
    QVERIFY(withAddresses > 0);
}

QTEST_MAIN(TestServiceRoads)
#include "tst_serviceroads.moc"
