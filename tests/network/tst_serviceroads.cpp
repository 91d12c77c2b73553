#include "core/appdata.h"
#include "core/base.h"
#include "core/logger.h"
#include "core/secretstore.h"
#include "models/basemodel.h"
#include "monitoring/screenmonitor.h"
#include "network/network.h"

#include "support/servicestandin.h"
#include "support/testenv.h"
#include "support/testpki.h"
#include "support/uploadchecks.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <algorithm>
#include <functional>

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

// A home that a signed-in tracker left with task 101 running, written by an older build: no
// saved organization.
constexpr int cResumedTask = 101;
const QString cResumedTaskName = QStringLiteral("Design the landing page");

void writeTrackingHome(int userId, const QByteArray& publicKey)
{
    // A task is resumed only on an X11 desktop.
    qputenv("XDG_SESSION_TYPE", "x11");
    qunsetenv("WAYLAND_DISPLAY");
    QDir(AppData::folder()).removeRecursively();
    QSettings settings(AppData::folder() + QStringLiteral("/preferences.ini"),
                       QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Preferences"));
    settings.setValue(QStringLiteral("UserId"), userId);
    settings.setValue(QStringLiteral("Launched"), 1);
    settings.setValue(QStringLiteral("PublicKey"), publicKey);
    settings.setValue(QStringLiteral("LastRunningTask"), cResumedTask);
    settings.setValue(QStringLiteral("LastRunningTaskName"), cResumedTaskName);
    settings.endGroup();
}

int uploadsTo(const ServiceStandIn& standIn, const QString& path)
{
    return int(
        std::count_if(standIn.uploads().cbegin(), standIn.uploads().cend(),
                      [&path](const ReceivedUpload& upload) { return upload.path == path; }));
}

// Activity records of intervals that ended with a stop; a ten-minute mark of the clock may add
// records of running intervals at any time.
QList<QJsonObject> stopRecords(const ServiceStandIn& standIn)
{
    QList<QJsonObject> records;
    for (const ReceivedUpload& upload : standIn.uploads()) {
        const QJsonObject body = UploadChecks::bodyOf(upload);
        if (upload.path == UploadChecks::cRecordPath &&
            body.value(QStringLiteral("isTrackerRunning")).toInt() == 0)
            records.append(body);
    }
    return records;
}

int queuedFiles()
{
    int count = 0;
    for (const QString& sub : cQueueFolders)
        count += QDir(queueFolder(sub)).entryList(QDir::Files).size();
    return count;
}

// Asks the service a question whose answer refuses tracking.
using RefusalAsk = std::function<void(Network*, int projectId)>;

} // namespace

Q_DECLARE_METATYPE(RefusalAsk)

class TestServiceRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secretsStayOutOfLogAndPreferences();
    void standInListsFillEveryModel();
    void killedWriterLosesNothing();
    void resumeWaitsForItsMember_data();
    void resumeWaitsForItsMember();
    void firstOrganizationIsNoChange();
    void refusalStopIsLoggedWithItsCause_data();
    void refusalStopIsLoggedWithItsCause();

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
    // As the application does before it makes the controller.
    registerCrossThreadMetaTypes();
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

void TestServiceRoads::resumeWaitsForItsMember_data()
{
    QTest::addColumn<bool>("sameMember");
    QTest::newRow("the member who was tracking") << true;
    QTest::newRow("another member") << false;
}

