#include "networkfixture.h"

#include "OfflineStorage/offlinestorage.h"
#include "core/appdata.h"

#include "core/logger.h"
#include "core/version.h"

#include "support/testenv.h"
#include "support/testpki.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include <algorithm>

#include <ctime>
#include <functional>
#include <memory>

using Action = std::function<void(Network*)>;
Q_DECLARE_METATYPE(Action)
// A request that needs what the stand-in knows (a member's password, say).
using Ask = std::function<void(Network*, const ServiceStandIn&)>;
Q_DECLARE_METATYPE(Ask)

namespace {

QString describe(const TestRequest& request)
{
    QString text = QString::fromLatin1(request.method) + QLatin1Char(' ') +
                   request.path().section(QStringLiteral("/api/v1/"), 1);
    if (!request.body.isEmpty())
        text += QLatin1Char(' ') + QString::fromUtf8(request.body);
    return text;
}

TestResponse jsonReply(const QByteArray& body, int status = 200)
{
    TestResponse response;
    response.status = status;
    response.body = body;
    return response;
}

const QString cApi = QStringLiteral("/api/v1/");

const QStringList cUploadPaths = {QStringLiteral("screenmonitor/add"),
                                  QStringLiteral("screenmonitor/saveScreenmonitorImage"),
                                  QStringLiteral("screenmonitor/uploadWorkingUserPhoto")};

// The queue and the network wired as the controller wires them; the network's scans reach the
// queue only when scans holds.
void connectQueue(OfflineStorage& storage, Network* n, bool scans)
{
    QObject::connect(n, &Network::addAndEncryptRequest, &storage,
                     &OfflineStorage::onAddAndEncryptRequest);
    QObject::connect(n, &Network::clearRequest, &storage, &OfflineStorage::onClearRequest);
    QObject::connect(n, &Network::clearRequestOffline, &storage,
                     &OfflineStorage::on_clear_request_offline);
    QObject::connect(n, &Network::updatePublicKey, &storage, &OfflineStorage::onUpdatePublicKey);
    QObject::connect(n, &Network::signalAddScreenshotUrlOffline, &storage,
                     &OfflineStorage::slot_add_data_url);
    if (scans)
        QObject::connect(n, &Network::sig_uploadPendingRequests, &storage,
                         &OfflineStorage::onUploadPendingRequests);
    QObject::connect(n, &Network::uploadStarted, &storage, &OfflineStorage::onUploadStarted);
    QObject::connect(n, &Network::uploadFinished, &storage, &OfflineStorage::onUploadFinished);
    QObject::connect(n, &Network::uploadRefused, &storage, &OfflineStorage::onUploadRefused);
    QObject::connect(n, &Network::uploadDeferred, &storage, &OfflineStorage::onUploadDeferred);
    QObject::connect(n, &Network::queueOwnerChanged, &storage, &OfflineStorage::onOwnerChanged);
    QObject::connect(&storage, &OfflineStorage::resendScreenMonitorData, n,
                     &Network::onResendScreenMonitorData);
    QObject::connect(&storage, &OfflineStorage::resendScreenMonitorDataOffline, n,
                     &Network::onResendScreenMonitorDataOffline);
    QObject::connect(&storage, &OfflineStorage::resendImageData, n, &Network::onResendScreenshot);
    QObject::connect(&storage, &OfflineStorage::resendImageDataOffline, n,
                     &Network::onResendScreenshotOffline);
    QObject::connect(&storage, &OfflineStorage::resendPhotoData, n, &Network::on_resend_photo);
}

QString queuePath(const QString& sub)
{
    return AppData::folder() + QStringLiteral("/OfflineStorage/") + sub;
}

int filesIn(const QString& sub)
{
    return int(QDir(queuePath(sub)).entryList(QDir::Files).size());
}

// The "n" member of each upload the stand-in took, in the order it took them.
QList<int> delivered(const ServiceStandIn& standIn)
{
    QList<int> out;
    for (const ReceivedUpload& upload : standIn.uploads()) {
        if (!upload.answer.isNull())
            out.append(QJsonDocument::fromJson(upload.envelope.body)
                           .object()
                           .value(QStringLiteral("n"))
                           .toInt());
    }
    return out;
}

QByteArray numbered(int n, int userId = 7)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("n"), n},
                                     {QStringLiteral("task_id"), 101},
                                     {QStringLiteral("user_id"), userId}})
        .toJson(QJsonDocument::Indented);
}

} // namespace

class TestNetwork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requests_data();
    void requests();
    void signInAndOut();
    void signInReplies_data();
    void signInReplies();
    void serverChoiceDropsTheToken();
    void userTrackerBody_data();
    void userTrackerBody();
    void userTrackerThrottle();
    void timezoneText_data();
    void timezoneText();
    void listReplies_data();
    void listReplies();
    void offlineStateAndRescan();
    void uploadReplies_data();
    void uploadReplies();
    void liveUploads();
    void untrustedServerFails();
    void redirectsStayWithinTheOrigin_data();
    void redirectsStayWithinTheOrigin();
    void oversizeRepliesFail_data();
    void oversizeRepliesFail();
    void hostileRepliesCrashNothing_data();
    void hostileRepliesCrashNothing();
    void stalledRequestsFail_data();
    void stalledRequestsFail();
    void stalledUploadStaysQueued_data();
    void stalledUploadStaysQueued();
    void slowVerdictsRefreshOnlyOnChange_data();
    void slowVerdictsRefreshOnlyOnChange();
    void refreshReplies_data();
    void refreshReplies();
    void refreshAskedDuringThePauseFollowsIt();
    void statusNamesFromTheService();
    void taskReplies_data();
    void taskReplies();
    void stagingGoesToTheStagingService();
    void standInAnswersOnlyTheServicesVerbs_data();
    void standInAnswersOnlyTheServicesVerbs();
    void queueReplyOutcomes_data();
    void queueReplyOutcomes();
    void screenshotFailingAgainHoldsNoRecord_data();
    void screenshotFailingAgainHoldsNoRecord();
    void uploadsOfOneMillisecondKeepIdsOfTheirOwn();
    void serviceDownSetsNothingAside();
    void queueBelongsToItsMember();
    void failedQueueWriteIsDeliveredLater();
    void queuedUploadOfAnotherSignInIsNotPosted();
    void todaysTotalFollowsTheRecords_data();
    void todaysTotalFollowsTheRecords();
    void repliesOfAnEarlierSignInChangeNothing_data();
    void repliesOfAnEarlierSignInChangeNothing();

private:
    bool queueOfMember7(OfflineStorage& storage);
    void restartNetwork(const Network::Intervals& intervals);
    void signIn(NetworkFixture& fixture);
    // Credentials without the verdict's refresh: the service answers the check with nothing.
    void signInQuietly();
    void waitForRequest(const QString& apiPath);
    // Runs action and waits until the network has handled the reply of the kind it sends.
    template<typename F> void handleReplyOf(int kind, F action);
    QList<TestRequest> requestsTo(const QString& apiPath) const;

    std::unique_ptr<ServiceStandIn> m_standIn;
    std::unique_ptr<NetworkFixture> m_fixture;
};

void TestNetwork::initTestCase()
{
    registerCrossThreadMetaTypes();
    qRegisterMetaType<Defines::Window>();
    Logger::setup();
    Logger::install();
    TestPki::trustInThisProcess(TestPki::localServerIdentity().authority);
}

void TestNetwork::init()
{
    m_standIn = std::make_unique<ServiceStandIn>(TestPki::localServerIdentity());
    QVERIFY(m_standIn->server().isListening());
    m_fixture = std::make_unique<NetworkFixture>(*m_standIn);
}

void TestNetwork::cleanup()
{
    m_fixture.reset();
    m_standIn.reset();
}

void TestNetwork::restartNetwork(const Network::Intervals& intervals)
{
    m_fixture.reset();
    m_fixture = std::make_unique<NetworkFixture>(*m_standIn, intervals);
}

QList<TestRequest> TestNetwork::requestsTo(const QString& apiPath) const
{
    QList<TestRequest> out;
    for (const TestRequest& request : m_standIn->server().requests()) {
        if (request.path() == cApi + apiPath)
            out.append(request);
    }
    return out;
}

void TestNetwork::waitForRequest(const QString& apiPath)
{
    QTRY_VERIFY(!requestsTo(apiPath).isEmpty());
}

template<typename F> void TestNetwork::handleReplyOf(int kind, F action)
{
    const int before = m_fixture->handledReplies(kind);
    m_fixture->call(action);
    QTRY_COMPARE(m_fixture->handledReplies(kind), before + 1);
}

// Signs in and waits until the burst that follows (verdict, refresh, update check) is over.
void TestNetwork::signIn(NetworkFixture& fixture)
{
    SignalLog log;
    log.watch(fixture.network, &Network::disableTracking, QStringLiteral("disableTracking"));
    log.watch(fixture.network, &Network::lastUpdatedDateChanged, QStringLiteral("lastUpdated"));
    fixture.call([](Network* n) { n->onGetallTaskstatus(); });
    waitForRequest(QStringLiteral("screenmonitor/task/getallTaskstatus"));
    fixture.call([email = m_standIn->email(), password = m_standIn->password()](Network* n) {
        n->userLogin(email, password, false);
    });
    QTRY_VERIFY(!log.named(QStringLiteral("disableTracking")).isEmpty());
    // The first verdict refreshes the lists; the task list's reply updates the date.
    QTRY_VERIFY(log.named(QStringLiteral("lastUpdated")).size() >= 2);
    QTRY_COMPARE(requestsTo(QStringLiteral("screenmonitor/team/teamMember")).size(), 1);
    // The refresh's last request; a request sent after it marks the end of the burst.
    QTRY_COMPARE(requestsTo(QStringLiteral("screenmonitor/getTrackerAppSettings")).size(), 1);
    QVERIFY(!requestsTo(QStringLiteral("tracker/download/checkUpdate")).isEmpty());
    fixture.call([](Network* n) { n->onCheckSystemTime(0); });
    waitForRequest(QStringLiteral("screenmonitor/getCurrentTime"));
}

void TestNetwork::requests_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("create, two members") << Action([](Network* n) {
        n->apiCreateNewTask(0, 0, 7, "Portal", "Fix login", "", "");
    }) << QStringList{R"(POST screenmonitor/task/create {"project_id":7,"task_name":"Fix login"})"};
    QTest::newRow("create, every member")
        << Action([](Network* n) {
               n->apiCreateNewTask(2, 3, 7, "Portal", "Fix login", "5/Mar/2025", "Why");
           })
        << QStringList{
               R"(POST screenmonitor/task/create {"client":3,"description":"Why",)"
               R"("due_date":1741132800,"priority":2,"project_id":7,"task_name":"Fix login"})"};
    QTest::newRow("create, two-digit day")
        << Action([](Network* n) { n->apiCreateNewTask(0, 0, 0, "", "T", "05/Mar/2025", ""); })
        << QStringList{R"(POST screenmonitor/task/create {"due_date":1741132800,"task_name":"T"})"};
    QTest::newRow("create, date that does not parse")
        << Action([](Network* n) { n->apiCreateNewTask(0, 0, 0, "", "T", "2025-03-05", ""); })
        << QStringList{R"(POST screenmonitor/task/create {"task_name":"T"})"};
    QTest::newRow("create without a name")
        << Action([](Network* n) { n->apiCreateNewTask(1, 1, 1, "", "", "", ""); })
        << QStringList{};
    QTest::newRow("edit, status only")
        << Action([](Network* n) { n->apiEditTask(42, 0, 0, 0, "", "", "", "", 22, 0); })
        << QStringList{R"(POST screenmonitor/task/edit/42 {"status":22})"};
    QTest::newRow("edit with comment")
        << Action([](Network* n) {
               n->apiEditTask(42, 1, 2, 3, "N", "1/Jan/2026", "D", "say \"hi\" \\ \n ok", 0, 9);
           })
        << QStringList{R"(POST screenmonitor/comment/add {"user_id":7,"task_id":42,)"
                       R"("comment":"say \"hi\" \\ \n ok","refrence_id":42,"type":"tasks"})",
                       R"(POST screenmonitor/task/edit/42 {"assignee":9,"client":2,)"
                       R"("description":"D","due_date":1767225600,"priority":1,"project_id":3,)"
                       R"("task_name":"N"})"};
    QTest::newRow("complete Todo")
        << Action([](Network* n) { n->apiCompleteTask(42, "Todo"); })
        << QStringList{R"(POST screenmonitor/task/edit/42 {"status":22})"};
    QTest::newRow("complete QA Review")
        << Action([](Network* n) { n->apiCompleteTask(42, "QA Review"); })
        << QStringList{R"(POST screenmonitor/task/edit/42 {"status":1})"};
    QTest::newRow("complete Completed")
        << Action([](Network* n) { n->apiCompleteTask(42, "Completed"); }) << QStringList{};
    QTest::newRow("complete unknown name")
        << Action([](Network* n) { n->apiCompleteTask(42, "todo"); }) << QStringList{};
    QTest::newRow("in progress") << Action([](Network* n) { n->onSetTaskInProgress(42); })
                                 << QStringList{R"(POST screenmonitor/task/edit/42 {"status":22})"};
    QTest::newRow("delete") << Action([](Network* n) { n->apiDeleteTask(42); })
                            << QStringList{"DELETE screenmonitor/task/delete/42"};
    QTest::newRow("delete 0") << Action([](Network* n) { n->apiDeleteTask(0); }) << QStringList{};
    QTest::newRow("switch organization") << Action([](Network* n) { n->setCurrentOrganization(5); })
                                         << QStringList{"GET screenmonitor/team/switch/5"};
    QTest::newRow("budget") << Action([](Network* n) { n->checkBudgetProject(3); })
                            << QStringList{"GET screenmonitor/getProjectBudget/3"};
    QTest::newRow("budget 0") << Action([](Network* n) { n->checkBudgetProject(0); })
                              << QStringList{};
    QTest::newRow("clock") << Action([](Network* n) { n->onCheckSystemTime(4); })
                           << QStringList{"GET screenmonitor/getCurrentTime"};
    QTest::newRow("update check")
        << Action([](Network* n) { n->checkUpdate(true); })
        << QStringList{QStringLiteral(R"(POST tracker/download/checkUpdate {"type":"linux",)"
                                      R"("version":"v.%1"})")
                           .arg(QLatin1String(cBuiltInVersion))};
    QTest::newRow("today") << Action([](Network* n) { n->getTodayTrackedTask(); })
                           << QStringList{"GET screenmonitor/getTodayTrackedTask"};
}

