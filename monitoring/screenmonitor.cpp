#include "monitoring/screenmonitor.h"

#include "core/appdata.h"
#include "monitoring/monitorclock.h"
#include "monitoring/trackingactivity.h"

#include <QFile>
#include <QJsonValue>
#include <QLocale>
#include <QTime>
#include <QTimer>
#include <QtDebug>

#include <cmath>

namespace {

const QString cFormatOutputCurrentDate = QStringLiteral("dddd, dd MMM yyyy");
const QString cFormatOutputTime = QStringLiteral("hh:mm:ss");
const QString cMaxDayTimeString = QStringLiteral("24:00:00");
const QString cKeyTaskId = QStringLiteral("task_id");
const QString cKeyTeamId = QStringLiteral("team_id");
const QString cKeyIsRunning = QStringLiteral("isTrackerRunning");
const QString cKeyDateStart = QStringLiteral("date_start");
const QString cKeyDateEnd = QStringLiteral("date_end");
const QString cIdleOverrideFile = QStringLiteral("idle.txt");
const QLocale cLocale(QStringLiteral("en-US"));

constexpr int cTickMs = 1000;
constexpr int cDayCheckEvery = 8;
constexpr qint64 cIdleStopSeconds = 7199;

int decimalText(const QJsonValue& value)
{
    if (!value.isString())
        return 0;
    bool ok = false;
    const int number = value.toString().toInt(&ok);
    return ok ? number : 0;
}

// The idle timeout to use for the service's `timeout`, after the local override rules.
int idleOverride(int timeout)
{
    QFile file(AppData::folder() + QLatin1Char('/') + cIdleOverrideFile);
    if (!file.open(QIODevice::ReadOnly))
        return timeout;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    text.remove(QLatin1Char('\r'));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        bool serverOk = false;
        const int server = line.left(equals).toInt(&serverOk);
        bool secondsOk = false;
        int seconds = line.mid(equals + 1).toInt(&secondsOk);
        if (!secondsOk)
            seconds = 0;
        if (serverOk && server >= 0 && seconds > 0 && server == timeout)
            return seconds;
    }
    return timeout;
}

} // namespace

ScreenMonitor::ScreenMonitor(QObject* parent)
    : QObject(parent)
    , m_storedDate(MonitorClock::now().date())
{
}

ScreenMonitor::~ScreenMonitor()
{
    // The activity's destructor stops and joins the input readers before anything they
    // report to is released.
    m_trackingActivity.reset();
}

void ScreenMonitor::on_start_thr()
{
    m_trackingActivity = std::make_unique<TrackingActivity>();
    m_taskTimer = new QTimer(this);
    emit currentDateChanged(currentDate());

    m_taskTimer->setInterval(cTickMs);
    connect(m_taskTimer, &QTimer::timeout, this, &ScreenMonitor::onTaskTimer);

    TrackingActivity* activity = m_trackingActivity.get();
    connect(activity, &TrackingActivity::signalSendScreenshot, this,
            &ScreenMonitor::signalSendScreenshot);
    connect(activity, &TrackingActivity::signalSendPhoto, this, &ScreenMonitor::signalSendPhoto);
    connect(activity, &TrackingActivity::signalNewScreenshot, this,
            &ScreenMonitor::signalNewScreenshot);
    connect(this, &ScreenMonitor::signalAddScreenshotUrl, activity,
            &TrackingActivity::onAddScreenshotUrl);
    connect(this, &ScreenMonitor::signalAddPhotoUrl, activity, &TrackingActivity::onAddPhotoUrl);
}

void ScreenMonitor::setClockShown(bool shown)
{
    if (shown == m_clockShown)
        return;
    m_clockShown = shown;
    if (shown)
        announceClock();
}

void ScreenMonitor::announceClock()
{
    emit currentDateChanged(currentDate());
    emit totalStoppedSelectedTaskTimeChanged(totalStoppedSelectedTaskTime());
    emit totalCurrentTaskTimeChanged(totalCurrentTaskTime());
    emit totalTodayWorkTimeChanged(totalTodayWorkTime());
}

bool ScreenMonitor::getIsIdle() const
{
    return m_trackingActivity && m_trackingActivity->isIdle();
}

