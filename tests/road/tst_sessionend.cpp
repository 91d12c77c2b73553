// The end of the desktop session as the road tracker meets it: a task runs against the service
// stand-in, then the process gets SIGTERM (logout, shutdown), SIGHUP (its terminal closed) or
// SIGINT (Ctrl+C). The interval tracked so far must reach the offline queue, the task must stay
// recorded to resume, the process must end by itself, and the next start must send the queued
// record. The tracker's clock runs ten times faster under libfaketime, so that the ten seconds an
// interval needs before it is worth a record pass in one.
#include "core/appdata.h"
#include "core/secretstore.h"
#include "roadtracker.h"
#include "support/uploadchecks.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>

using RoadTracker::cSpeed;
using RoadTracker::fileText;
using RoadTracker::waitFor;

namespace {

constexpr int cTaskId = 102;
// Tracked seconds, on the tracker's clock, before the signal: well past the ten a record needs,
// so that ticks a busy machine delivers late still add up to them.
constexpr qint64 cTrackedMs = 30 * 1000;

QString queueFolder()
{
    return AppData::folder() + QStringLiteral("/OfflineStorage/data");
}

int queuedRecords()
{
    return int(QDir(queueFolder()).entryList(QDir::Files).size());
}

QString preference(const QString& key)
{
    const QSettings settings(AppData::folder() + QStringLiteral("/preferences.ini"),
                             QSettings::IniFormat);
    return settings.value(QStringLiteral("Preferences/") + key).toString();
}

} // namespace

class TestSessionEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void runningIntervalOutlivesTheSignal_data();
    void runningIntervalOutlivesTheSignal();

private:
    // Starts the road tracker in the test home, its clock shifted.
    bool launch();
    void stop();
    QString log() const { return fileText(m_work + QStringLiteral("/logFile.txt")); }
    int recordUploads(int from, QJsonObject* last = nullptr) const;
    // Whether the stand-in has been asked for apiPath since the last launch.
    bool requestSeen(const QString& apiPath) const;

    // The tracker's clock: from fakeStartMs at realStartMs on, cSpeed times faster.
    qint64 trackerNowMs() const
    {
        return m_fakeStartMs + (QDateTime::currentMSecsSinceEpoch() - m_realStartMs) * cSpeed;
    }

    QString m_work;
    std::unique_ptr<ServiceStandIn> m_standIn;
    QProcess m_tracker;
    int m_requestsAtLaunch = 0;
    qint64 m_realStartMs = 0;
    qint64 m_fakeStartMs = 0;
};

void TestSessionEnd::initTestCase()
{
    QVERIFY2(QFile::exists(QStringLiteral(CORVANE_FAKETIME_LIBRARY)), "libfaketime is missing");
    m_work = QDir::currentPath() + QStringLiteral("/tracker");
    // No input devices: the tracker reads none of the machine's.
    QVERIFY(QDir().mkpath(m_work + QStringLiteral("/input")));
    QFile devices(m_work + QStringLiteral("/input/devices"));
    QVERIFY(devices.open(QIODevice::WriteOnly));
    devices.close();

    // The service's time follows the tracker's.
    m_standIn = RoadTracker::startStandIn([this] { return trackerNowMs(); });
    QVERIFY2(m_standIn, "the stand-in cannot listen on its port (another road running?)");
}

void TestSessionEnd::init()
{
    // The member is signed in and was tracking the task when the tracker last ended, so the
    // start resumes it.
    QVERIFY(QDir(AppData::folder()).removeRecursively());
    QVERIFY(QDir().mkpath(AppData::folder()));
    QFile::remove(m_work + QStringLiteral("/logFile.txt"));
    QVERIFY(SecretStore::writeToken(m_standIn->token()));
    QSettings settings(AppData::folder() + QStringLiteral("/preferences.ini"),
                       QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Preferences"));
    settings.setValue(QStringLiteral("Launched"), 1);
    settings.setValue(QStringLiteral("UserId"), m_standIn->userId());
    settings.setValue(QStringLiteral("PublicKey"), m_standIn->keys().publicPem);
    settings.setValue(QStringLiteral("LastRunningTask"), cTaskId);
    settings.endGroup();
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError);
    m_standIn->clearUploads();
    m_standIn->restoreDefaultHandler(UploadChecks::cRecordPath);
}

void TestSessionEnd::cleanup()
{
    if (QTest::currentTestFailed())
        qWarning().noquote() << "The tracker's log:\n" << log();
    stop();
}

bool TestSessionEnd::launch()
{
    // A minute past a ten-minute mark, so that no mark falls into the seconds tracked here.
    m_realStartMs = QDateTime::currentMSecsSinceEpoch();
    m_fakeStartMs = (m_realStartMs / 600000 * 600 + 60) * 1000;
    m_requestsAtLaunch = int(m_standIn->server().requests().size());

    QProcessEnvironment env =
        RoadTracker::environment(m_work + QStringLiteral("/input"), m_fakeStartMs);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_tracker.setProcessEnvironment(env);
    m_tracker.setWorkingDirectory(m_work);
    m_tracker.setProcessChannelMode(QProcess::ForwardedChannels);
    m_tracker.start(QStringLiteral(CORVANE_ROAD_TRACKER), {});
    return m_tracker.waitForStarted();
}

