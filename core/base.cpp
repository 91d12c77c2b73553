#include "core/base.h"

#include "core/version.h"
#include "models/savedlists.h"
#include "monitoring/cameraloader.h"
#include "monitoring/camerasource.h"
#include "monitoring/screenmonitor.h"
#include "network/network.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QEventLoop>
#include <QSemaphore>
#include <QThread>

#include <memory>

namespace {

// Long enough for a worker to finish what it is doing, short enough that a stuck worker cannot
// keep the process from exiting.
constexpr int cStopTimeoutMs = 10000;

// Runs f in obj's thread and waits for it, at most timeoutMs. The semaphore is shared with the
// queued call, so a call that runs after the wait gave up touches nothing that is gone.
template<typename F> bool callInThreadAndWait(QObject* obj, F f, int timeoutMs)
{
    auto done = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(
        obj,
        [f, done]() {
            f();
            done->release();
        },
        Qt::QueuedConnection);
    return done->tryAcquire(1, timeoutMs);
}

// The member and service whose lists the saved copies are.
const QString cFileListsOwner = QStringLiteral("data_owner");

QByteArray listsOwnerText(int userId, bool staged)
{
    return QByteArray::number(userId) + (staged ? " staging" : " production");
}

// Lists of one member are never shown to another: the lists on screen and on disk go, and the
// new member's come with the next refresh. Lists saved before their owner was noted are the
// member's when adoptUnowned holds.
void keepSavedListsOf(Models& models, int userId, bool staged, bool adoptUnowned)
{
    const QByteArray owner = listsOwnerText(userId, staged);
    const QByteArray saved = readSavedFile(cFileListsOwner).trimmed();
    if (saved == owner)
        return;
    if (!saved.isEmpty() || !adoptUnowned) {
        if (!saved.isEmpty())
            qDebug() << "Saved lists of another member are dropped";
        models.onUpdateTaskModel({});
        models.onUpdateProjectModel({});
        models.onUpdateClientsModel({});
        models.onUpdateContactModel({});
        models.onUpdateMembershipModel({});
        models.onUpdateTeamModel({});
        models.onUpdateOrganizationModel({});
        models.onUpdateOrganization(0, QString());
    }
    writeSavedFile(cFileListsOwner, owner);
}

} // namespace

// Stores a worker's value and announces it, also when it is unchanged: the user interface
// re-reads on every announcement.
template<typename Sender, typename Arg, typename T>
static void mirror(Base* base, Sender* sender, void (Sender::*signal)(Arg), T Base::*value,
                   void (Base::*changed)())
{
    QObject::connect(sender, signal, base, [base, value, changed](Arg v) {
        base->*value = v;
        if (changed)
            emit(base->*changed)();
    });
}

Base::Base(QObject* parent)
    : QObject(parent)
{
    qDebug() << "Start: " << cBuiltInVersion;

    m_monitor = new ScreenMonitor;
    m_monitorThread = new QThread(this);
    m_monitor->moveToThread(m_monitorThread);
    connect(m_monitorThread, &QThread::started, m_monitor, &ScreenMonitor::on_start_thr);

    auto* network = new Network;
    m_network = network;
    m_networkThread = new QThread(this);
    network->moveToThread(m_networkThread);
    connect(m_networkThread, &QThread::started, network, &Network::on_start_thr);

    connectRequests();
    connectNetworkToGuiThread();
    connectMonitorToWorkers();
    connectResults();

    if (m_prefs.isLaunched())
        m_gui.skipWelcomeScreen();
    m_gui.changeIconMode(m_prefs.showIconMode());
    m_offlineStorage.onUpdatePublicKey(m_prefs.publicKey());
    // What is on disk from before owners were noted belongs to the member of the preferences,
    // who is the one signed in on production.
    m_offlineStorage.adoptUnownedUploads(m_prefs.userId());
    if (m_prefs.userId() > 0)
        keepSavedListsOf(m_models, m_prefs.userId(), false, true);

    m_networkThread->start(QThread::InheritPriority);
    m_monitorThread->start(QThread::InheritPriority);
}

Base::~Base()
{
    stopWorkers();
}

