#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

// One tracker per desktop account: a second one would resume the same task, count the same
// time and send the same queued uploads. The first start holds a lock in the user's runtime
// folder and listens on a socket beside it; a later start asks it to show its window and leaves.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QObject* parent = nullptr);

    // Takes the lock, also one left behind by a tracker that died, and listens for later
    // starts. False while another tracker holds it.
    bool claim();
    // Asks the tracker that holds the lock to bring its window to the front; true when the
    // request reached it.
    bool askToShow();

signals:
    // A later start asked for the window.
    void showRequested();

private:
    void onNewConnection();

    QString m_folder;
    QLockFile m_lock;
    QLocalServer m_server;
};