void ScreenMonitor::onTaskTimer()
{
    TrackingActivity* activity = m_trackingActivity.get();
    ++m_tickCounter;
    const qint64 now = MonitorClock::secsSinceEpoch();
    activity->setCurrentTimeStamp(now);
    // A wall clock set back must not turn worked or idle time negative.
    m_intervalSeconds = int(qMax<qint64>(0, now - activity->intervalStart()));
    qint64 idleSeconds = qMax<qint64>(0, now - activity->lastInputTime());

    // Any input since idle began ends it, however far apart the ticks are.
    if (m_idleSeen && (idleSeconds <= 1 || activity->lastInputTime() > m_idleSinceInput)) {
        finishIdle(true);
        emit userNotAfk(intToTimeString(m_lastIdleLength));
        m_backFromIdle = true;
        idleSeconds = qMax<qint64>(0, now - activity->lastInputTime());
    }
    m_lastIdleLength = idleSeconds;

    const int threshold = activity->idleThreshold();
    if (threshold > 0 && idleSeconds >= threshold) {
        // One line when idle begins, not one a second for as long as it lasts.
        if (!m_idleSeen) {
            qDebug() << "Idle: started after" << idleSeconds << "seconds without input, threshold"
                     << threshold;
            m_idleSinceInput = activity->lastInputTime();
        }
        activity->setIdle(true);
        emit isIdleChanged(true);
        m_idleSeen = true;
        emit idleFormatStringChanged(idleFormatString());
        emit idleDetected();
        if (m_lastIdleLength > cIdleStopSeconds) {
            finishIdle(false);
            emit totalStoppedSelectedTaskTimeChanged(totalStoppedSelectedTaskTime());
            emit totalCurrentTaskTimeChanged(totalCurrentTaskTime());
            emit totalTodayWorkTimeChanged(totalTodayWorkTime());
            return;
        }
    }

    if (m_tickCounter % cDayCheckEvery == 1) {
        const QDate today = MonitorClock::now().date();
        if (today != m_storedDate) {
            // The open interval keeps its seconds: they go to the new day when it ends.
            m_tickCounter = 0;
            m_workTime.clear();
            emit syncWorkedTime(m_workTime);
            m_storedDate = today;
            emit totalCurrentTaskTimeChanged(totalCurrentTaskTime());
            emit currentDateChanged(currentDate());
        }
    }

    // The texts change every second; formatting and announcing them wakes the interface, which
    // is not worth it while nobody looks.
    if (m_clockShown) {
        emit totalStoppedSelectedTaskTimeChanged(totalStoppedSelectedTaskTime());
        emit totalCurrentTaskTimeChanged(totalCurrentTaskTime());
        emit totalTodayWorkTimeChanged(totalTodayWorkTime());
    }

    const int mark = activity->newUpdateStatus();
    if (m_backFromIdle)
        activity->resetInterval();

    const bool ends = activity->isIdle() ? mark == 1 : (mark == 1 || m_backFromIdle);
    if (!ends)
        return;

    m_backFromIdle = false;
    creditInterval();
    sendTrackingActivity(1);
    m_tickCounter = 0;
    m_intervalSeconds = 0;
    activity->initNewInterval();
}

void ScreenMonitor::creditInterval()
{
    m_workTime[m_runningTaskId] += m_intervalSeconds;
    emit syncWorkedTime(m_workTime);
}

void ScreenMonitor::haltTracking()
{
    m_tickCounter = 0;
    m_intervalSeconds = 0;
    emit totalCurrentTaskTimeChanged(totalCurrentTaskTime());
    emit totalTodayWorkTimeChanged(totalTodayWorkTime());
    m_taskTimer->stop();
    m_trackingActivity->stopTracking();
}

void ScreenMonitor::finishIdle(bool userIsBack)
{
    // The end of idle that stops the task is that stop's one line, with its cause.
    if (m_idleSeen && userIsBack)
        qDebug() << "Idle: ended, input again";
    else if (m_idleSeen)
        qDebug().nospace() << "Tracking of task " << m_runningTaskId
                           << " stopped: idle for more than two hours";
    m_trackingActivity->setIdle(false);
    emit isIdleChanged(false);
    m_idleSeen = false;
    if (userIsBack)
        return;

    haltTracking();
    m_prevRunningTaskId = m_runningTaskId;
    m_runningTaskId = 0;
    emit prevRunningTaskIdChanged(m_prevRunningTaskId);
    emit runningTaskIdChanged(0);
    emit activeTaskIdChanged(activeTaskId());
    emit currentTaskTimeRatioChanged(getSelectedTaskTimeRatio());
    emit runningTaskIdChangedEx(0);
}