void Base::connectRequests()
{
    Network* network = m_network;

    connect(this, &Base::sig_setCredentials, network, &Network::setCredentials);
    connect(this, &Base::sig_set_team_id, m_monitor, &ScreenMonitor::set_runningTaskTeamId);
    connect(this, &Base::sig_set_team_id, network, &Network::set_runningTaskTeamId);
    connect(this, &Base::sig_get_task_status, network, &Network::onGetallTaskstatus);
    connect(this, &Base::sig_get_is_online, network, &Network::get_is_online);
    connect(this, &Base::sig_get_staged, network, &Network::get_is_staged);
    connect(this, &Base::sig_set_task_notification, network, &Network::set_task_notifcation);
    connect(this, &Base::sig_signOut, network, &Network::signOut);
    connect(this, &Base::sig_apiUpdateAll, network, &Network::apiUpdateAll);
    connect(this, &Base::sig_checkUpdate, network, &Network::checkUpdate);
    connect(this, &Base::sig_setCurrentOrganization, network, &Network::setCurrentOrganization);
    connect(this, &Base::sig_apiCreateNewTask, network, &Network::apiCreateNewTask);
    connect(this, &Base::sig_apiDeleteTask, network, &Network::apiDeleteTask);
    connect(this, &Base::sig_apiCreateNewProject, network, &Network::apiCreateNewProject);
    connect(this, &Base::sig_apiEditTask, network, &Network::apiEditTask);
    connect(this, &Base::sig_resetOffline, network, &Network::resetOffline);
    connect(this, &Base::sig_apiCompleteTask, network, &Network::apiCompleteTask);
    connect(this, &Base::sig_userLogin, network, &Network::userLogin);
    connect(this, &Base::sig_userName, network, &Network::get_userName);
    connect(this, &Base::sig_set_new_stage, network, &Network::setIsStaged);
    connect(this, &Base::sig_set_pub_key, network, &Network::set_bub_key);
    connect(this, &Base::sig_check_disable, network, &Network::checkDisabledUser);
    connect(this, &Base::sig_check_budget, network, &Network::checkBudgetProject);

    connect(this, &Base::sig_getPermissions, m_monitor, &ScreenMonitor::getPermissions);
    connect(this, &Base::sig_get_totalCurrentTaskTime, m_monitor,
            &ScreenMonitor::get_totalCurrentTaskTime);
    connect(this, &Base::sig_selectTask, m_monitor, &ScreenMonitor::selectTask);
    connect(this, &Base::sig_get_runningTaskId, m_monitor, &ScreenMonitor::get_runningTaskId);
    connect(this, &Base::sig_set_curTaskStatus, m_monitor, &ScreenMonitor::set_curTaskStatus);
    connect(this, &Base::sig_toggleTaskTimer, m_monitor, &ScreenMonitor::toggleTaskTimer);
    connect(this, &Base::sig_get_is_idle, m_monitor, &ScreenMonitor::get_is_idle);
    connect(this, &Base::sig_stop_monitoring, m_monitor, &ScreenMonitor::stopMonitoring);
    connect(this, &Base::sig_after_start_thr, m_monitor, &ScreenMonitor::after_start_thr);
    connect(this, &Base::sig_deselect_task, m_monitor, &ScreenMonitor::deselectTask);
    connect(this, &Base::sig_update_camera, m_monitor, &ScreenMonitor::re_init_camera);
    connect(this, &Base::sig_resume_task, m_monitor, &ScreenMonitor::resume_task);
    connect(this, &Base::sig_stop_for_organization, m_monitor,
            &ScreenMonitor::stop_for_organization);
    connect(this, &Base::sig_stop_for_budget, m_monitor, &ScreenMonitor::stop_for_budget);
    connect(this, &Base::sig_stop_for_sign_out, m_monitor, &ScreenMonitor::stop_for_sign_out);
    connect(this, &Base::sig_stop_for_task, m_monitor, &ScreenMonitor::stop_for_task);
    connect(this, &Base::sig_setClockShown, m_monitor, &ScreenMonitor::setClockShown);
}