void TestNetwork::requests()
{
    QFETCH(Action, action);
    QFETCH(QStringList, expected);
    // Signed in with statuses known, but without the refresh a verdict would start.
    m_standIn->server().setRoute(cApi + QStringLiteral("screenmonitor/userTracker"),
                                 jsonReply(R"({"success":{}})"));
    m_fixture->call([](Network* n) { n->onGetallTaskstatus(); });
    waitForRequest(QStringLiteral("screenmonitor/task/getallTaskstatus"));
    m_fixture->call([token = m_standIn->token()](Network* n) { n->setCredentials(7, token); });
    waitForRequest(QStringLiteral("screenmonitor/userTracker"));
    m_standIn->server().reset();
    for (const QString& path :
         {QStringLiteral("task/create"), QStringLiteral("task/edit/42"),
          QStringLiteral("comment/add"), QStringLiteral("task/delete/42"),
          QStringLiteral("team/switch/5"), QStringLiteral("getProjectBudget/3")})
        m_standIn->server().setRoute(cApi + QStringLiteral("screenmonitor/") + path,
                                     jsonReply("{\"success\":{}}", 500));

    m_fixture->call(action);
    // A request the network sends after the action's ones marks the end of them.
    m_fixture->call([](Network* n) { n->onGetallTaskstatus(); });
    waitForRequest(QStringLiteral("screenmonitor/task/getallTaskstatus"));
    QTRY_COMPARE(m_standIn->server().requests().size(), expected.size() + 1);

    QStringList actual;
    for (const TestRequest& request : m_standIn->server().requests()) {
        QCOMPARE(request.header("Authorization"), "Bearer " + m_standIn->token().toUtf8());
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        if (!request.path().endsWith(QLatin1String("getallTaskstatus")))
            actual.append(describe(request));
    }
    actual.sort();
    expected.sort();
    QVERIFY2(actual == expected, qPrintable(actual.join('\n')));
}

void TestNetwork::signInAndOut()
{
    SignalLog log;
    log.watch(m_fixture->network, &Network::updateCredentials, QStringLiteral("credentials"));
    log.watch(m_fixture->network, &Network::updatePublicKey, QStringLiteral("key"));
    log.watch(m_fixture->network, &Network::sig_res_login, QStringLiteral("res"));
    signIn(*m_fixture);
    if (QTest::currentTestFailed())
        return;

    const TestRequest login = requestsTo(QStringLiteral("screenmonitor/user/login")).first();
    QVERIFY(login.header("Authorization").isEmpty());
    QCOMPARE(login.body, QStringLiteral(R"({"email":"%1","osType":"linux","password":"%2"})")
                             .arg(m_standIn->email(), m_standIn->password())
                             .toUtf8());
    QCOMPARE(
        log.events().mid(0, 3),
        (QStringList{"res(true)", QStringLiteral("credentials(7,%1)").arg(m_standIn->token()),
                     QStringLiteral("key(<%1 bytes>)").arg(m_standIn->keys().publicPem.size())}));
    // Every request after the sign-in carries the token, the lists included.
    for (const QString& path :
         {QStringLiteral("screenmonitor/task/list"), QStringLiteral("screenmonitor/userTracker"),
          QStringLiteral("screenmonitor/getTodayTrackedTask")})
        QCOMPARE(requestsTo(path).first().header("Authorization"),
                 "Bearer " + m_standIn->token().toUtf8());

    m_fixture->call([](Network* n) { n->signOut(); });
    QTRY_VERIFY(log.events().contains(QStringLiteral("credentials(0,)")));
    m_standIn->server().reset();
    m_fixture->call([](Network* n) { n->getTodayTrackedTask(); });
    waitForRequest(QStringLiteral("screenmonitor/getTodayTrackedTask"));
    QVERIFY(m_standIn->server().requests().first().header("Authorization").isEmpty());
    QCOMPARE(m_fixture->network->userId(), 0);
}

void TestNetwork::signInReplies_data()
{
    QTest::addColumn<TestResponse>("reply");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("userId");

    const QByteArray qa =
        R"({"success":{"isQA":true,"id":7,"name":"Q","token":"tok","publickey":"PEM"}})";
    QTest::newRow("isQA on production") << jsonReply(qa) << false << QStringList{"select"} << 0;
    QTest::newRow("isQA repeated")
        << jsonReply(qa) << true << QStringList{"credentials(7,tok)"} << 7;
    QTest::newRow("id 0") << jsonReply(
                                 R"({"success":{"id":0,"name":"Z","token":"t","publickey":"P"}})")
                          << false << QStringList{"error(Login attempt failed)"} << 0;
    QTest::newRow("no key, no success member")
        << jsonReply(R"({"id":3,"name":"Z","token":"t"})") << false
        << QStringList{"error(Login attempt failed)"} << 0;
    QTest::newRow("http error") << jsonReply(R"({"success":{}})", 401) << false
                                << QStringList{"error(Login attempt failed)"} << 0;
    QTest::newRow("not json") << jsonReply("<html>") << false
                              << QStringList{"error(Login attempt failed)"} << 0;
}

void TestNetwork::signInReplies()
{
    QFETCH(TestResponse, reply);
    QFETCH(bool, repeat);
    QFETCH(QStringList, expected);
    QFETCH(int, userId);
    m_standIn->server().setRoute(cApi + QStringLiteral("screenmonitor/user/login"), reply);
    SignalLog log;
    log.watch(m_fixture->network, &Network::updateCredentials, QStringLiteral("credentials"));
    log.watch(m_fixture->network, &Network::signalSelectServer, QStringLiteral("select"));
    log.watch(m_fixture->network, &Network::loginErrorStringChanged, QStringLiteral("error"));
    m_fixture->call([repeat](Network* n) { n->userLogin("a@b.c", "pw", repeat); });
    QTRY_COMPARE(log.events(), expected);
    QCOMPARE(m_fixture->network->userId(), userId);
}

void TestNetwork::serverChoiceDropsTheToken()
{
    m_fixture->call([](Network* n) { n->setCredentials(7, "secret-token"); });
    waitForRequest(QStringLiteral("screenmonitor/userTracker"));
    QCOMPARE(
        requestsTo(QStringLiteral("screenmonitor/userTracker")).first().header("Authorization"),
        QByteArray("Bearer secret-token"));
    m_fixture->call([](Network* n) { n->setIsStaged(true); });
    m_standIn->server().reset();
    m_fixture->call([](Network* n) { n->onCheckSystemTime(0); });
    waitForRequest(QStringLiteral("screenmonitor/getCurrentTime"));
    QVERIFY(m_standIn->server().requests().first().header("Authorization").isEmpty());
    QVERIFY(m_fixture->network->getIsStaged());
    QCOMPARE(m_fixture->network->userId(), 0);
}

void TestNetwork::userTrackerBody_data()
{
    QTest::addColumn<TestResponse>("reply");
    QTest::addColumn<QStringList>("expected");

    const auto disable = [](const QByteArray& more) {
        return jsonReply(R"({"success":{"timeTracking":"disable","message":"m")" + more + "}}");
    };
    QTest::newRow("inactive") << disable(R"(,"reason":"inactive")")
                              << QStringList{"disable(true)", "userDisabled(m)"};
    QTest::newRow("Inactive") << disable(R"(,"reason":"Inactive")")
                              << QStringList{"disable(true)", "daily(true,m)"};
    QTest::newRow("weekday") << disable(R"(,"reason":"day-notAllowed")")
                             << QStringList{"disable(true)", "weekday(m)"};
    QTest::newRow("daily") << disable(R"(,"reason":"daily-limit")")
                           << QStringList{"disable(true)", "daily(false,m)"};
    QTest::newRow("weekly") << disable(R"(,"reason":"weekly-limit")")
                            << QStringList{"disable(true)", "weekly(m)"};
    QTest::newRow("empty reason, unverified")
        << disable(R"(,"reason":"","isVerified":false)") << QStringList{"disable(true)"};
    QTest::newRow("unverified") << disable(R"(,"isVerified":false)")
                                << QStringList{"disable(true)", "notVerified"};
    QTest::newRow("http error with a verdict")
        << jsonReply(R"({"success":{"timeTracking":"disable","reason":"weekly-limit"}})", 403)
        << QStringList{"disable(true)", "weekly()"};
    QTest::newRow("no success member")
        << jsonReply(R"({"timeTracking":"disable"})") << QStringList{};
    QTest::newRow("enable") << jsonReply(R"({"success":{"timeTracking":"yes"}})")
                            << QStringList{"disable(false)"};
}

void TestNetwork::userTrackerBody()
{
    QFETCH(TestResponse, reply);
    QFETCH(QStringList, expected);
    m_standIn->server().setRoute(cApi + QStringLiteral("screenmonitor/userTracker"), reply);
    SignalLog log;
    Network* n = m_fixture->network;
    log.watch(n, &Network::disableTracking, QStringLiteral("disable"));
    log.watch(n, &Network::signalWindowRejectedUserDisabled, QStringLiteral("userDisabled"));
    log.watch(n, &Network::signalWindowRejectedDailyTimeLimit, QStringLiteral("daily"));
    log.watch(n, &Network::signalWindowRejectedWeekday, QStringLiteral("weekday"));
    log.watch(n, &Network::signalWindowRejectedWeeklyTimeLimit, QStringLiteral("weekly"));
    log.watch(n, &Network::signalWindowUserNotVerified, QStringLiteral("notVerified"));
    log.watch(n, &Network::isOfflineChanged, QStringLiteral("offline"));
    handleReplyOf(21, [](Network* n) { n->checkDisabledUser(); });
    QCOMPARE(log.events(), expected);
    if (!expected.isEmpty() && expected.first() == QLatin1String("disable(true)")) {
        // The notice comes back when the member tries again.
        log.clear();
        m_fixture->call([](Network* n) { n->onRepeatUserDisabled(); });
        QTRY_COMPARE(log.events(), expected);
    }
}

void TestNetwork::userTrackerThrottle()
{
    m_fixture->call([](Network* n) {
        n->set_runningTaskTeamId(0);
        n->checkDisabledUser();
        n->set_runningTaskTeamId(12);
        n->checkDisabledUser();
    });
    waitForRequest(QStringLiteral("screenmonitor/userTracker"));
    m_fixture->call([](Network* n) { n->getTodayTrackedTask(); });
    waitForRequest(QStringLiteral("screenmonitor/getTodayTrackedTask"));
    const QList<TestRequest> checks = requestsTo(QStringLiteral("screenmonitor/userTracker"));
    QCOMPARE(checks.size(), 1);
    QVERIFY(!checks.first().body.contains("team_id"));
}

void TestNetwork::timezoneText_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("expected");
    QTest::newRow("+05:45") << QByteArray("<+0545>-5:45") << "GMT+5";
    QTest::newRow("+05:30") << QByteArray("<+0530>-5:30") << "GMT+5";
    QTest::newRow("+00:30") << QByteArray("<+0030>-0:30") << "GMT";
    QTest::newRow("-00:30") << QByteArray("<-0030>0:30") << "GMT";
    QTest::newRow("UTC") << QByteArray("UTC0") << "GMT";
    QTest::newRow("-03:30") << QByteArray("<-0330>3:30") << "GMT-3";
    QTest::newRow("-05:00") << QByteArray("<-05>5") << "GMT-5";
    QTest::newRow("+14:00") << QByteArray("<+14>-14") << "GMT+14";
}

void TestNetwork::timezoneText()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, expected);
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", zone);
    tzset();
    m_fixture->call([](Network* n) {
        n->set_runningTaskTeamId(12);
        n->checkDisabledUser();
    });
    waitForRequest(QStringLiteral("screenmonitor/userTracker"));
    qputenv("TZ", before);
    tzset();
    QCOMPARE(requestsTo(QStringLiteral("screenmonitor/userTracker")).first().body,
             QStringLiteral(R"({"team_id":12,"timezone":"%1"})").arg(expected).toUtf8());
}

void TestNetwork::listReplies_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("expected");

    const Action today([](Network* n) { n->getTodayTrackedTask(); });
    QTest::newRow("today's times")
        << "screenmonitor/getTodayTrackedTask" << 15
        << QByteArray(R"({"todayTime":"3600","tasks":[{"task":{"id":4},"time":1000},)"
                      R"({"task":{"id":0},"time":50}]})")
        << today << QStringList{"today(-1:2600|4:1000)"};
    QTest::newRow("today as a number")
        << "screenmonitor/getTodayTrackedTask" << 15 << QByteArray(R"({"todayTime":3600})") << today
        << QStringList{"today(-1:0)"};
    const Action clock([](Network* n) { n->onCheckSystemTime(0); });
    const QByteArray now = QByteArray::number(QDateTime::currentSecsSinceEpoch());
    QTest::newRow("clock far behind")
        << "screenmonitor/getCurrentTime" << 7 << QByteArray(R"({"success":{"currentTime":12}})")
        << clock << QStringList{"incorrectTime"};
    // Without a whole-number time the check has failed: nothing is raised.
    QTest::newRow("clock as text")
        << "screenmonitor/getCurrentTime" << 7 << QByteArray(R"({"success":{"currentTime":"12"}})")
        << clock << QStringList{};
    QTest::newRow("clock missing") << "screenmonitor/getCurrentTime" << 7
                                   << QByteArray(R"({"success":{}})") << clock << QStringList{};
    QTest::newRow("clock null") << "screenmonitor/getCurrentTime" << 7
                                << QByteArray(R"({"success":{"currentTime":null}})") << clock
                                << QStringList{};
    QTest::newRow("clock fractional")
        << "screenmonitor/getCurrentTime" << 7 << QByteArray(R"({"success":{"currentTime":12.5}})")
        << clock << QStringList{};
    QTest::newRow("clock out of range")
        << "screenmonitor/getCurrentTime" << 7 << QByteArray(R"({"success":{"currentTime":1e300}})")
        << clock << QStringList{};
    QTest::newRow("clock reply not an object")
        << "screenmonitor/getCurrentTime" << 7 << QByteArray(R"({"success":[12]})") << clock
        << QStringList{};
    QTest::newRow("clock in 64 bits")
        << "screenmonitor/getCurrentTime" << 7
        << QByteArray(R"({"success":{"currentTime":)" + QByteArray::number(4294967296LL + 5) + "}}")
        << clock << QStringList{"incorrectTime"};
    QTest::newRow("clock right") << "screenmonitor/getCurrentTime" << 7
                                 << QByteArray(R"({"currentTime":)" + now + "}") << clock
                                 << QStringList{};
    const Action budget([](Network* n) { n->checkBudgetProject(3); });
    QTest::newRow("budget spent") << "screenmonitor/getProjectBudget/3" << 22
                                  << QByteArray(R"({"timeTracking":"disable","message":"spent"})")
                                  << budget << QStringList{"disable(true)", "budget(spent)"};
    QTest::newRow("budget without verdict")
        << "screenmonitor/getProjectBudget/3" << 22 << QByteArray(R"({"success":{}})") << budget
        << QStringList{};
    const Action update([](Network* n) { n->checkUpdate(false); });
    QTest::newRow("update without url")
        << "tracker/download/checkUpdate" << 23 << QByteArray(R"({"success":{}})") << update
        << QStringList{"window(WindowUpdate)", "newUpdate()",
                       "saveDate(" + QDate::currentDate().toString("yyyyMMdd") + ")"};
}

