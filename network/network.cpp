#include "network/network.h"

#include "OfflineStorage/encryption.h"
#include "OfflineStorage/requestids.h"
#include "core/serviceconfig.h"
#include "core/version.h"

#include <QDebug>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QTimer>

#include <optional>

namespace {

const QString cUrlUserLogin = QStringLiteral("screenmonitor/user/login");
const QString cUrlCheckDisabledUser = QStringLiteral("screenmonitor/userTracker");
const QString cUrlCheckBudgetProject = QStringLiteral("screenmonitor/getProjectBudget/");
const QString cUrlClientsList = QStringLiteral("screenmonitor/client/list");
const QString cUrlComment = QStringLiteral("screenmonitor/comment/add");
const QString cUrlCreateNewTask = QStringLiteral("screenmonitor/task/create");
const QString cUrlDeleteTask = QStringLiteral("screenmonitor/task/delete/");
const QString cUrlEditTask = QStringLiteral("screenmonitor/task/edit/");
const QString cUrlGetCurrentTeam = QStringLiteral("screenmonitor/team/currentteam");
const QString cUrlGetCurrentTime = QStringLiteral("screenmonitor/getCurrentTime");
const QString cUrlMembership = QStringLiteral("screenmonitor/team/teamMember");
const QString cUrlOrganizations = QStringLiteral("screenmonitor/team/allteam");
const QString cUrlProjectList = QStringLiteral("screenmonitor/project/list");
const QString cUrlScreenMonitorData = QStringLiteral("screenmonitor/add");
const QString cUrlSwitchOrganization = QStringLiteral("screenmonitor/team/switch/");
const QString cUrlTaskList = QStringLiteral("screenmonitor/task/list");
const QString cUrlTrackerAppSettings = QStringLiteral("screenmonitor/getTrackerAppSettings");
const QString cUrlUpdatePrefix = QStringLiteral("tracker/download/checkUpdate");
const QString cUrlTodayTrackedTask = QStringLiteral("screenmonitor/getTodayTrackedTask");
const QString cUrlSaveImage = QStringLiteral("screenmonitor/saveScreenmonitorImage");
const QString cUrlSavePhoto = QStringLiteral("screenmonitor/uploadWorkingUserPhoto");
const QString cUrlGetAllTaskstatus = QStringLiteral("screenmonitor/task/getallTaskstatus");

const QByteArray cHeaderAccept = QByteArrayLiteral("Accept");
const QByteArray cHeaderContentType = QByteArrayLiteral("Content-Type");
const QByteArray cHeaderAuthorization = QByteArrayLiteral("Authorization");
const QByteArray cJsonValue = QByteArrayLiteral("application/json");

const QString cKeySuccess = QStringLiteral("success");
const QString cKeyId = QStringLiteral("id");
const QString cKeyName = QStringLiteral("name");
const QString cKeyEmail = QStringLiteral("email");
const QString cKeyPassword = QStringLiteral("password");
const QString cKeyOsType = QStringLiteral("osType");
const QString cKeyIsQA = QStringLiteral("isQA");
const QString cKeyToken = QStringLiteral("token");
const QString cKeyPublicKey = QStringLiteral("publickey");
const QString cKeyTeamId = QStringLiteral("team_id");
const QString cKeyTimezone = QStringLiteral("timezone");
const QString cKeyTimeTracking = QStringLiteral("timeTracking");
const QString cKeyMessage = QStringLiteral("message");
const QString cKeyReason = QStringLiteral("reason");
const QString cKeyIsVerified = QStringLiteral("isVerified");
const QString cKeyRole = QStringLiteral("role");
const QString cKeyActive = QStringLiteral("active");
const QString cKeyArchived = QStringLiteral("archived");
const QString cKeyQa = QStringLiteral("qa");
const QString cKeyIdleTimeOut = QStringLiteral("idle_time_out");
const QString cKeyTodayTime = QStringLiteral("todayTime");
const QString cKeyTasks = QStringLiteral("tasks");
const QString cKeyTask = QStringLiteral("task");
const QString cKeyTime = QStringLiteral("time");
const QString cKeyStatus = QStringLiteral("status");
const QString cKeyCurrentTime = QStringLiteral("currentTime");
const QString cKeyVersion = QStringLiteral("version");
const QString cKeyType = QStringLiteral("type");
const QString cKeyUrl = QStringLiteral("url");
const QString cKeyPriority = QStringLiteral("priority");
const QString cKeyClient = QStringLiteral("client");
const QString cKeyProjectId = QStringLiteral("project_id");
const QString cKeyTaskName = QStringLiteral("task_name");
const QString cKeyDueDate = QStringLiteral("due_date");
const QString cKeyDescription = QStringLiteral("description");
const QString cKeyAssignee = QStringLiteral("assignee");
const QString cKeyUserId = QStringLiteral("user_id");
const QString cKeyOffline = QStringLiteral("offline");
const QString cKeyScreenshotTime = QStringLiteral("screenshot_time");
const QString cKeyScreenshotUrl = QStringLiteral("screenshot_url");
const QString cKeyScreenshotThumbnailUrl = QStringLiteral("screenshot_thumbnail_url");
const QString cKeyTaskId = QStringLiteral("task_id");
const QString cKeyEstimateTime = QStringLiteral("estimateTime");
const QString cKeyTrackedTime = QStringLiteral("trackedTime");
const QString cKeyTaskConsumedTime = QStringLiteral("taskConsumedTime");

const QString cLocale = QStringLiteral("en-US");
const QString cFormatOutputLastUpdated = QStringLiteral("dddd, dd MMM yyyy, hh:mm AP");
const QString cFormatDateInput = QStringLiteral("d/MMM/yyyy");

enum Kind {
    kCreateTask = 3,
    kDeleteTask = 4,
    kEditTask = 5,
    kClients = 6,
    kCurrentTime = 7,
    kProjects = 8,
    kTasks = 9,
    kOrganizations = 10,
    kComment = 11,
    kMembership = 12,
    kCurrentTeam = 13,
    kSettings = 14,
    kTodayTracked = 15,
    kScreenshot = 16,
    kActivity = 17,
    kSwitchOrganization = 18,
    kLogin = 20,
    kUserTracker = 21,
    kBudget = 22,
    kUpdate = 23,
    kTaskStatuses = 25,
    kScreenshotOffline = 26,
    kActivityOffline = 27,
    kPhoto = 28,
};

constexpr int cTypeRecord = 1;
constexpr int cTypeScreenshot = 2;
constexpr int cTypePhoto = 3;
constexpr int cStatusInProgress = 22;

bool isUploadKind(int kind)
{
    return kind == kScreenshot || kind == kActivity || kind == kScreenshotOffline ||
           kind == kActivityOffline || kind == kPhoto;
}

int uploadType(int kind)
{
    switch (kind) {
    case kActivity:
    case kActivityOffline:
        return cTypeRecord;
    case kScreenshot:
    case kScreenshotOffline:
        return cTypeScreenshot;
    default:
        return cTypePhoto;
    }
}

// Replies about the service as a whole rather than the member signed in.
bool isAboutTheService(int kind)
{
    return kind == kUpdate || kind == kTaskStatuses;
}

const char* const cSignInPeriod = "signInPeriod";
// How many records had been posted when the day's total was asked for.
const char* const cRecordsPosted = "recordsPosted";

bool isListKind(int kind)
{
    return kind == kClients || kind == kProjects || kind == kTasks || kind == kOrganizations ||
           kind == kMembership || kind == kCurrentTeam;
}

QByteArray compact(const QJsonObject& obj)
{
    return QJsonDocument(obj).toJson(QJsonDocument::Compact);
}

QJsonValue payloadOf(const QByteArray& body)
{
    const QJsonObject obj = QJsonDocument::fromJson(body).object();
    const QJsonValue success = obj.value(cKeySuccess);
    return success.isUndefined() ? QJsonValue(obj) : success;
}

QList<QJsonObject> objectsOf(const QJsonArray& array)
{
    QList<QJsonObject> list;
    for (const QJsonValue& value : array) {
        if (value.isObject())
            list.append(value.toObject());
    }
    return list;
}

QList<QJsonObject> merged(const QJsonObject& obj, const QStringList& keys)
{
    QList<QJsonObject> list;
    for (const QString& key : keys)
        list += objectsOf(obj.value(key).toArray());
    return list;
}

QString timezoneText()
{
    const int offset = QDateTime::currentDateTime().offsetFromUtc();
    const int hours = offset / 3600;
    if (offset >= 3600)
        return QStringLiteral("GMT+") + QString::number(hours);
    if (offset <= -3600)
        return QStringLiteral("GMT") + QString::number(hours);
    return QStringLiteral("GMT");
}

// Seconds since the epoch of the calendar's day, or nothing when the text is not a date, so
// that a typo never reaches the service as 1 January 1970.
std::optional<qint64> dueDateSeconds(const QString& text)
{
    const QDate date = QLocale(QLocale::English).toDate(text, cFormatDateInput);
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
}

int successorStatus(int status)
{
    switch (status) {
    case 1:
        return 8;
    case 2:
        return 1;
    case 3:
    case 7:
    case 21:
        return 22;
    case 4:
    case 22:
        return 2;
    default:
        return 0;
    }
}

QString jsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Scheme, host and port: a redirect may only stay within them, since the request carries the
// member's token or password.
bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(443) == b.port(443);
}