void Base::connectNetworkToGuiThread()
{
    Network* network = m_network;

    connect(network, &Network::updateTaskList, &m_models, &Models::onUpdateTaskModel);
    connect(network, &Network::updateProjectList, &m_models, &Models::onUpdateProjectModel);
    connect(network, &Network::updateClientsList, &m_models, &Models::onUpdateClientsModel);
    connect(network, &Network::updateMembership, &m_models, &Models::onUpdateMembershipModel);
    connect(network, &Network::updateOrganizationList, &m_models,
            &Models::onUpdateOrganizationModel);
    connect(network, &Network::addAndEncryptRequest, &m_offlineStorage,
            &OfflineStorage::onAddAndEncryptRequest);
    connect(network, &Network::clearRequest, &m_offlineStorage, &OfflineStorage::onClearRequest);
    connect(network, &Network::clearRequestOffline, &m_offlineStorage,
            &OfflineStorage::on_clear_request_offline);
    connect(network, &Network::updatePublicKey, &m_offlineStorage,
            &OfflineStorage::onUpdatePublicKey);
    // The stored key seals production uploads at the next start; a staging key is never kept.
    connect(network, &Network::updatePublicKey, this, [this](const QByteArray& key) {
        if (!m_isStaged)
            m_prefs.onUpdatePublicKey(key);
    });
    connect(network, &Network::updateOrganization, &m_models, &Models::onUpdateOrganization);
    connect(network, &Network::signalAddScreenshotUrlOffline, &m_offlineStorage,
            &OfflineStorage::slot_add_data_url);
    connect(network, &Network::signalAddPhotoUrlOffline, &m_offlineStorage,
            &OfflineStorage::slot_add_data_url);
    connect(network, &Network::saveLatestUpdateCheckDate, &m_prefs,
            &Prefs::onSaveLatestUpdateCheckDate);
    connect(network, &Network::getLatestUpdateCheckDate, &m_prefs,
            &Prefs::onGetLatestUpdateCheckDate);
    connect(network, &Network::signalNewUpdate, &m_updater, &Updater::setDownloadUrl);
    connect(network, &Network::signalUpdateCheckFailed, &m_updater, &Updater::signalCheckFailed);
    connect(network, &Network::sig_uploadPendingRequests, &m_offlineStorage,
            &OfflineStorage::onUploadPendingRequests);
    connect(network, &Network::uploadStarted, &m_offlineStorage, &OfflineStorage::onUploadStarted);
    connect(network, &Network::uploadFinished, &m_offlineStorage,
            &OfflineStorage::onUploadFinished);
    connect(network, &Network::uploadRefused, &m_offlineStorage, &OfflineStorage::onUploadRefused);
    connect(network, &Network::uploadDeferred, &m_offlineStorage,
            &OfflineStorage::onUploadDeferred);
    connect(network, &Network::queueOwnerChanged, &m_offlineStorage,
            &OfflineStorage::onOwnerChanged);

    connect(network, &Network::updateTaskList, m_monitor, &ScreenMonitor::onUpdateTaskList);
    connect(network, &Network::todayWorkedTime, m_monitor, &ScreenMonitor::onTotalWorkedInit);
    connect(network, &Network::trackingRefused, m_monitor, &ScreenMonitor::stop_for_refusal);
    connect(network, &Network::disableTracking, m_monitor, &ScreenMonitor::onTrackingDisabled);
    connect(network, &Network::signalAddScreenshotUrl, m_monitor,
            &ScreenMonitor::signalAddScreenshotUrl);
    connect(network, &Network::signalAddPhotoUrl, m_monitor, &ScreenMonitor::signalAddPhotoUrl);
    connect(network, &Network::signalStartTask, m_monitor, &ScreenMonitor::onStartTask);
    connect(network, &Network::signalUpdateTaskTime, m_monitor, &ScreenMonitor::onUpdateTaskTime);
    connect(network, &Network::updateSettings, m_monitor, &ScreenMonitor::onUpdateSettings);
    connect(network, &Network::updateTodayTracked, m_monitor, &ScreenMonitor::onUpdateTodayTracked);

    connect(&m_offlineStorage, &OfflineStorage::resendScreenMonitorData, network,
            &Network::onResendScreenMonitorData);
    connect(&m_offlineStorage, &OfflineStorage::resendScreenMonitorDataOffline, network,
            &Network::onResendScreenMonitorDataOffline);
    connect(&m_offlineStorage, &OfflineStorage::resendImageData, network,
            &Network::onResendScreenshot);
    connect(&m_offlineStorage, &OfflineStorage::resendPhotoData, network,
            &Network::on_resend_photo);
    connect(&m_offlineStorage, &OfflineStorage::resendImageDataOffline, network,
            &Network::onResendScreenshotOffline);
    connect(&m_updater, &Updater::signalSetOffline, network, &Network::onSetOffline);
}

