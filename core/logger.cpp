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
qint64 m_maxFileSize = Logger::cDefaultMaxFileSize;
// Counted here rather than asked of the file system for every line.
qint64 m_fileSize = 0;

const QString cLogFileName = QStringLiteral("logFile.txt");
const QString cPreviousLogFileName = QStringLiteral("logFile.txt.1");
// The log tells when the member worked and was away: it is nobody else's to read.
constexpr QFileDevice::Permissions cOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Called with the lock held.
void openLogFile()
{
    m_logFile.reset(new QFile(cLogFileName));
    // A log that cannot be opened must not stop the tracker; writes then fail silently.
    if (!m_logFile->open(QIODevice::Append | QIODevice::Text, cOwnerOnly))
        return;
    // A file left by an earlier version may be readable by others.
    (void)m_logFile->setPermissions(cOwnerOnly);
    m_fileSize = m_logFile->size();
}

// Called with the lock held. The previous file gives way to the current one, so the log
// keeps one file of history.
void rotateLogFile()
{
    m_logFile->close();
    QFile::remove(cPreviousLogFileName);
    (void)QFile::rename(cLogFileName, cPreviousLogFileName);
    openLogFile();
}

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
    openLogFile();
}

void Logger::setMaxFileSize(qint64 bytes)
{
    QMutexLocker locker(&logMutex);
    m_maxFileSize = bytes;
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
    const QByteArray stamp = QDateTime::currentDateTimeUtc()
                                 .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz "))
                                 .toUtf8();
    if (m_fileSize > 0 && m_fileSize + stamp.size() + text.size() > m_maxFileSize) {
        rotateLogFile();
        if (!m_logFile->isOpen())
            return;
    }
    m_fileSize += qMax<qint64>(0, m_logFile->write(stamp));
    m_fileSize += qMax<qint64>(0, m_logFile->write(text));
    m_logFile->flush();
}
