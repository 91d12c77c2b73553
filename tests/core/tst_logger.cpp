/*
 * Exercises the logger installed once in initTestCase. Every test shares the same logFile.txt in
 * the working directory and reads it back through TestEnv::logText, so later tests see the lines
 * earlier ones wrote and either look at the newest lines or skip a recorded count. Qt Test runs
 * the slots in declaration order, which the first checks rely on. The checks cover appending to an
 * existing log, writing only debug messages, a UTC time stamp at the head of each line, whole
 * lines under concurrent writers, time order, rotation by size to one previous file with
 * owner-only permissions, and a child process that must end when its main window fails. Tests that
 * change the size limit restore the default through a scope guard, so the tests after them write
 * to a single file again.
 */
#include "core/logger.h"

#include "support/testenv.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <ctime>

namespace {

// Splits a log line into its 23-character stamp (10 for the date, 1 space, 12 for the time) and
// the message after one more space. A continuation line of a multi-line message has no stamp and
// does not match.
const QRegularExpression
    cLinePattern(QStringLiteral("^(\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3}) (.*)$"));

// Gives the non-empty lines of the whole log, oldest first. SkipEmptyParts keeps the final newline
// from adding an empty entry.
QStringList logLines()
{
    return TestEnv::logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// QFile::permissions reports the current user's flags next to the owner's, and for a file the test
// owns they are equal, so both pairs belong in the expected value.
constexpr QFileDevice::Permissions cOwnerReadWrite = QFileDevice::ReadOwner |
                                                     QFileDevice::WriteOwner |
                                                     QFileDevice::ReadUser | QFileDevice::WriteUser;

} // namespace

class TestLogger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keepsEarlierLinesAndWritesOnlyDebug();
    void timeIsUtcWhateverTheZone();
    void multiLineMessageIsWrittenUnchanged();
    void concurrentThreadsWriteWholeLines();
    void linesAreInTimeOrder();
    void rotatesAtTheSizeLimit();
    void brokenMainWindowEndsTheProcess();
};

