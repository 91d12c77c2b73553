// Requests to end the tracker from outside, each turned into one request to quit: the
// termination signals and the Quit event through which Qt hands on the session manager's Die.
#include "core/terminationwatch.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>

class TestTerminationWatch : public QObject
{
    Q_OBJECT

private slots:
    void firstRequestQuitsOnce_data();
    void firstRequestQuitsOnce();
    void ignoredSignalStaysIgnored();
};

namespace {

// What Qt's session-manager support sends the application when the session manager says Die.
bool sendQuitEvent()
{
    QEvent quit(QEvent::Quit);
    return QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
}

} // namespace

void TestTerminationWatch::firstRequestQuitsOnce_data()
{
    QTest::addColumn<int>("signalNumber");

    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("session manager") << 0;
}

void TestTerminationWatch::firstRequestQuitsOnce()
{
    QFETCH(int, signalNumber);

    TerminationWatch watch;
    QVERIFY(watch.isWatching());
    QSignalSpy quit(&watch, &TerminationWatch::quitRequested);
    if (signalNumber > 0)
        QCOMPARE(::raise(signalNumber), 0);
    else
        QVERIFY(sendQuitEvent());
    QTRY_COMPARE(quit.count(), 1);

    // Another request while the quit is under way is taken, and starts nothing.
    QVERIFY(sendQuitEvent());
    QCOMPARE(quit.count(), 1);
}

void TestTerminationWatch::ignoredSignalStaysIgnored()
{
    // As under nohup.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction before = {};
    QCOMPARE(sigaction(SIGHUP, &ignore, &before), 0);

    {
        TerminationWatch watch;
        QSignalSpy quit(&watch, &TerminationWatch::quitRequested);
        QCOMPARE(::raise(SIGHUP), 0);
        struct sigaction current = {};
        QCOMPARE(sigaction(SIGHUP, nullptr, &current), 0);
        QVERIFY(current.sa_handler == SIG_IGN);
        // The others it still takes.
        QCOMPARE(::raise(SIGTERM), 0);
        QTRY_COMPARE(quit.count(), 1);
    }
    QCOMPARE(sigaction(SIGHUP, &before, nullptr), 0);
}

QTEST_GUILESS_MAIN(TestTerminationWatch)
#include "tst_terminationwatch.moc"
