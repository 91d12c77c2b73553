#include "core/logger.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QScopedPointer>

namespace {

// Held from the start of a line until after its flush, so lines of different threads never
// interleave in the shared file. A basic mutex has no destructor, so it stays usable for
// messages that arrive while the process exits.
QBasicMutex logMutex;

QScopedPointer<QFile> m_logFile;

// Closes the file at exit and leaves the pointer empty, so a message logged after that is
// dropped instead of reaching a destroyed file.
struct LogFileCloser
{
    ~LogFileCloser()
    {
        QMutexLocker locker(&logMutex);
        m_logFile.reset();
    }
} logFileCloser;

} // namespace

void Logger::setup()
{
    QMutexLocker locker(&logMutex);
    m_logFile.reset(new QFile(QStringLiteral("logFile.txt")));
    // A log that cannot be opened must not stop the tracker; writes then fail silently.
    (void)m_logFile->open(QIODevice::Append | QIODevice::Text);
}

void Logger::install()
{
    qInstallMessageHandler(customMessageHandler);
}

void Logger::release()
{
    qInstallMessageHandler(nullptr);
}

void customMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg)
        return;

    const QByteArray text = message.toUtf8() + '\n';

    // The time is read under the lock, so the lines of all threads stand in time order.
    QMutexLocker locker(&logMutex);
    if (!m_logFile || !m_logFile->isOpen())
        return;
    m_logFile->write(QDateTime::currentDateTimeUtc()
                         .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz "))
                         .toUtf8());
    m_logFile->write(text);
    m_logFile->flush();
}
