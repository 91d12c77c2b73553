#include "core/appdata.h"
#include "core/base.h"
#include "core/logger.h"
#include "core/secretstore.h"
#include "models/basemodel.h"
#include "network/network.h"

#include "support/servicestandin.h"
#include "support/testenv.h"
#include "support/testpki.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QtTest>

namespace {

// Waits that span sign-in, lists and uploads over HTTPS: generous, for a loaded two-core machine
// (5 s has been seen to fall short).
constexpr int cRoundTripsMs = 30000;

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
    void standInListsFillEveryModel();
    void killedWriterLosesNothing();

private:
    static Network* network(Base& base) { return base.m_network.data(); }
    template<typename F> static void inNetworkThread(Base& base, F f)
    {
        QMetaObject::invokeMethod(
            network(base), [n = network(base), f] { f(n); }, Qt::BlockingQueuedConnection);
    }
    // No request of the network thread is under way: each has been answered and handled.
    static bool networkSettled(Base& base)
    {
        bool settled = true;
        inNetworkThread(base, [&settled](Network* n) {
            const auto replies = n->findChildren<QNetworkReply*>();
            for (const QNetworkReply* reply : replies)
                settled = settled && reply->isFinished();
        });
        return settled;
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
    QList<QByteArray> sessionKeys;
    {
        Base base;
        const QString api = standIn.apiBase();
        inNetworkThread(base, [api](Network* n) { n->setApiBaseUrls(api, api); });
        base.run();
        QVERIFY(base.userLogin(standIn.email(), standIn.password()));
        QTRY_COMPARE_WITH_TIMEOUT(base.userId(), standIn.userId(), cRoundTripsMs);
        // The lists arrive with the token on every request.
        QTRY_VERIFY_WITH_TIMEOUT(
            !TestEnv::readAll(AppData::folder() + QStringLiteral("/preferences.ini")).isEmpty(),
            cRoundTripsMs);
        QTRY_VERIFY_WITH_TIMEOUT(!base.lastUpdatedDate().isEmpty(), cRoundTripsMs);
        // Uploads, each sealed with a key of its own.
        inNetworkThread(base, [](Network* n) {
            n->onSendScreenshot(
                QJsonObject{{QStringLiteral("screenshot_url"), QStringLiteral("x")}});
            n->on_send_photo(QJsonObject{{QStringLiteral("screenshot_url"), QStringLiteral("y")}});
        });
        QTRY_COMPARE_WITH_TIMEOUT(standIn.uploads().size(), 2, cRoundTripsMs);
        for (const ReceivedUpload& upload : standIn.uploads()) {
            QVERIFY2(upload.envelope.ok, qPrintable(upload.envelope.problem));
            sessionKeys.append(upload.envelope.sessionKey);
        }
        qDebug() << "signed in";
    }
    const QString log = TestEnv::logText();
    const QString prefs = TestEnv::readAll(AppData::folder() + QStringLiteral("/preferences.ini"));
    QVERIFY(log.contains(QStringLiteral("signed in")));
    // What the tracker holds: the password typed, the token it got, and the envelopes' keys and
    // IVs, in the forms a careless line would write them.
    QStringList secrets{standIn.password(), standIn.token()};
    for (const QByteArray& material : std::as_const(sessionKeys)) {
        for (const QByteArray& part : {material.left(32), material.mid(32)}) {
            secrets.append(QString::fromLatin1(part.toHex()));
            secrets.append(QString::fromLatin1(part.toBase64()));
        }
    }
    for (const QString& secret : std::as_const(secrets)) {
        QVERIFY2(!log.contains(secret, Qt::CaseInsensitive), "a secret reached the log");
        QVERIFY2(!prefs.contains(secret, Qt::CaseInsensitive),
                 "a secret reached the preferences file");
    }
}

// The stand-in's lists read through the real models: every name the user interface shows is
// there, so the stand-in and the models cannot drift apart unnoticed.
void TestServiceRoads::standInListsFillEveryModel()
{
    // A fresh start: no lists of an earlier run, no stored sign-in whose check would hold back
    // the one after this sign-in.
    QDir(AppData::folder()).removeRecursively();
    QVERIFY(SecretStore::deleteToken());
    ServiceStandIn standIn(TestPki::localServerIdentity());
    Base base;
    const QString api = standIn.apiBase();
    inNetworkThread(base, [api](Network* n) { n->setApiBaseUrls(api, api); });
    base.run();
    QVERIFY(base.userLogin(standIn.email(), standIn.password()));
    Models& models = base.m_models;
    const auto model = [&models](const char* name) {
        return models.property(name).value<QAbstractItemModel*>();
    };
    QStringList lists{"organizationModel", "clientsModel", "projectModel",
                      "membershipModel",   "taskModel",    "filterTasksByProjectsModel"};
    for (const QString& name : lists)
        QTRY_VERIFY2_WITH_TIMEOUT(model(qPrintable(name))->rowCount() > 0, qPrintable(name),
                                  cRoundTripsMs);
    QTRY_VERIFY_WITH_TIMEOUT(!models.currentOrganizationName().isEmpty(), cRoundTripsMs);
    // The client picker takes the clients, which come after the tasks, with the next task list.
    models.onUpdateTaskModel(static_cast<BaseModel*>(model("taskModel"))->allObjects());
    lists.append(QStringLiteral("filterTasksByClientsModel"));
    QVERIFY(model("filterTasksByClientsModel")->rowCount() > 0);

    // Every row of every list has a name and an id.
    for (const QString& name : lists) {
        const QAbstractItemModel* rows = model(qPrintable(name));
        for (int row = 0; row < rows->rowCount(); ++row) {
            const QModelIndex index = rows->index(row, 0);
            const QString where = name + QLatin1Char(' ') + QString::number(row);
            QVERIFY2(!rows->data(index, 0).toString().isEmpty(), qPrintable(where));
            QVERIFY2(rows->data(index, 1).toInt() > 0, qPrintable(where));
        }
    }
    // The task list's columns and the details pane.
    const QAbstractItemModel* tasks = model("taskModel");
    QVERIFY(tasks->rowCount() >= 5);
    QSet<QString> statuses;
    for (int row = 0; row < tasks->rowCount(); ++row) {
        const QModelIndex index = tasks->index(row, 0);
        const int id = tasks->data(index, 1).toInt();
        const QString where = QString::number(id);
        for (const int role : {2, 3, 4, 9})
            QVERIFY2(!tasks->data(index, role).toString().isEmpty(), qPrintable(where));
        statuses.insert(tasks->data(index, 4).toString());
        QVERIFY2(models.taskIdToPriority(id) > 0, qPrintable(where));
        QVERIFY2(models.taskIdToStatusId(id) > 0, qPrintable(where));
        QVERIFY2(models.taskIdToProjectId(id) > 0, qPrintable(where));
        QVERIFY2(models.taskIdToClientId(id) > 0, qPrintable(where));
        QVERIFY2(models.taskIdToTeamId(id) > 0, qPrintable(where));
        for (const QString& text : {models.taskIdToProjectName(id), models.taskIdToClientName(id),
                                    models.taskIdToDueDate(id), models.taskIdToTaskDescription(id),
                                    models.taskIdToKey(id), models.taskIdToLastUpdatedDate(id)})
            QVERIFY2(!text.isEmpty(), qPrintable(where));
    }
    QVERIFY(statuses.size() >= 4);

    // A client picked in a task form narrows the projects to that client's, names included.
    QAbstractItemModel* projects = model("projectModel");
    const int allProjects = projects->rowCount();
    const int clientId = model("clientsModel")->data(model("clientsModel")->index(0, 0), 1).toInt();
    models.filterProjectsModelByClient(clientId);
    QVERIFY(projects->rowCount() > 0);
    QVERIFY(projects->rowCount() < allProjects);
    for (int row = 0; row < projects->rowCount(); ++row)
        QVERIFY(!projects->data(projects->index(row, 0), 0).toString().isEmpty());
    models.filterProjectsModelByClient(0);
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
    writer.start(QStringLiteral(QUEUE_WRITER_PATH), {keyPath, QString::number(standIn.userId())});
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
        Network::Intervals intervals;
        intervals.pendingUploadDelayMs = 50;
        n->setIntervals(intervals);
        n->setCredentials(id, token);
    });
    base.run();
    QTRY_VERIFY_WITH_TIMEOUT(queuedFiles() == 0, 60000);
    // An upload sent twice would still be on its way.
    QTRY_VERIFY_WITH_TIMEOUT(networkSettled(base), cRoundTripsMs);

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