void TestNetwork::listReplies()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    QFETCH(QByteArray, body);
    QFETCH(Action, action);
    QFETCH(QStringList, expected);
    m_standIn->server().setRoute(cApi + path, jsonReply(body));
    SignalLog log;
    Network* n = m_fixture->network;
    log.watch(n, &Network::updateTodayTracked, QStringLiteral("today"));
    log.watch(n, &Network::signalShowIncorrectTime, QStringLiteral("incorrectTime"));
    log.watch(n, &Network::disableTracking, QStringLiteral("disable"));
    log.watch(n, &Network::signalWindowBudgetLimit, QStringLiteral("budget"));
    log.watch(n, &Network::signalOpenWindow, QStringLiteral("window"));
    log.watch(n, &Network::signalNewUpdate, QStringLiteral("newUpdate"));
    log.watch(n, &Network::saveLatestUpdateCheckDate, QStringLiteral("saveDate"));
    handleReplyOf(kind, action);
    QCOMPARE(log.events(), expected);
}

void TestNetwork::offlineStateAndRescan()
{
    Network::Intervals intervals;
    intervals.pendingUploadDelayMs = 50;
    restartNetwork(intervals);
    SignalLog log;
    log.watch(m_fixture->network, &Network::isOfflineChanged, QStringLiteral("offline"));
    log.watch(m_fixture->network, &Network::sig_uploadPendingRequests, QStringLiteral("scan"));
    log.watch(m_fixture->network, &Network::loginErrorStringChanged, QStringLiteral("error"));
    log.watch(m_fixture->network, &Network::updateSettings, QStringLiteral("settings"));
    // The first scan of the thread start is not what this test is about.
    QTRY_VERIFY(!log.named(QStringLiteral("scan")).isEmpty());
    log.clear();

    const QString unknownHost = QStringLiteral("https://no-such-host.invalid/api/v1/");
    m_fixture->call([unknownHost](Network* n) {
        n->setApiBaseUrls(unknownHost, unknownHost);
        n->getTodayTrackedTask();
        n->onGetallTaskstatus();
        n->userLogin("a@b.c", "pw", false);
    });
    QTRY_COMPARE(log.events().size(), 2);
    // The sign-in fails on a connection of its own, before or after the others.
    QStringList events = log.events();
    events.sort();
    QCOMPARE(events, (QStringList{"error(Login attempt failed)", "offline(true)"}));
    QVERIFY(m_fixture->network->isOffline());

    m_standIn->server().setRoute(cApi + QStringLiteral("screenmonitor/getTrackerAppSettings"),
                                 jsonReply("not json at all"));
    m_fixture->call([base = m_standIn->apiBase()](Network* n) {
        n->setApiBaseUrls(base, base);
        n->setCredentials(7, "t");
    });
    // The verdict is refused (401), the settings reply is a success: offline ends there.
    m_fixture->call([](Network* n) { n->apiUpdateAll(); });
    QTRY_VERIFY(log.events().contains(QStringLiteral("scan")));
    QVERIFY2(log.named(QStringLiteral("offline")) ==
                 (QStringList{"offline(true)", "offline(false)"}),
             qPrintable(log.events().join(' ')));
    QVERIFY(log.events().indexOf(QStringLiteral("offline(false)")) <
            log.events().indexOf(QStringLiteral("scan")));
    QCOMPARE(log.named(QStringLiteral("settings")), QStringList{"settings(0)"});
}

void TestNetwork::uploadReplies_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("record, enable")
        << "record"
        << QByteArray(R"({"success":{"timeTracking":"enable","task_id":5,"estimateTime":"3600",)"
                      R"("trackedTime":120,"taskConsumedTime":60}})")
        << 200 << QStringList{"taskTime(5,3600,120,60)", "clear(99,1)"};
    QTest::newRow("record, estimate as number")
        << "record"
        << QByteArray(R"({"success":{"timeTracking":"enable","task_id":5,"estimateTime":3600,)"
                      R"("trackedTime":120,"taskConsumedTime":60}})")
        << 200 << QStringList{"taskTime(5,0,120,60)", "clear(99,1)"};
    // A reply without the verdict confirms nothing; the record waits for the next try.
    QTest::newRow("record, Enable")
        << "record" << QByteArray(R"({"success":{"timeTracking":"Enable"}})") << 200
        << QStringList{"deferred(99,1,true)"};
    QTest::newRow("record, client error")
        << "record" << QByteArray(R"({"error":"bad"})") << 400
        << QStringList{"refused(99,1,the service refused it with HTTP status 400)"};
    QTest::newRow("paired record, another member's")
        << "pairedRecord" << QByteArray(R"({"error":"forbidden"})") << 403
        << QStringList{"refused(99,1,the service refused it with HTTP status 403)"};
    // Nothing wrong with the upload itself: it waits for the next try.
    QTest::newRow("record, sign-in refused")
        << "record" << QByteArray(R"({"error":"unauthorized"})") << 401
        << QStringList{"deferred(99,1,false)"};
    QTest::newRow("screenshot, service unavailable")
        << "screenshot" << QByteArray(R"({"error":"busy"})") << 503
        << QStringList{"deferred(99,2,true)"};
    QTest::newRow("screenshot, connection dropped")
        << "screenshot" << QByteArray() << 0 << QStringList{"deferred(99,2,false)"};
    QTest::newRow("paired record, disable")
        << "pairedRecord" << QByteArray(R"({"timeTracking":"disable","message":"no"})") << 200
        << QStringList{"budget(no)", "clearOffline(99,1)"};
    QTest::newRow("screenshot, time as text")
        << "screenshot"
        << QByteArray(R"({"success":{"screenshot_time":"1700000000","screenshot_url":"u",)"
                      R"("screenshot_thumbnail_url":"t"}})")
        << 200 << QStringList{"url(u,t,1700000000)", "clear(99,2)"};
    QTest::newRow("paired screenshot, time as number")
        << "pairedScreenshot"
        << QByteArray(R"({"success":{"screenshot_time":1700000000,"screenshot_url":"u"}})") << 200
        << QStringList{"urlOffline(u,,1700000000)", "clearOffline(99,2)"};
    QTest::newRow("screenshot, not an object") << "screenshot" << QByteArray(R"({"success":[1]})")
                                               << 200 << QStringList{"deferred(99,2,true)"};
    // What a proxy or a service in the middle of its deployment answers.
    QTest::newRow("screenshot, empty 200")
        << "screenshot" << QByteArray() << 200 << QStringList{"deferred(99,2,true)"};
    QTest::newRow("paired screenshot, maintenance page")
        << "pairedScreenshot" << QByteArray("<html><body>Back soon</body></html>") << 200
        << QStringList{"deferred(99,2,true)"};
    QTest::newRow("photo, maintenance page")
        << "photo" << QByteArray("<html><body>Back soon</body></html>") << 200
        << QStringList{"deferred(99,3,true)"};
    QTest::newRow("photo, success false") << "photo" << QByteArray(R"({"success":false})") << 200
                                          << QStringList{"deferred(99,3,true)"};
    QTest::newRow("photo, success true")
        << "photo" << QByteArray(R"({"success":true})") << 200 << QStringList{"clear(99,3)"};
    // An upload follows no redirect, within the origin neither: "reply" is what the new address
    // would answer.
    QTest::newRow("photo, 302 within the origin") << "photo" << QByteArray(R"({"success":true})")
                                                  << 302 << QStringList{"deferred(99,3,true)"};
    QTest::newRow("paired record, 301 within the origin")
        << "pairedRecord" << QByteArray(R"({"timeTracking":"enable"})") << 301
        << QStringList{"deferred(99,1,true)"};
    QTest::newRow("screenshot, 307 within the origin")
        << "screenshot" << QByteArray(R"({"success":{"screenshot_url":"u"}})") << 307
        << QStringList{"deferred(99,2,true)"};
    QTest::newRow("photo, server error") << "photo" << QByteArray(R"({"success":true})") << 500
                                         << QStringList{"deferred(99,3,true)"};
}

void TestNetwork::uploadReplies()
{
    QFETCH(QString, slot);
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(QStringList, expected);
    const QStringList uploadPaths = {QStringLiteral("screenmonitor/add"),
                                     QStringLiteral("screenmonitor/saveScreenmonitorImage"),
                                     QStringLiteral("screenmonitor/uploadWorkingUserPhoto")};
    TestResponse response = jsonReply(reply, status);
    // A link that breaks: the client cannot tell whether the service took the upload.
    response.corrupt = status == 0;
    const QString moved = QStringLiteral("moved");
    if (status / 100 == 3) {
        m_standIn->server().setRoute(cApi + moved, jsonReply(reply));
        response = TestResponse::redirect(m_standIn->server().url(cApi + moved), status);
    }
    for (const QString& path : uploadPaths)
        m_standIn->server().setRoute(cApi + path, response);
    // Queued uploads go out only under the member they were recorded for.
    m_fixture->call([token = m_standIn->token()](Network* n) { n->setCredentials(7, token); });
    SignalLog log;
    Network* n = m_fixture->network;
    log.watch(n, &Network::signalUpdateTaskTime, QStringLiteral("taskTime"));
    log.watch(n, &Network::clearRequest, QStringLiteral("clear"));
    log.watch(n, &Network::clearRequestOffline, QStringLiteral("clearOffline"));
    log.watch(n, &Network::signalWindowBudgetLimit, QStringLiteral("budget"));
    log.watch(n, &Network::signalAddScreenshotUrl, QStringLiteral("url"));
    log.watch(n, &Network::signalAddScreenshotUrlOffline, QStringLiteral("urlOffline"));
    log.watch(n, &Network::uploadFinished, QStringLiteral("finished"));
    log.watch(n, &Network::uploadRefused, QStringLiteral("refused"));
    log.watch(n, &Network::uploadDeferred, QStringLiteral("deferred"));

    const QByteArray envelope = "{\"data\":\"AAAA\"}";
    m_fixture->call([slot, envelope](Network* n) {
        if (slot == QLatin1String("record"))
            n->onResendScreenMonitorData(envelope, 99, 7, false);
        else if (slot == QLatin1String("pairedRecord"))
            n->onResendScreenMonitorDataOffline(envelope, 99, 7, false);
        else if (slot == QLatin1String("screenshot"))
            n->onResendScreenshot(envelope, 99, 7, false);
        else if (slot == QLatin1String("pairedScreenshot"))
            n->onResendScreenshotOffline(envelope, 99, 7, false);
        else
            n->on_resend_photo(envelope, 99, 7, false);
        // A second post of the same upload while the first travels is refused.
        n->on_resend_photo(envelope, 99, 7, false);
        n->on_resend_photo(QByteArray(), 100, 7, false);
    });
    QTRY_VERIFY(log.events().contains(QStringLiteral("finished(99)")));
    expected.append(QStringLiteral("finished(99)"));
    QCOMPARE(log.events(), expected);
    QList<TestRequest> uploads;
    for (const QString& path : uploadPaths)
        uploads += requestsTo(path);
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(uploads.first().body, envelope);
    QCOMPARE(requestsTo(moved).size(), 0);
}

void TestNetwork::liveUploads()
{
    SignalLog log;
    Network* n = m_fixture->network;
    log.watch(n, &Network::addAndEncryptRequest, QStringLiteral("store"));
    QList<QByteArray> stored;
    QObject context;
    connect(n, &Network::addAndEncryptRequest, &context,
            [&stored](qlonglong, const QByteArray& data, bool, int) { stored.append(data); });

    // Nobody is signed in: a screenshot and a record are nobody's, neither kept nor posted.
    const QJsonObject shot{{QStringLiteral("screenshot"), QStringLiteral("AAAA")}};
    QJsonObject record{{QStringLiteral("task_id"), 101}, {QStringLiteral("team_id"), 1}};
    m_fixture->call([shot, record](Network* n) mutable {
        n->onSendScreenshot(shot);
        n->onSendScreenMonitorData(record);
    });
    QCoreApplication::sendPostedEvents();
    QVERIFY(log.events().isEmpty());

    signIn(*m_fixture);
    if (QTest::currentTestFailed())
        return;
    m_fixture->call([shot, record](Network* n) mutable {
        n->onSendScreenMonitorData(record);
        n->on_send_photo(shot);
    });
    QTRY_COMPARE(m_standIn->uploads().size(), 2);
    QTRY_COMPARE(stored.size(), 2);
    for (const ReceivedUpload& upload : m_standIn->uploads()) {
        QVERIFY2(upload.envelope.ok, qPrintable(upload.envelope.problem));
        QVERIFY(stored.contains(upload.envelope.body));
    }
    const QJsonObject sent = QJsonDocument::fromJson(stored.at(0)).object();
    QCOMPARE(sent.value(QStringLiteral("user_id")).toInt(), 7);
    QCOMPARE(sent.value(QStringLiteral("offline")), QJsonValue(false));
    QCOMPARE(sent.value(QStringLiteral("task_id")).toInt(), 101);
    QVERIFY(!record.contains(QStringLiteral("user_id")));
}

void TestNetwork::untrustedServerFails()
{
    TestServer stranger(TestPki::newServerIdentity());
    const QString base = stranger.url(cApi).toString();
    m_fixture->call([base](Network* n) {
        n->setApiBaseUrls(base, base);
        n->onGetallTaskstatus();
    });
    QTRY_VERIFY(
        TestEnv::logText().contains(QStringLiteral("Failed network request 25 . Error code: %1 ")
                                        .arg(int(QNetworkReply::SslHandshakeFailedError))));
    QVERIFY(stranger.requests().isEmpty());
}

