#include "core/singleinstance.h"

#include "core/appdata.h"

#include <QDebug>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

const QString cLockName = QStringLiteral("CorvaneTimeTracker.lock");
const QString cSocketName = QStringLiteral("CorvaneTimeTracker.socket");
constexpr int cConnectTimeoutMs = 5000;

// The runtime folder is the user's alone and is emptied when the user's last session ends;
// without one the data folder, also the user's own, holds the lock.
QString instanceFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = AppData::folder();
        QDir().mkpath(folder);
    }
    return folder;
}

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent)
    , m_folder(instanceFolder())
    , m_lock(m_folder + QLatin1Char('/') + cLockName)
{
    // Only a lock whose owner has died is taken over, whatever its age: the owner never
    // refreshes it.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

bool SingleInstance::claim()
{
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() == QLockFile::LockFailedError)
            return false;
        // A folder the lock cannot be written to must not keep the tracker from starting.
        qDebug() << "Single start: the lock cannot be taken, error" << int(m_lock.error());
        return true;
    }
    const QString socketPath = m_folder + QLatin1Char('/') + cSocketName;
    // A socket left by a tracker that died; the lock says that nobody listens on it.
    QLocalServer::removeServer(socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(socketPath))
        qDebug() << "Single start: later starts cannot reach this one:" << m_server.errorString();
    return true;
}

bool SingleInstance::askToShow()
{
    QLocalSocket socket;
    socket.connectToServer(m_folder + QLatin1Char('/') + cSocketName);
    if (!socket.waitForConnected(cConnectTimeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::onNewConnection()
{
    // The socket is reachable by this user only; a connection is the whole request.
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        socket->disconnectFromServer();
        socket->deleteLater();
        emit showRequested();
    }
}