void Base::connectMonitorToWorkers()
{
    Network* network = m_network;

    connect(m_monitor, &ScreenMonitor::sendScreenMonitorData, network,
            &Network::onSendScreenMonitorData);

    // The monitor's two questions are answered in the monitor thread from state that is safe to
    // read there. Neither may wait for the GUI thread, which waits for the monitor at shut-down.
    const CompletedTaskIds* completed = &m_models.completedTaskIds();
    connect(
        m_monitor, &ScreenMonitor::isCompleted, m_monitor,
        [completed](int taskId) { return completed->contains(taskId); }, Qt::DirectConnection);

    connect(m_monitor, &ScreenMonitor::signalTaskStarted, network, &Network::onSetTaskInProgress);
    connect(m_monitor, &ScreenMonitor::checkSystemTime, network, &Network::onCheckSystemTime);
    connect(m_monitor, &ScreenMonitor::updateTodayTime, network, &Network::getTodayTrackedTask);
    connect(m_monitor, &ScreenMonitor::signalSendScreenshot, network, &Network::onSendScreenshot);
    connect(m_monitor, &ScreenMonitor::signalSendPhoto, network, &Network::on_send_photo);
    connect(m_monitor, &ScreenMonitor::signalRepeatUserDisabled, network,
            &Network::onRepeatUserDisabled);
    connect(m_monitor, &ScreenMonitor::syncWorkedTime, &m_prefs, &Prefs::onSaveWorkTime);
    connect(m_monitor, &ScreenMonitor::selectedTaskIdChangedEx, &m_prefs,
            &Prefs::onSaveSelectedTaskId);
    connect(m_monitor, &ScreenMonitor::updateRunningTaskName, &m_prefs,
            &Prefs::onSaveRunningTaskName);
    connect(m_monitor, &ScreenMonitor::signalSaveTasksTime, &m_prefs, &Prefs::onSaveTasksTime);

    // Network::isOffline reads an atomic flag. The monitor thread ends before the network
    // object is deleted (see stopWorkers), so the call never outlives it.
    connect(m_monitor, &ScreenMonitor::signalIsOffline, network, &Network::isOffline,
            Qt::DirectConnection);

    connect(m_monitor, &ScreenMonitor::runningTaskIdChanged, &m_gui, &Gui::onRunningTaskIdChanged);
}

