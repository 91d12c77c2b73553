#pragma once

#include <QReadWriteLock>
#include <QSet>

// Ids of the completed tasks, readable from any thread. The monitor asks whether a task is
// completed from its own thread and must get an answer without waiting for the GUI thread.
class CompletedTaskIds
{
public:
    void replace(QSet<int> ids)
    {
        QWriteLocker locker(&m_lock);
        m_ids = std::move(ids);
    }

    bool contains(int taskId) const
    {
        QReadLocker locker(&m_lock);
        return m_ids.contains(taskId);
    }

private:
    mutable QReadWriteLock m_lock;
    QSet<int> m_ids;
};
