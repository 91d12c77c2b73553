#pragma once

#include "OfflineStorage/offlinestorage.h"
#include "core/defines.h"
#include "core/gui.h"
#include "core/prefs.h"
#include "core/updater.h"
#include "models/models.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class Network;
class QThread;
class ScreenMonitor;

// The controller: owns every back-end object, runs the network and monitor threads, wires them
// together and mirrors their state for the user interface.
class Base : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentDate READ currentDate NOTIFY currentDateChanged)
    Q_PROPERTY(int selectedTaskId READ selectedTaskId NOTIFY selectedTaskIdChanged)
    Q_PROPERTY(int runningTaskId READ runningTaskId NOTIFY runningTaskIdChanged)
    Q_PROPERTY(int activeTaskId READ activeTaskId NOTIFY activeTaskIdChanged)
    Q_PROPERTY(
        QString totalCurrentTaskTime READ totalCurrentTaskTime NOTIFY totalCurrentTaskTimeChanged)
    Q_PROPERTY(QString totalStoppedSelectedTaskTime READ totalStoppedSelectedTaskTime NOTIFY
                   totalStoppedSelectedTaskTimeChanged)
    Q_PROPERTY(QString totalTodayWorkTime READ totalTodayWorkTime NOTIFY totalTodayWorkTimeChanged)
    Q_PROPERTY(QString idleFormatString READ idleFormatString NOTIFY idleFormatStringChanged)
    Q_PROPERTY(int currentTaskTimeRatio READ getSelectedTaskTimeRatio NOTIFY activeTaskIdChanged)
    Q_PROPERTY(bool isIdle READ getIsIdle NOTIFY isIdleChanged)
    Q_PROPERTY(QString mRole READ get_user_role NOTIFY user_role_changed)
    Q_PROPERTY(bool show_some_notify READ get_show_some_notify NOTIFY show_some_notify_changed)
    Q_PROPERTY(bool isOffline READ isOffline NOTIFY isOfflineChanged)
    Q_PROPERTY(QString lastUpdatedDate READ lastUpdatedDate NOTIFY lastUpdatedDateChanged)
    Q_PROPERTY(QString loginErrorString READ loginErrorString NOTIFY loginErrorStringChanged)
    Q_PROPERTY(bool isStaged READ getIsStaged WRITE setIsStaged NOTIFY isStagedChanged)

public:
    explicit Base(QObject* parent = nullptr);
    ~Base() override;

    void run();
    // Brings the main window to the front, as another start of the tracker asks.
    void showMainWindow();

    QString currentDate() const { return m_currentDate; }
    int selectedTaskId() const { return m_selectedTaskId; }
    int runningTaskId() const { return m_runningTaskId; }
    int activeTaskId() const { return m_activeTaskId; }
    QString totalCurrentTaskTime() const { return m_totalCurrentTaskTime; }
    QString totalStoppedSelectedTaskTime() const { return m_totalStoppedSelectedTaskTime; }
    QString totalTodayWorkTime() const { return m_totalTodayWorkTime; }
    QString idleFormatString() const { return m_idleFormatString; }
    int getSelectedTaskTimeRatio() const { return m_currentTaskTimeRatio; }
    bool getIsIdle() const { return m_isIdle; }
    QString get_user_role() const { return m_role; }
    bool get_show_some_notify() const { return m_showSomeNotify; }
    bool isOffline() const { return m_isOffline; }
    QString lastUpdatedDate() const { return m_lastUpdatedDate; }
    QString loginErrorString() const { return m_loginErrorString; }
    bool getIsStaged() const { return m_isStaged; }
    void setIsStaged(bool newIsStaged);
    // Whether the clock's texts are on screen; the monitor announces them only while they are.
    void setClockShown(bool shown);

    Q_INVOKABLE void toggleTaskTimer(int prj_id, bool forceStart = false, bool onQuit = false,
                                     bool checkDisabled = false);
    Q_INVOKABLE int getPermissions() const { return m_permissions; }
    Q_INVOKABLE void selectTask(int taskId);
    Q_INVOKABLE int prevRunningTaskId() const { return m_prevRunningTaskId; }
    Q_INVOKABLE void stopMonitoring();
    Q_INVOKABLE void deselectTask();
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void apiUpdateAll();
    Q_INVOKABLE void checkUpdate(bool quiet = false);
    Q_INVOKABLE void setCurrentOrganization(int orgId);
    // The task requests answer with a token; signalTaskRequestFinished reports the request's
    // outcome under it.
    Q_INVOKABLE int apiCreateNewTask(int priorityLevel, int clientId, int projectId,
                                     const QString& projectName, const QString& name,
                                     const QString& dueDate, const QString& description);
    Q_INVOKABLE int userId() const { return m_userId; }
    Q_INVOKABLE void apiDeleteTask(int taskId);
    Q_INVOKABLE void apiCreateNewProject(int organizationId, int clientId, const QString& key,
                                         const QString& name, const QString& dueDate,
                                         int projectManager, const QString& userIds,
                                         const QString& groupIds, int projectLead,
                                         const QString& watcherIds, const QString& description);
    Q_INVOKABLE int apiEditTask(int taskId, int priorityLevel, int clientId, int projectId,
                                const QString& name, const QString& dueDate,
                                const QString& description, const QString& comment, int status,
                                int assigneeId);
    Q_INVOKABLE void resetOffline();
    Q_INVOKABLE void apiCompleteTask(int taskId, const QString& task_st);
    Q_INVOKABLE bool userLogin(const QString& strEmail, const QString& strPassword,
                               bool repeat = false);
    Q_INVOKABLE QString userName();
    Q_INVOKABLE QStringList get_list_cam() const;
    Q_INVOKABLE void update_camera(bool is_use, const QString& camera_name);
    Q_INVOKABLE void set_show_some_notify(bool st);