int httpStatus(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Only a JSON object of a 2xx answer can confirm an upload: an empty body, an error page of a
// proxy or a maintenance page of the service says nothing about it, and neither does a
// redirect, which uploads do not follow.
bool mayConfirmUpload(const QNetworkReply* reply, const QByteArray& body)
{
    const int status = httpStatus(reply);
    return status >= 200 && status < 300 && QJsonDocument::fromJson(body).isObject();
}

// The service explains a refusal in the "message" of its reply, beside or inside its payload;
// nothing when it gave none.
QString refusalMessage(const QByteArray& body)
{
    QJsonValue message = QJsonDocument::fromJson(body).object().value(cKeyMessage);
    if (!message.isString())
        message = payloadOf(body).toObject().value(cKeyMessage);
    const QString text = message.toString();
    return text.trimmed().isEmpty() ? QString() : text;
}

qint64 wholeNumber(const QJsonValue& value)
{
    if (value.isString())
        return value.toString().toLongLong();
    return value.toInteger(0);
}

// Why a userTracker verdict refuses tracking, in our own words: the service's reason and
// message never reach the log.
QString refusalCause(const QJsonObject& verdict)
{
    const QString reason = verdict.value(cKeyReason).toString();
    if (reason == QLatin1String("inactive"))
        return QStringLiteral("the member's account is inactive");
    if (reason == QLatin1String("day-notAllowed"))
        return QStringLiteral("tracking is not allowed on this day");
    if (reason == QLatin1String("daily-limit"))
        return QStringLiteral("the daily time limit is reached");
    if (reason == QLatin1String("weekly-limit"))
        return QStringLiteral("the weekly time limit is reached");
    if (!reason.isEmpty())
        return QStringLiteral("no shift is scheduled");
    if (!verdict.contains(cKeyReason) && !verdict.value(cKeyIsVerified).toBool(true))
        return QStringLiteral("the member's account is not verified");
    return QStringLiteral("the service does not allow tracking");
}

} // namespace

Network::Network(QObject* parent)
    : QObject(parent)
    , m_apiBaseProduction(QString::fromUtf8(cApiBaseProduction))
    , m_apiBaseStaging(QString::fromUtf8(cApiBaseStaging))
{
}

Network::~Network() = default;

void Network::setApiBaseUrls(const QString& production, const QString& staging)
{
    m_apiBaseProduction = production;
    m_apiBaseStaging = staging;
}

void Network::setIntervals(const Intervals& intervals)
{
    m_intervals = intervals;
    const auto apply = [](QTimer* timer, int ms) {
        if (timer && timer->interval() != ms)
            timer->setInterval(ms);
    };
    apply(m_pendingUploadTimer, intervals.pendingUploadDelayMs);
    apply(m_disabledThrottleTimer, intervals.userTrackerThrottleMs);
    apply(m_refreshThrottleTimer, intervals.refreshThrottleMs);
}

