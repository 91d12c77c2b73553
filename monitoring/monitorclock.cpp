#include "monitoring/monitorclock.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& sourceMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<QDateTime()>& source()
{
    static std::function<QDateTime()> function;
    return function;
}

} // namespace

QDateTime MonitorClock::now()
{
    QMutexLocker lock(&sourceMutex());
    if (source())
        return source()();
    return QDateTime::currentDateTime();
}

qint64 MonitorClock::secsSinceEpoch()
{
    return now().toSecsSinceEpoch();
}

qint64 MonitorClock::msecsSinceEpoch()
{
    return now().toMSecsSinceEpoch();
}

void MonitorClock::setSource(std::function<QDateTime()> newSource)
{
    QMutexLocker lock(&sourceMutex());
    source() = std::move(newSource);
}