void ScreenMonitor::dropIdle()
{
    if (!m_trackingActivity->isIdle() && !m_idleSeen)
        return;
    if (m_idleSeen)
        qDebug() << "Idle: ended, tracking stopped";
    m_trackingActivity->setIdle(false);
    m_idleSeen = false;
    m_backFromIdle = false;
    emit isIdleChanged(false);
}

void ScreenMonitor::sendTrackingActivity(int isRunning)
{
    int count = 0;
    QJsonObject record = m_trackingActivity->dumpActivityData(count);
    if (record.isEmpty()) {
        emit totalCurrentTaskTimeChanged(totalCurrentTaskTime());
        emit totalTodayWorkTimeChanged(totalTodayWorkTime());
        emit totalStoppedSelectedTaskTimeChanged(totalStoppedSelectedTaskTime());
        return;
    }
    record.insert(cKeyTaskId, m_runningTaskId);
    if (m_teamId != 0)
        record.insert(cKeyTeamId, m_teamId);
    const bool offline = emit signalIsOffline();
    if (offline) {
        const qint64 seconds = record.value(cKeyDateEnd).toString().toLongLong() -
                               record.value(cKeyDateStart).toString().toLongLong();
        addTaskTrackedTime(m_runningTaskId, int(qMax<qint64>(0, seconds)));
    }
    record.insert(cKeyIsRunning, isRunning);
    emit sendScreenMonitorData(record);
}

void ScreenMonitor::stopMonitoring()
{
    if (m_taskTimer)
        m_taskTimer->stop();
    if (m_trackingActivity) {
        m_trackingActivity->stopTracking();
        // An idle left set would refuse every later start.
        dropIdle();
    }
    const bool stopped = m_runningTaskId != 0;
    if (stopped) {
        m_prevRunningTaskId = m_runningTaskId;
        emit prevRunningTaskIdChanged(m_prevRunningTaskId);
    }
    m_runningTaskId = 0;
    m_intervalSeconds = 0;
    m_tickCounter = 0;
    emit runningTaskIdChanged(0);
    if (stopped)
        emit runningTaskIdChangedEx(0);
    emit activeTaskIdChanged(activeTaskId());
    emit currentTaskTimeRatioChanged(getSelectedTaskTimeRatio());
}

void ScreenMonitor::set_runningTaskTeamId(int id)
{
    m_teamId = id;
}

int ScreenMonitor::runningTaskTeamId() const
{
    return m_runningTaskId ? m_teamId : 0;
}

void ScreenMonitor::getPermissions()
{
    emit sig_return_permissions(m_trackingActivity ? m_trackingActivity->getPermissions() : 7);
}

void ScreenMonitor::get_totalCurrentTaskTime()
{
    emit sig_totalCurrentTaskTime(secondsToTimeString(runningTaskSeconds()));
}

void ScreenMonitor::get_runningTaskId()
{
    emit sig_runningTaskId(m_runningTaskId);
}

void ScreenMonitor::get_is_idle()
{
    emit sig_is_idle(getIsIdle());
}

void ScreenMonitor::set_curTaskStatus(int st)
{
    m_curTaskStatus = st;
}

void ScreenMonitor::announceSelection()
{
    emit selectedTaskIdChanged(m_selectedTaskId);
    emit selectedTaskIdChangedEx(m_selectedTaskId);
    emit activeTaskIdChanged(activeTaskId());
    emit currentTaskTimeRatioChanged(getSelectedTaskTimeRatio());
}

void ScreenMonitor::selectTask(int taskId)
{
    if (taskId == m_selectedTaskId)
        return;
    m_selectedTaskId = taskId;
    announceSelection();
    emit totalTodayWorkTimeChanged(totalTodayWorkTime());
    emit totalCurrentTaskTimeChanged(totalCurrentTaskTime());
    emit totalStoppedSelectedTaskTimeChanged(totalStoppedSelectedTaskTime());
}

void ScreenMonitor::deselectTask()
{
    m_selectedTaskId = 0;
    announceSelection();
    emit totalStoppedSelectedTaskTimeChanged(totalStoppedSelectedTaskTime());
}

