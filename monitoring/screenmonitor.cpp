#include "monitoring/screenmonitor.h"

// The tracking loop is not built yet: requests are accepted and nothing is tracked.

ScreenMonitor::ScreenMonitor(QObject* parent)
    : QObject(parent)
{
}

ScreenMonitor::~ScreenMonitor() = default;

void ScreenMonitor::on_start_thr() {}

void ScreenMonitor::stopMonitoring() {}

void ScreenMonitor::set_runningTaskTeamId(int) {}

void ScreenMonitor::getPermissions() {}

void ScreenMonitor::get_totalCurrentTaskTime() {}

void ScreenMonitor::selectTask(int) {}

void ScreenMonitor::get_runningTaskId() {}

void ScreenMonitor::set_curTaskStatus(int) {}

void ScreenMonitor::toggleTaskTimer(bool, bool, bool) {}

void ScreenMonitor::get_is_idle() {}

void ScreenMonitor::after_start_thr(const QMap<int, int>&, const QMap<int, int>&, bool,
                                    const QMap<int, int>&, int, int, bool, const QString&)
{
}

void ScreenMonitor::deselectTask() {}

void ScreenMonitor::re_init_camera(bool, const QString&) {}

void ScreenMonitor::onUpdateTaskList(const QList<QJsonObject>&) {}

void ScreenMonitor::onTotalWorkedInit(int) {}

void ScreenMonitor::onTrackingDisabled(bool) {}

void ScreenMonitor::onStartTask(int) {}

void ScreenMonitor::onUpdateTaskTime(int, int, int, int) {}

void ScreenMonitor::onUpdateSettings(int) {}

void ScreenMonitor::onUpdateTodayTracked(const QMap<int, int>&) {}
