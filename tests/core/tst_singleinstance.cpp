// Two starts of the real executable on one account: the second shows the first and leaves.
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Each start works in a folder of its own, so that each writes a log of its own.
struct Start
{
    QTemporaryDir folder;
    QProcess process;

    QString log() const { return TestEnv::readAll(folder.filePath(QStringLiteral("logFile.txt"))); }
};

QString runtimeFile(const char* name)
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') +
           QLatin1String(name);
}

QString socketPath()
{
    return runtimeFile("CorvaneTimeTracker.socket");
}

// The lock of a tracker that has been running for an hour.
bool ageLock()
{
    QFile lock(runtimeFile("CorvaneTimeTracker.lock"));
    return lock.open(QIODevice::ReadOnly) &&
           lock.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600),
                            QFileDevice::FileModificationTime);
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondStartShowsTheFirstAndLeaves();
    void lockOfAKilledTrackerIsTakenOver();

private:
    std::unique_ptr<Start> launch();
    // Starts a tracker and waits until later starts can reach it.
    std::unique_ptr<Start> launchFirst();
    // A later start: it must end by itself with 0, without starting a tracker of its own.
    void checkSecondStartLeaves(Start& first);
    static void stop(Start& start);
};

std::unique_ptr<Start> TestSingleInstance::launch()
{
    auto start = std::make_unique<Start>();
    start->process.setWorkingDirectory(start->folder.path());
    start->process.setProcessChannelMode(QProcess::ForwardedChannels);
    start->process.start(QStringLiteral(TRACKER_PATH), {});
    return start;
}

std::unique_ptr<Start> TestSingleInstance::launchFirst()
{
    auto first = launch();
    if (!first->process.waitForStarted())
        return nullptr;
    // The back end starts only after the lock is held and the socket listens.
    const auto listening = [&first] {
        return first->log().contains(QStringLiteral("Start: ")) && QFile::exists(socketPath());
    };
    if (!QTest::qWaitFor(listening, 60000))
        return nullptr;
    return first;
}

void TestSingleInstance::checkSecondStartLeaves(Start& first)
{
    const int asksBefore = int(first.log().count(QStringLiteral("Another start asked")));
    auto second = launch();
    QVERIFY(second->process.waitForStarted());
    QVERIFY2(second->process.waitForFinished(30000), "the second start kept running");
    QCOMPARE(second->process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->process.exitCode(), 0);
    const QString log = second->log();
    QVERIFY2(log.contains(QStringLiteral("it was asked to show its window")), qPrintable(log));
    // No controller, so no thread, tracking or network of its own.
    QVERIFY(!log.contains(QStringLiteral("Start: ")));

    QTRY_COMPARE_WITH_TIMEOUT(int(first.log().count(QStringLiteral("Another start asked"))),
                              asksBefore + 1, 30000);
    QCOMPARE(first.process.state(), QProcess::Running);
}

void TestSingleInstance::stop(Start& start)
{
    start.process.terminate();
    if (!start.process.waitForFinished(30000)) {
        start.process.kill();
        start.process.waitForFinished();
    }
}

void TestSingleInstance::secondStartShowsTheFirstAndLeaves()
{
    auto first = launchFirst();
    QVERIFY(first);
    checkSecondStartLeaves(*first);
    // Again, an hour later: the first keeps its lock and keeps answering.
    QVERIFY(ageLock());
    checkSecondStartLeaves(*first);
    stop(*first);
}

void TestSingleInstance::lockOfAKilledTrackerIsTakenOver()
{
    auto crashed = launchFirst();
    QVERIFY(crashed);
    crashed->process.kill();
    QVERIFY(crashed->process.waitForFinished());
    // The lock and the socket are left behind as a crash leaves them.
    QVERIFY(QFile::exists(socketPath()));

    auto next = launchFirst();
    QVERIFY2(next, "the start after the crash did not take the lock over");
    QCOMPARE(next->process.state(), QProcess::Running);
    checkSecondStartLeaves(*next);
    stop(*next);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