void ScreenMonitor::toggleTaskTimer(bool forceStart, bool onQuit, bool checkDisabled)
{
    if (!m_trackingActivity)
        return;
    TrackingActivity* activity = m_trackingActivity.get();
    if (m_disabled && checkDisabled) {
        emit signalUserBecameEnabled();
        emit signalRepeatUserDisabled();
    }
    // A disabled account may not start a task, but a running task can always be stopped. Idle
    // is only ever seen while a task runs, and the member's own stop or switch ends it: the
    // interval goes out with its idle part, as at any return from idle, and a switch then
    // starts the chosen task.
    const bool wasRunning = m_runningTaskId != 0;
    if ((m_disabled || activity->isIdle()) && !wasRunning)
        return;

    activity->clearInputMarks();
    activity->setCurrentTimeStamp(MonitorClock::secsSinceEpoch());

    if (wasRunning) {
        creditInterval();
        sendTrackingActivity(0);
        haltTracking();
        dropIdle();
        m_prevRunningTaskId = m_runningTaskId;
        emit prevRunningTaskIdChanged(m_prevRunningTaskId);
        m_runningTaskId = 0;
        if (!forceStart && m_prevRunningTaskId != m_selectedTaskId) {
            m_selectedTaskId = m_prevRunningTaskId;
            emit selectedTaskIdChanged(m_selectedTaskId);
            emit selectedTaskIdChangedEx(m_selectedTaskId);
        }
        emit runningTaskIdChanged(0);
        emit activeTaskIdChanged(activeTaskId());
        emit currentTaskTimeRatioChanged(getSelectedTaskTimeRatio());
        emit runningTaskIdChangedEx(onQuit ? m_prevRunningTaskId : 0);
    }

    emit totalStoppedSelectedTaskTimeChanged(totalStoppedSelectedTaskTime());

    if (m_disabled || (wasRunning && !forceStart) || m_selectedTaskId == 0)
        return;
    const bool completed = emit isCompleted(m_selectedTaskId);
    if (completed)
        return;
    emit checkSystemTime(m_selectedTaskId);
    onStartTask(m_selectedTaskId);
}

void ScreenMonitor::onStartTask(int taskId)
{
    if (!m_trackingActivity)
        return;
    const qint64 now = MonitorClock::secsSinceEpoch();
    m_trackingActivity->setLastInputTime(now);
    m_trackingActivity->setCurrentTimeStamp(now);
    m_runningTaskId = taskId;
    m_tickCounter = 0;
    m_intervalSeconds = 0;
    emit runningTaskIdChanged(taskId);
    emit runningTaskIdChangedEx(taskId);
    emit activeTaskIdChanged(activeTaskId());
    emit currentTaskTimeRatioChanged(getSelectedTaskTimeRatio());
    m_trackingActivity->startTracking();
    m_taskTimer->start(cTickMs);
    if (m_curTaskStatus != 0)
        emit signalTaskStarted(taskId);
    emit totalCurrentTaskTimeChanged(totalCurrentTaskTime());
    emit totalTodayWorkTimeChanged(totalTodayWorkTime());
}

void ScreenMonitor::after_start_thr(const QMap<int, int>& estimated, const QMap<int, int>& tracked,
                                    bool check_wtime, const QMap<int, int>& work_time,
                                    int r_task_id, int s_task_id, bool camera_use,
                                    const QString& camera_name)
{
    QTimer::singleShot(0, this, [=] {
        restoreState(estimated, tracked, check_wtime, work_time, r_task_id, s_task_id, camera_use,
                     camera_name);
    });
}

void ScreenMonitor::restoreState(const QMap<int, int>& estimated, const QMap<int, int>& tracked,
                                 bool check_wtime, const QMap<int, int>& work_time, int r_task_id,
                                 int s_task_id, bool camera_use, const QString& camera_name)
{
    m_estimated = estimated;
    m_tracked = tracked;
    if (check_wtime) {
        m_workTime = work_time;
        emit totalTodayWorkTimeChanged(totalTodayWorkTime());
    }
    m_selectedTaskId = r_task_id;
    if (r_task_id != 0) {
        toggleTaskTimer(false, false, false);
    } else {
        m_selectedTaskId = s_task_id;
        emit totalStoppedSelectedTaskTimeChanged(totalStoppedSelectedTaskTime());
    }
    emit activeTaskIdChanged(activeTaskId());
    emit currentTaskTimeRatioChanged(getSelectedTaskTimeRatio());
    if (!m_trackingActivity)
        return;
    if (!camera_use) {
        m_trackingActivity->set_is_use_camera(false);
    } else {
        m_trackingActivity->set_is_use_camera(true);
        m_trackingActivity->prepare_camera(camera_name);
    }
}