// The token is gone (no secret store, a locked keyring at autostart): the sign-in screen shows,
// and nothing may be tracked behind it.
void TestServiceRoads::resumeWaitsForItsMember()
{
    QFETCH(bool, sameMember);

    ServiceStandIn standIn(TestPki::localServerIdentity());
    writeTrackingHome(sameMember ? standIn.userId() : standIn.userId() + 50,
                      standIn.keys().publicPem);
    QVERIFY(SecretStore::deleteToken());

    Base base;
    const QString api = standIn.apiBase();
    inNetworkThread(base, [api](Network* n) { n->setApiBaseUrls(api, api); });
    base.run();
    ScreenMonitor* monitor = base.m_monitor;
    const auto monitorState = [monitor] {
        std::pair<int, bool> state;
        // Twice: the monitor restores the stored state in a call of its own after the request.
        for (int i = 0; i < 2; ++i)
            QMetaObject::invokeMethod(
                monitor,
                [monitor, &state] {
                    state = {monitor->runningTaskId(), monitor->m_taskTimer->isActive()};
                },
                Qt::BlockingQueuedConnection);
        return state;
    };
    // The network is up: the status names, asked without a token, are in.
    QTRY_VERIFY_WITH_TIMEOUT(standIn.server().requests().size() > 0, 30000);
    QCOMPARE(monitorState(), std::make_pair(0, false));
    QCOMPARE(base.runningTaskId(), 0);
    QVERIFY(standIn.uploads().isEmpty());
    QVERIFY(queuedFiles() == 0);
    // Still recorded for its member.
    QCOMPARE(base.m_prefs.getRunningTaskId(), cResumedTask);

    QVERIFY(base.userLogin(standIn.email(), standIn.password()));
    QTRY_COMPARE_WITH_TIMEOUT(base.userId(), standIn.userId(), 30000);
    if (sameMember) {
        QTRY_COMPARE_WITH_TIMEOUT(base.runningTaskId(), cResumedTask, 30000);
        QCOMPARE(monitorState(), std::make_pair(cResumedTask, true));
        // What is recorded now goes out with the member's token.
        QTRY_VERIFY_WITH_TIMEOUT(uploadsTo(standIn, UploadChecks::cScreenshotPath) > 0, 60000);
        QVERIFY(standIn.uploads().constFirst().envelope.ok);
        QCOMPARE(base.m_prefs.getRunningTaskId(), cResumedTask);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(base.m_prefs.getRunningTaskId(), 0, 30000);
        QCOMPARE(base.m_prefs.getRunningTaskName(), QString());
        QCOMPARE(monitorState(), std::make_pair(0, false));
        QCOMPARE(base.runningTaskId(), 0);
        QVERIFY(standIn.uploads().isEmpty());
    }
    const QString log = TestEnv::logText();
    QVERIFY(!log.contains(cResumedTaskName));
    QVERIFY(!log.contains(standIn.token()));
}

// Tried as a member would: a home without a saved organization, the task resumed at start, the
// service answering the same organization all along; then a real change of organization.
void TestServiceRoads::firstOrganizationIsNoChange()
{
    ServiceStandIn standIn(TestPki::localServerIdentity());
    writeTrackingHome(standIn.userId(), standIn.keys().publicPem);
    QVERIFY(SecretStore::writeToken(standIn.token()));

    Base base;
    QList<int> runningAtNotice;
    connect(&base, &Base::signalInvalidTask, this, [&](bool organizationChanged) {
        QVERIFY(organizationChanged);
        runningAtNotice.append(base.runningTaskId());
    });
    const QString api = standIn.apiBase();
    inNetworkThread(base, [api](Network* n) { n->setApiBaseUrls(api, api); });
    base.run();
    Models& models = base.m_models;

    QTRY_COMPARE_WITH_TIMEOUT(base.runningTaskId(), cResumedTask, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(models.currentOrganization(), 1, 30000);
    // The screenshot ten seconds into the interval comes well after the first team answer.
    QTRY_VERIFY_WITH_TIMEOUT(uploadsTo(standIn, UploadChecks::cScreenshotPath) > 0, 60000);
    QVERIFY(runningAtNotice.isEmpty());
    QCOMPARE(base.runningTaskId(), cResumedTask);
    QVERIFY(stopRecords(standIn).isEmpty());

    // A ten-minute mark just before the stop would leave the stopped interval too short for a
    // record of its own: the change comes well between two marks.
    const auto intoMark = [] {
        return QDateTime::currentSecsSinceEpoch() % 600;
    };
    QTRY_VERIFY_WITH_TIMEOUT(intoMark() >= 15 && intoMark() < 540, 90000);

    // Now the organization really changes at the service.
    standIn.setOrganization(2, QStringLiteral("Second Organization"));
    for (int attempt = 0; attempt < 20; ++attempt) {
        base.apiUpdateAll();
        if (QTest::qWaitFor([&models] { return models.currentOrganization() == 2; }, 5000))
            break;
    }
    QCOMPARE(models.currentOrganization(), 2);
    // The task stops as a stop from the timer: its interval goes out, marked stopped.
    QTRY_COMPARE_WITH_TIMEOUT(stopRecords(standIn).size(), 1, 30000);
    const QJsonObject body = stopRecords(standIn).constFirst();
    QCOMPARE(body.value(QStringLiteral("task_id")).toInt(), cResumedTask);
    QCOMPARE(body.value(QStringLiteral("team_id")).toInt(), 1);
    // The notice follows the stop, once.
    QTRY_COMPARE_WITH_TIMEOUT(runningAtNotice, QList<int>{0}, 30000);
    QCOMPARE(base.m_prefs.getRunningTaskId(), 0);

    const QString log = TestEnv::logText();
    QCOMPARE(log.count(QStringLiteral("stopped: the organization changed")), 1);
    QVERIFY(!log.contains(cResumedTaskName));
    QVERIFY(!log.contains(standIn.token()));
}

void TestServiceRoads::refusalStopIsLoggedWithItsCause_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<RefusalAsk>("ask");
    QTest::addColumn<QString>("cause");

    QTest::newRow("daily limit")
        << QStringLiteral("screenmonitor/userTracker")
        << QByteArray(R"({"success":{"timeTracking":"disable","reason":"daily-limit",)"
                      R"("message":"You have reached your daily limit of 8 hours."}})")
        << RefusalAsk([](Network* n, int) { n->checkDisabledUser(); })
        << "the daily time limit is reached";
    QTest::newRow("budget spent")
        << QStringLiteral("screenmonitor/getProjectBudget/")
        << QByteArray(R"({"success":{"timeTracking":"disable","message":"Budget spent."}})")
        << RefusalAsk([](Network* n, int projectId) { n->checkBudgetProject(projectId); })
        << "the project's budget is spent";
}

