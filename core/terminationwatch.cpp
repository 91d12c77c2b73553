/*
 * SIGTERM, SIGHUP and SIGINT are caught by a handler that writes each signal's number as one byte
 * into a nonblocking socket pair. A QSocketNotifier on the read end runs readSignals in the GUI
 * thread, and the application's Quit event reaches the same request() as number 0. request() emits
 * quitRequested only the first time. The destructor puts back the handlers it replaced and closes
 * both ends.
 */
#include "core/terminationwatch.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int cSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int cSignalCount = int(sizeof(cSignals) / sizeof(cSignals[0]));

// What the handler may touch: plain values and lock-free atomics, set before any handler is
// installed and cleared only after the handlers are gone.
int s_writeFd = -1;
// Marks the signals that got this handler; an ignored signal or a failed sigaction stays false, so
// neither restore touches it.
bool s_handled[cSignalCount] = {};
struct sigaction s_previous[cSignalCount];
std::atomic<int> s_arrived{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free counter");

void restoreDefaults()
{
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (int i = 0; i < cSignalCount; ++i) {
        if (s_handled[i])
            sigaction(cSignals[i], &fallback, nullptr);
    }
}

// Only async-signal-safe calls: write, sigaction, and errno kept as it was.
void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // The write does not block: when the pair's buffer is full, the byte is lost and the handler
    // returns.
    const ssize_t written = ::write(s_writeFd, &byte, 1);
    (void)written;
    // fetch_add returns the count before this signal, so the second arrival sees 1 + 1 == 2 and
    // sets the defaults; the third then ends the process.
    if (s_arrived.fetch_add(1) + 1 == 2)
        restoreDefaults();
    errno = savedErrno;
}

} // namespace

TerminationWatch::TerminationWatch(QObject* parent)
    : QObject(parent)
{
    // Installed even when no signals can be watched, so the session manager's Quit still reaches
    // request().
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    if (s_writeFd >= 0) {
        qDebug() << "Termination signals: another watch is active";
        return;
    }
    int fds[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) {
        qDebug() << "Termination signals: no socket pair; they end the tracker at once";
        return;
    }
    m_readFd = fds[0];
    s_writeFd = fds[1];
    s_arrived.store(0);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < cSignalCount; ++i) {
        struct sigaction current = {};
        sigaction(cSignals[i], nullptr, &current);
        // Whoever started the tracker asked for this signal to be ignored.
        if (current.sa_handler == SIG_IGN)
            continue;
        s_handled[i] = sigaction(cSignals[i], &action, &s_previous[i]) == 0;
    }

    m_notifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationWatch::readSignals);
}

TerminationWatch::~TerminationWatch()
{
    if (m_readFd < 0)
        return;
    for (int i = 0; i < cSignalCount; ++i) {
        if (s_handled[i])
            sigaction(cSignals[i], &s_previous[i], nullptr);
        s_handled[i] = false;
    }
    delete m_notifier;
    m_notifier = nullptr;
    ::close(s_writeFd);
    s_writeFd = -1;
    ::close(m_readFd);
}

bool TerminationWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
        return false;
    request(0);
    // Returning true consumes the event, so the application does not quit on its own.
    return true;
}

void TerminationWatch::readSignals()
{
    unsigned char buffer[16];
    ssize_t count = 0;
    // The read end does not block, so an emptied pair ends the loop with -1 instead of waiting.
    while ((count = ::read(m_readFd, buffer, sizeof(buffer))) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            request(int(buffer[i]));
    }
}

void TerminationWatch::request(int signalNumber)
{
    const QString source = signalNumber > 0 ? QStringLiteral("Signal %1").arg(signalNumber)
                                            : QStringLiteral("The session manager's quit request");
    ++m_received;
    if (m_received > 1) {
        qDebug().noquote() << source << "received again: the quit is under way";
        return;
    }
    qDebug().noquote() << source << "received: the tracker quits";
    emit quitRequested();
}
