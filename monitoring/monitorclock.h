#pragma once

#include <QDateTime>

#include <functional>

// The one place where the monitor reads the wall clock. Worked seconds, idle seconds, the
// ten-minute marks and the day all come from it, so a test can drive whole days of tracking
// without waiting for them.
namespace MonitorClock {

QDateTime now();
qint64 secsSinceEpoch();
qint64 msecsSinceEpoch();

// Replaces the clock; an empty function restores the system clock.
void setSource(std::function<QDateTime()> source);

} // namespace MonitorClock