void Base::connectResults()
{
    Network* network = m_network;

    connect(network, &Network::updateCredentials, this, &Base::onUpdateCredentials);
    connect(network, &Network::updateTaskListSt, this, &Base::onUpdateTaskListSt);
    mirror(this, network, &Network::update_user_role, &Base::m_role, &Base::user_role_changed);
    connect(network, &Network::signalOpenWindow, this,
            [this](Defines::Window wnd) { m_gui.showWindow(wnd, -2); });
    mirror(this, network, &Network::isOfflineChanged, &Base::m_isOffline, &Base::isOfflineChanged);
    mirror(this, network, &Network::lastUpdatedDateChanged, &Base::m_lastUpdatedDate,
           &Base::lastUpdatedDateChanged);
    mirror(this, network, &Network::loginErrorStringChanged, &Base::m_loginErrorString,
           &Base::loginErrorStringChanged);
    mirror(this, network, &Network::isStagedChanged, &Base::m_isStaged, &Base::isStagedChanged);
    connect(network, &Network::signalChangeUpdateStatus, this, &Base::signalChangeUpdateStatus);
    connect(network, &Network::signalWindowRejectedUserDisabled, this,
            &Base::signalWindowRejectedUserDisabled);
    connect(network, &Network::signalWindowRejectedDailyTimeLimit, this,
            &Base::signalWindowRejectedDailyTimeLimit);
    connect(network, &Network::sig_event_rejected, this, &Base::sig_event_rejected);
    connect(network, &Network::signalWindowRejectedWeeklyTimeLimit, this,
            &Base::signalWindowRejectedWeeklyTimeLimit);
    connect(network, &Network::signalWindowRejectedWeekday, this,
            &Base::signalWindowRejectedWeekday);
    connect(network, &Network::signalShowIncorrectTime, this, &Base::signalShowIncorrectTime);
    connect(network, &Network::signalTaskCompleted, this, &Base::signalTaskCompleted);
    connect(network, &Network::signalShowNotification, this, &Base::signalShowNotification);
    connect(network, &Network::siganlCloseWindows, this, &Base::siganlCloseWindows);
    connect(network, &Network::signalSelectServer, this, &Base::signalSelectServer);
    // The answer carries the offline flag: true means offline.
    mirror(this, network, &Network::sig_is_online, &Base::m_isOffline, &Base::isOfflineChanged);
    mirror(this, network, &Network::sig_staged, &Base::m_isStaged, &Base::isStagedChanged);
    connect(network, &Network::signalWindowUserNotVerified, this,
            &Base::signalWindowUserNotVerified);
    connect(network, &Network::signalWindowBudgetLimit, this, &Base::onBudgetLimit);
    connect(network, &Network::taskRequestFinished, this, &Base::signalTaskRequestFinished);

    connect(m_monitor, &ScreenMonitor::runningTaskIdChangedEx, this,
            &Base::onRunningTaskIdChangedEx);
    connect(m_monitor, &ScreenMonitor::stopDone, this, [this] {
        if (!m_afterMonitorStop.isEmpty())
            m_afterMonitorStop.takeFirst()();
    });
    mirror(this, m_monitor, &ScreenMonitor::sig_return_permissions, &Base::m_permissions, nullptr);
    mirror(this, m_monitor, &ScreenMonitor::sig_totalCurrentTaskTime, &Base::m_totalCurrentTaskTime,
           nullptr);
    mirror(this, m_monitor, &ScreenMonitor::prevRunningTaskIdChanged, &Base::m_prevRunningTaskId,
           nullptr);
    connect(m_monitor, &ScreenMonitor::runningTaskIdChanged, this, [this](int taskId) {
        setRunningTaskId(taskId);
        emit runningTaskIdChanged();
    });
    // Start-up answer: stored without a change signal; bindings see it at the next change.
    connect(m_monitor, &ScreenMonitor::sig_runningTaskId, this, &Base::setRunningTaskId);
    mirror(this, m_monitor, &ScreenMonitor::isIdleChanged, &Base::m_isIdle, &Base::isIdleChanged);
    mirror(this, m_monitor, &ScreenMonitor::activeTaskIdChanged, &Base::m_activeTaskId,
           &Base::activeTaskIdChanged);
    // The ratio has no change signal of its own; its property is re-read with the active task.
    mirror(this, m_monitor, &ScreenMonitor::currentTaskTimeRatioChanged,
           &Base::m_currentTaskTimeRatio, &Base::activeTaskIdChanged);
    mirror(this, m_monitor, &ScreenMonitor::idleFormatStringChanged, &Base::m_idleFormatString,
           &Base::idleFormatStringChanged);
    mirror(this, m_monitor, &ScreenMonitor::totalTodayWorkTimeChanged, &Base::m_totalTodayWorkTime,
           &Base::totalTodayWorkTimeChanged);
    mirror(this, m_monitor, &ScreenMonitor::totalStoppedSelectedTaskTimeChanged,
           &Base::m_totalStoppedSelectedTaskTime, &Base::totalStoppedSelectedTaskTimeChanged);
    mirror(this, m_monitor, &ScreenMonitor::totalCurrentTaskTimeChanged,
           &Base::m_totalCurrentTaskTime, &Base::totalCurrentTaskTimeChanged);
    mirror(this, m_monitor, &ScreenMonitor::selectedTaskIdChanged, &Base::m_selectedTaskId,
           &Base::selectedTaskIdChanged);
    mirror(this, m_monitor, &ScreenMonitor::currentDateChanged, &Base::m_currentDate,
           &Base::currentDateChanged);
    connect(m_monitor, &ScreenMonitor::signalNewScreenshot, this, &Base::signalNewScreenshot);
    connect(m_monitor, &ScreenMonitor::signalUserBecameEnabled, this,
            &Base::signalUserBecameEnabled);
    connect(m_monitor, &ScreenMonitor::userNotAfk, this, &Base::userNotAfk);
    connect(m_monitor, &ScreenMonitor::idleDetected, this, &Base::idleDetected);
    connect(m_monitor, &ScreenMonitor::signalKbdMouseFail, this, &Base::signalKbdMouseFail);
    connect(m_monitor, &ScreenMonitor::signalNotifyExceedingEstimated, this,
            &Base::signalNotifyExceedingEstimated);
    connect(m_monitor, &ScreenMonitor::signalInvalidTask, this, &Base::signalInvalidTask);
    mirror(this, m_monitor, &ScreenMonitor::sig_is_idle, &Base::m_isIdle, &Base::isIdleChanged);

    m_knownOrganization = m_models.currentOrganization();
    connect(&m_models, &Models::currentOrganizationChanged, this,
            &Base::onCurrentOrganizationChanged);
}