void Network::on_start_thr()
{
    m_manager = new QNetworkAccessManager(this);
    m_refreshTimer = new QTimer(this);
    m_updateLockoutTimer = new QTimer(this);
    m_disabledCheckTimer = new QTimer(this);
    m_disabledThrottleTimer = new QTimer(this);
    m_pendingUploadTimer = new QTimer(this);
    m_refreshThrottleTimer = new QTimer(this);

    m_pendingUploadTimer->setInterval(m_intervals.pendingUploadDelayMs);
    m_pendingUploadTimer->setSingleShot(true);
    connect(m_pendingUploadTimer, &QTimer::timeout, this, &Network::uploadPendingRequests);
    m_pendingUploadTimer->start();

    // An extra authority (the local stand-in of the service) is added to the system's ones,
    // never in place of them, and verification stays on.
    m_sslConfiguration = QSslConfiguration::defaultConfiguration();
    const QString extraCa = QString::fromUtf8(cExtraCaCertificatesFile);
    if (!extraCa.isEmpty())
        m_sslConfiguration.addCaCertificates(QSslCertificate::fromPath(extraCa));

    m_template = QNetworkRequest();
    m_template.setRawHeader(cHeaderAccept, cJsonValue);
    m_template.setRawHeader(cHeaderContentType, cJsonValue);
    m_template.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Each redirect is checked by guardReply before it is followed.
    m_template.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                            QNetworkRequest::UserVerifiedRedirectPolicy);
    m_template.setSslConfiguration(m_sslConfiguration);

    connect(m_manager, &QNetworkAccessManager::finished, this, &Network::onNetworkFinishedRequest);

    m_refreshTimer->setInterval(600000);
    connect(m_refreshTimer, &QTimer::timeout, this, &Network::onUpdateAll);
    m_refreshTimer->start();

    m_updateLockoutTimer->setInterval(3540000);
    m_updateLockoutTimer->setSingleShot(true);
    connect(m_updateLockoutTimer, &QTimer::timeout, this, [this] { m_updateCheckAllowed = true; });

    QTimer::singleShot(10000, Qt::CoarseTimer, this, &Network::onUpdateAll);

    m_disabledCheckTimer->setTimerType(Qt::VeryCoarseTimer);
    m_disabledCheckTimer->setInterval(2000);
    m_disabledCheckTimer->setSingleShot(true);
    connect(m_disabledCheckTimer, &QTimer::timeout, this, &Network::checkDisabledUser);

    m_disabledThrottleTimer->setInterval(m_intervals.userTrackerThrottleMs);
    m_disabledThrottleTimer->setSingleShot(true);
    m_refreshThrottleTimer->setInterval(m_intervals.refreshThrottleMs);
    m_refreshThrottleTimer->setSingleShot(true);
    connect(m_refreshThrottleTimer, &QTimer::timeout, this, &Network::onRefreshPauseOver);

    connect(this, &Network::loginErrorStringChanged, this, &Network::onStagingFallback);
}

void Network::on_stop_thr()
{
    m_stopped = true;
    for (QTimer* timer : {m_refreshTimer, m_updateLockoutTimer, m_disabledCheckTimer,
                          m_disabledThrottleTimer, m_pendingUploadTimer, m_refreshThrottleTimer}) {
        if (timer)
            timer->stop();
    }
    if (m_manager)
        disconnect(m_manager, &QNetworkAccessManager::finished, this,
                   &Network::onNetworkFinishedRequest);
}

QNetworkReply* Network::send(int kind, Verb verb, const QString& path, const QByteArray& body)
{
    if (!m_manager || m_stopped)
        return nullptr;
    const QString base = m_isStaged ? m_apiBaseStaging : m_apiBaseProduction;
    m_template.setUrl(QUrl(base + path, QUrl::TolerantMode));
    // A stalled connection must not hold sign-in, the lists or the upload chain for ever; uploads
    // carry more bytes and get longer.
    m_template.setTransferTimeout(isUploadKind(kind) ? m_intervals.uploadTimeoutMs
                                                     : m_intervals.requestTimeoutMs);
    // A 301 or 302 would turn an upload's post into a get whose answer then decided the
    // upload's fate: an upload ends at a redirect, and stays queued.
    m_template.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                            isUploadKind(kind) ? QNetworkRequest::ManualRedirectPolicy
                                               : QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = nullptr;
    switch (verb) {
    case Verb::Get:
        reply = m_manager->get(m_template);
        break;
    case Verb::Post:
        reply = m_manager->post(m_template, body);
        break;
    case Verb::Delete:
        reply = m_manager->deleteResource(m_template);
        break;
    }
    if (reply) {
        reply->setProperty("api", kind);
        if (!isAboutTheService(kind))
            reply->setProperty(cSignInPeriod, m_signInPeriod);
        guardReply(reply);
    }
    return reply;
}

// Qt would send the Authorization header, and after a 307 or 308 the sign-in body, to whatever
// host a redirect names; only the service's own origin gets them. A reply past the size limit
// is cut off. Either way the reply ends as a failed request.
void Network::guardReply(QNetworkReply* reply) const
{
    const QUrl origin = reply->request().url();
    connect(reply, &QNetworkReply::redirected, reply, [reply, origin](const QUrl& target) {
        if (sameOrigin(origin, target)) {
            emit reply->redirectAllowed();
            return;
        }
        qDebug() << "Network: refused a redirect of request" << reply->property("api").toInt()
                 << "to another origin";
        reply->abort();
    });
    // Every arrival of data is checked (progress reports come at most every few tenths of a
    // second), and a size the server announces is refused before its body arrives.
    const qint64 limit = m_replyLimit;
    const auto check = [reply, limit] {
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (qMax(announced, reply->bytesAvailable()) <= limit || !reply->isRunning())
            return;
        qDebug() << "Network: the reply of request" << reply->property("api").toInt()
                 << "is larger than" << limit << "bytes";
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, check);
    connect(reply, &QNetworkReply::readyRead, reply, check);
}