void TestSessionEnd::stop()
{
    if (m_tracker.state() == QProcess::NotRunning)
        return;
    m_tracker.kill();
    m_tracker.waitForFinished();
}

int TestSessionEnd::recordUploads(int from, QJsonObject* last) const
{
    int count = 0;
    for (const ReceivedUpload& upload : m_standIn->uploads().mid(from)) {
        if (upload.path != UploadChecks::cRecordPath)
            continue;
        ++count;
        if (last)
            *last = UploadChecks::bodyOf(upload);
    }
    return count;
}

bool TestSessionEnd::requestSeen(const QString& apiPath) const
{
    const QList<TestRequest>& requests = m_standIn->server().requests();
    for (qsizetype i = m_requestsAtLaunch; i < requests.size(); ++i)
        if (requests.at(i).path() == QStringLiteral("/api/v1/") + apiPath)
            return true;
    return false;
}

void TestSessionEnd::runningIntervalOutlivesTheSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("times");

    QTest::newRow("SIGTERM") << int(SIGTERM) << 1;
    QTest::newRow("SIGHUP") << int(SIGHUP) << 1;
    QTest::newRow("SIGINT") << int(SIGINT) << 1;
    // A second signal during the quit changes nothing; a third ends the process at once.
    QTest::newRow("SIGTERM twice") << int(SIGTERM) << 2;
    QTest::newRow("SIGTERM three times") << int(SIGTERM) << 3;
}

void TestSessionEnd::runningIntervalOutlivesTheSignal()
{
    QFETCH(int, signalNumber);
    QFETCH(int, times);

    // The service takes the record but does not answer before the tracker has ended: only
    // the queue can carry it to the next start.
    m_standIn->server().setHandler(QStringLiteral("/api/v1/") + UploadChecks::cRecordPath,
                                   [this](const TestRequest& request) {
                                       TestResponse response = m_standIn->defaultAnswer(request);
                                       response.pauses = {1};
                                       return response;
                                   });

    QVERIFY(launch());
    // The resumed task asks for the service's clock as it starts.
    QVERIFY2(waitFor([this] { return requestSeen(QStringLiteral("screenmonitor/getCurrentTime")); },
                     60000),
             "the task did not resume");
    const qint64 resumedAt = trackerNowMs();
    QVERIFY(waitFor([&] { return trackerNowMs() - resumedAt >= cTrackedMs; }, 60000));
    QCOMPARE(queuedRecords(), 0);

    QElapsedTimer ending;
    ending.start();
    QCOMPARE(::kill(pid_t(m_tracker.processId()), signalNumber), 0);
    QVERIFY2(waitFor([] { return queuedRecords() == 1; }, 10000),
             "the running interval did not reach the queue");
    qInfo() << "The record was queued" << ending.elapsed() << "ms after the signal";
    QVERIFY(waitFor([this] { return recordUploads(0) == 1; }, 10000));

    if (times > 1) {
        QVERIFY(
            waitFor([this] { return log().contains(QStringLiteral("the tracker quits")); }, 10000));
        QCOMPARE(::kill(pid_t(m_tracker.processId()), signalNumber), 0);
        QVERIFY(
            waitFor([this] { return log().contains(QStringLiteral("received again")); }, 10000));
    }
    if (times > 2)
        QCOMPARE(::kill(pid_t(m_tracker.processId()), signalNumber), 0);

    QVERIFY2(m_tracker.waitForFinished(20000), "the tracker kept running");
    qInfo() << "The tracker ended" << ending.elapsed() << "ms after the signal";
    if (times > 2) {
        QCOMPARE(m_tracker.exitStatus(), QProcess::CrashExit);
    } else {
        QCOMPARE(m_tracker.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_tracker.exitCode(), 0);
    }
    QCOMPARE(preference(QStringLiteral("LastRunningTask")).toInt(), cTaskId);
    QCOMPARE(queuedRecords(), 1);
    QJsonObject held;
    QCOMPARE(recordUploads(0, &held), 1);
    QCOMPARE(held.value(QStringLiteral("task_id")).toInt(), cTaskId);
    QVERIFY(held.value(QStringLiteral("date_end")).toString().toLongLong() -
                held.value(QStringLiteral("date_start")).toString().toLongLong() >=
            10);

    // The next start, with the service answering, sends the queued record and empties the
    // queue.
    m_standIn->restoreDefaultHandler(UploadChecks::cRecordPath);
    const int uploadsBefore = int(m_standIn->uploads().size());
    QVERIFY(launch());
    QVERIFY2(waitFor([&] { return recordUploads(uploadsBefore) > 0; }, 60000),
             "the queued record was not sent");
    QJsonObject resent;
    recordUploads(uploadsBefore, &resent);
    QCOMPARE(resent, held);
    QVERIFY2(waitFor([] { return queuedRecords() == 0; }, 30000), "the queue was not emptied");
}

QTEST_GUILESS_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