// The service refuses tracking while a task runs: the task stops, and the log names the
// refusal's own cause, once.
void TestServiceRoads::refusalStopIsLoggedWithItsCause()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, reply);
    QFETCH(RefusalAsk, ask);
    QFETCH(QString, cause);

    ServiceStandIn standIn(TestPki::localServerIdentity());
    writeTrackingHome(standIn.userId(), standIn.keys().publicPem);
    QVERIFY(SecretStore::writeToken(standIn.token()));
    Base base;
    const QString api = standIn.apiBase();
    inNetworkThread(base, [api](Network* n) {
        n->setApiBaseUrls(api, api);
        // Each ask below reaches the service, however soon after the last check.
        Network::Intervals intervals;
        intervals.userTrackerThrottleMs = 0;
        n->setIntervals(intervals);
    });
    base.run();
    QTRY_COMPARE_WITH_TIMEOUT(base.runningTaskId(), cResumedTask, cRoundTripsMs);
    QTRY_VERIFY_WITH_TIMEOUT(base.m_models.taskIdToProjectId(cResumedTask) > 0, cRoundTripsMs);
    const int projectId = base.m_models.taskIdToProjectId(cResumedTask);

    TestResponse refusal;
    refusal.headers = {{"Content-Type", "application/json"}};
    refusal.body = reply;
    standIn.server().setRoute(
        QStringLiteral("/api/v1/") + path +
            (path.endsWith(QLatin1Char('/')) ? QString::number(projectId) : QString()),
        refusal);
    const qsizetype before = TestEnv::logText().count(QStringLiteral("stopped: "));
    inNetworkThread(base, [ask, projectId](Network* n) { ask(n, projectId); });
    QTRY_COMPARE_WITH_TIMEOUT(base.runningTaskId(), 0, cRoundTripsMs);
    // The stop is logged before the monitor announces it; the notice's own stop request, which
    // follows, must find nothing left to stop.
    QTRY_VERIFY_WITH_TIMEOUT(networkSettled(base), cRoundTripsMs);

    const QStringList stops =
        TestEnv::logText().split(QLatin1Char('\n')).filter(QStringLiteral("stopped: "));
    QCOMPARE(stops.size(), before + 1);
    QVERIFY2(stops.constLast().endsWith(
                 QStringLiteral("Tracking of task %1 stopped: ").arg(cResumedTask) + cause),
             qPrintable(stops.constLast()));
}

QTEST_MAIN(TestServiceRoads)
#include "tst_serviceroads.moc"