void Network::onNetworkFinishedRequest(QNetworkReply* pnetReply)
{
    pnetReply->deleteLater();
    if (m_stopped)
        return;
    const int kind = pnetReply->property("api").toInt();
    const qlonglong rid = pnetReply->property("rid").toLongLong();
    bool confirmed = false;
    // A list, a verdict or an address asked for under an earlier sign-in would land in the
    // session of whoever is signed in now; an upload's outcome still settles the queue.
    const QVariant period = pnetReply->property(cSignInPeriod);
    const bool current = !period.isValid() || period.toULongLong() == m_signInPeriod;
    if (!current && !isUploadKind(kind)) {
        qDebug() << "Network: the reply of request" << kind
                 << "belongs to an earlier sign-in and is dropped";
        return;
    }

    if (isListKind(kind)) {
        --m_pendingRefresh;
        // With a refresh waiting for the pause to end, the lists are still on their way.
        if (m_pendingRefresh <= 0 && !m_refreshWanted)
            emit signalChangeUpdateStatus(false);
    }

    QByteArray body;
    if (kind == kUserTracker || kind == kTodayTracked) {
        body = pnetReply->readAll();
        if (kind == kUserTracker) {
            handleUserTrackerBody(body);
        } else if (pnetReply->property(cRecordsPosted).toULongLong() != m_recordsPosted) {
            // A record went out after the question and may be missing from the answer, which
            // would take its interval off the day's total: asked again once it is answered.
            getTodayTrackedTask();
        } else {
            const QJsonObject obj = QJsonDocument::fromJson(body).object();
            if (!obj.isEmpty())
                handleTodayTackedReceived(obj);
        }
    }

    if (pnetReply->error() != QNetworkReply::NoError) {
        qDebug() << "Failed network request" << kind
                 << ". Error code:" << static_cast<int>(pnetReply->error())
                 << pnetReply->errorString();
        // The member may be waiting on this check in the update window.
        if (kind == kUpdate)
            emit signalUpdateCheckFailed();
        if (kind == kLogin) {
            setLoginError(pnetReply->error() == QNetworkReply::UnknownNetworkError
                              ? tr("Unknown error")
                              : tr("Login attempt failed"));
        } else if (!m_isOffline.load() &&
                   (pnetReply->error() == QNetworkReply::UnknownNetworkError ||
                    pnetReply->error() == QNetworkReply::HostNotFoundError)) {
            setOffline(true);
        }
    } else {
        if (m_isOffline.load()) {
            setOffline(false);
            m_pendingUploadTimer->start();
        }
        if (kind != kUserTracker && kind != kTodayTracked)
            body = pnetReply->readAll();
        const QJsonValue value =
            (kind == kUserTracker || kind == kTodayTracked) ? QJsonValue() : payloadOf(body);
        const bool mayConfirm = isUploadKind(kind) && mayConfirmUpload(pnetReply, body);

        switch (kind) {
        case kCreateTask:
            if (m_taskNotification)
                emit signalShowNotification(
                    tr("New task \"") + pnetReply->property("name").toString() +
                    QStringLiteral("\" added to project \"") +
                    pnetReply->property("project").toString() + QStringLiteral("\""));
            onUpdateAll();
            break;
        case kDeleteTask:
            onUpdateAll();
            break;
        case kEditTask: {
            const int taskId = pnetReply->property("taskId").toInt();
            if (taskId != 0)
                emit signalTaskCompleted(taskId);
            onUpdateAll();
            break;
        }
        case kClients:
            if (value.isObject())
                handleClientsReceived(value.toObject());
            break;
        case kCurrentTime:
            handleCurrentTime(value);
            break;
        case kProjects:
            if (value.isArray())
                handleProjectsReceived(value.toArray());
            break;
        case kTasks:
            if (value.isObject())
                handleTasksReceived(value.toObject());
            break;
        case kOrganizations:
            if (value.isArray())
                handleOrganizationsReceived(value.toArray());
            break;
        case kMembership:
            if (value.isObject()) {
                handleMembershipReceived(value.toObject());
                emit signalUpdatedAnimation();
            }
            break;
        case kCurrentTeam:
            handleCurrentTeam(value);
            break;
        case kSettings: {
            int timeout = value.toObject().value(cKeyIdleTimeOut).toInt(0);
            if (timeout > 0)
                timeout = qBound(300, timeout, 3600);
            emit updateSettings(timeout);
            break;
        }
        case kScreenshot:
        case kScreenshotOffline:
            confirmed = mayConfirm && handleScreenshotReply(value, kind, rid, current);
            break;
        case kActivity:
        case kActivityOffline:
            confirmed = mayConfirm && handleActivityReply(value, kind, rid, current);
            break;
        case kSwitchOrganization:
            emit siganlCloseWindows();
            onUpdateAll();
            break;
        case kLogin:
            if (value.isObject()) {
                const QJsonObject obj = value.toObject();
                if (!m_isStaged && !pnetReply->property("repeat").toBool() &&
                    obj.value(cKeyIsQA).toBool(false))
                    emit signalSelectServer();
                else
                    handleUserLogined(obj);
            } else {
                // An answer the user would otherwise wait on for nothing.
                setLoginError(tr("Login attempt failed"));
            }
            break;
        case kBudget:
            handleBudget(value);
            break;
        case kUpdate:
            handleUpdateCheck(value);
            break;
        case kTaskStatuses:
            handleTaskStatuses(value);
            break;
        case kPhoto:
            // The service takes a photo without a word back, but says so when it did not.
            confirmed = mayConfirm && value != QJsonValue(false);
            if (confirmed)
                emit clearRequest(rid, cTypePhoto);
            break;
        default:
            break;
        }
    }

    if (kind == kCreateTask || kind == kEditTask)
        reportTaskOutcome(pnetReply);

    if (isUploadKind(kind)) {
        reportUploadOutcome(pnetReply, kind, rid, confirmed);
        if (m_uploadsInFlight.remove(rid))
            emit uploadFinished(rid);
    }
    if (m_todayWanted && (kind == kActivity || kind == kActivityOffline) && !recordInFlight())
        getTodayTrackedTask();
}

void Network::reportUploadOutcome(QNetworkReply* reply, int kind, qlonglong rid, bool confirmed)
{
    if (confirmed || rid <= 0)
        return;
    const int type = uploadType(kind);
    const int status = httpStatus(reply);
    if (reply->error() == QNetworkReply::NoError) {
        // Whatever answered did not take the upload, so posting it again may well get through.
        qDebug() << "Network: the reply to upload" << rid << "of type" << type
                 << "does not confirm it, HTTP status" << status;
        emit uploadDeferred(rid, type, true);
        return;
    }
    // A rejected sign-in, a request timeout and a busy service say nothing about the upload
    // itself; any other client error refuses it whatever its next try.
    const bool refused =
        status >= 400 && status < 500 && status != 401 && status != 408 && status != 429;
    if (refused) {
        emit uploadRefused(
            rid, type, QStringLiteral("the service refused it with HTTP status %1").arg(status));
        return;
    }
    const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError ||
                          reply->error() == QNetworkReply::TimeoutError;
    emit uploadDeferred(rid, type, timedOut || status >= 500 || status == 408 || status == 429);
}

void Network::setOffline(bool offline)
{
    m_isOffline.store(offline);
    emit isOfflineChanged(offline);
}

void Network::uploadPendingRequests()
{
    emit sig_uploadPendingRequests();
}

bool Network::isOffline() const
{
    return m_isOffline.load();
}

void Network::get_is_online()
{
    emit sig_is_online(m_isOffline.load());
}

void Network::resetOffline()
{
    setOffline(false);
}

void Network::onSetOffline()
{
    setOffline(true);
}

void Network::set_task_notifcation(bool st)
{
    m_taskNotification = st;
}

void Network::set_runningTaskTeamId(int id)
{
    m_runningTaskTeamId = id;
}

void Network::set_bub_key(const QByteArray& key)
{
    m_publicKey = key;
}

// ---- Sign-in and account ----

void Network::setLoginError(const QString& text)
{
    m_loginErrorString = text;
    emit loginErrorStringChanged(m_loginErrorString);
}

void Network::setAuthorization(const QString& token)
{
    m_template.setRawHeader(cHeaderAuthorization, QByteArrayLiteral("Bearer ") + token.toUtf8());
}

void Network::clearAuthorization()
{
    // An empty value removes the header, so no later request carries the old token.
    m_template.setRawHeader(cHeaderAuthorization, QByteArray());
}