void ScreenMonitor::stopUnrequested(const QString& cause)
{
    qDebug().nospace().noquote() << "Tracking of task " << m_runningTaskId << " stopped: " << cause;
    toggleTaskTimer(false, false, false);
}

void ScreenMonitor::resume_task(int taskId)
{
    if (taskId == 0 || m_runningTaskId != 0)
        return;
    if (taskId != m_selectedTaskId) {
        m_selectedTaskId = taskId;
        announceSelection();
    }
    toggleTaskTimer(false, false, false);
}

void ScreenMonitor::stop_for_organization()
{
    // A task of one organization must not count time once another is current.
    if (m_runningTaskId == 0)
        return;
    stopUnrequested("the organization changed");
    emit signalInvalidTask(true);
}

void ScreenMonitor::stop_for_budget()
{
    // A refused budget check has stopped the task already, with its own cause; what still finds
    // a task running here is the verdict on a record, whose cause the service does not name.
    if (m_runningTaskId != 0)
        stopUnrequested(QStringLiteral("the service refused an activity record"));
}

void ScreenMonitor::stop_for_refusal(const QString& cause)
{
    if (m_runningTaskId != 0)
        stopUnrequested(cause);
}

void ScreenMonitor::stop_for_sign_out()
{
    if (m_runningTaskId != 0)
        stopUnrequested("the member signed out");
    // A photo begun for this member must not be taken for whoever signs in next.
    if (m_trackingActivity && m_trackingActivity->camera())
        m_trackingActivity->camera()->cancel();
    emit stopDone();
}

void ScreenMonitor::stop_for_task(int taskId, const QString& cause)
{
    if (taskId != 0 && taskId == m_runningTaskId)
        stopUnrequested(cause);
    emit stopDone();
}

void ScreenMonitor::re_init_camera(bool use, const QString& cameraName)
{
    if (!m_trackingActivity)
        return;
    m_trackingActivity->set_is_use_camera(use);
    if (use)
        m_trackingActivity->re_init_camera(cameraName);
}

void ScreenMonitor::onUpdateTaskList(const QList<QJsonObject>& listTasks)
{
    m_estimated.clear();
    m_tracked.clear();
    bool runningPresent = false;
    bool selectedPresent = false;
    const int selectedAtArrival = m_selectedTaskId;
    for (const QJsonObject& task : listTasks) {
        const int id = task.value(QStringLiteral("id")).toInt(0);
        if (m_runningTaskId != 0 && id == m_runningTaskId) {
            emit updateRunningTaskName(task.value(QStringLiteral("task_name")).toString());
            runningPresent = true;
        }
        m_estimated.insert(id, decimalText(task.value(QStringLiteral("estimated_time"))));
        m_tracked.insert(id, decimalText(task.value(QStringLiteral("trackedTime"))));
        if (id == selectedAtArrival)
            selectedPresent = true;
    }
    emit signalSaveTasksTime(m_estimated, m_tracked);

    if (m_runningTaskId != 0 && !runningPresent) {
        stopUnrequested("the task is no longer in the task list");
        emit signalInvalidTask(false);
    }
    if (!selectedPresent)
        m_selectedTaskId = m_runningTaskId;

    announceSelection();
    emit totalStoppedSelectedTaskTimeChanged(totalStoppedSelectedTaskTime());
}

void ScreenMonitor::onTotalWorkedInit(int)
{
    emit totalTodayWorkTimeChanged(totalTodayWorkTime());
}

void ScreenMonitor::onTrackingDisabled(bool disabled)
{
    if (disabled == m_disabled)
        return;
    if (!disabled) {
        m_disabled = false;
        emit signalUserBecameEnabled();
        return;
    }
    if (m_runningTaskId != 0)
        stopUnrequested("the service does not allow tracking");
    m_disabled = true;
}

