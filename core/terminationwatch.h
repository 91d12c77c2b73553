#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the requests that end the process from outside (SIGTERM at logout or shutdown, SIGHUP
// from a closed terminal, SIGINT from Ctrl+C, and the session manager's Die, which Qt hands to
// the application as a Quit event) into a request to quit the way the member's own Quit does, so
// that a running task's last interval is kept and the task resumes at the next start. The
// tracker's own end therefore leaves the event loop with exit(), never with quit().
//
// The signal handler only writes the signal's number into a socket pair, which the GUI thread
// reads. A signal that was ignored when the watch began (a start under nohup) stays ignored.
//
// Only the first request starts the quit. The second signal hands the signals back to the
// system, so that a third ends the process at once, even a process that hangs.
//
// One watch at a time: the handler reaches it through a single process-wide descriptor.
class TerminationWatch : public QObject
{
    Q_OBJECT

public:
    explicit TerminationWatch(QObject* parent = nullptr);
    ~TerminationWatch() override;

    // False when the socket pair could not be set up; the signals then end the process as they
    // do without a watch.
    bool isWatching() const { return m_notifier != nullptr; }

signals:
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readSignals();
    // A signal's number, or 0 for the session manager.
    void request(int signalNumber);

    int m_readFd = -1;
    QSocketNotifier* m_notifier = nullptr;
    int m_received = 0;
};