signals:
    // Requests to the network thread.
    void sig_setCredentials(int userId, const QString& authToken);
    void sig_set_team_id(int id);
    void sig_get_task_status();
    void sig_get_is_online();
    void sig_get_staged();
    void sig_set_task_notification(bool st);
    void sig_signOut();
    void sig_apiUpdateAll();
    void sig_checkUpdate(bool quiet);
    void sig_setCurrentOrganization(int orgId);
    void sig_apiCreateNewTask(int priorityLevel, int clientId, int projectId,
                              const QString& projectName, const QString& name,
                              const QString& dueDate, const QString& description, int requestToken);
    void sig_apiDeleteTask(int id);
    void sig_apiCreateNewProject(int organizationId, int clientId, const QString& key,
                                 const QString& name, const QString& dueDate, int projectManager,
                                 const QString& userIds, const QString& groupIds, int projectLead,
                                 const QString& watcherIds, const QString& description);
    void sig_apiEditTask(int taskId, int priorityLevel, int clientId, int projectId,
                         const QString& name, const QString& dueDate, const QString& description,
                         const QString& comment, int status, int assigneeId, int requestToken);
    void sig_resetOffline();
    void sig_apiCompleteTask(int taskId, const QString& task_st);
    void sig_userLogin(const QString& strEmail, const QString& strPassword, bool repeat);
    void sig_userName();
    void sig_set_new_stage(bool st);
    void sig_set_pub_key(const QByteArray& key);
    void sig_check_disable();
    void sig_check_budget(int projectId);

    // Requests to the monitor thread.
    void sig_getPermissions();
    void sig_get_totalCurrentTaskTime();
    void sig_selectTask(int taskId);
    void sig_get_runningTaskId();
    void sig_set_curTaskStatus(int st);
    void sig_toggleTaskTimer(bool forceStart, bool onQuit, bool checkDisabled);
    void sig_get_is_idle();
    void sig_stop_monitoring();
    void sig_after_start_thr(const QMap<int, int>& estimated, const QMap<int, int>& tracked,
                             bool check_wtime, const QMap<int, int>& work_time, int r_task_id,
                             int s_task_id, bool camera_use, const QString& camera_name);
    void sig_deselect_task();
    void sig_update_camera(bool use, const QString& cameraName);
    void sig_resume_task(int taskId);
    void sig_stop_for_organization();
    void sig_stop_for_budget();
    void sig_stop_for_sign_out();
    void sig_stop_for_task(int taskId, const QString& cause);
    void sig_setClockShown(bool shown);

    // Property change signals.
    void currentDateChanged();
    void selectedTaskIdChanged();
    void runningTaskIdChanged();
    void activeTaskIdChanged();
    void totalCurrentTaskTimeChanged();
    void totalStoppedSelectedTaskTimeChanged();
    void totalTodayWorkTimeChanged();
    void idleFormatStringChanged();
    void isIdleChanged();
    void user_role_changed();
    void show_some_notify_changed();
    void isOfflineChanged();
    void lastUpdatedDateChanged();
    void loginErrorStringChanged();
    void isStagedChanged();

    // Events for the user interface.
    void signalNewScreenshot();
    void signalKbdMouseFail();
    void signalNotifyExceedingEstimated(int taskId, int percent);
    void signalInvalidTask(bool organizationChanged);
    void signalUserBecameEnabled();
    void userNotAfk(const QString& strIdleInterval);
    void idleDetected();
    void signalChangeUpdateStatus(bool start);
    void signalWindowRejectedUserDisabled(const QString& msg);
    void signalWindowRejectedDailyTimeLimit(bool isShiftEnabled, const QString& msg);
    void sig_event_rejected(const QString& msg);
    void signalWindowRejectedWeeklyTimeLimit(const QString& msg);
    void signalWindowRejectedWeekday(const QString& msg);
    void signalShowIncorrectTime();
    void signalTaskCompleted(int taskId);
    void signalShowNotification(const QString& msg);
    void siganlCloseWindows();
    void signalSelectServer();
    void signalWindowUserNotVerified();
    void signalWindowBudgetLimit(const QString& msg);
    // The process is asked to end from outside (the end of the desktop session, say): the user
    // interface quits as its own Quit does.
    void signalQuitRequested();
    // A create or edit request answered (ok), or refused or lost, with the service's message
    // when it gave one.
    void signalTaskRequestFinished(int requestToken, bool ok, const QString& message);

