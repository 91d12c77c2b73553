#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe that notices when something opens it to read. Such a reader blocks in open()
// until a writer comes; the watch is that writer. It keeps trying to open the pipe for writing
// without blocking, which succeeds only while a reader waits, notes the reader and closes at
// once, so the reader gets the end of the file and goes on. A test that would hang on the pipe
// fails instead.
class FifoWatch
{
public:
    explicit FifoWatch(const QString& path)
        : m_path(QFile::encodeName(path))
    {
        ::unlink(m_path.constData());
        m_created = ::mkfifo(m_path.constData(), 0600) == 0;
        if (m_created)
            m_thread = std::thread([this] { watch(); });
    }

    ~FifoWatch()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::unlink(m_path.constData());
    }

    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    bool created() const { return m_created; }
    bool wasOpened() const { return m_opened; }
    QString url() const { return QUrl::fromLocalFile(QFile::decodeName(m_path)).toString(); }

private:
    void watch()
    {
        while (!m_stop) {
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    QByteArray m_path;
    bool m_created = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};