void TestNetwork::redirectsStayWithinTheOrigin_data()
{
    QTest::addColumn<bool>("signIn");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("elsewhere"); // "http", "port" or "same"

    QTest::newRow("API request, 302 to plain http") << false << 302 << "http";
    QTest::newRow("API request, 302 to another port") << false << 302 << "port";
    QTest::newRow("API request, 307 to another port") << false << 307 << "port";
    QTest::newRow("API request, 302 within the origin") << false << 302 << "same";
    QTest::newRow("sign-in, 307 to another port") << true << 307 << "port";
    QTest::newRow("sign-in, 308 to another port") << true << 308 << "port";
    QTest::newRow("sign-in, 302 to plain http") << true << 302 << "http";
    QTest::newRow("sign-in, 307 within the origin") << true << 307 << "same";
}

// The token and the password go to the service's own origin only: a redirect elsewhere ends
// the request as a failure before anything reaches the other address.
void TestNetwork::redirectsStayWithinTheOrigin()
{
    QFETCH(bool, signIn);
    QFETCH(int, status);
    QFETCH(QString, elsewhere);

    const QString apiPath = signIn ? QStringLiteral("screenmonitor/user/login")
                                   : QStringLiteral("screenmonitor/getCurrentTime");
    const int kind = signIn ? 20 : 7;
    // What the request would find at the new address, were it followed.
    const TestResponse answer =
        signIn ? jsonReply(R"({"success":{"id":7,"name":"Moved","token":"moved-token",)"
                           R"("publickey":"moved-key"}})")
               : jsonReply(R"({"success":{"currentTime":1000000000}})");
    TestServer plain;
    TestServer otherPort(TestPki::localServerIdentity());
    QVERIFY(otherPort.isListening());
    const QString movedPath = cApi + QStringLiteral("moved/") + apiPath;
    TestServer& target = elsewhere == QLatin1String("http")   ? plain
                         : elsewhere == QLatin1String("port") ? otherPort
                                                              : m_standIn->server();
    target.setRoute(movedPath, answer);
    m_standIn->server().setRoute(cApi + apiPath,
                                 TestResponse::redirect(target.url(movedPath), status));
    if (!signIn)
        signInQuietly();

    SignalLog log;
    log.watch(m_fixture->network, &Network::signalShowIncorrectTime, QStringLiteral("time"));
    log.watch(m_fixture->network, &Network::loginErrorStringChanged, QStringLiteral("error"));
    log.watch(m_fixture->network, &Network::updateCredentials, QStringLiteral("credentials"));
    log.watch(m_fixture->network, &Network::isOfflineChanged, QStringLiteral("offline"));
    const QString email = m_standIn->email();
    const QString password = m_standIn->password();
    handleReplyOf(kind, [signIn, email, password](Network* n) {
        if (signIn)
            n->userLogin(email, password, false);
        else
            n->onCheckSystemTime(0);
    });

    if (elsewhere == QLatin1String("same")) {
        const QList<TestRequest> moved = requestsTo(QStringLiteral("moved/") + apiPath);
        QCOMPARE(moved.size(), 1);
        if (signIn) {
            // A 307 posts the same body again, within the origin.
            QVERIFY(moved.first().body.contains(password.toUtf8()));
            QVERIFY(!log.named(QStringLiteral("credentials")).isEmpty());
        } else {
            QCOMPARE(moved.first().header("Authorization"),
                     QByteArray("Bearer ") + m_standIn->token().toUtf8());
            QCOMPARE(log.named(QStringLiteral("time")).size(), 1);
        }
        return;
    }
    QCOMPARE(plain.requests().size(), 0);
    QCOMPARE(otherPort.requests().size(), 0);
    // It fails like any other failed request: no credentials, no clock notice, not offline.
    QCOMPARE(log.named(QStringLiteral("credentials")), QStringList());
    QCOMPARE(log.named(QStringLiteral("time")), QStringList());
    QCOMPARE(log.named(QStringLiteral("offline")), QStringList());
    if (signIn)
        QCOMPARE(log.named(QStringLiteral("error")),
                 QStringList{QStringLiteral("error(Login attempt failed)")});
}

void TestNetwork::oversizeRepliesFail_data()
{
    QTest::addColumn<bool>("signIn");
    QTest::addColumn<int>("framing");
    QTest::addColumn<bool>("tooLarge");

    const int length = int(TestResponse::Framing::ContentLength);
    const int chunked = int(TestResponse::Framing::Chunked);
    const int untilClose = int(TestResponse::Framing::UntilClose);
    QTest::newRow("task list, size announced") << false << length << true;
    QTest::newRow("task list, chunked") << false << chunked << true;
    QTest::newRow("task list, until close") << false << untilClose << true;
    QTest::newRow("task list at the limit") << false << chunked << false;
    QTest::newRow("sign-in, size announced") << true << length << true;
    QTest::newRow("sign-in, chunked") << true << chunked << true;
    QTest::newRow("sign-in at the limit") << true << length << false;
}

// A reply past the limit is cut off and fails like a broken reply; one at the limit loads.
void TestNetwork::oversizeRepliesFail()
{
    QFETCH(bool, signIn);
    QFETCH(int, framing);
    QFETCH(bool, tooLarge);

    constexpr qint64 limit = 64 * 1024;
    m_fixture->call([](Network* n) { n->setReplyLimit(limit); });
    const QString apiPath = signIn ? QStringLiteral("screenmonitor/user/login")
                                   : QStringLiteral("screenmonitor/task/list");
    const int kind = signIn ? 20 : 9;
    const QByteArray head =
        signIn ? QByteArray(R"({"success":{"id":7,"token":"t","publickey":"k","name":")")
               : QByteArray(R"({"success":{"role":"Member","qa":[],"active":[{"id":1,"name":")");
    const QByteArray tail = signIn ? QByteArray(R"("}})") : QByteArray(R"("}]}})");
    const qint64 size = tooLarge ? limit + 1 : limit;
    TestResponse reply = jsonReply(head + QByteArray(size - head.size() - tail.size(), 'x') + tail);
    reply.framing = TestResponse::Framing(framing);
    m_standIn->server().setRoute(cApi + apiPath, reply);
    if (!signIn)
        signInQuietly();

    SignalLog log;
    log.watch(m_fixture->network, &Network::loginErrorStringChanged, QStringLiteral("error"));
    log.watch(m_fixture->network, &Network::updateCredentials, QStringLiteral("credentials"));
    log.watch(m_fixture->network, &Network::updateTaskList, QStringLiteral("tasks"));
    log.watch(m_fixture->network, &Network::isOfflineChanged, QStringLiteral("offline"));
    handleReplyOf(
        kind, [email = m_standIn->email(), password = m_standIn->password(), signIn](Network* n) {
            if (signIn)
                n->userLogin(email, password, false);
            else
                n->apiUpdateAll();
        });

    const QString loaded = signIn ? QStringLiteral("credentials") : QStringLiteral("tasks");
    if (!tooLarge) {
        QTRY_COMPARE(log.named(loaded).size(), 1);
        return;
    }
    QCOMPARE(log.named(loaded), QStringList());
    QCOMPARE(log.named(QStringLiteral("offline")), QStringList());
    if (signIn)
        QCOMPARE(log.named(QStringLiteral("error")),
                 QStringList{QStringLiteral("error(Login attempt failed)")});
    QVERIFY(TestEnv::logText().contains(QStringLiteral("is larger than %1 bytes").arg(limit)));
}

void TestNetwork::hostileRepliesCrashNothing_data()
{
    QTest::addColumn<TestResponse>("reply");
    TestResponse drop;
    drop.drop = true;
    QTest::newRow("dropped") << drop;
    QTest::newRow("500") << jsonReply(R"({"success":{"active":[]}})", 500);
    QTest::newRow("malformed") << jsonReply(R"({"success":{"active":[{"id":)");
    QTest::newRow("10 MB") << jsonReply(R"({"success":{"active":[{"id":1,"name":")" +
                                        QByteArray(10 * 1024 * 1024, 'x') +
                                        R"("}],"qa":{},"role":5}})");
    QTest::newRow("wrong types") << jsonReply(
        R"({"success":{"active":"x","archived":[1,2,"3"],"qa":null}})");
}

void TestNetwork::hostileRepliesCrashNothing()
{
    QFETCH(TestResponse, reply);
    for (const QString& path :
         {QStringLiteral("screenmonitor/task/list"), QStringLiteral("screenmonitor/client/list"),
          QStringLiteral("screenmonitor/team/teamMember"),
          QStringLiteral("screenmonitor/project/list"),
          QStringLiteral("screenmonitor/team/allteam"),
          QStringLiteral("screenmonitor/team/currentteam")})
        m_standIn->server().setRoute(cApi + path, reply);
    SignalLog log;
    log.watch(m_fixture->network, &Network::signalChangeUpdateStatus, QStringLiteral("status"));
    // The first verdict after the credentials refreshes the lists.
    m_fixture->call([token = m_standIn->token()](Network* n) { n->setCredentials(7, token); });
    // Every list reply is counted, whatever it held.
    QTRY_VERIFY_WITH_TIMEOUT(
        log.events().size() >= 2 && log.events().last() == QLatin1String("status(false)"), 10000);
    QCOMPARE(log.events().first(), QStringLiteral("status(true)"));
}

void TestNetwork::stalledRequestsFail_data()
{
    QTest::addColumn<QString>("apiPath");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qsizetype>("stallAt");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("expected");

    const Action signIn = [](Network* n) {
        n->userLogin("a@b.c", "pw", false);
    };
    const Action clock = [](Network* n) {
        n->onCheckSystemTime(0);
    };
    const QStringList loginFailed{"error(Login attempt failed)"};
    QTest::newRow("sign-in, before the body")
        << "screenmonitor/user/login" << 20 << qsizetype(0) << signIn << loginFailed;
    QTest::newRow("sign-in, inside the body")
        << "screenmonitor/user/login" << 20 << qsizetype(5) << signIn << loginFailed;
    QTest::newRow("clock check, inside the body")
        << "screenmonitor/getCurrentTime" << 7 << qsizetype(5) << clock << QStringList{};
}

// A connection that stops delivering ends the request as a failure instead of holding it.
void TestNetwork::stalledRequestsFail()
{
    QFETCH(QString, apiPath);
    QFETCH(int, kind);
    QFETCH(qsizetype, stallAt);
    QFETCH(Action, action);
    QFETCH(QStringList, expected);

    TestResponse stalled = jsonReply(R"({"success":{"currentTime":1700000000,"id":7}})");
    stalled.pauses = {stallAt};
    m_standIn->server().setRoute(cApi + apiPath, stalled);
    const QString failure = QStringLiteral("Failed network request %1 . Error code: %2 ")
                                .arg(kind)
                                .arg(int(QNetworkReply::OperationCanceledError));

    // The time allowed runs from the request's start, through the connection's handshake, which
    // a loaded machine can stretch past it: such a request ran out before anything stalled, and
    // it is sent once more with twice the time until it has reached the stand-in.
    for (int timeoutMs = 100;; timeoutMs *= 2) {
        QVERIFY2(timeoutMs <= 12800, "the request never reached the stand-in in time");
        Network::Intervals intervals;
        intervals.requestTimeoutMs = timeoutMs;
        restartNetwork(intervals);
        SignalLog log;
        log.watch(m_fixture->network, &Network::loginErrorStringChanged, QStringLiteral("error"));
        log.watch(m_fixture->network, &Network::isOfflineChanged, QStringLiteral("offline"));
        log.watch(m_fixture->network, &Network::signalShowIncorrectTime, QStringLiteral("time"));

        const qsizetype failuresBefore = TestEnv::logText().count(failure);
        const qsizetype requestsBefore = requestsTo(apiPath).size();
        m_fixture->call(action);
        QTRY_COMPARE_WITH_TIMEOUT(TestEnv::logText().count(failure), failuresBefore + 1,
                                  timeoutMs + 5000);
        QTRY_COMPARE(log.events(), expected);
        const qsizetype requests = requestsTo(apiPath).size() - requestsBefore;
        m_standIn->server().resume();
        if (requests == 0)
            continue;
        QCOMPARE(requests, 1);
        break;
    }
}

void TestNetwork::stalledUploadStaysQueued_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("apiPath");

    QTest::newRow("record") << 1 << 17 << "screenmonitor/add";
    QTest::newRow("screenshot") << 2 << 16 << "screenmonitor/saveScreenmonitorImage";
    QTest::newRow("photo") << 3 << 28 << "screenmonitor/uploadWorkingUserPhoto";
}

// A stalled upload gives up, keeps its queue file and goes out whole at the next scan.
void TestNetwork::stalledUploadStaysQueued()
{
    QFETCH(int, type);
    QFETCH(int, kind);
    QFETCH(QString, apiPath);

    // Long enough for the stalled request to reach the stand-in on a loaded machine, which the
    // count of requests at the end relies on.
    Network::Intervals intervals;
    intervals.uploadTimeoutMs = 1000;
    restartNetwork(intervals);
    Network* n = m_fixture->network;
    OfflineStorage storage;
    connect(&storage, &OfflineStorage::resendScreenMonitorData, n,
            &Network::onResendScreenMonitorData);
    connect(&storage, &OfflineStorage::resendImageData, n, &Network::onResendScreenshot);
    connect(&storage, &OfflineStorage::resendPhotoData, n, &Network::on_resend_photo);
    connect(n, &Network::clearRequest, &storage, &OfflineStorage::onClearRequest);
    connect(n, &Network::uploadStarted, &storage, &OfflineStorage::onUploadStarted);
    connect(n, &Network::uploadFinished, &storage, &OfflineStorage::onUploadFinished);
    storage.onOwnerChanged(7, false);
    SignalLog log;
    log.watch(n, &Network::clearRequest, QStringLiteral("clear"));
    log.watch(n, &Network::uploadFinished, QStringLiteral("finished"));
    m_fixture->call([token = m_standIn->token()](Network* n) { n->setCredentials(7, token); });

    const qint64 id = 1700000000000;
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("task_id"), 101}, {QStringLiteral("n"), type}})
            .toJson(QJsonDocument::Indented);
    storage.onUpdatePublicKey(m_standIn->keys().publicPem);
    storage.onAddAndEncryptRequest(id, body, true, type);
    const QString queued = QDir(AppData::folder() + QStringLiteral("/OfflineStorage"))
                               .filePath(QStringList{"data", "image", "photo"}.at(type - 1) +
                                         QLatin1Char('/') + QString::number(id));
    QVERIFY(QFile::exists(queued));

    TestResponse stalled = jsonReply(R"({"success":true})");
    stalled.pauses = {0};
    m_standIn->server().setRoute(cApi + apiPath, stalled);
    const QString failure = QStringLiteral("Failed network request %1 . Error code: %2 ")
                                .arg(kind)
                                .arg(int(QNetworkReply::OperationCanceledError));
    const qsizetype failuresBefore = TestEnv::logText().count(failure);
    storage.onUploadPendingRequests();
    QTRY_COMPARE(log.events(), QStringList{QStringLiteral("finished(%1)").arg(id)});
    QCOMPARE(TestEnv::logText().count(failure), failuresBefore + 1);
    QVERIFY(QFile::exists(queued));
    QVERIFY(m_standIn->uploads().isEmpty());

    m_standIn->server().resume();
    m_standIn->restoreDefaultHandler(apiPath);
    m_fixture->call([](Network* n) { n->setIntervals({}); });
    storage.onUploadPendingRequests();
    QTRY_VERIFY(!QFile::exists(queued));
    QCOMPARE(requestsTo(apiPath).size(), 2);
    QCOMPARE(m_standIn->uploads().size(), 1);
    QVERIFY2(m_standIn->uploads().first().envelope.ok,
             qPrintable(m_standIn->uploads().first().envelope.problem));
    QCOMPARE(m_standIn->uploads().first().envelope.body, body);
}