private:
    void connectRequests();
    void connectNetworkToGuiThread();
    void connectMonitorToWorkers();
    void connectResults();

    void onUpdateCredentials(int userId, const QString& authToken);
    void onUpdateTaskListSt();
    void onBudgetLimit(const QString& msg);
    void onRunningTaskIdChangedEx(int taskId);
    void onCurrentOrganizationChanged();
    void setRunningTaskId(int taskId);
    // The task recorded to resume when nobody is signed in at start waits for its member.
    void resumeOrForgetHeldTask(int signedInUserId);

    // Runs next once the monitor has finished the stop asked of it right after this call; the
    // stop's record has then been handed to the network, so whatever next sends reaches the
    // network thread behind it.
    void afterMonitorStop(std::function<void()> next);

    void stopWorkers();

    Gui m_gui;
    Models m_models;
    QPointer<Network> m_network;
    QThread* m_networkThread = nullptr;
    OfflineStorage m_offlineStorage;
    Prefs m_prefs;
    ScreenMonitor* m_monitor = nullptr;
    QThread* m_monitorThread = nullptr;
    Updater m_updater;

    QString m_currentDate;
    int m_selectedTaskId = 0;
    int m_runningTaskId = 0;
    // The team last sent for the running task.
    int m_runningTaskTeamId = 0;
    int m_activeTaskId = 0;
    QString m_totalCurrentTaskTime;
    QString m_totalStoppedSelectedTaskTime;
    QString m_totalTodayWorkTime;
    QString m_idleFormatString;
    int m_currentTaskTimeRatio = 0;
    bool m_isIdle = false;
    // The monitor grants every permission on Linux; starting at "all granted" keeps a slow
    // first answer from sending the launch into the permission notice.
    int m_permissions = 7;
    int m_prevRunningTaskId = 0;
    bool m_isOffline = false;
    QString m_lastUpdatedDate;
    QString m_loginErrorString;
    bool m_isStaged = false;
    int m_userId = 0;
    // Whether credentials are in use; the stored user id above may have none.
    bool m_signedIn = false;
    QString m_role;
    bool m_firstTaskList = true;
    bool m_showSomeNotify = false;
    // The organization the tracker had before the last report; 0 while none is known.
    int m_knownOrganization = 0;
    // The task to resume and the member who was tracking it, held while nobody is signed in.
    int m_heldTaskId = 0;
    int m_heldTaskUserId = 0;
    // What waits for the monitor's stops under way, in the order they were asked for.
    QList<std::function<void()>> m_afterMonitorStop;
    int m_lastTaskRequestToken = 0;

    friend class TestBase;
    friend class TestServiceRoads;
    friend class TestEndToEnd;
    friend class UiHost;
    friend class QmlBackend;
};