bool Network::userLogin(const QString& email, const QString& password, bool repeat)
{
    // A second Return or click while the first sign-in waits sends nothing. A sign-in of an
    // earlier period (the member cancelled the staging sign-in, say) no longer counts: its
    // answer would be dropped, and the sign-in asked for now goes ahead.
    if (m_loginReply && !m_loginReply->isFinished()) {
        if (m_loginReply->property(cSignInPeriod).toULongLong() == m_signInPeriod) {
            emit sig_res_login(false);
            return false;
        }
        m_loginReply->abort();
    }
    // The e-mail is checked first, so both fields empty report only the e-mail.
    if (email.isEmpty()) {
        setLoginError(tr("Email is empty"));
        emit sig_res_login(false);
        return false;
    }
    if (password.isEmpty()) {
        setLoginError(tr("Password is empty"));
        emit sig_res_login(false);
        return false;
    }
    if (!m_loginErrorString.isEmpty())
        setLoginError(QString());

    if (!m_manager || m_stopped) {
        emit sig_res_login(false);
        return false;
    }
    QNetworkRequest request(QUrl(
        (m_isStaged ? m_apiBaseStaging : m_apiBaseProduction) + cUrlUserLogin, QUrl::TolerantMode));
    request.setRawHeader(cHeaderAccept, cJsonValue);
    request.setRawHeader(cHeaderContentType, cJsonValue);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(m_intervals.requestTimeoutMs);
    request.setSslConfiguration(m_sslConfiguration);
    QJsonObject body;
    body.insert(cKeyEmail, email);
    body.insert(cKeyPassword, password);
    body.insert(cKeyOsType, QStringLiteral("linux"));
    QNetworkReply* reply = m_manager->post(request, compact(body));
    if (!reply) {
        emit sig_res_login(false);
        return false;
    }
    reply->setProperty("api", kLogin);
    reply->setProperty("repeat", repeat);
    // The answer belongs to this period, on the service it was sent to: a cancelled staging
    // sign-in must not sign the member in on production with the staging token and key.
    reply->setProperty(cSignInPeriod, m_signInPeriod);
    guardReply(reply);
    m_loginReply = reply;
    emit sig_res_login(true);
    return true;
}

void Network::handleUserLogined(const QJsonObject& obj)
{
    m_userName = obj.value(cKeyName).toString();
    const int id = obj.value(cKeyId).toInt(0);
    const QString token = obj.value(cKeyToken).toString();
    const QString key = obj.value(cKeyPublicKey).toString();
    if (id <= 0 || token.isEmpty() || key.isEmpty()) {
        setLoginError(tr("Login attempt failed"));
        return;
    }
    m_publicKey = key.toUtf8();
    m_userId = id;
    beginSignInPeriod();
    // The queue learns the new owner before anything of the new session reaches it.
    announceQueueOwner();
    setAuthorization(token);
    m_refreshTimer->start();
    // Uploads this member left waiting at an earlier session go out now.
    m_pendingUploadTimer->start();
    emit updateCredentials(id, token);
    emit updatePublicKey(m_publicKey);
    getTodayTrackedTask();
    checkDisabledUser();
    checkUpdate(true);
}

void Network::setCredentials(int userId, const QString& authToken)
{
    if (userId <= 0 || authToken.isEmpty())
        return;
    m_userId = userId;
    beginSignInPeriod();
    announceQueueOwner();
    setAuthorization(authToken);
    if (m_refreshTimer)
        m_refreshTimer->start();
    checkDisabledUser();
}

void Network::signOut()
{
    m_isStaged = false;
    emit isStagedChanged(false);
    if (m_refreshTimer)
        m_refreshTimer->stop();
    m_userId = 0;
    beginSignInPeriod();
    m_verdict = Verdict::Unknown;
    clearAuthorization();
    announceQueueOwner();
    emit updateCredentials(0, QString());
    emit siganlCloseWindows();
}

void Network::beginSignInPeriod()
{
    ++m_signInPeriod;
    // The day's total waited for was the previous sign-in's.
    m_todayWanted = false;
}

void Network::get_userName()
{
    emit sig_res_name(m_userName);
}

void Network::get_is_staged()
{
    emit sig_staged(m_isStaged);
}

void Network::setIsStaged(bool st)
{
    if (st == m_isStaged)
        return;
    if (m_userId != 0)
        signOut();
    // A token of one server is never shown to the other.
    clearAuthorization();
    m_isStaged = st;
    beginSignInPeriod();
    announceQueueOwner();
    emit isStagedChanged(st);
}

void Network::onStagingFallback(const QString& loginError)
{
    if (m_isStaged && !loginError.isEmpty()) {
        m_isStaged = false;
        beginSignInPeriod();
        clearAuthorization();
        announceQueueOwner();
        emit isStagedChanged(false);
    }
}

void Network::checkDisabledUser()
{
    if (!m_disabledThrottleTimer || m_disabledThrottleTimer->isActive())
        return;
    m_disabledThrottleTimer->start();
    QJsonObject body;
    body.insert(cKeyTimezone, timezoneText());
    if (m_runningTaskTeamId != 0)
        body.insert(cKeyTeamId, m_runningTaskTeamId);
    send(kUserTracker, Verb::Post, cUrlCheckDisabledUser, compact(body));
}

void Network::handleUserTrackerBody(const QByteArray& body)
{
    const QJsonObject obj = QJsonDocument::fromJson(body).object().value(cKeySuccess).toObject();
    if (obj.isEmpty() || !obj.contains(cKeyTimeTracking))
        return;
    if (obj.value(cKeyTimeTracking).toString() == QLatin1String("disable")) {
        m_verdict = Verdict::Disabled;
        m_lastRejection = obj;
        handleDisabledUser(obj);
        return;
    }
    // Each refresh asks for a verdict again; refreshing on every verdict would keep a slow
    // service busy with an endless chain, so only a change towards tracking refreshes.
    if (m_verdict != Verdict::Enabled) {
        m_verdict = Verdict::Enabled;
        onUpdateAll();
    }
    emit disableTracking(false);
}

void Network::handleDisabledUser(const QJsonObject& obj)
{
    const QString msg = obj.value(cKeyMessage).toString();
    emit trackingRefused(refusalCause(obj));
    emit disableTracking(true);
    if (obj.contains(cKeyReason)) {
        const QString reason = obj.value(cKeyReason).toString();
        if (reason.isEmpty())
            return;
        if (reason == QLatin1String("inactive"))
            emit signalWindowRejectedUserDisabled(msg);
        else if (reason == QLatin1String("day-notAllowed"))
            emit signalWindowRejectedWeekday(msg);
        else if (reason == QLatin1String("daily-limit"))
            emit signalWindowRejectedDailyTimeLimit(false, msg);
        else if (reason == QLatin1String("weekly-limit"))
            emit signalWindowRejectedWeeklyTimeLimit(msg);
        else
            emit signalWindowRejectedDailyTimeLimit(true, msg);
        return;
    }
    if (obj.contains(cKeyIsVerified) && !obj.value(cKeyIsVerified).toBool(true))
        emit signalWindowUserNotVerified();
}

