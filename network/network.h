#pragma once

#include "core/defines.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <atomic>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Client of the service's REST interface. Lives in the network thread; every request reaches it
// as a queued call from Base and every result leaves it as a signal.
class Network : public QObject
{
    Q_OBJECT

public:
    explicit Network(QObject* parent = nullptr);
    ~Network() override;

    // The service's addresses come from the build settings; a local service (tests, the
    // stand-in) replaces them before the thread starts.
    void setApiBaseUrls(const QString& production, const QString& staging);

    // How long requests may stall, how often the userTracker check and the refresh may go out,
    // and how long the queue scan waits after start or the return of the connection. The
    // defaults are the tracker's; tests shorten them so that nothing waits real seconds.
    struct Intervals
    {
        int requestTimeoutMs = 30000;
        int uploadTimeoutMs = 120000;
        int refreshThrottleMs = 3000;
        int userTrackerThrottleMs = 5000;
        int pendingUploadDelayMs = 5000;
    };
    // Takes effect for every request sent after it, and for the timers: at the thread's start, or
    // at once when called in the running thread (a running timer starts over with its new length).
    void setIntervals(const Intervals& intervals);

    // A reply larger than this is aborted and fails like a broken one, so an endless reply
    // cannot fill memory. A task list of 100,000 tasks weighs about 100 MiB.
    static constexpr qint64 cDefaultReplyLimit = qint64(256) * 1024 * 1024;
    // For requests sent after it; tests lower it.
    void setReplyLimit(qint64 bytes) { m_replyLimit = bytes; }

    QString lastUpdatedDate() const;
    QString loginErrorString() const { return m_loginErrorString; }
    bool getIsStaged() const { return m_isStaged; }
    QString userName() const { return m_userName; }
    int userId() const { return m_userId; }

public slots:
    void on_start_thr();
    void on_stop_thr();

    void setCredentials(int userId, const QString& authToken);
    void set_runningTaskTeamId(int id);
    void onGetallTaskstatus();
    void get_is_online();
    void get_is_staged();
    void set_task_notifcation(bool st);
    void signOut();
    void apiUpdateAll();
    void checkUpdate(bool quiet);
    void setCurrentOrganization(int orgId);
    // A positive requestToken has the request's outcome reported by taskRequestFinished.
    void apiCreateNewTask(int priorityLevel, int clientId, int projectId,
                          const QString& projectName, const QString& name, const QString& dueDate,
                          const QString& description, int requestToken = 0);
    void apiDeleteTask(int id);
    void apiCreateNewProject(int organizationId, int clientId, const QString& key,
                             const QString& name, const QString& dueDate, int projectManager,
                             const QString& userIds, const QString& groupIds, int projectLead,
                             const QString& watcherIds, const QString& description);
    void apiEditTask(int taskId, int priorityLevel, int clientId, int projectId,
                     const QString& name, const QString& dueDate, const QString& description,
                     const QString& comment, int status, int assigneeId, int requestToken = 0);
    void resetOffline();
    void apiCompleteTask(int taskId, const QString& task_st);
    bool userLogin(const QString& email, const QString& password, bool repeat);
    void get_userName();
    void setIsStaged(bool st);
    void set_bub_key(const QByteArray& key);
    void checkDisabledUser();
    void checkBudgetProject(int projectId);

    void onSendScreenMonitorData(QJsonObject& jsonActivityData);
    void onSetTaskInProgress(int taskId);
    void onCheckSystemTime(int taskId);
    void getTodayTrackedTask();
    void onSendScreenshot(const QJsonObject& screenshotData);
    void on_send_photo(const QJsonObject& photoData);
    void onRepeatUserDisabled();

    // Queued uploads name the member and the service they were recorded under; one of anybody
    // else is not posted, whoever is signed in now.
    void onResendScreenMonitorData(const QByteArray& encryptedData, qlonglong requestId, int userId,
                                   bool staged);
    void onResendScreenMonitorDataOffline(const QByteArray& encryptedData, qlonglong requestId,
                                          int userId, bool staged);
    void onResendScreenshot(const QByteArray& encryptedData, qlonglong requestId, int userId,
                            bool staged);
    void on_resend_photo(const QByteArray& encryptedData, qlonglong requestId, int userId,
                         bool staged);
    void onResendScreenshotOffline(const QByteArray& encryptedData, qlonglong requestId, int userId,
                                   bool staged);
    void onSetOffline();
    void uploadPendingRequests();
    QByteArray encryptRequest(const QByteArray& body) const;

