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
    return msecsSinceEpoch() / 1000;
}

qint64 MonitorClock::msecsSinceEpoch()
{
    QMutexLocker lock(&sourceMutex());
    if (source())
        return source()().toMSecsSinceEpoch();
    // Read several times a second: the system clock without a detour through the local time.
    return QDateTime::currentMSecsSinceEpoch();
}

void MonitorClock::setSource(std::function<QDateTime()> newSource)
{
    QMutexLocker lock(&sourceMutex());
    source() = std::move(newSource);
}