void Network::onRepeatUserDisabled()
{
    handleDisabledUser(m_lastRejection);
}

// ---- Lists ----

void Network::onUpdateAll()
{
    m_pendingRefresh = 0;
    if (m_userId > 0 && m_refreshThrottleTimer && !m_refreshThrottleTimer->isActive()) {
        m_refreshThrottleTimer->start();
        m_pendingRefresh = 6;
        emit signalChangeUpdateStatus(true);
        getTodayTrackedTask();
        QTimer::singleShot(30000, this, [this] {
            if (!m_stopped)
                emit signalChangeUpdateStatus(false);
        });
        send(kCurrentTeam, Verb::Get, cUrlGetCurrentTeam);
        send(kTasks, Verb::Get, cUrlTaskList);
        send(kProjects, Verb::Get, cUrlProjectList);
        send(kClients, Verb::Get, cUrlClientsList);
        send(kOrganizations, Verb::Get, cUrlOrganizations);
        send(kMembership, Verb::Get, cUrlMembership);
        send(kSettings, Verb::Get, cUrlTrackerAppSettings);
        checkDisabledUser();
        if (m_updateCheckAllowed)
            checkUpdate(true);
    }
    emit lastUpdatedDateChanged(lastUpdatedDate());
}

void Network::apiUpdateAll()
{
    // The pause between refreshes stays, but the member's request is not lost in it: one
    // refresh follows when the pause ends, however often they asked, and the lists count as
    // being refreshed from the request on.
    if (m_userId > 0 && m_refreshThrottleTimer && m_refreshThrottleTimer->isActive()) {
        if (!m_refreshWanted) {
            m_refreshWanted = true;
            emit signalChangeUpdateStatus(true);
        }
        return;
    }
    onUpdateAll();
}

void Network::onRefreshPauseOver()
{
    if (!m_refreshWanted)
        return;
    m_refreshWanted = false;
    if (m_userId > 0 && !m_stopped)
        onUpdateAll();
    else
        emit signalChangeUpdateStatus(false);
}

QString Network::lastUpdatedDate() const
{
    if (!m_lastTaskListTime.isValid())
        return {};
    return QLocale(cLocale).toString(m_lastTaskListTime, cFormatOutputLastUpdated);
}

void Network::getTodayTrackedTask()
{
    // The day's total replaces the one counted here, so it must hold every interval already
    // sent: asked while a record travels, it waits for that record's answer.
    if (recordInFlight()) {
        m_todayWanted = true;
        return;
    }
    m_todayWanted = false;
    if (QNetworkReply* reply = send(kTodayTracked, Verb::Get, cUrlTodayTrackedTask))
        reply->setProperty(cRecordsPosted, m_recordsPosted);
}

QNetworkReply* Network::recordInFlight() const
{
    if (!m_manager)
        return nullptr;
    const auto replies = m_manager->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    for (QNetworkReply* reply : replies) {
        const int kind = reply->property("api").toInt();
        if ((kind == kActivity || kind == kActivityOffline) && reply->isRunning())
            return reply;
    }
    return nullptr;
}

void Network::onGetallTaskstatus()
{
    send(kTaskStatuses, Verb::Get, cUrlGetAllTaskstatus);
}

void Network::setCurrentOrganization(int orgId)
{
    send(kSwitchOrganization, Verb::Get, cUrlSwitchOrganization + QString::number(orgId));
}

void Network::handleTasksReceived(const QJsonObject& obj)
{
    emit updateTaskList(merged(obj, {cKeyActive, cKeyQa}));
    m_userRole = obj.value(cKeyRole).toString().toLower();
    emit update_user_role(m_userRole);
    m_lastTaskListTime = QDateTime::currentDateTime();
    emit lastUpdatedDateChanged(lastUpdatedDate());
    emit updateTaskListSt();
}

void Network::handleProjectsReceived(const QJsonArray& array)
{
    emit updateProjectList(objectsOf(array));
}

void Network::handleClientsReceived(const QJsonObject& obj)
{
    emit updateClientsList(merged(obj, {cKeyActive, cKeyArchived, cKeyQa}));
}

void Network::handleMembershipReceived(const QJsonObject& obj)
{
    emit updateMembership(merged(obj, {cKeyActive, cKeyArchived, cKeyQa}));
}

void Network::handleOrganizationsReceived(const QJsonArray& array)
{
    QList<QJsonObject> list;
    QSet<int> seen;
    for (const QJsonObject& org : objectsOf(array)) {
        const int id = org.value(cKeyId).toInt(0);
        if (id > 0 && !seen.contains(id)) {
            seen.insert(id);
            list.append(org);
        }
    }
    emit updateOrganizationList(list);
}

void Network::handleCurrentTeam(const QJsonValue& value)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.isEmpty())
        return;
    const QJsonObject team = array.first().toObject();
    const int id = team.value(cKeyId).toInt(0);
    if (id != 0)
        emit updateOrganization(id, team.value(cKeyName).toString());
}

void Network::handleTodayTackedReceived(const QJsonObject& obj)
{
    bool ok = false;
    int today = obj.value(cKeyTodayTime).toString().toInt(&ok);
    if (!ok)
        today = 0;
    int rest = today;
    QMap<int, int> map;
    if (today > 0) {
        for (const QJsonValue& entry : obj.value(cKeyTasks).toArray()) {
            const int id = entry.toObject().value(cKeyTask).toObject().value(cKeyId).toInt(0);
            const int time = entry.toObject().value(cKeyTime).toInt(0);
            if (id > 0 && time > 0) {
                map[id] = time;
                rest -= time;
            }
        }
    }
    map[-1] = rest;
    emit updateTodayTracked(map);
}

void Network::handleTaskStatuses(const QJsonValue& value)
{
    for (const QJsonValue& entry : value.toArray()) {
        const QJsonObject obj = entry.toObject();
        m_statusIds.insert(obj.value(cKeyStatus).toString(), obj.value(cKeyId).toInt(0));
    }
}

// ---- Clock, budget and update ----

void Network::onCheckSystemTime(int)
{
    send(kCurrentTime, Verb::Get, cUrlGetCurrentTime);
}

