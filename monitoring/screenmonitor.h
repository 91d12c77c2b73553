#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

class QTimer;
class TrackingActivity;

// The one-second tracking loop. Lives in the monitor thread; Base sends it requests as queued
// calls and mirrors its state from the signals below.
class ScreenMonitor : public QObject
{
    Q_OBJECT

public:
    explicit ScreenMonitor(QObject* parent = nullptr);
    ~ScreenMonitor() override;

    int selectedTaskId() const { return m_selectedTaskId; }
    int runningTaskId() const { return m_runningTaskId; }
    int prevRunningTaskId() const { return m_prevRunningTaskId; }
    int activeTaskId() const { return m_runningTaskId ? m_runningTaskId : m_selectedTaskId; }
    bool getIsIdle() const;
    int getSelectedTaskTimeRatio() const;
    QString totalCurrentTaskTime();
    QString totalTodayWorkTime() const;
    QString totalStoppedSelectedTaskTime();
    QString idleFormatString() const;
    QString currentDate() const;
    static QString intToTimeString(qint64 secs);
    static QString secondsToTimeString(int seconds);

    TrackingActivity* trackingActivity() const { return m_trackingActivity.get(); }

public slots:
    void on_start_thr();
    void stopMonitoring();

    void set_runningTaskTeamId(int id);
    void getPermissions();
    void get_totalCurrentTaskTime();
    void selectTask(int taskId);
    void get_runningTaskId();
    void set_curTaskStatus(int st);
    void toggleTaskTimer(bool forceStart, bool onQuit, bool checkDisabled);
    void get_is_idle();
    void after_start_thr(const QMap<int, int>& estimated, const QMap<int, int>& tracked,
                         bool check_wtime, const QMap<int, int>& work_time, int r_task_id,
                         int s_task_id, bool camera_use, const QString& camera_name);
    void deselectTask();
    void re_init_camera(bool use, const QString& cameraName);
    // Starts the task recorded to resume, once its member has signed in.
    void resume_task(int taskId);
    // The organization changed under a running task: it stops, then the user is told.
    void stop_for_organization();
    // The service refused an activity record of the running task; the member sees it as the
    // budget notice.
    void stop_for_budget();
    // The service refused tracking for the cause given: a running task stops with it in the log.
    void stop_for_refusal(const QString& cause);
    // The member signs out or changes the server: a running task stops as a stop from the timer
    // would, a photo still on its way is dropped, then stopDone() follows the stop's record.
    void stop_for_sign_out();
    // The task is put on hold or deleted: when it runs, it stops as a stop from the timer would,
    // with the cause in the log; then stopDone().
    void stop_for_task(int taskId, const QString& cause);
    // Whether anyone sees the clock: while nobody does, the tick keeps counting but announces
    // none of its per-second texts; showing it again announces the current ones at once.
    void setClockShown(bool shown);

    void onUpdateTaskList(const QList<QJsonObject>& listTasks);
    void onTotalWorkedInit(int seconds);
    void onTrackingDisabled(bool disabled);
    void onStartTask(int taskId);
    void onUpdateTaskTime(int taskId, int estimatedTime, int trackedTime, int consumedTime);
    void onUpdateSettings(int timeout);
    void onUpdateTodayTracked(const QMap<int, int>& mapTracked);
    int runningTaskTeamId() const;

private slots:
    void onTaskTimer();

signals:
    // Questions whose answers come back as the return value of the emission.
    bool isCompleted(int taskId);
    bool signalIsOffline();

    // Requests to the network.
    void sendScreenMonitorData(QJsonObject& jsonActivityData);
    void signalTaskStarted(int taskId);
    void checkSystemTime(int taskId);
    void updateTodayTime();
    void signalSendScreenshot(const QJsonObject& screenshotData);
    void signalSendPhoto(const QJsonObject& photoData);
    void signalRepeatUserDisabled();
    void signalAddScreenshotUrl(const QString& url, const QString& thumbnail_url, qlonglong time);
    void signalAddPhotoUrl(const QString& url, const QString& thumbnail_url, qlonglong time);
    // A stop asked for by stop_for_sign_out or stop_for_task is done, its record emitted
    // before this.
    void stopDone();

    // Saved state for the preferences.
    void syncWorkedTime(const QMap<int, int>& timePerTask);
    void selectedTaskIdChangedEx(int taskId);
    void updateRunningTaskName(const QString& newRunningTaskName);
    void signalSaveTasksTime(const QMap<int, int>& estimated, const QMap<int, int>& tracked);

    // State and events for Base.
    void runningTaskIdChanged(int taskId);
    void runningTaskIdChangedEx(int taskId);
    void sig_return_permissions(int per);
    void sig_totalCurrentTaskTime(const QString& str);
    void prevRunningTaskIdChanged(int taskId);
    void sig_runningTaskId(int id);
    void isIdleChanged(bool isIdle);
    void activeTaskIdChanged(int activeTaskId);
    void currentTaskTimeRatioChanged(int currentTaskTimeRatio);
    void idleFormatStringChanged(const QString& idleFormatString);
    void totalTodayWorkTimeChanged(const QString& totalTodayWorkTime);
    void totalStoppedSelectedTaskTimeChanged(const QString& totalStoppedSelectedTaskTime);
    void totalCurrentTaskTimeChanged(const QString& totalCurrentTaskTime);
    void selectedTaskIdChanged(int selectedTaskId);
    void currentDateChanged(const QString& currentDate);
    void signalNewScreenshot();
    void signalUserBecameEnabled();
    void userNotAfk(const QString& strIdleInterval);
    void idleDetected();
    void signalKbdMouseFail();
    void signalNotifyExceedingEstimated(int taskId, int percent);
    void signalInvalidTask(bool organizationChanged);
    void sig_is_idle(bool is_idle);
    void sendTotalCurrentTaskTime(const QString& time);

private:
    // A stop the member did not ask for: its cause goes to the log, then the task stops as a
    // stop from the timer would.
    void stopUnrequested(const QString& cause);
    void finishIdle(bool userIsBack);
    // Ends an idle period because tracking stopped, not because the user came back.
    void dropIdle();
    // Ends the run's tick and input readers once its interval was credited or dropped.
    void haltTracking();
    void announceSelection();
    void sendTrackingActivity(int isRunning);
    void announceClock();
    void checkTaskTimeRatio(int taskId, int oldTracked, int oldEstimated, int newTracked,
                            int newEstimated);
    void addTaskTrackedTime(int taskId, int seconds);
    void creditInterval();
    void restoreState(const QMap<int, int>& estimated, const QMap<int, int>& tracked,
                      bool check_wtime, const QMap<int, int>& work_time, int r_task_id,
                      int s_task_id, bool camera_use, const QString& camera_name);
    int runningTaskSeconds() const;

    std::unique_ptr<TrackingActivity> m_trackingActivity;
    QTimer* m_taskTimer = nullptr;
    QDate m_storedDate;
    int m_selectedTaskId = 0;
    int m_runningTaskId = 0;
    int m_prevRunningTaskId = 0;
    int m_tickCounter = 0;
    int m_intervalSeconds = 0;
    QMap<int, int> m_workTime;
    bool m_disabled = false;
    QMap<int, int> m_estimated;
    QMap<int, int> m_tracked;
    bool m_idleSeen = false;
    qint64 m_lastIdleLength = 0;
    qint64 m_idleSinceInput = 0;
    bool m_backFromIdle = false;
    int m_curTaskStatus = 0;
    int m_teamId = 0;
    bool m_clockShown = true;

    friend class TestEndToEnd;
    friend class TestServiceRoads;
};