    // Thread-safe: the monitor asks it from its own thread through a direct connection, so the
    // answer never waits for the network thread's event loop.
    bool isOffline() const;

signals:
    // Lists for the models and the monitor.
    void updateTaskList(const QList<QJsonObject>& listTasks);
    void updateTaskListSt();
    void updateProjectList(const QList<QJsonObject>& listProjects);
    void updateClientsList(const QList<QJsonObject>& listClients);
    void updateMembership(const QList<QJsonObject>& listMembership);
    void updateOrganizationList(const QList<QJsonObject>& listOrganization);
    void updateOrganization(int organizationId, const QString& name);

    // Offline queue.
    void addAndEncryptRequest(qlonglong id, const QByteArray& data, bool creat_files, int type);
    void clearRequest(qlonglong id, int type);
    void clearRequestOffline(qlonglong id, int type);
    void updatePublicKey(const QByteArray& publicKey);
    void signalAddScreenshotUrlOffline(const QString& url, const QString& thumbnail_url,
                                       qlonglong time);
    void signalAddPhotoUrlOffline(const QString& url, const QString& thumbnail_url, qlonglong time);
    void sig_uploadPendingRequests();

    // Preferences and updates.
    void saveLatestUpdateCheckDate(const QString& date);
    void getLatestUpdateCheckDate();
    void signalNewUpdate(const QString& downloadUrl);
    // The update check got no answer (a network failure or an error status).
    void signalUpdateCheckFailed();

    // Monitor.
    void todayWorkedTime(int seconds);
    void disableTracking(bool disabled);
    // Emitted just before the refusal's disableTracking(true): why the service refused, for the
    // log line of the stop it brings.
    void trackingRefused(const QString& cause);
    void signalAddScreenshotUrl(const QString& url, const QString& thumbnail_url, qlonglong time);
    void signalAddPhotoUrl(const QString& url, const QString& thumbnail_url, qlonglong time);
    void signalStartTask(int taskId);
    void signalUpdateTaskTime(int taskId, int estimatedTime, int trackedTime, int consumedTime);
    void updateSettings(int timeout);
    void updateTodayTracked(const QMap<int, int>& mapTracked);
    void signalUpdatedAnimation();

    // State and events for Base and the user interface.
    void updateCredentials(int userId, const QString& authToken);
    void update_user_role(const QString& role);
    void signalOpenWindow(Defines::Window wnd);
    void isOfflineChanged(bool isOffline);
    void lastUpdatedDateChanged(const QString& lastUpdatedDate);
    void loginErrorStringChanged(const QString& loginErrorString);
    void isStagedChanged(bool newIsStaged);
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
    void sig_is_online(bool is_onl);
    void sig_staged(bool staged);
    void signalWindowUserNotVerified();
    void signalWindowBudgetLimit(const QString& msg);
    // The outcome of a create or edit request sent with a token: ok once the service stored it;
    // otherwise the service's own explanation, empty when it gave none or never answered.
    void taskRequestFinished(int requestToken, bool ok, const QString& message);

    // Uploads whose post is travelling: the offline queue leaves them alone until they end,
    // whatever the outcome.
    void uploadStarted(qlonglong id);
    void uploadFinished(qlonglong id);
    // The service refused the upload for good (a client error): posting it again cannot help.
    void uploadRefused(qlonglong id, int type, const QString& reason);
    // The upload did not get through this time (no connection, a timeout, a server error, a
    // redirect, a reply that does not confirm it); serviceFailed when an answer came that did
    // not take it, or the post timed out.
    void uploadDeferred(qlonglong id, int type, bool serviceFailed);
    // The member and the service that uploads recorded from now on belong to; user id 0 while
    // nobody is signed in.
    void queueOwnerChanged(int userId, bool staged);

    // Answers to the two calls Base waits for.
    void sig_res_login(bool stat);
    void sig_res_name(const QString& name);

private slots:
    void onNetworkFinishedRequest(QNetworkReply* pnetReply);
    void onUpdateAll();
    void onRefreshPauseOver();

private:
    enum class Verb { Get, Post, Delete };
    enum class Verdict { Unknown, Enabled, Disabled };