void Base::run()
{
    int userId = 0;
    const QString token = m_prefs.credentials(userId);
    m_userId = userId;
    const bool signedIn = userId > 0 && !token.isEmpty();
    m_signedIn = signedIn;
    if (signedIn) {
        m_gui.skipLoginScreen();
        emit sig_setCredentials(userId, token);
    }

    emit sig_set_pub_key(m_prefs.publicKey());
    emit sig_get_task_status();
    emit sig_get_is_online();
    emit sig_get_staged();
    emit sig_set_task_notification(m_prefs.isShowNotificationProjectTask());

    // Where the window system is not supported the user only sees a message; resuming the
    // recorded task there would track time nobody can stop. It stays recorded for next time.
    int taskToResume = m_gui.isWindowingSystemOk() ? m_prefs.getRunningTaskId() : 0;
    // Without a signed-in member nothing may be recorded: what would be taken could be posted
    // for nobody, or end up with whoever signs in next. The task waits for its own member.
    if (!signedIn && taskToResume != 0) {
        qDebug().nospace() << "Nobody is signed in: task " << taskToResume
                           << " waits for its member to sign in";
        m_heldTaskId = taskToResume;
        m_heldTaskUserId = userId;
        taskToResume = 0;
    }
    emit sig_after_start_thr(m_prefs.getTasksEstimatedTrackedTime(QStringLiteral("estimated")),
                             m_prefs.getTasksEstimatedTrackedTime(QStringLiteral("tracked")),
                             m_prefs.onCheckWorkTime(), m_prefs.onGetWorkTimeData(), taskToResume,
                             m_prefs.getSelectedTask(), m_prefs.isUseCamera(),
                             m_prefs.selectedCamera());

    emit sig_getPermissions();
    emit sig_get_runningTaskId();
    emit sig_get_totalCurrentTaskTime();
    emit sig_get_is_idle();
}

void Base::showMainWindow()
{
    m_gui.showWindow(Defines::Window::WindowMain, 0);
}

void Base::setClockShown(bool shown)
{
    emit sig_setClockShown(shown);
}

void Base::setIsStaged(bool newIsStaged)
{
    if (newIsStaged == m_isStaged)
        return;
    m_isStaged = newIsStaged;
    // A member signed in is signed out by the change: a running task first stops and its time
    // goes out under the server it was tracked on. Without a member the change goes at once,
    // ahead of the sign-in that may follow it.
    if (m_signedIn) {
        afterMonitorStop([this, newIsStaged] { emit sig_set_new_stage(newIsStaged); });
        emit sig_stop_for_sign_out();
    } else {
        emit sig_set_new_stage(newIsStaged);
    }
    emit isStagedChanged();
}

void Base::toggleTaskTimer(int prj_id, bool forceStart, bool onQuit, bool checkDisabled)
{
    set_show_some_notify(true);
    emit sig_check_disable();
    emit sig_check_budget(prj_id);
    emit sig_toggleTaskTimer(forceStart, onQuit, checkDisabled);
}

void Base::selectTask(int taskId)
{
    emit sig_set_curTaskStatus(m_models.getTaskStatus(taskId));
    emit sig_selectTask(taskId);
}

void Base::stopMonitoring()
{
    emit sig_stop_monitoring();
}

void Base::deselectTask()
{
    emit sig_deselect_task();
}

void Base::signOut()
{
    // The running task's last interval goes out for the member who tracked it, before the
    // network forgets them.
    afterMonitorStop([this] { emit sig_signOut(); });
    emit sig_stop_for_sign_out();
}

void Base::afterMonitorStop(std::function<void()> next)
{
    m_afterMonitorStop.append(std::move(next));
}

void Base::apiUpdateAll()
{
    emit sig_apiUpdateAll();
}

void Base::checkUpdate(bool quiet)
{
    emit sig_checkUpdate(quiet);
}

void Base::setCurrentOrganization(int orgId)
{
    emit sig_setCurrentOrganization(orgId);
}

int Base::apiCreateNewTask(int priorityLevel, int clientId, int projectId,
                           const QString& projectName, const QString& name, const QString& dueDate,
                           const QString& description)
{
    const int token = ++m_lastTaskRequestToken;
    emit sig_apiCreateNewTask(priorityLevel, clientId, projectId, projectName, name, dueDate,
                              description, token);
    return token;
}