void TestNetwork::slowVerdictsRefreshOnlyOnChange_data()
{
    QTest::addColumn<QStringList>("verdicts");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("enabled throughout")
        << QStringList{"enable", "enable", "enable"}
        << QStringList{"refresh", "disable(false)", "disable(false)", "disable(false)"};
    QTest::newRow("disabled, then enabled")
        << QStringList{"disable", "disable", "enable", "enable"}
        << QStringList{"disable(true)", "disable(true)", "refresh", "disable(false)",
                       "disable(false)"};
    QTest::newRow("enabled, disabled, enabled again")
        << QStringList{"enable", "disable", "enable", "enable"}
        << QStringList{"refresh", "disable(false)", "disable(true)",
                       "refresh", "disable(false)", "disable(false)"};
}

// Every refresh asks for a verdict and a slow service answers after the throttles have run
// out: only a verdict that turns tracking on may refresh, or the chain never ends.
void TestNetwork::slowVerdictsRefreshOnlyOnChange()
{
    QFETCH(QStringList, verdicts);
    QFETCH(QStringList, expected);

    Network::Intervals intervals;
    intervals.refreshThrottleMs = 0;
    intervals.userTrackerThrottleMs = 0;
    restartNetwork(intervals);
    // The handler may outlive this function until the stand-in goes, so it owns its state.
    auto answered = std::make_shared<qsizetype>(0);
    m_standIn->server().setHandler(cApi + QStringLiteral("screenmonitor/userTracker"),
                                   [verdicts, answered](const TestRequest&) {
                                       const QString verdict =
                                           verdicts.value((*answered)++, QStringLiteral("enable"));
                                       TestResponse slow =
                                           jsonReply(R"({"success":{"timeTracking":")" +
                                                     verdict.toUtf8() + R"(","message":"m"}})");
                                       slow.pauses = {0};
                                       return slow;
                                   });
    SignalLog log;
    Network* n = m_fixture->network;
    log.watch(n, &Network::disableTracking, QStringLiteral("disable"));
    log.watch(n, &Network::signalChangeUpdateStatus, QStringLiteral("status"));
    const auto steps = [&log] {
        QStringList out;
        for (const QString& event : log.events()) {
            if (event == QLatin1String("status(true)"))
                out.append(QStringLiteral("refresh"));
            else if (event.startsWith(QLatin1String("disable(")))
                out.append(event);
        }
        return out;
    };
    const QString check = QStringLiteral("screenmonitor/userTracker");

    m_fixture->call([token = m_standIn->token()](Network* n) { n->setCredentials(7, token); });
    for (qsizetype i = 0; i < verdicts.size(); ++i) {
        QTRY_COMPARE(requestsTo(check).size(), i + 1);
        m_standIn->server().resume();
        QTRY_COMPARE(log.named(QStringLiteral("disable")).size(), i + 1);
        // A refresh that followed the verdict has sent the next check already; otherwise the
        // member's next action asks.
        if (i + 1 < verdicts.size() && steps().value(steps().size() - 2) != "refresh")
            m_fixture->call([](Network* n) { n->checkDisabledUser(); });
    }
    QCOMPARE(steps(), expected);
    m_fixture->call([](Network* n) { n->onCheckSystemTime(0); });
    waitForRequest(QStringLiteral("screenmonitor/getCurrentTime"));
    QCOMPARE(requestsTo(check).size(), verdicts.size());
}

void TestNetwork::signInQuietly()
{
    m_standIn->server().setRoute(cApi + QStringLiteral("screenmonitor/userTracker"),
                                 jsonReply(R"({"success":{}})"));
    handleReplyOf(21, [token = m_standIn->token()](Network* n) { n->setCredentials(7, token); });
}

namespace {

// The ids of a list, with the name where the record has one.
QString listText(const QList<QJsonObject>& list)
{
    QStringList out;
    for (const QJsonObject& record : list) {
        QString text = QString::number(record.value(QStringLiteral("id")).toInt());
        if (record.contains(QStringLiteral("name")))
            text += QLatin1Char(':') + record.value(QStringLiteral("name")).toString();
        out.append(text);
    }
    return out.join(QLatin1Char(','));
}

// What a refresh reports, each event as text, in the order the network emitted them.
class RefreshLog
{
public:
    explicit RefreshLog(Network* n)
    {
        const auto list = [this](const QString& name) {
            return [this, name](const QList<QJsonObject>& records) {
                events.append(name + QLatin1Char('(') + listText(records) + QLatin1Char(')'));
            };
        };
        QObject::connect(n, &Network::updateTaskList, &m_context, list(QStringLiteral("tasks")));
        QObject::connect(n, &Network::updateProjectList, &m_context,
                         list(QStringLiteral("projects")));
        QObject::connect(n, &Network::updateClientsList, &m_context,
                         list(QStringLiteral("clients")));
        QObject::connect(n, &Network::updateMembership, &m_context,
                         list(QStringLiteral("members")));
        QObject::connect(n, &Network::updateOrganizationList, &m_context,
                         list(QStringLiteral("organizations")));
        QObject::connect(n, &Network::updateOrganization, &m_context,
                         [this](int id, const QString& name) {
                             events.append(QStringLiteral("organization(%1,%2)").arg(id).arg(name));
                         });
        QObject::connect(n, &Network::update_user_role, &m_context, [this](const QString& role) {
            events.append(QStringLiteral("role(") + role + QLatin1Char(')'));
        });
        QObject::connect(n, &Network::lastUpdatedDateChanged, &m_context,
                         [this](const QString& text) {
                             events.append(text.isEmpty() ? QStringLiteral("lastUpdated()")
                                                          : QStringLiteral("lastUpdated(set)"));
                         });
        QObject::connect(n, &Network::updateTaskListSt, &m_context,
                         [this] { events.append(QStringLiteral("listSt")); });
        QObject::connect(n, &Network::updateSettings, &m_context, [this](int timeout) {
            events.append(QStringLiteral("settings(%1)").arg(timeout));
        });
        QObject::connect(n, &Network::signalUpdatedAnimation, &m_context,
                         [this] { events.append(QStringLiteral("animation")); });
    }

    // The events whose names are listed.
    QStringList named(const QStringList& names) const
    {
        QStringList out;
        for (const QString& event : events) {
            if (names.contains(event.section(QLatin1Char('('), 0, 0)))
                out.append(event);
        }
        return out;
    }

    QStringList events;

private:
    QObject m_context;
};

} // namespace

void TestNetwork::refreshReplies_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");

    const QStringList taskNames{"tasks", "role", "lastUpdated", "listSt"};
    QTest::newRow("task list: active and qa merged, role in lower case")
        << "screenmonitor/task/list"
        << QByteArray(
               R"({"success":{"active":[{"id":1},5,{"id":2}],"qa":[{"id":3}],"role":"Owner"}})")
        << taskNames
        << QStringList{"lastUpdated()", "tasks(1,2,3)", "role(owner)", "lastUpdated(set)",
                       "listSt"};
    QTest::newRow("task list without arrays")
        << "screenmonitor/task/list" << QByteArray(R"({"success":{"active":"x","role":"QA"}})")
        << taskNames
        << QStringList{"lastUpdated()", "tasks()", "role(qa)", "lastUpdated(set)", "listSt"};
    QTest::newRow("task list that is not an object")
        << "screenmonitor/task/list" << QByteArray(R"({"success":[{"id":1}]})") << taskNames
        << QStringList{"lastUpdated()"};
    QTest::newRow("organizations: duplicates and id 0 dropped")
        << "screenmonitor/team/allteam"
        << QByteArray(R"({"success":[{"id":5,"name":"x"},{"id":5,"name":"y"},{"id":0},)"
                      R"({"name":"no id"},"z",{"id":7}]})")
        << QStringList{"organizations"} << QStringList{"organizations(5:x,7)"};
    QTest::newRow("current team") << "screenmonitor/team/currentteam"
                                  << QByteArray(R"({"success":[{"id":4,"name":"Core"},{"id":9}]})")
                                  << QStringList{"organization"}
                                  << QStringList{"organization(4,Core)"};
    QTest::newRow("current team empty")
        << "screenmonitor/team/currentteam" << QByteArray(R"({"success":[]})")
        << QStringList{"organization"} << QStringList{};
    QTest::newRow("current team with id 0")
        << "screenmonitor/team/currentteam" << QByteArray(R"({"success":[{"id":0,"name":"Z"}]})")
        << QStringList{"organization"} << QStringList{};
    QTest::newRow("current team not an array")
        << "screenmonitor/team/currentteam" << QByteArray(R"({"success":{"id":4,"name":"Core"}})")
        << QStringList{"organization"} << QStringList{};
    QTest::newRow("clients: three lists merged")
        << "screenmonitor/client/list"
        << QByteArray(R"({"success":{"active":[{"id":1}],"archived":[{"id":2}],)"
                      R"("qa":[{"id":3},"x"]}})")
        << QStringList{"clients"} << QStringList{"clients(1,2,3)"};
    QTest::newRow("members: three lists merged, then the animation")
        << "screenmonitor/team/teamMember"
        << QByteArray(R"({"success":{"archived":[{"id":2}],"qa":[{"id":3}],"active":[{"id":1}]}})")
        << QStringList{"members", "animation"} << QStringList{"members(1,2,3)", "animation"};
    QTest::newRow("projects: objects only")
        << "screenmonitor/project/list" << QByteArray(R"({"success":[{"id":1},2,{"id":3}]})")
        << QStringList{"projects"} << QStringList{"projects(1,3)"};
    QTest::newRow("projects not an array")
        << "screenmonitor/project/list" << QByteArray(R"({"success":{"id":1}})")
        << QStringList{"projects"} << QStringList{};
    const auto idle = [](const char* name, const QByteArray& value, const QString& expected) {
        QTest::newRow(name) << "screenmonitor/getTrackerAppSettings"
                            << QByteArray(R"({"success":{"idle_time_out":)" + value + "}}")
                            << QStringList{"settings"} << QStringList{expected};
    };
    idle("idle timeout below the range", "100", "settings(300)");
    idle("idle timeout above the range", "5000", "settings(3600)");
    idle("idle timeout in the range", "450", "settings(450)");
    idle("idle timeout 0", "0", "settings(0)");
    idle("idle timeout negative", "-5", "settings(-5)");
    QTest::newRow("idle timeout absent")
        << "screenmonitor/getTrackerAppSettings" << QByteArray(R"({"success":{}})")
        << QStringList{"settings"} << QStringList{"settings(0)"};
}

// One refresh with one reply scripted; the stand-in answers the others.
void TestNetwork::refreshReplies()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    signInQuietly();
    m_standIn->server().setRoute(cApi + path, jsonReply(body));
    RefreshLog log(m_fixture->network);

    const QList<int> listKinds{13, 9, 8, 6, 10, 12, 14};
    QList<int> before;
    for (const int kind : listKinds)
        before.append(m_fixture->handledReplies(kind));
    m_fixture->call([](Network* n) { n->apiUpdateAll(); });
    for (qsizetype i = 0; i < listKinds.size(); ++i)
        QTRY_COMPARE(m_fixture->handledReplies(listKinds.at(i)), before.at(i) + 1);
    QCOMPARE(log.named(names), expected);
}

// The member asks three times within the pause after a refresh: one refresh follows the pause,
// and the lists count as being refreshed until its replies are in.
void TestNetwork::refreshAskedDuringThePauseFollowsIt()
{
    signInQuietly();
    SignalLog log;
    log.watch(m_fixture->network, &Network::signalChangeUpdateStatus, QStringLiteral("status"));
    const QString list = QStringLiteral("screenmonitor/task/list");
    const QList<int> listKinds{13, 9, 8, 6, 10, 12};
    const auto listsHandled = [this, &listKinds](int times) {
        return std::all_of(listKinds.cbegin(), listKinds.cend(), [this, times](int kind) {
            return m_fixture->handledReplies(kind) == times;
        });
    };

    // A pause long enough that the later requests surely fall within it.
    m_fixture->call([](Network* n) {
        Network::Intervals intervals;
        intervals.refreshThrottleMs = 600000;
        n->setIntervals(intervals);
        n->apiUpdateAll();
        n->apiUpdateAll();
        n->apiUpdateAll();
    });
    QTRY_VERIFY(listsHandled(1));
    QCOMPARE(requestsTo(list).size(), 1);
    QVERIFY(!log.events().contains(QStringLiteral("status(false)")));

    // The pause ends at once.
    m_fixture->call([](Network* n) {
        Network::Intervals intervals;
        intervals.refreshThrottleMs = 0;
        n->setIntervals(intervals);
    });
    QTRY_VERIFY(listsHandled(2));
    QTRY_COMPARE(log.events().last(), QStringLiteral("status(false)"));
    QCOMPARE(log.events().count(QStringLiteral("status(false)")), 1);
    // A request sent after any further refresh marks the end of them.
    handleReplyOf(25, [](Network* n) { n->onGetallTaskstatus(); });
    QCOMPARE(requestsTo(list).size(), 2);
}

