#pragma once

#include "monitoring/monitorclock.h"
#include "monitoring/trackingactivity_linux.h"

#include <QDateTime>
#include <QDir>

// A wall clock that only moves when the test says so, and input paths that lead nowhere
// unless a test provides devices.
class TestClock
{
public:
    explicit TestClock(const QDateTime& start)
        : m_now(start)
    {
        MonitorClock::setSource([this] { return m_now; });
        InputDevicePaths::set(QDir::current().filePath(QStringLiteral("no-devices")),
                              QDir::current().filePath(QStringLiteral("no-input")));
    }
    ~TestClock() { MonitorClock::setSource({}); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    QDateTime now() const { return m_now; }
    void set(const QDateTime& now) { m_now = now; }
    void advance(qint64 secs) { m_now = m_now.addSecs(secs); }

private:
    QDateTime m_now;
};