    QNetworkReply* send(int kind, Verb verb, const QString& path, const QByteArray& body = {});
    void sendUpload(int kind, const QString& path, const QByteArray& envelope, qlonglong rid);
    void sendQueuedUpload(int kind, const QString& path, const QByteArray& envelope, qlonglong rid,
                          int userId, bool staged);
    void reportUploadOutcome(QNetworkReply* reply, int kind, qlonglong rid, bool confirmed);
    void reportTaskOutcome(QNetworkReply* reply);
    void reportTaskNotSent(int requestToken);
    void announceQueueOwner();
    void sendLiveUpload(const QJsonObject& upload, int type, int kind, const QString& path);
    // A new sign-in, a sign-out or a change of server: replies to requests made before it are
    // no longer the member's of now.
    void beginSignInPeriod();
    // An activity record whose answer has not come yet, if any.
    QNetworkReply* recordInFlight() const;
    void guardReply(QNetworkReply* reply) const;
    void setLoginError(const QString& text);
    void setOffline(bool offline);
    void setAuthorization(const QString& token);
    void clearAuthorization();
    void onStagingFallback(const QString& loginError);

    void handleUserLogined(const QJsonObject& obj);
    void handleDisabledUser(const QJsonObject& obj);
    void handleUserTrackerBody(const QByteArray& body);
    void handleTasksReceived(const QJsonObject& obj);
    void handleProjectsReceived(const QJsonArray& array);
    void handleClientsReceived(const QJsonObject& obj);
    void handleOrganizationsReceived(const QJsonArray& array);
    void handleMembershipReceived(const QJsonObject& obj);
    void handleTodayTackedReceived(const QJsonObject& obj);
    void handleCurrentTeam(const QJsonValue& value);
    void handleTaskStatuses(const QJsonValue& value);
    void handleCurrentTime(const QJsonValue& value);
    void handleBudget(const QJsonValue& value);
    void handleUpdateCheck(const QJsonValue& value);
    // Each returns whether the reply confirmed the upload.
    // A reply of an earlier sign-in (current false) only settles the queue's bookkeeping.
    bool handleScreenshotReply(const QJsonValue& value, int kind, qlonglong rid, bool current);
    bool handleActivityReply(const QJsonValue& value, int kind, qlonglong rid, bool current);

    Intervals m_intervals;
    qint64 m_replyLimit = cDefaultReplyLimit;
    QNetworkAccessManager* m_manager = nullptr;
    QNetworkRequest m_template;
    QSslConfiguration m_sslConfiguration;
    QString m_apiBaseProduction;
    QString m_apiBaseStaging;
    QDateTime m_lastTaskListTime;
    QTimer* m_refreshTimer = nullptr;
    QTimer* m_updateLockoutTimer = nullptr;
    QTimer* m_disabledCheckTimer = nullptr;
    QTimer* m_disabledThrottleTimer = nullptr;
    QTimer* m_pendingUploadTimer = nullptr;
    QTimer* m_refreshThrottleTimer = nullptr;
    QString m_loginErrorString;
    // The sign-in waiting for its answer: one at a time, or its answer is handled twice.
    QPointer<QNetworkReply> m_loginReply;
    QString m_userName;
    QString m_userRole;
    int m_userId = 0;
    // Stamped on each request; see beginSignInPeriod.
    quint64 m_signInPeriod = 0;
    // Activity records posted so far, and whether the day's total waits for one in flight.
    quint64 m_recordsPosted = 0;
    bool m_todayWanted = false;
    std::atomic<bool> m_isOffline{false};
    int m_pendingRefresh = 0;
    // The member asked for a refresh during the pause after the last one: it follows the pause.
    bool m_refreshWanted = false;
    QJsonObject m_lastRejection;
    bool m_isStaged = false;
    bool m_updateCheckAllowed = true;
    QMap<QString, int> m_statusIds;
    bool m_taskNotification = true;
    int m_runningTaskTeamId = 0;
    QByteArray m_publicKey;
    Verdict m_verdict = Verdict::Unknown;
    bool m_stopped = false;
    QSet<qlonglong> m_uploadsInFlight;
    int m_announcedOwnerId = 0;
    bool m_announcedOwnerStaged = false;
};