void Base::apiDeleteTask(int taskId)
{
    // A running task stops first, as the Stop button stops it: its last record goes out before
    // the deletion, for a task the service still has.
    afterMonitorStop([this, taskId] { emit sig_apiDeleteTask(taskId); });
    emit sig_stop_for_task(taskId, QStringLiteral("the task is deleted"));
}

void Base::apiCreateNewProject(int organizationId, int clientId, const QString& key,
                               const QString& name, const QString& dueDate, int projectManager,
                               const QString& userIds, const QString& groupIds, int projectLead,
                               const QString& watcherIds, const QString& description)
{
    emit sig_apiCreateNewProject(organizationId, clientId, key, name, dueDate, projectManager,
                                 userIds, groupIds, projectLead, watcherIds, description);
}

int Base::apiEditTask(int taskId, int priorityLevel, int clientId, int projectId,
                      const QString& name, const QString& dueDate, const QString& description,
                      const QString& comment, int status, int assigneeId)
{
    constexpr int cStatusOnHold = 3;
    const int token = ++m_lastTaskRequestToken;
    if (status != cStatusOnHold) {
        emit sig_apiEditTask(taskId, priorityLevel, clientId, projectId, name, dueDate, description,
                             comment, status, assigneeId, token);
        return token;
    }
    // A running task put on hold stops first, its time still tracked on a task in progress.
    afterMonitorStop([=] {
        emit sig_apiEditTask(taskId, priorityLevel, clientId, projectId, name, dueDate, description,
                             comment, status, assigneeId, token);
    });
    emit sig_stop_for_task(taskId, QStringLiteral("the task was put on hold"));
    return token;
}

void Base::resetOffline()
{
    emit sig_resetOffline();
}

void Base::apiCompleteTask(int taskId, const QString& task_st)
{
    emit sig_apiCompleteTask(taskId, task_st);
}

bool Base::userLogin(const QString& strEmail, const QString& strPassword, bool repeat)
{
    bool result = false;
    QEventLoop loop;
    // Queued into this thread, so an answer that comes before the loop runs waits for it.
    const auto connection = connect(
        m_network.data(), &Network::sig_res_login, this,
        [&](bool stat) {
            result = stat;
            loop.quit();
        },
        Qt::QueuedConnection);
    emit sig_userLogin(strEmail, strPassword, repeat);
    loop.exec();
    disconnect(connection);
    return result;
}

QString Base::userName()
{
    QString result;
    QEventLoop loop;
    const auto connection = connect(
        m_network.data(), &Network::sig_res_name, this,
        [&](const QString& name) {
            result = name;
            loop.quit();
        },
        Qt::QueuedConnection);
    emit sig_userName();
    loop.exec();
    disconnect(connection);
    return result;
}

QStringList Base::get_list_cam() const
{
    CameraProvider* cameras = CameraLoader::provider();
    return cameras ? cameras->cameraNames() : QStringList();
}

void Base::update_camera(bool is_use, const QString& camera_name)
{
    emit sig_update_camera(is_use, camera_name);
}

void Base::set_show_some_notify(bool st)
{
    m_showSomeNotify = st;
    emit show_some_notify_changed();
}

void Base::onUpdateCredentials(int userId, const QString& authToken)
{
    emit sig_stop_monitoring();

    m_signedIn = userId > 0 || !authToken.isEmpty();
    if (m_signedIn) {
        m_gui.showTimerScreen();
        m_gui.changeIconMode(m_prefs.showIconMode());
    } else {
        m_gui.showLoginScreen();
        m_gui.changeIconMode(1);
    }

    // The task windows compare a task's creator with the signed-in user, so the id follows
    // every sign-in and sign-out, stored or not.
    m_userId = userId;
    m_prefs.setUserId(userId);
    if (userId > 0)
        keepSavedListsOf(m_models, userId, m_isStaged, false);
    // Credentials of the staging server are never stored.
    if (!m_isStaged)
        m_prefs.updateCredentials(userId, authToken);

    m_prefs.setIsLaunched(true);
    m_gui.showWindow(Defines::Window::WindowNotificationLogin, userId);

    if (userId > 0)
        resumeOrForgetHeldTask(userId);
}