void Network::handleCurrentTime(const QJsonValue& value)
{
    // Without the service's time as a whole number the check has failed: a missing or text
    // value must not read as 1970 and call the member's clock wrong.
    const QJsonValue time = value.toObject().value(cKeyCurrentTime);
    const qint64 server = time.toInteger();
    if (!time.isDouble() || static_cast<double>(server) != time.toDouble()) {
        qDebug() << "Network: the clock reply carries no whole-number time";
        return;
    }
    const qint64 local = QDateTime::currentSecsSinceEpoch();
    if (local < server - 60 || local > server + 60) {
        qDebug() << "IncorrectTime! server time:" << server << "("
                 << QDateTime::fromSecsSinceEpoch(server) << ")"
                 << "client time:" << local << "(" << QDateTime::currentDateTime() << ")";
        emit signalShowIncorrectTime();
    }
}

void Network::checkBudgetProject(int projectId)
{
    if (projectId > 0)
        send(kBudget, Verb::Get, cUrlCheckBudgetProject + QString::number(projectId));
}

void Network::handleBudget(const QJsonValue& value)
{
    const QJsonObject obj = value.toObject();
    if (obj.isEmpty() || !obj.contains(cKeyTimeTracking))
        return;
    if (obj.value(cKeyTimeTracking).toString() == QLatin1String("disable")) {
        emit trackingRefused(QStringLiteral("the project's budget is spent"));
        emit disableTracking(true);
        emit signalWindowBudgetLimit(obj.value(cKeyMessage).toString());
        return;
    }
    onUpdateAll();
    emit disableTracking(false);
}

void Network::checkUpdate(bool quiet)
{
    QJsonObject body;
    body.insert(cKeyVersion, QStringLiteral("v.") + QString::fromUtf8(cBuiltInVersion));
    body.insert(cKeyType, QStringLiteral("linux"));
    send(kUpdate, Verb::Post, cUrlUpdatePrefix, compact(body));
    if (!quiet)
        emit signalOpenWindow(Defines::Window::WindowUpdate);
}