// The status names come from the service; a completed task moves on from the id of its name.
void TestNetwork::statusNamesFromTheService()
{
    const QString statuses = QStringLiteral("screenmonitor/task/getallTaskstatus");
    m_standIn->server().setRoute(
        cApi + statuses,
        jsonReply(R"({"success":[{"id":1,"status":"Todo"},{"id":21,"status":"Todo"},)"
                  R"({"id":2,"status":"QA Review"}]})"));
    handleReplyOf(25, [](Network* n) { n->onGetallTaskstatus(); });
    // A later answer adds to the names known.
    m_standIn->server().setRoute(cApi + statuses,
                                 jsonReply(R"({"success":[{"id":4,"status":"Waiting"}]})"));
    handleReplyOf(25, [](Network* n) { n->onGetallTaskstatus(); });
    signInQuietly();

    const QList<std::pair<QString, QByteArray>> cases = {
        {QStringLiteral("Todo"), R"({"status":22})"},
        {QStringLiteral("QA Review"), R"({"status":1})"},
        {QStringLiteral("Waiting"), R"({"status":2})"},
    };
    for (const auto& [name, sent] : cases) {
        m_standIn->server().reset();
        handleReplyOf(5, [name = name](Network* n) { n->apiCompleteTask(101, name); });
        QCOMPARE(requestsTo(QStringLiteral("screenmonitor/task/edit/101")).size(), 1);
        QCOMPARE(requestsTo(QStringLiteral("screenmonitor/task/edit/101")).first().body, sent);
    }
}

void TestNetwork::taskReplies_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("notification");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("expected");

    const Action create = [](Network* n) {
        n->apiCreateNewTask(2, 0, 21, "Website", "Fix login", "5/Mar/2027", "Why");
    };
    QTest::newRow("create") << 3 << create << true << 200
                            << QStringList{R"(notification(New task "Fix login" added to project )"
                                           R"("Website"))",
                                           "refresh"};
    QTest::newRow("create, notifications off")
        << 3 << create << false << 200 << QStringList{"refresh"};
    QTest::newRow("create refused") << 3 << create << true << 500 << QStringList{};
    QTest::newRow("complete") << 5 << Action([](Network* n) { n->apiCompleteTask(101, "Todo"); })
                              << true << 200 << QStringList{"completed(101)", "refresh"};
    QTest::newRow("edit") << 5 << Action([](Network* n) {
        n->apiEditTask(101, 0, 0, 0, "", "", "", "", 22, 0);
    }) << true << 200 << QStringList{"refresh"};
    QTest::newRow("in progress") << 5 << Action([](Network* n) { n->onSetTaskInProgress(101); })
                                 << true << 200 << QStringList{"refresh"};
    QTest::newRow("delete") << 4 << Action([](Network* n) { n->apiDeleteTask(101); }) << true << 200
                            << QStringList{"refresh"};
    QTest::newRow("switch organization")
        << 18 << Action([](Network* n) { n->setCurrentOrganization(1); }) << true << 200
        << QStringList{"closeWindows", "refresh"};
    QTest::newRow("switch refused")
        << 18 << Action([](Network* n) { n->setCurrentOrganization(1); }) << true << 404
        << QStringList{};
}

void TestNetwork::taskReplies()
{
    QFETCH(int, kind);
    QFETCH(Action, action);
    QFETCH(bool, notification);
    QFETCH(int, status);
    QFETCH(QStringList, expected);
    Network::Intervals intervals;
    intervals.refreshThrottleMs = 0;
    restartNetwork(intervals);
    handleReplyOf(25, [](Network* n) { n->onGetallTaskstatus(); });
    signInQuietly();
    m_fixture->call([notification](Network* n) { n->set_task_notifcation(notification); });
    if (status != 200) {
        for (const QString& path : {QStringLiteral("screenmonitor/task/create"),
                                    QStringLiteral("screenmonitor/team/switch/1")})
            m_standIn->server().setRoute(cApi + path, jsonReply(R"({"success":{}})", status));
    }

    SignalLog log;
    Network* n = m_fixture->network;
    log.watch(n, &Network::signalShowNotification, QStringLiteral("notification"));
    log.watch(n, &Network::signalTaskCompleted, QStringLiteral("completed"));
    log.watch(n, &Network::siganlCloseWindows, QStringLiteral("closeWindows"));
    log.watch(n, &Network::signalChangeUpdateStatus, QStringLiteral("status"));
    QList<QList<QJsonObject>> taskLists;
    QObject context;
    connect(n, &Network::updateTaskList, &context,
            [&taskLists](const QList<QJsonObject>& tasks) { taskLists.append(tasks); });
    handleReplyOf(kind, action);
    QStringList steps = log.events();
    steps.replaceInStrings(QStringLiteral("status(true)"), QStringLiteral("refresh"));
    steps.removeAll(QStringLiteral("status(false)"));
    QCOMPARE(steps, expected);

    // The refresh after a new task brings it back as the service stores it.
    if (kind == 3 && status == 200) {
        QTRY_COMPARE(taskLists.size(), 1);
        const auto created = std::find_if(
            taskLists.first().cbegin(), taskLists.first().cend(), [](const QJsonObject& task) {
                return task.value(QStringLiteral("task_name")).toString() ==
                       QLatin1String("Fix login");
            });
        QVERIFY(created != taskLists.first().cend());
        QCOMPARE(created->value(QStringLiteral("project_id"))
                     .toObject()
                     .value(QStringLiteral("project"))
                     .toString(),
                 QStringLiteral("Website"));
        QCOMPARE(created->value(QStringLiteral("due_date")).toString().section(' ', 0, 0),
                 QStringLiteral("05/Mar/2027"));
    }
}

// Production and staging are two services: a staged request goes to the staging one, and a
// failed staging sign-in returns to production.
void TestNetwork::stagingGoesToTheStagingService()
{
    ServiceStandIn staging(TestPki::localServerIdentity());
    QVERIFY(staging.server().isListening());
    m_fixture.reset();
    m_fixture = std::make_unique<NetworkFixture>(*m_standIn, staging);
    const auto requestsAt = [](ServiceStandIn& service, const QString& apiPath) {
        int count = 0;
        for (const TestRequest& request : service.server().requests())
            count += request.path() == cApi + apiPath ? 1 : 0;
        return count;
    };
    const auto sentTo = [&requestsAt](ServiceStandIn& service) {
        return requestsAt(service, QStringLiteral("screenmonitor/task/getallTaskstatus"));
    };
    SignalLog log;
    log.watch(m_fixture->network, &Network::isStagedChanged, QStringLiteral("staged"));
    log.watch(m_fixture->network, &Network::updateCredentials, QStringLiteral("credentials"));

    handleReplyOf(25, [](Network* n) { n->onGetallTaskstatus(); });
    QCOMPARE(sentTo(*m_standIn), 1);
    QCOMPARE(sentTo(staging), 0);

    m_fixture->call([](Network* n) { n->setIsStaged(true); });
    handleReplyOf(25, [](Network* n) { n->onGetallTaskstatus(); });
    QCOMPARE(sentTo(*m_standIn), 1);
    QCOMPARE(sentTo(staging), 1);
    handleReplyOf(20, [email = staging.email(), password = staging.password()](Network* n) {
        n->userLogin(email, password, false);
    });
    QTRY_COMPARE(log.named(QStringLiteral("credentials")),
                 QStringList{QStringLiteral("credentials(7,%1)").arg(staging.token())});
    QCOMPARE(requestsTo(QStringLiteral("screenmonitor/user/login")).size(), 0);

    // A staging sign-in that fails falls back to production.
    m_fixture->call([](Network* n) { n->signOut(); });
    m_fixture->call([](Network* n) { n->setIsStaged(true); });
    QTRY_COMPARE(log.events().constLast(), QStringLiteral("staged(true)"));
    log.clear();
    handleReplyOf(20, [email = staging.email()](Network* n) {
        n->userLogin(email, QStringLiteral("wrong"), false);
    });
    QCOMPARE(log.events(), QStringList{QStringLiteral("staged(false)")});
    QVERIFY(!m_fixture->network->getIsStaged());
    handleReplyOf(25, [](Network* n) { n->onGetallTaskstatus(); });
    QCOMPARE(sentTo(*m_standIn), 2);
    QCOMPARE(sentTo(staging), 1);

    // The member cancels a staging sign-in that waits and signs in on production at once: the
    // sign-in asked for last goes out and stands.
    const auto loginsAt = [&requestsAt](ServiceStandIn& service) {
        return requestsAt(service, QStringLiteral("screenmonitor/user/login"));
    };
    staging.holdAnswers(QStringLiteral("screenmonitor/user/login"));
    m_fixture->call([](Network* n) { n->setIsStaged(true); });
    const int stagingLogins = loginsAt(staging);
    m_fixture->call([email = staging.email(), password = staging.password()](Network* n) {
        n->userLogin(email, password, false);
    });
    QTRY_COMPARE(loginsAt(staging), stagingLogins + 1);
    m_fixture->call([](Network* n) { n->setIsStaged(false); });
    log.clear();
    bool sent = false;
    m_fixture->call([&sent, email = m_standIn->email(), password = m_standIn->password()](
                        Network* n) { sent = n->userLogin(email, password, false); });
    QVERIFY(sent);
    QTRY_COMPARE(log.named(QStringLiteral("credentials")),
                 QStringList{QStringLiteral("credentials(7,%1)").arg(m_standIn->token())});
    staging.server().resume();
    // The network stays on production.
    handleReplyOf(25, [](Network* n) { n->onGetallTaskstatus(); });
    QCOMPARE(sentTo(*m_standIn), 3);
    QCOMPARE(sentTo(staging), 1);
}

void TestNetwork::standInAnswersOnlyTheServicesVerbs_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("apiPath");
    QTest::addColumn<int>("status");

    QTest::newRow("list read with POST") << QByteArray("POST") << "screenmonitor/task/list" << 405;
    QTest::newRow("create with GET") << QByteArray("GET") << "screenmonitor/task/create" << 405;
    QTest::newRow("edit with DELETE")
        << QByteArray("DELETE") << "screenmonitor/task/edit/101" << 405;
    QTest::newRow("delete with POST")
        << QByteArray("POST") << "screenmonitor/task/delete/101" << 405;
    QTest::newRow("sign-in with GET") << QByteArray("GET") << "screenmonitor/user/login" << 405;
    QTest::newRow("upload with GET") << QByteArray("GET") << "screenmonitor/add" << 405;
    QTest::newRow("unknown path") << QByteArray("GET") << "screenmonitor/no/such" << 404;
    QTest::newRow("right verb, no token") << QByteArray("GET") << "screenmonitor/task/list" << 401;
    QTest::newRow("statuses need no token")
        << QByteArray("GET") << "screenmonitor/task/getallTaskstatus" << 200;
}

// The stand-in refuses a request with another verb than the service's, so a request sent
// with the wrong one fails here as it would there.
void TestNetwork::standInAnswersOnlyTheServicesVerbs()
{
    QFETCH(QByteArray, verb);
    QFETCH(QString, apiPath);
    QFETCH(int, status);
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(m_standIn->apiBase() + apiPath));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(request, verb, "{}"));
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
}

using IntList = QList<int>;

// A queue wired to the network with the service's key, once member 7 is signed in on production.
bool TestNetwork::queueOfMember7(OfflineStorage& storage)
{
    Network* n = m_fixture->network;
    connectQueue(storage, n, false);
    storage.onUpdatePublicKey(m_standIn->keys().publicPem);
    SignalLog log;
    log.watch(n, &Network::queueOwnerChanged, QStringLiteral("owner"));
    m_fixture->call([token = m_standIn->token()](Network* n) { n->setCredentials(7, token); });
    return QTest::qWaitFor(
        [&log] { return log.events() == QStringList{QStringLiteral("owner(7,false)")}; }, 10000);
}

void TestNetwork::queueReplyOutcomes_data()
{
    // The oldest of three waiting uploads of a type meets the outcome; "posts" counts the posts
    // until the queue stops by itself, "firstRound" what the service has taken by then, and
    // "delivered" what it has taken after one more scan.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("posts");
    QTest::addColumn<IntList>("firstRound");
    QTest::addColumn<IntList>("delivered");
    QTest::addColumn<bool>("setAside");

    // Worth another try, after the others.
    QTest::newRow("connection dropped")
        << 1 << "drop" << 1 << IntList{} << IntList{2, 3, 1} << false;
    QTest::newRow("server error") << 1 << "500" << 1 << IntList{} << IntList{2, 3, 1} << false;
    // Answered, but not taken: a proxy's or a deploying service's page, a redirect, a reply
    // without what confirms the upload.
    QTest::newRow("record, success without a verdict")
        << 1 << "unconfirmed" << 1 << IntList{} << IntList{2, 3, 1} << false;
    QTest::newRow("record, empty 200")
        << 1 << "empty" << 1 << IntList{} << IntList{2, 3, 1} << false;
    QTest::newRow("record, 302 within the origin")
        << 1 << "302" << 1 << IntList{} << IntList{2, 3, 1} << false;
    QTest::newRow("screenshot, empty 200")
        << 2 << "empty" << 1 << IntList{} << IntList{2, 3, 1} << false;
    QTest::newRow("screenshot, maintenance page")
        << 2 << "page" << 1 << IntList{} << IntList{2, 3, 1} << false;
    QTest::newRow("screenshot, 302 within the origin")
        << 2 << "302" << 1 << IntList{} << IntList{2, 3, 1} << false;
    QTest::newRow("photo, success false")
        << 3 << "unconfirmed" << 1 << IntList{} << IntList{2, 3, 1} << false;
    QTest::newRow("photo, maintenance page")
        << 3 << "page" << 1 << IntList{} << IntList{2, 3, 1} << false;
    QTest::newRow("photo, 302 within the origin")
        << 3 << "302" << 1 << IntList{} << IntList{2, 3, 1} << false;
    // Refused for good: moved aside, and the next one goes out at once.
    QTest::newRow("client error") << 1 << "400" << 3 << IntList{2, 3} << IntList{2, 3} << true;
    QTest::newRow("photo, client error")
        << 3 << "400" << 3 << IntList{2, 3} << IntList{2, 3} << true;
    QTest::newRow("another member's record")
        << 1 << "foreign" << 3 << IntList{2, 3} << IntList{2, 3} << true;
    QTest::newRow("unreadable file")
        << 1 << "unreadable" << 2 << IntList{2, 3} << IntList{2, 3} << true;
}