void TestLogger::initTestCase()
{
    // A log left by an earlier run, which the new run must append to.
    QFile old(QStringLiteral("logFile.txt"));
    // WriteOnly truncates a log left by a previous test run, so "earlier run" is the only line
    // before the logger starts.
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier run\n");
    old.close();
    // Widens the file to group- and other-readable, so the comparison after install can show that
    // the logger narrowed it again.
    QVERIFY(
        old.setPermissions(old.permissions() | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    // setup comes before install. By the time both return, the existing file must already be owner
    // read and write only.
    Logger::setup();
    Logger::install();
    // The log tells when the member worked: a file an older version left readable is closed.
    QCOMPARE(QFile::permissions(QStringLiteral("logFile.txt")), cOwnerReadWrite);
}

void TestLogger::keepsEarlierLinesAndWritesOnlyDebug()
{
    // One message at each level. Only the debug one may reach the file.
    qDebug() << "debug line";
    qInfo() << "info line";
    qWarning() << "warning line";
    qCritical() << "critical line";

    const QStringList lines = logLines();
    QVERIFY(lines.size() >= 2);
    // The old line staying first shows that the logger appended to the file and did not truncate
    // it.
    QCOMPARE(lines.first(), QStringLiteral("earlier run"));
    const QString text = TestEnv::logText();
    // The leading space is the one after the stamp, and the newline ends the line. qDebug prints a
    // C string without quotes.
    QVERIFY(text.contains(QStringLiteral(" debug line\n")));
    QVERIFY(!text.contains(QStringLiteral("info line")));
    QVERIFY(!text.contains(QStringLiteral("warning line")));
    QVERIFY(!text.contains(QStringLiteral("critical line")));
}

void TestLogger::timeIsUtcWhateverTheZone()
{
    // Nine hours and a quarter away from UTC, so a local time could not pass for UTC.
    const QByteArray oldTz = qgetenv("TZ");
    // In a POSIX TZ string the offset is negated, so this zone is ahead of UTC. tzset makes the C
    // runtime reread TZ inside this running process.
    qputenv("TZ", "XYZ-09:15");
    tzset();

    // The one-millisecond widening on each side lets a stamp taken in the same millisecond as
    // either reading still fall inside the window.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    qDebug() << "zone probe";
    const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);

    // Restores TZ exactly: it is unset if it was absent, and otherwise reset to its old value even
    // when that value was empty. tzset runs again so later tests use the usual zone.
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();

    const QStringList lines = logLines();
    // Nothing else logs between the probe and this read, so the probe is the last line.
    const QRegularExpressionMatch match = cLinePattern.match(lines.last());
    QVERIFY(match.hasMatch());
    QCOMPARE(match.captured(2), QStringLiteral("zone probe"));
    QDateTime written =
        QDateTime::fromString(match.captured(1), QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz"));
    // fromString reads the stamp as local time. setTimeSpec relabels the same clock reading as UTC
    // without shifting it, so a stamp written in local time here would land hours outside the
    // window.
    written.setTimeSpec(Qt::UTC);
    QVERIFY2(written >= before && written <= after, qPrintable(match.captured(1)));
}

void TestLogger::multiLineMessageIsWrittenUnchanged()
{
    // noquote passes the text raw, with its newlines and no surrounding quotes, so the file must
    // show the three parts exactly as sent.
    qDebug().noquote() << "first\nsecond\nthird";
    const QString text = TestEnv::logText();
    QVERIFY(text.endsWith(QStringLiteral(" first\nsecond\nthird\n")));
    const QStringList lines = logLines();
    QCOMPARE(lines.last(), QStringLiteral("third"));
    // Only the first of the three lines carries a stamp. Counting back three from the end finds
    // "first".
    QVERIFY(cLinePattern.match(lines.at(lines.size() - 3)).hasMatch());
}

void TestLogger::concurrentThreadsWriteWholeLines()
{
    constexpr int threadCount = 4;
    constexpr int linesPerThread = 500;
    // %1 and %2 take the thread and line index. The 200 'x' characters make each line long enough
    // that interleaved writes would cut it.
    const QString marker = QStringLiteral("concurrent-%1-%2-") + QString(200, QLatin1Char('x'));

    QList<QThread*> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.append(QThread::create([t, marker]() {
            for (int i = 0; i < linesPerThread; ++i)
                qDebug().noquote() << marker.arg(t).arg(i);
        }));
    }
    for (QThread* thread : threads)
        thread->start();
    for (QThread* thread : threads) {
        // A thread is deleted only after wait confirms it has finished.
        QVERIFY(thread->wait(60000));
        delete thread;
    }

    int seen = 0;
    const QStringList lines = logLines();
    // Each marker line must carry a stamp, start its message with the marker and end with the full
    // 'x' run. A line split or merged by another writer fails one of these checks, and the total
    // must be exactly 4 × 500 = 2000.
    for (const QString& line : lines) {
        if (!line.contains(QStringLiteral("concurrent-")))
            continue;
        const QRegularExpressionMatch match = cLinePattern.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        QVERIFY2(match.captured(2).startsWith(QStringLiteral("concurrent-")), qPrintable(line));
        QVERIFY2(match.captured(2).endsWith(QString(200, QLatin1Char('x'))), qPrintable(line));
        ++seen;
    }
    QCOMPARE(seen, threadCount * linesPerThread);
}

// A long message takes a while to prepare; lines another thread writes meanwhile must not end
// up before it with later time stamps.
void TestLogger::linesAreInTimeOrder()
{
    // Only lines written after this point are checked, so lines from earlier tests are skipped.
    const qsizetype linesBefore = logLines().size();
    std::atomic<bool> stop{false};
    QThread* ticker = QThread::create([&stop]() {
        while (!stop.load())
            qDebug() << "ticker line";
    });
    ticker->start();
    // Forty megabytes of lines stay in one file here.
    Logger::setMaxFileSize(qint64(1) << 30);
    const auto restore = qScopeGuard([] { Logger::setMaxFileSize(Logger::cDefaultMaxFileSize); });
    const QString longMessage(8 * 1024 * 1024, QLatin1Char('y'));
    for (int i = 0; i < 5; ++i) {
        // The pause lets ticker lines fall between the long messages.
        QThread::msleep(5);
        qDebug().noquote() << longMessage;
    }
    stop.store(true);
    QVERIFY(ticker->wait(60000));
    delete ticker;

    QDateTime previous;
    int longLines = 0;
    const QStringList lines = logLines().mid(linesBefore);
    for (const QString& line : lines) {
        const QDateTime stamp =
            QDateTime::fromString(line.left(23), QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz"));
        QVERIFY2(stamp.isValid(), qPrintable(line.left(40)));
        // Equal stamps are allowed. A stamp earlier than the line above it fails, and the failure
        // message names both.
        QVERIFY2(!previous.isValid() || previous <= stamp,
                 qPrintable(previous.toString(Qt::ISODateWithMs) + QStringLiteral(" before ") +
                            line.left(40)));
        previous = stamp;
        // Only the five long messages end in 'y'. Ticker lines end in "line".
        if (line.endsWith(QLatin1Char('y')))
            ++longLines;
    }
    QCOMPARE(longLines, 5);
}

void TestLogger::rotatesAtTheSizeLimit()
{
    constexpr qint64 limit = 4096;
    Logger::setMaxFileSize(limit);
    const auto restore = qScopeGuard([] { Logger::setMaxFileSize(Logger::cDefaultMaxFileSize); });
    const QString previousName = QStringLiteral("logFile.txt.1");
    // Removes any previous file left from before, so the listing below sees only what this
    // rotation made.
    QFile::remove(previousName);

    // About 100 bytes a line: the limit is passed several times.
    constexpr int count = 200;
    // The index is padded to three digits ("rotation 007 "), so the message positions 9 to 11 read
    // it back. Each line is about 97 bytes plus a newline, so 200 lines, close to 20 KB, pass 4096
    // several times.
    for (int i = 0; i < count; ++i)
        qDebug().noquote() << QStringLiteral("rotation %1 ").arg(i, 3, 10, QLatin1Char('0')) +
                                  QString(60, QLatin1Char('r'));

    const QString current = TestEnv::logText();
    const QString previous = TestEnv::readAll(previousName);
    QVERIFY(QFileInfo(QStringLiteral("logFile.txt")).size() <= limit);
    QVERIFY(QFileInfo(previousName).size() <= limit);
    // The previous file must be full to within 200 bytes, about two lines, so it was not rotated
    // early.
    QVERIFY(QFileInfo(previousName).size() > limit - 200);
    QCOMPARE(QFile::permissions(QStringLiteral("logFile.txt")), cOwnerReadWrite);
    QCOMPARE(QFile::permissions(previousName), cOwnerReadWrite);
    // One previous file is kept, no more.
    QCOMPARE(QDir::current().entryList({QStringLiteral("logFile*")}, QDir::Files),
             (QStringList{QStringLiteral("logFile.txt"), previousName}));

    // The two files hold the newest lines without a gap: the previous one ends where the
    // current one starts, and the current one ends with the last line.
    const QStringList lines = (previous + current).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.last().contains(QStringLiteral("rotation %1 ").arg(count - 1)));
    // The oldest kept line sets the start. If the two files hold 80 lines, the first index must be
    // 120, and each following line must be one higher up to 199.
    int expected = count - int(lines.size());
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = cLinePattern.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        QCOMPARE(match.captured(2).mid(9, 3).toInt(), expected);
        ++expected;
    }
}

void TestLogger::brokenMainWindowEndsTheProcess()
{
    // The child runs in a fresh temporary folder, so its logFile.txt is separate from this test's
    // log.
    QTemporaryDir workDir;
    QVERIFY(workDir.isValid());

    QProcess process;
    process.setWorkingDirectory(workDir.path());
    process.start(QStringLiteral(BROKEN_MAIN_PATH), {});
    QVERIFY(process.waitForStarted());
    QVERIFY2(process.waitForFinished(120000), "the process kept running without a window");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 255); // -1 as the system reports it

    // The engine's error about the broken document is a warning: it never reaches the log.
    const QString log = TestEnv::readAll(workDir.filePath(QStringLiteral("logFile.txt")));
    QCOMPARE(QFile::permissions(workDir.filePath(QStringLiteral("logFile.txt"))), cOwnerReadWrite);
    // "Start: " shows that the child's logger wrote to its own file before the window failed.
    QVERIFY(log.contains(QStringLiteral("Start: ")));
    QVERIFY(!log.contains(QStringLiteral("NoSuchType")));
}

QTEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"