void Network::handleUpdateCheck(const QJsonValue& value)
{
    emit signalNewUpdate(value.toObject().value(cKeyUrl).toString());
    emit saveLatestUpdateCheckDate(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    m_updateCheckAllowed = false;
    m_updateLockoutTimer->start();
}

// ---- Task requests ----

void Network::reportTaskOutcome(QNetworkReply* reply)
{
    const int token = reply->property("token").toInt();
    if (token <= 0)
        return;
    if (reply->error() == QNetworkReply::NoError)
        emit taskRequestFinished(token, true, QString());
    else
        emit taskRequestFinished(token, false, refusalMessage(reply->readAll()));
}

// A window waiting for the answer to a request that never went out would wait for ever.
void Network::reportTaskNotSent(int requestToken)
{
    if (requestToken > 0)
        emit taskRequestFinished(requestToken, false, QString());
}

void Network::apiCreateNewTask(int priorityLevel, int clientId, int projectId,
                               const QString& projectName, const QString& name,
                               const QString& dueDate, const QString& description, int requestToken)
{
    if (m_userId <= 0 || name.isEmpty()) {
        reportTaskNotSent(requestToken);
        return;
    }
    QJsonObject body;
    if (priorityLevel > 0)
        body.insert(cKeyPriority, priorityLevel);
    if (clientId > 0)
        body.insert(cKeyClient, clientId);
    if (projectId != 0)
        body.insert(cKeyProjectId, projectId);
    body.insert(cKeyTaskName, name);
    if (const auto due = dueDateSeconds(dueDate); !dueDate.isEmpty() && due)
        body.insert(cKeyDueDate, *due);
    if (!description.isEmpty())
        body.insert(cKeyDescription, description);
    QNetworkReply* reply = send(kCreateTask, Verb::Post, cUrlCreateNewTask, compact(body));
    if (!reply) {
        reportTaskNotSent(requestToken);
        return;
    }
    reply->setProperty("name", name);
    reply->setProperty("project", projectName);
    reply->setProperty("token", requestToken);
}

void Network::apiEditTask(int taskId, int priorityLevel, int clientId, int projectId,
                          const QString& name, const QString& dueDate, const QString& description,
                          const QString& comment, int status, int assigneeId, int requestToken)
{
    if (m_userId <= 0) {
        reportTaskNotSent(requestToken);
        return;
    }
    QJsonObject body;
    if (priorityLevel > 0)
        body.insert(cKeyPriority, priorityLevel);
    if (clientId > 0)
        body.insert(cKeyClient, clientId);
    if (projectId > 0)
        body.insert(cKeyProjectId, projectId);
    if (!name.isEmpty())
        body.insert(cKeyTaskName, name);
    if (const auto due = dueDateSeconds(dueDate); !dueDate.isEmpty() && due)
        body.insert(cKeyDueDate, *due);
    if (!description.isEmpty())
        body.insert(cKeyDescription, description);
    if (assigneeId > 0)
        body.insert(cKeyAssignee, assigneeId);

    if (!comment.isEmpty()) {
        // The service expects these members in this order.
        const QString commentBody = QStringLiteral("{\"user_id\":") + QString::number(m_userId) +
                                    QStringLiteral(",\"task_id\":") + QString::number(taskId) +
                                    QStringLiteral(",\"comment\":") + jsonString(comment) +
                                    QStringLiteral(",\"refrence_id\":") + QString::number(taskId) +
                                    QStringLiteral(",\"type\":\"tasks\"}");
        send(kComment, Verb::Post, cUrlComment, commentBody.toUtf8());
    }
    if (status > 0)
        body.insert(cKeyStatus, status);
    QNetworkReply* reply =
        send(kEditTask, Verb::Post, cUrlEditTask + QString::number(taskId), compact(body));
    if (!reply) {
        reportTaskNotSent(requestToken);
        return;
    }
    reply->setProperty("token", requestToken);
}

void Network::apiCompleteTask(int taskId, const QString& task_st)
{
    if (m_userId <= 0 || taskId <= 0)
        return;
    const int sent = successorStatus(m_statusIds.value(task_st, 0));
    // Status 0 would reach the service as a real change; an unknown status changes nothing.
    if (sent == 0)
        return;
    QJsonObject body;
    body.insert(cKeyStatus, sent);
    if (QNetworkReply* reply =
            send(kEditTask, Verb::Post, cUrlEditTask + QString::number(taskId), compact(body)))
        reply->setProperty("taskId", taskId);
}

void Network::onSetTaskInProgress(int taskId)
{
    if (m_userId <= 0)
        return;
    QJsonObject body;
    body.insert(cKeyStatus, cStatusInProgress);
    send(kEditTask, Verb::Post, cUrlEditTask + QString::number(taskId), compact(body));
}

void Network::apiDeleteTask(int id)
{
    if (m_userId <= 0 || id <= 0 || !m_manager)
        return;
    // A record posted before the delete travels on a connection of its own and could reach the
    // service after it, for a task the service no longer has: the delete waits for its answer.
    if (QNetworkReply* record = recordInFlight()) {
        connect(
            record, &QNetworkReply::finished, this, [this, id] { apiDeleteTask(id); },
            Qt::SingleShotConnection);
        return;
    }
    send(kDeleteTask, Verb::Delete, cUrlDeleteTask + QString::number(id));
}

// Nothing in the tracker creates projects, and the service offers no request for it.
void Network::apiCreateNewProject(int, int, const QString&, const QString&, const QString&, int,
                                  const QString&, const QString&, int, const QString&,
                                  const QString&)
{
}

// ---- Uploads ----

QByteArray Network::encryptRequest(const QByteArray& body) const
{
    return encryptEnvelope(body, m_publicKey);
}

void Network::sendUpload(int kind, const QString& path, const QByteArray& envelope, qlonglong rid)
{
    // One post per upload at a time: a second one would deliver it twice.
    if (envelope.isEmpty() || m_uploadsInFlight.contains(rid))
        return;
    QNetworkReply* reply = send(kind, Verb::Post, path, envelope);
    if (!reply)
        return;
    if (kind == kActivity || kind == kActivityOffline)
        ++m_recordsPosted;
    reply->setProperty("rid", rid);
    m_uploadsInFlight.insert(rid);
    emit uploadStarted(rid);
}

void Network::sendLiveUpload(const QJsonObject& upload, int type, int kind, const QString& path)
{
    const QByteArray body = QJsonDocument(upload).toJson(QJsonDocument::Indented);
    const qlonglong rid = RequestIds::next();
    emit addAndEncryptRequest(rid, body, true, type);
    sendUpload(kind, path, encryptRequest(body), rid);
}

void Network::onSendScreenMonitorData(QJsonObject& jsonActivityData)
{
    if (m_userId <= 0)
        return;
    QJsonObject record = jsonActivityData;
    record.insert(cKeyUserId, m_userId);
    record.insert(cKeyOffline, m_isOffline.load());
    sendLiveUpload(record, cTypeRecord, kActivity, cUrlScreenMonitorData);
}

void Network::onSendScreenshot(const QJsonObject& screenshotData)
{
    // Taken after the member signed out: nobody's to send or to keep.
    if (m_userId <= 0) {
        qDebug() << "Network: a screenshot taken while nobody is signed in is dropped";
        return;
    }
    sendLiveUpload(screenshotData, cTypeScreenshot, kScreenshot, cUrlSaveImage);
}

void Network::on_send_photo(const QJsonObject& photoData)
{
    if (m_userId <= 0) {
        qDebug() << "Network: a photo taken while nobody is signed in is dropped";
        return;
    }
    sendLiveUpload(photoData, cTypePhoto, kPhoto, cUrlSavePhoto);
}

void Network::sendQueuedUpload(int kind, const QString& path, const QByteArray& envelope,
                               qlonglong rid, int userId, bool staged)
{
    // The queue may not have heard of a switch of member or service yet; its upload waits for
    // the next sign-in of its own member.
    if (userId <= 0 || userId != m_userId || staged != m_isStaged) {
        if (!m_uploadsInFlight.contains(rid))
            emit uploadFinished(rid);
        return;
    }
    sendUpload(kind, path, envelope, rid);
}

void Network::onResendScreenMonitorData(const QByteArray& encryptedData, qlonglong requestId,
                                        int userId, bool staged)
{
    sendQueuedUpload(kActivity, cUrlScreenMonitorData, encryptedData, requestId, userId, staged);
}

void Network::onResendScreenMonitorDataOffline(const QByteArray& encryptedData, qlonglong requestId,
                                               int userId, bool staged)
{
    sendQueuedUpload(kActivityOffline, cUrlScreenMonitorData, encryptedData, requestId, userId,
                     staged);
}

void Network::onResendScreenshot(const QByteArray& encryptedData, qlonglong requestId, int userId,
                                 bool staged)
{
    sendQueuedUpload(kScreenshot, cUrlSaveImage, encryptedData, requestId, userId, staged);
}

void Network::onResendScreenshotOffline(const QByteArray& encryptedData, qlonglong requestId,
                                        int userId, bool staged)
{
    sendQueuedUpload(kScreenshotOffline, cUrlSaveImage, encryptedData, requestId, userId, staged);
}

void Network::on_resend_photo(const QByteArray& encryptedData, qlonglong requestId, int userId,
                              bool staged)
{
    sendQueuedUpload(kPhoto, cUrlSavePhoto, encryptedData, requestId, userId, staged);
}

bool Network::handleScreenshotReply(const QJsonValue& value, int kind, qlonglong rid, bool current)
{
    if (!value.isObject())
        return false;
    const QJsonObject obj = value.toObject();
    const qint64 time = wholeNumber(obj.value(cKeyScreenshotTime));
    const QString thumbnail = obj.value(cKeyScreenshotThumbnailUrl).toString();
    const QString url = obj.value(cKeyScreenshotUrl).toString();
    if (kind == kScreenshot) {
        // The open interval it would join is another sign-in's.
        if (current)
            emit signalAddScreenshotUrl(url, thumbnail, time);
        emit clearRequest(rid, cTypeScreenshot);
    } else {
        emit signalAddScreenshotUrlOffline(url, thumbnail, time);
        emit clearRequestOffline(rid, cTypeScreenshot);
    }
    return true;
}

bool Network::handleActivityReply(const QJsonValue& value, int kind, qlonglong rid, bool current)
{
    if (!value.isObject())
        return false;
    const QJsonObject obj = value.toObject();
    const QString verdict = obj.value(cKeyTimeTracking).toString();
    // The verdict and the task's times of an earlier sign-in were another member's.
    if (current)
        m_disabledCheckTimer->start();
    if (verdict == QLatin1String("enable")) {
        bool ok = false;
        int estimate = obj.value(cKeyEstimateTime).toString().toInt(&ok);
        if (!ok)
            estimate = 0;
        if (current)
            emit signalUpdateTaskTime(obj.value(cKeyTaskId).toInt(0), estimate,
                                      obj.value(cKeyTrackedTime).toInt(0),
                                      obj.value(cKeyTaskConsumedTime).toInt(0));
    } else if (verdict == QLatin1String("disable")) {
        if (current)
            emit signalWindowBudgetLimit(obj.value(cKeyMessage).toString());
    } else {
        return false;
    }
    if (kind == kActivity)
        emit clearRequest(rid, cTypeRecord);
    else
        emit clearRequestOffline(rid, cTypeRecord);
    return true;
}

void Network::announceQueueOwner()
{
    if (m_userId == m_announcedOwnerId && m_isStaged == m_announcedOwnerStaged)
        return;
    m_announcedOwnerId = m_userId;
    m_announcedOwnerStaged = m_isStaged;
    emit queueOwnerChanged(m_userId, m_isStaged);
}