void TestNetwork::queueReplyOutcomes()
{
    QDir(AppData::folder()).removeRecursively();
    QFETCH(int, type);
    QFETCH(QString, outcome);
    QFETCH(int, posts);
    QFETCH(IntList, firstRound);
    QFETCH(IntList, delivered);
    QFETCH(bool, setAside);
    const QString folder = QStringList{"data", "image", "photo"}.at(type - 1);
    const QString path = cUploadPaths.at(type == 1 ? 0 : type == 2 ? 1 : 2);
    const int kind = type == 1 ? 17 : type == 2 ? 16 : 28;

    OfflineStorage storage;
    QVERIFY(queueOfMember7(storage));

    const qint64 first = 1700000000001;
    for (int k = 1; k <= 3; ++k)
        storage.onAddAndEncryptRequest(
            first + k - 1, numbered(k, outcome == "foreign" && k == 1 ? 8 : 7), true, type);
    const QString firstFile = queuePath(folder + QLatin1Char('/')) + QString::number(first);
    if (outcome == QLatin1String("unreadable")) {
        QFile file(firstFile);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    // What the new address of a redirect answers to anything: the upload confirmed, though
    // nothing of it arrived there.
    const QString moved = QStringLiteral("moved/") + path;
    m_standIn->server().setRoute(cApi + moved,
                                 jsonReply(type == 1   ? R"({"success":{"timeTracking":"enable"}})"
                                           : type == 2 ? R"({"success":{"screenshot_url":"u"}})"
                                                       : R"({"success":true})"));
    TestResponse scripted = jsonReply(type == 1   ? R"({"success":{"timeTracking":"Enable"}})"
                                      : type == 2 ? R"({"success":[1]})"
                                                  : R"({"success":false})");
    scripted.corrupt = outcome == QLatin1String("drop");
    if (outcome == QLatin1String("empty"))
        scripted.body.clear();
    if (outcome == QLatin1String("page"))
        scripted.body = "<html><body>Back soon</body></html>";
    if (outcome == QLatin1String("302"))
        scripted = TestResponse::redirect(m_standIn->server().url(cApi + moved), 302);
    else if (outcome.toInt() > 0)
        scripted.status = outcome.toInt();
    const bool scriptFirst =
        outcome != QLatin1String("foreign") && outcome != QLatin1String("unreadable");
    int answered = 0;
    ServiceStandIn* standIn = m_standIn.get();
    m_standIn->server().setHandler(
        cApi + path, [&answered, scriptFirst, scripted, standIn](const TestRequest& r) {
            if (answered++ == 0 && scriptFirst)
                return scripted;
            return standIn->defaultAnswer(r);
        });

    const QString line = QStringLiteral("upload %1 of type %2 moved aside").arg(first).arg(type);
    const qsizetype linesBefore = TestEnv::logText().count(line);
    storage.onUploadPendingRequests();
    QTRY_COMPARE(m_fixture->handledReplies(kind), posts);
    QTRY_COMPARE(::delivered(*m_standIn), firstRound);
    QCOMPARE(QFile::exists(firstFile), !setAside);

    storage.onUploadPendingRequests();
    QTRY_COMPARE(::delivered(*m_standIn), delivered);
    QTRY_COMPARE(filesIn(folder), 0);
    QCOMPARE(m_fixture->handledReplies(kind), posts + (setAside ? 0 : 3));
    QCOMPARE(requestsTo(moved).size(), 0);
    const QString aside =
        queuePath(QStringLiteral("rejected/") + folder + QLatin1Char('/')) + QString::number(first);
    QCOMPARE(QFile::exists(aside), setAside);
    if (type == 1)
        QCOMPARE(QFile::exists(aside + QStringLiteral(".txt")), setAside);
    QCOMPARE(TestEnv::logText().count(line), linesBefore + (setAside ? 1 : 0));
}

void TestNetwork::screenshotFailingAgainHoldsNoRecord_data()
{
    QTest::addColumn<QString>("outcome");

    QTest::newRow("server error") << "500";
    QTest::newRow("timeout") << "timeout";
    QTest::newRow("success that confirms nothing") << "empty";
}

// Three records of an outage wait with their screenshots; the service fails the oldest
// screenshot at every post. The records after it go first, its record goes out without it once
// it has failed three times, and the screenshot goes out by itself when the service takes it:
// each upload arrives once.
void TestNetwork::screenshotFailingAgainHoldsNoRecord()
{
    QFETCH(QString, outcome);
    QDir(AppData::folder()).removeRecursively();
    if (outcome == QLatin1String("timeout")) {
        Network::Intervals intervals;
        intervals.uploadTimeoutMs = 2000;
        restartNetwork(intervals);
    }
    OfflineStorage storage;
    QVERIFY(queueOfMember7(storage));
    SignalLog log;
    log.watch(m_fixture->network, &Network::uploadFinished, QStringLiteral("finished"));

    // Oldest first: screenshot 1 and record 2, screenshot 3 and record 4, screenshot 5 and
    // record 6.
    const qint64 base = 1700000000000;
    for (int n = 1; n <= 6; ++n)
        storage.onAddAndEncryptRequest(base + n, numbered(n), true, n % 2 == 1 ? 2 : 1);

    TestResponse failure = jsonReply("{}", 500);
    if (outcome == QLatin1String("timeout")) {
        failure = jsonReply(R"({"success":{"screenshot_url":"late"}})");
        failure.pauses = {0};
    } else if (outcome == QLatin1String("empty")) {
        failure = jsonReply("");
    }
    bool refusing = true;
    int failedPosts = 0;
    int failedPostsBeforeItsRecord = -1;
    ServiceStandIn* standIn = m_standIn.get();
    const QByteArray key = m_standIn->keys().privatePem;
    m_standIn->server().setHandler(
        cApi + cUploadPaths.at(1), [&, standIn, key, failure](const TestRequest& r) {
            const OpenedEnvelope opened = ServiceStandIn::openEnvelope(r.body, key);
            const int n =
                QJsonDocument::fromJson(opened.body).object().value(QStringLiteral("n")).toInt();
            if (n == 1 && refusing) {
                ++failedPosts;
                return failure;
            }
            return standIn->defaultAnswer(r);
        });
    m_standIn->server().setHandler(cApi + cUploadPaths.at(0), [&, standIn](const TestRequest& r) {
        const TestResponse answer = standIn->defaultAnswer(r);
        if (::delivered(*standIn).contains(2) && failedPostsBeforeItsRecord < 0)
            failedPostsBeforeItsRecord = failedPosts;
        return answer;
    });

    // Each scan ends where the failing screenshot fails; the next one starts at the next
    // confirmation, which the test stands in for.
    const QString finished = QStringLiteral("finished(%1)").arg(base + 1);
    for (int scan = 1; scan <= 6 && !::delivered(*m_standIn).contains(2); ++scan) {
        const qsizetype before = log.events().count(finished);
        storage.onUploadPendingRequests();
        QTRY_VERIFY_WITH_TIMEOUT(log.events().count(finished) > before, 30000);
    }
    m_standIn->server().resume();
    QCOMPARE(failedPostsBeforeItsRecord, 3);
    QCOMPARE(::delivered(*m_standIn), (IntList{3, 4, 5, 6, 2}));
    // The record that stopped waiting lists only the screenshots the service took.
    for (const ReceivedUpload& upload : m_standIn->uploads()) {
        const QJsonObject body = QJsonDocument::fromJson(upload.envelope.body).object();
        const int n = body.value(QStringLiteral("n")).toInt();
        if (n % 2 == 0)
            QCOMPARE(body.value(QStringLiteral("screenshots")).toArray().size(), n == 2 ? 0 : 1);
    }
    QCOMPARE(filesIn(QStringLiteral("image")), 1);

    refusing = false;
    storage.onUploadPendingRequests();
    QTRY_COMPARE(::delivered(*m_standIn), (IntList{3, 4, 5, 6, 2, 1}));
    QTRY_COMPARE(filesIn(QStringLiteral("image")), 0);
    QCOMPARE(filesIn(QStringLiteral("data")), 0);
    QCOMPARE(filesIn(QStringLiteral("rejected/image")), 0);
}

// Uploads built in the same millisecond, and after the clock went back behind an upload still
// waiting: each is stored under an id of its own, none replaces another, and the new ones sort
// after the waiting one.
void TestNetwork::uploadsOfOneMillisecondKeepIdsOfTheirOwn()
{
    QDir(AppData::folder()).removeRecursively();
    OfflineStorage storage;
    QVERIFY(queueOfMember7(storage));
    const qint64 waitingId = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
    const QString waitingFile = queuePath(QStringLiteral("image/")) + QString::number(waitingId);
    QVERIFY(QDir().mkpath(queuePath(QStringLiteral("image"))));
    {
        QFile waiting(waitingFile);
        QVERIFY(waiting.open(QIODevice::WriteOnly));
        waiting.write("waiting");
    }

    // The network has no key of the service yet: everything goes to the queue only.
    constexpr int cShots = 20;
    m_fixture->call([](Network* n) {
        for (int i = 0; i < cShots; ++i) {
            n->onSendScreenshot(QJsonObject{{QStringLiteral("n"), i}});
            QJsonObject record{{QStringLiteral("n"), i}};
            n->onSendScreenMonitorData(record);
        }
    });
    QTRY_COMPARE(filesIn(QStringLiteral("data")), cShots);
    QTRY_COMPARE(filesIn(QStringLiteral("image")), cShots + 1);
    QCOMPARE(TestEnv::readAll(waitingFile), QStringLiteral("waiting"));

    QSet<qint64> ids;
    for (const QString& sub : {QStringLiteral("data"), QStringLiteral("image")}) {
        QSet<int> numbers;
        const QDir dir(queuePath(sub));
        for (const QString& name : dir.entryList(QDir::Files)) {
            if (name.toLongLong() == waitingId)
                continue;
            QVERIFY2(name.toLongLong() > waitingId, qPrintable(name));
            ids.insert(name.toLongLong());
            const OpenedEnvelope opened = ServiceStandIn::openEnvelope(
                TestEnv::readAll(dir.filePath(name)).toUtf8(), m_standIn->keys().privatePem);
            QVERIFY2(opened.ok, qPrintable(opened.problem));
            numbers.insert(
                QJsonDocument::fromJson(opened.body).object().value(QStringLiteral("n")).toInt());
        }
        QCOMPARE(numbers.size(), cShots);
    }
    // A record and a screenshot never share an id either: each reply names one upload.
    QCOMPARE(ids.size(), 2 * cShots);
}

// A service that is down for a long while answers every upload with a server error; the upload
// waits for it, however many scans that takes.
void TestNetwork::serviceDownSetsNothingAside()
{
    QDir(AppData::folder()).removeRecursively();
    OfflineStorage storage;
    QVERIFY(queueOfMember7(storage));

    const qint64 id = 1700000000001;
    storage.onAddAndEncryptRequest(id, numbered(1, 7), true, 1);
    bool down = true;
    ServiceStandIn* standIn = m_standIn.get();
    m_standIn->server().setHandler(cApi + QStringLiteral("screenmonitor/add"),
                                   [&down, standIn](const TestRequest& r) {
                                       if (!down)
                                           return standIn->defaultAnswer(r);
                                       TestResponse unavailable = jsonReply("{}");
                                       unavailable.status = 503;
                                       return unavailable;
                                   });

    const int handledBefore = m_fixture->handledReplies(17);
    for (int scan = 1; scan <= 8; ++scan) {
        storage.onUploadPendingRequests();
        QTRY_COMPARE(m_fixture->handledReplies(17), handledBefore + scan);
    }
    QVERIFY(QFile::exists(queuePath(QStringLiteral("data/")) + QString::number(id)));
    QCOMPARE(filesIn(QStringLiteral("rejected/data")), 0);

    down = false;
    storage.onUploadPendingRequests();
    QTRY_COMPARE(::delivered(*m_standIn), IntList{1});
    QTRY_COMPARE(filesIn(QStringLiteral("data")), 0);
}

void TestNetwork::queueBelongsToItsMember()
{
    QDir(AppData::folder()).removeRecursively();
    ServiceStandIn staging(TestPki::localServerIdentity());
    Network::Intervals intervals;
    intervals.pendingUploadDelayMs = 100;
    m_fixture.reset();
    m_fixture = std::make_unique<NetworkFixture>(*m_standIn, staging, intervals);
    Network* n = m_fixture->network;
    OfflineStorage storage;
    connectQueue(storage, n, true);
    const StandInMember other = m_standIn->addMember(8, QStringLiteral("Blake Moreno"));
    SignalLog log;
    log.watch(n, &Network::queueOwnerChanged, QStringLiteral("owner"));
    log.watch(n, &Network::sig_uploadPendingRequests, QStringLiteral("scan"));
    log.watch(n, &Network::uploadDeferred, QStringLiteral("deferred"));
    const auto signInAs = [this, &log](const QString& email, const QString& password,
                                       const QString& owner) {
        log.clear();
        m_fixture->call([email, password](Network* n) { n->userLogin(email, password, false); });
        QTRY_VERIFY(log.events().contains(owner));
        // The scan that follows a sign-in has run.
        QTRY_VERIFY_WITH_TIMEOUT(log.events().contains(QStringLiteral("scan")), 20000);
    };

    // Member A tracks while uploads cannot get through.
    TestResponse dropped;
    dropped.corrupt = true;
    for (const QString& path : cUploadPaths)
        m_standIn->server().setRoute(cApi + path, dropped);
    signInAs(m_standIn->email(), m_standIn->password(), QStringLiteral("owner(7,false)"));
    // One after the other, so that each gets a request id of its own. A scan may try the
    // waiting ones again meanwhile.
    const auto deferredOfType = [&log](int type) {
        for (const QString& event : log.named(QStringLiteral("deferred")))
            if (event.section(QLatin1Char(','), 1, 1) == QString::number(type))
                return true;
        return false;
    };
    m_fixture->call([](Network* n) { n->onSendScreenshot(QJsonObject{{QStringLiteral("n"), 1}}); });
    QTRY_VERIFY(deferredOfType(2));
    m_fixture->call([](Network* n) {
        QJsonObject record{{QStringLiteral("n"), 2}, {QStringLiteral("task_id"), 101}};
        n->onSendScreenMonitorData(record);
    });
    QTRY_VERIFY(deferredOfType(1));
    m_fixture->call([](Network* n) { n->on_send_photo(QJsonObject{{QStringLiteral("n"), 3}}); });
    QTRY_VERIFY(deferredOfType(3));
    QHash<QString, QByteArray> waiting;
    for (const QString& sub :
         {QStringLiteral("data"), QStringLiteral("image"), QStringLiteral("photo")}) {
        const QDir dir(queuePath(sub));
        QCOMPARE(dir.entryList(QDir::Files).size(), 1);
        waiting.insert(sub,
                       TestEnv::readAll(dir.filePath(dir.entryList(QDir::Files).first())).toUtf8());
    }

    // Member B signs in on the same desktop, the service takes uploads again, and B works: only
    // B's own upload goes out.
    signInAs(other.email, other.password, QStringLiteral("owner(8,false)"));
    for (const QString& path : cUploadPaths)
        m_standIn->restoreDefaultHandler(path);
    m_fixture->call([](Network* n) { n->onSendScreenshot(QJsonObject{{QStringLiteral("n"), 4}}); });
    QTRY_COMPARE(delivered(*m_standIn), IntList{4});
    QCOMPARE(m_standIn->uploads().first().memberId, 8);
    // The confirmation's scan has run too.
    QTRY_COMPARE(filesIn(QStringLiteral("image")), 1);

    // The same user id on the staging service is somebody else as well.
    m_fixture->call([](Network* n) { n->setIsStaged(true); });
    signInAs(staging.email(), staging.password(), QStringLiteral("owner(7,true)"));
    QCOMPARE(staging.userId(), 7);
    storage.onUploadPendingRequests();
    QVERIFY(staging.uploads().isEmpty());
    QCOMPARE(delivered(*m_standIn), IntList{4});
    // Untouched while they wait.
    for (const QString& sub :
         {QStringLiteral("data"), QStringLiteral("image"), QStringLiteral("photo")}) {
        const QDir dir(queuePath(sub));
        QCOMPARE(TestEnv::readAll(dir.filePath(dir.entryList(QDir::Files).first())).toUtf8(),
                 waiting.value(sub));
    }

    // A signs in again on production: A's uploads go out under A's sign-in.
    m_fixture->call([](Network* n) { n->setIsStaged(false); });
    signInAs(m_standIn->email(), m_standIn->password(), QStringLiteral("owner(7,false)"));
    QTRY_COMPARE(delivered(*m_standIn).size(), 4);
    const IntList all = delivered(*m_standIn);
    QCOMPARE(QSet<int>(all.cbegin(), all.cend()), (QSet<int>{1, 2, 3, 4}));
    for (const ReceivedUpload& upload : m_standIn->uploads()) {
        const QJsonObject body = QJsonDocument::fromJson(upload.envelope.body).object();
        const int expectedMember = body.value(QStringLiteral("n")).toInt() == 4 ? 8 : 7;
        QCOMPARE(upload.memberId, expectedMember);
        if (upload.path == QLatin1String("screenmonitor/add")) {
            QCOMPARE(body.value(QStringLiteral("user_id")).toInt(), 7);
            // The record went out paired, with the address of its interval's screenshot.
            QCOMPARE(body.value(QStringLiteral("screenshots")).toArray().size(), 1);
        }
    }
    QVERIFY(staging.uploads().isEmpty());
    QTRY_COMPARE(filesIn(QStringLiteral("data")) + filesIn(QStringLiteral("image")) +
                     filesIn(QStringLiteral("photo")),
                 0);
}

void TestNetwork::failedQueueWriteIsDeliveredLater()
{
    QDir(AppData::folder()).removeRecursively();
    Network* n = m_fixture->network;
    OfflineStorage storage;
    connectQueue(storage, n, false);
    storage.onUpdatePublicKey(m_standIn->keys().publicPem);
    SignalLog log;
    log.watch(n, &Network::queueOwnerChanged, QStringLiteral("owner"));
    log.watch(n, &Network::uploadDeferred, QStringLiteral("deferred"));
    m_fixture->call([token = m_standIn->token(), key = m_standIn->keys().publicPem](Network* n) {
        n->set_bub_key(key);
        n->setCredentials(7, token);
    });
    QTRY_VERIFY(log.events().contains(QStringLiteral("owner(7,false)")));

    // A file where the screenshots' folder belongs: the store fails, also for root.
    QVERIFY(QDir().mkpath(queuePath(QString())));
    {
        QFile blocker(queuePath(QStringLiteral("image")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    TestResponse dropped;
    dropped.corrupt = true;
    const QString path = QStringLiteral("screenmonitor/saveScreenmonitorImage");
    m_standIn->server().setRoute(cApi + path, dropped);
    const qsizetype failuresBefore =
        TestEnv::logText().count(QStringLiteral("Offline queue: cannot store upload"));
    m_fixture->call([](Network* n) { n->onSendScreenshot(QJsonObject{{QStringLiteral("n"), 5}}); });
    QTRY_COMPARE(log.named(QStringLiteral("deferred")).size(), 1);
    QCOMPARE(TestEnv::logText().count(QStringLiteral("Offline queue: cannot store upload")),
             failuresBefore + 1);

    // The next scan delivers it from memory, once.
    m_standIn->restoreDefaultHandler(path);
    storage.onUploadPendingRequests();
    QTRY_COMPARE(delivered(*m_standIn), IntList{5});
    QTRY_COMPARE(m_fixture->handledReplies(16), 2);
    storage.onUploadPendingRequests();
    QCOMPARE(m_fixture->handledReplies(16), 2);
    QCOMPARE(delivered(*m_standIn), IntList{5});
}

// The queue may hear of a switch only after it has sent an upload on its way: the network posts
// a queued upload only under the member and service it names.
void TestNetwork::queuedUploadOfAnotherSignInIsNotPosted()
{
    SignalLog log;
    log.watch(m_fixture->network, &Network::uploadFinished, QStringLiteral("finished"));
    const QByteArray envelope = "{\"data\":\"AAAA\"}";
    m_fixture->call([token = m_standIn->token(), envelope](Network* n) {
        n->setCredentials(7, token);
        n->onResendScreenshot(envelope, 97, 8, false);
        n->onResendScreenMonitorDataOffline(envelope, 98, 7, true);
        n->on_resend_photo(envelope, 99, 7, false);
    });
    QTRY_VERIFY(log.events().contains(QStringLiteral("finished(99)")));
    QCOMPARE(log.events(), (QStringList{"finished(97)", "finished(98)", "finished(99)"}));
    QList<TestRequest> uploads;
    for (const QString& path : cUploadPaths)
        uploads += requestsTo(path);
    QCOMPARE(uploads.size(), 1);
    QVERIFY(uploads.first().path().endsWith(QLatin1String("uploadWorkingUserPhoto")));
}

void TestNetwork::todaysTotalFollowsTheRecords_data()
{
    QTest::addColumn<bool>("recordFirst");

    QTest::newRow("asked while a record travels") << true;
    QTest::newRow("a record sent after the question") << false;
}

// The day's total replaces the one the tracker counts, so it is taken only from an answer given
// after the service had every record sent before it; an older answer is asked for again.
void TestNetwork::todaysTotalFollowsTheRecords()
{
    QFETCH(bool, recordFirst);
    signInQuietly();
    m_fixture->call([key = m_standIn->keys().publicPem](Network* n) { n->set_bub_key(key); });
    const QString today = QStringLiteral("screenmonitor/getTodayTrackedTask");
    const QString record = QStringLiteral("screenmonitor/add");
    m_standIn->holdAnswers(recordFirst ? record : today);
    SignalLog log;
    log.watch(m_fixture->network, &Network::updateTodayTracked, QStringLiteral("today"));
    const auto sendRecord = [this, &record] {
        m_fixture->call([](Network* n) {
            QJsonObject upload{{QStringLiteral("task_id"), 101}};
            n->onSendScreenMonitorData(upload);
        });
        QTRY_COMPARE(requestsTo(record).size(), 1);
    };
    const qsizetype asked = requestsTo(today).size();

    if (recordFirst)
        sendRecord();
    m_fixture->call([](Network* n) { n->getTodayTrackedTask(); });
    if (recordFirst) {
        // Nothing is asked until the record's answer is in.
        bool asking = false;
        m_fixture->call([&asking](Network* n) {
            for (const QNetworkReply* reply : n->findChildren<QNetworkReply*>())
                asking = asking || (reply->property("api").toInt() == 15 && reply->isRunning());
        });
        QVERIFY(!asking);
        m_standIn->server().resume();
    } else {
        QTRY_COMPARE(requestsTo(today).size(), asked + 1);
        sendRecord();
        QTRY_COMPARE(m_fixture->handledReplies(17), 1);
        m_standIn->server().resume();
        // The answer held back was asked before the record went out: it is asked again.
        QTRY_COMPARE(requestsTo(today).size(), asked + 2);
        m_standIn->server().resume();
    }
    // Only the answer given after the record's is taken.
    const int answers = recordFirst ? 1 : 2;
    QTRY_COMPARE(m_fixture->handledReplies(15), int(asked) + answers);
    QCOMPARE(requestsTo(today).size(), asked + answers);
    QCOMPARE(log.events().size(), 1);
}

void TestNetwork::repliesOfAnEarlierSignInChangeNothing_data()
{
    QTest::addColumn<QString>("apiPath");
    QTest::addColumn<int>("kind");
    QTest::addColumn<Ask>("request");
    // What still reaches the queue.
    QTest::addColumn<QStringList>("bookkeeping");

    QTest::newRow("task list") << "screenmonitor/task/list" << 9
                               << Ask([](Network* n, const ServiceStandIn&) { n->apiUpdateAll(); })
                               << QStringList();
    QTest::newRow("tracking verdict")
        << "screenmonitor/userTracker" << 21
        << Ask([](Network* n, const ServiceStandIn&) { n->checkDisabledUser(); }) << QStringList();
    QTest::newRow("budget verdict")
        << "screenmonitor/getProjectBudget/21" << 22
        << Ask([](Network* n, const ServiceStandIn&) { n->checkBudgetProject(21); })
        << QStringList();
    QTest::newRow("today's tracked time")
        << "screenmonitor/getTodayTrackedTask" << 15
        << Ask([](Network* n, const ServiceStandIn&) { n->getTodayTrackedTask(); })
        << QStringList();
    QTest::newRow("screenshot's address")
        << "screenmonitor/saveScreenmonitorImage" << 16
        << Ask([](Network* n, const ServiceStandIn&) {
               n->onSendScreenshot(QJsonObject{{QStringLiteral("screenshot_url"), "x"}});
           })
        << QStringList{"clear", "finished"};
    QTest::newRow("record's verdict and task times")
        << "screenmonitor/add" << 17 << Ask([](Network* n, const ServiceStandIn&) {
               QJsonObject record{{QStringLiteral("task_id"), 101}};
               n->onSendScreenMonitorData(record);
           })
        << QStringList{"clear", "finished"};
    // The member cancels a staging sign-in that waits, and somebody signs in on production.
    QTest::newRow("staging sign-in")
        << "screenmonitor/user/login" << 20 << Ask([](Network* n, const ServiceStandIn& standIn) {
               n->setIsStaged(true);
               n->userLogin(standIn.email(), standIn.password(), false);
           })
        << QStringList();
}

// Member 7 asks, signs out and member 8 signs in before the answer arrives: nothing of member
// 7's reaches member 8's session; an upload's outcome still reaches the queue.
void TestNetwork::repliesOfAnEarlierSignInChangeNothing()
{
    QFETCH(QString, apiPath);
    QFETCH(int, kind);
    QFETCH(Ask, request);
    QFETCH(QStringList, bookkeeping);

    Network::Intervals intervals;
    intervals.userTrackerThrottleMs = 0;
    restartNetwork(intervals);
    const StandInMember other = m_standIn->addMember(8, QStringLiteral("Second Member"));
    signInQuietly();
    m_fixture->call([key = m_standIn->keys().publicPem](Network* n) { n->set_bub_key(key); });
    // Member 7's answer on the path waits, a sign-in's too; member 8's comes at once, a verdict
    // without news.
    const QByteArray second = "Bearer " + other.token.toUtf8();
    ServiceStandIn* standIn = m_standIn.get();
    m_standIn->server().setHandler(cApi + apiPath, [standIn, second](const TestRequest& r) {
        const bool later = r.header("Authorization") == second;
        if (later && r.path().endsWith(QLatin1String("userTracker")))
            return jsonReply(R"({"success":{}})");
        TestResponse answer = standIn->defaultAnswer(r);
        if (!later)
            answer.pauses = {1};
        return answer;
    });

    const qsizetype asked = requestsTo(apiPath).size();
    m_fixture->call([request, standIn](Network* n) { request(n, *standIn); });
    QTRY_COMPARE(requestsTo(apiPath).size(), asked + 1);
    m_fixture->call([token = other.token](Network* n) {
        n->signOut();
        n->setCredentials(8, token);
    });

    SignalLog log;
    Network* n = m_fixture->network;
    log.watch(n, &Network::updateTaskList, QStringLiteral("tasks"));
    log.watch(n, &Network::updateProjectList, QStringLiteral("projects"));
    log.watch(n, &Network::updateOrganization, QStringLiteral("organization"));
    log.watch(n, &Network::updateTodayTracked, QStringLiteral("today"));
    log.watch(n, &Network::disableTracking, QStringLiteral("disable"));
    log.watch(n, &Network::signalWindowBudgetLimit, QStringLiteral("budget"));
    log.watch(n, &Network::signalAddScreenshotUrl, QStringLiteral("address"));
    log.watch(n, &Network::signalUpdateTaskTime, QStringLiteral("times"));
    log.watch(n, &Network::clearRequest, QStringLiteral("clear"));
    log.watch(n, &Network::uploadFinished, QStringLiteral("finished"));
    log.watch(n, &Network::updateCredentials, QStringLiteral("credentials"));
    log.watch(n, &Network::updatePublicKey, QStringLiteral("key"));
    log.watch(n, &Network::queueOwnerChanged, QStringLiteral("owner"));
    log.watch(n, &Network::isStagedChanged, QStringLiteral("staged"));
    log.watch(n, &Network::signalSelectServer, QStringLiteral("choice"));
    log.watch(n, &Network::loginErrorStringChanged, QStringLiteral("error"));
    // What the network said before the sign-out has reached the log and goes.
    m_fixture->call([](Network*) {});
    QCoreApplication::sendPostedEvents();
    log.clear();

    const int before = m_fixture->handledReplies(kind);
    m_standIn->server().resume();
    // Member 8's own requests may be answered meanwhile; all is in once nothing travels.
    const auto settled = [this] {
        bool done = true;
        m_fixture->call([&done](Network* n) {
            for (const QNetworkReply* reply : n->findChildren<QNetworkReply*>())
                done = done && reply->isFinished();
        });
        return done;
    };
    QTRY_VERIFY(m_fixture->handledReplies(kind) > before && settled());
    QCoreApplication::sendPostedEvents();
    QStringList names;
    for (const QString& event : log.events())
        names.append(event.section(QLatin1Char('('), 0, 0));
    QCOMPARE(names, bookkeeping);
}

QTEST_GUILESS_MAIN(TestNetwork)
#include "tst_network.moc"