void ScreenMonitor::onUpdateTaskTime(int taskId, int estimatedTime, int trackedTime,
                                     int consumedTime)
{
    checkTaskTimeRatio(taskId, m_tracked.value(taskId), m_estimated.value(taskId), consumedTime,
                       estimatedTime);
    m_estimated[taskId] = estimatedTime;
    m_tracked[taskId] = trackedTime;
    emit signalSaveTasksTime(m_estimated, m_tracked);
}

void ScreenMonitor::addTaskTrackedTime(int taskId, int seconds)
{
    const int oldTracked = m_tracked.value(taskId);
    const int estimate = m_estimated.value(taskId);
    const int newTracked = oldTracked + seconds;
    checkTaskTimeRatio(taskId, oldTracked, estimate, newTracked, estimate);
    m_tracked[taskId] = newTracked;
    m_estimated[taskId] = estimate;
    emit signalSaveTasksTime(m_estimated, m_tracked);
}

void ScreenMonitor::checkTaskTimeRatio(int taskId, int oldTracked, int oldEstimated, int newTracked,
                                       int newEstimated)
{
    float oldRatio = 0.0f;
    if (oldEstimated > 0)
        oldRatio = float(oldTracked) / float(oldEstimated);
    else if (oldTracked <= 0)
        return;
    if (newEstimated <= 0)
        return;
    const float newRatio = float(newTracked) / float(newEstimated);
    if (newRatio == 0.0f || !(newRatio > oldRatio))
        return;
    if (newRatio > 1.0f) {
        if (oldRatio <= 1.0f)
            emit signalNotifyExceedingEstimated(taskId, 100);
    } else if (newRatio > 0.85f) {
        if (oldRatio <= 0.85f)
            emit signalNotifyExceedingEstimated(taskId, 85);
    }
}

void ScreenMonitor::onUpdateSettings(int timeout)
{
    if (m_trackingActivity)
        m_trackingActivity->onUpdateSettings(idleOverride(timeout));
}

void ScreenMonitor::onUpdateTodayTracked(const QMap<int, int>& mapTracked)
{
    if (mapTracked == m_workTime)
        return;
    m_workTime = mapTracked;
    if (m_runningTaskId != 0)
        emit totalCurrentTaskTimeChanged(totalCurrentTaskTime());
    emit totalTodayWorkTimeChanged(totalTodayWorkTime());
    emit syncWorkedTime(m_workTime);
}

int ScreenMonitor::getSelectedTaskTimeRatio() const
{
    const int id = activeTaskId();
    const int estimate = m_estimated.value(id);
    if (id <= 0 || estimate <= 0)
        return 0;
    return int(std::lround(float(m_tracked.value(id)) * 100.0f / float(estimate)));
}

int ScreenMonitor::runningTaskSeconds() const
{
    return m_workTime.value(m_runningTaskId) + m_intervalSeconds;
}

QString ScreenMonitor::totalCurrentTaskTime()
{
    const QString text = secondsToTimeString(runningTaskSeconds());
    emit sendTotalCurrentTaskTime(text);
    return text;
}

QString ScreenMonitor::totalTodayWorkTime() const
{
    qint64 total = m_intervalSeconds;
    for (int seconds : m_workTime)
        total += seconds;
    return secondsToTimeString(int(qBound<qint64>(qint64(-1), total, qint64(86400))));
}

QString ScreenMonitor::totalStoppedSelectedTaskTime()
{
    const QString text = secondsToTimeString(m_workTime.value(m_selectedTaskId));
    emit sendTotalCurrentTaskTime(text);
    return text;
}

QString ScreenMonitor::idleFormatString() const
{
    if (!m_trackingActivity)
        return intToTimeString(0);
    return intToTimeString(m_trackingActivity->currentTimeStamp() -
                           m_trackingActivity->lastInputTime());
}

QString ScreenMonitor::currentDate() const
{
    return cLocale.toString(m_storedDate, cFormatOutputCurrentDate).toUpper();
}

QString ScreenMonitor::intToTimeString(qint64 secs)
{
    if (secs > 215999)
        return QStringLiteral("-");
    secs = qMax<qint64>(0, secs);
    return QString::asprintf("%02lld:%02lld:%02lld", secs / 3600, (secs / 60) % 60, secs % 60);
}

QString ScreenMonitor::secondsToTimeString(int seconds)
{
    if (seconds > 86399)
        return cMaxDayTimeString;
    if (seconds < 0)
        return {};
    return QTime(0, 0).addSecs(seconds).toString(cFormatOutputTime);
}