void Base::resumeOrForgetHeldTask(int signedInUserId)
{
    const int taskId = m_heldTaskId;
    if (taskId == 0)
        return;
    // The task was tracked by a member of the production service; a staging account with the
    // same id is somebody else, and only a production sign-in decides about it.
    if (m_isStaged) {
        qDebug().nospace() << "Staging sign-in: task " << taskId
                           << " still waits for its member on production";
        return;
    }
    m_heldTaskId = 0;
    if (signedInUserId == m_heldTaskUserId) {
        qDebug().nospace() << "Task " << taskId << " resumes for its member";
        emit sig_resume_task(taskId);
        return;
    }
    // Another member's time is not theirs to continue.
    qDebug().nospace() << "Another member signed in: task " << taskId << " is not resumed";
    m_prefs.onSaveRunningTaskId(0);
    m_prefs.onSaveRunningTaskName(QString());
}

void Base::onUpdateTaskListSt()
{
    // A task resumed at start began before any task list was known; its team is found only
    // now, and a list may also move a task to another team.
    if (m_runningTaskId != 0) {
        const int teamId = m_models.taskIdToTeamId(m_runningTaskId);
        if (teamId != m_runningTaskTeamId) {
            m_runningTaskTeamId = teamId;
            emit sig_set_team_id(teamId);
        }
    }

    if (!m_firstTaskList)
        return;
    m_firstTaskList = false;
    emit sig_set_curTaskStatus(m_models.getTaskStatus(m_prefs.getSelectedTask()));
}

void Base::onBudgetLimit(const QString& msg)
{
    if (m_runningTaskId != 0)
        emit sig_stop_for_budget();
    emit signalWindowBudgetLimit(msg);
}

void Base::onCurrentOrganizationChanged()
{
    const int previous = m_knownOrganization;
    m_knownOrganization = m_models.currentOrganization();
    // The first organization the service names after a start without a saved one only sets
    // it; a change is one that differs from an organization the tracker already had. The
    // monitor decides, as it alone knows whether a task still runs, and tells the user once
    // the task has stopped.
    if (previous == 0 || previous == m_knownOrganization)
        return;
    emit sig_stop_for_organization();
}

void Base::onRunningTaskIdChangedEx(int taskId)
{
    // While a task waits for its member, the task stored to resume is theirs, whatever a
    // staging account tracks meanwhile.
    if (m_heldTaskId != 0 || taskId == m_prefs.getRunningTaskId())
        return;
    m_prefs.onSaveRunningTaskId(taskId);
    m_prefs.onSaveRunningTaskName(m_models.taskIdToTaskName(taskId));
}

void Base::setRunningTaskId(int taskId)
{
    m_runningTaskId = taskId;
    m_runningTaskTeamId = m_models.taskIdToTeamId(taskId);
    emit sig_set_team_id(m_runningTaskTeamId);
}

void Base::stopWorkers()
{
    // The monitor stops first and its thread ends before the network object goes away, so the
    // monitor's direct question to the network can never reach a deleted object.
    const bool monitorStopped = callInThreadAndWait(
        m_monitor, [monitor = m_monitor]() { monitor->stopMonitoring(); }, cStopTimeoutMs);
    if (!monitorStopped)
        qDebug() << "Shut-down: the monitor did not stop in time";
    m_monitorThread->quit();
    const bool monitorThreadEnded = m_monitorThread->wait(QDeadlineTimer(cStopTimeoutMs));

    bool networkThreadEnded = true;
    if (Network* network = m_network.data()) {
        const bool networkStopped = callInThreadAndWait(
            network,
            [network, deleteIt = monitorThreadEnded]() {
                network->on_stop_thr();
                if (deleteIt)
                    network->deleteLater();
            },
            cStopTimeoutMs);
        if (!networkStopped)
            qDebug() << "Shut-down: the network did not stop in time";
        m_networkThread->quit();
        networkThreadEnded = m_networkThread->wait(QDeadlineTimer(cStopTimeoutMs));
    }

    if (monitorThreadEnded) {
        delete m_monitor;
    } else {
        // A thread that is still running cannot be destroyed; it is left to the exiting
        // process rather than terminated in the middle of its work.
        qDebug() << "Shut-down: the monitor thread did not end in time";
        m_monitorThread->setParent(nullptr);
    }
    m_monitor = nullptr;

    if (!networkThreadEnded) {
        qDebug() << "Shut-down: the network thread did not end in time";
        m_networkThread->setParent(nullptr);
    }
}
