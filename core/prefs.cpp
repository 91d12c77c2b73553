#include "core/prefs.h"

#include "core/appdata.h"
#include "core/secretstore.h"
#include "core/tasktimes.h"

#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace {

const QString cGroupName = QStringLiteral("Preferences");
const QString cWorkDateFormat = QStringLiteral("yyyyMMdd");

const QString cLaunched = QStringLiteral("Launched");
const QString cShowIconMode = QStringLiteral("ShowIconMode");
const QString cShowNotificationTimer = QStringLiteral("ShowNotificationTimer");
const QString cShowNotificationProjectTask = QStringLiteral("ShowNotificationProjectTask");
const QString cShowNotificationScreenshot = QStringLiteral("ShowNotificationScreenshot");
const QString cAutoStart = QStringLiteral("AutoStart");
const QString cUseCamera = QStringLiteral("UseCamera");
const QString cAdjustZoom = QStringLiteral("AdjustZoom");
const QString cSelectedCamera = QStringLiteral("SelectedCamera");
const QString cUserId = QStringLiteral("UserId");
const QString cAuthToken = QStringLiteral("AuthToken");
// The member whose token the secret store holds, noted by the last write or removal that the
// store took; 0 when that is not known.
const QString cTokenUserId = QStringLiteral("TokenUserId");
const QString cPublicKey = QStringLiteral("PublicKey");
const QString cLastTask = QStringLiteral("LastTask");
const QString cLastRunningTask = QStringLiteral("LastRunningTask");
const QString cLastRunningTaskName = QStringLiteral("LastRunningTaskName");
const QString cLastUpdateCheckDate = QStringLiteral("LastUpdateCheckDate");
const QString cLastWorkDate = QStringLiteral("LastWorkDate");
const QString cWorkTimeData = QStringLiteral("WorkTimeData");
const QString cTasksEstimatedTime = QStringLiteral("estimatedTime");
const QString cTasksTrackedTime = QStringLiteral("trackedTime");

// Clearing empties the folder it finds: a data folder that is a link (moved to another disk,
// say) or that resolves outside the user's data folder would have another folder emptied.
bool isOwnDataFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink())
        return false;
    if (!info.exists())
        return true;
    const QString userData =
        QFileInfo(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .canonicalFilePath();
    return !userData.isEmpty() && info.isDir() &&
           info.canonicalFilePath() ==
               userData + QLatin1Char('/') + QLatin1String(AppData::cFolderName);
}

// Folders of the data folder that clearing the cache keeps: the offline upload queues.
const QStringList cKeptFolders = {QStringLiteral("OfflineStorage"),
                                  QStringLiteral("OfflineStorageTest")};

constexpr int cAdjustZoomMin = 55;
constexpr int cAdjustZoomMax = 150;

// The integer a value holds, or nothing when it is missing or does not convert.
std::optional<int> toInt(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

// Overwrites `flag` only with a stored 0 or 1.
void readFlag(const QVariant& value, bool& flag)
{
    const std::optional<int> number = toInt(value);
    if (number && (*number == 0 || *number == 1))
        flag = *number == 1;
}

QString today()
{
    return QDate::currentDate().toString(cWorkDateFormat);
}

QString autostartFolder()
{
    return QDir::homePath() + QStringLiteral("/.config/autostart");
}

QString autostartFilePath()
{
    return autostartFolder() + QStringLiteral("/CorvaneTimeTracker.desktop");
}

// Desktop-entry quoting of one Exec argument.
QString quotedExecArgument(const QString& argument)
{
    QString quoted;
    quoted.reserve(argument.size() + 2);
    quoted.append(QLatin1Char('"'));
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted.append(QLatin1Char('\\'));
        quoted.append(c);
    }
    quoted.append(QLatin1Char('"'));
    return quoted;
}

void writeAutostartEntry()
{
    if (!QDir().mkpath(autostartFolder())) {
        qDebug() << "Prefs: cannot create the autostart folder";
        return;
    }
    // Written to a temporary file and renamed, so the desktop never finds half an entry.
    QSaveFile file(autostartFilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "Prefs: cannot open the autostart entry";
        return;
    }
    file.write(Autostart::entryText(QCoreApplication::applicationDirPath()));
    if (!file.commit())
        qDebug() << "Prefs: cannot write the autostart entry";
}

QString settingsFilePath()
{
    return AppData::folder() + QStringLiteral("/preferences.ini");
}

// The settings are rewritten through a temporary copy that takes over the permissions of the
// file it replaces: a file made private before the first write keeps them private.
void makeSettingsFilePrivate(const QString& path)
{
    if (!AppData::ensureFolder())
        return;
    QFile file(path);
    if (file.exists()) {
        (void)file.setPermissions(AppData::cFilePermissions);
        return;
    }
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, AppData::cFilePermissions))
        file.close();
}

} // namespace

QByteArray Autostart::entryText(const QString& applicationDirPath)
{
    const qsizetype slash = applicationDirPath.lastIndexOf(QLatin1Char('/'));
    const QString parentFolder = slash < 0 ? applicationDirPath : applicationDirPath.left(slash);
    QString script = parentFolder + QStringLiteral("/CorvaneTimeTracker.sh");
    // The desktop splits Exec at spaces; a path holding one must stay a single argument.
    if (script.contains(QLatin1Char(' ')))
        script = quotedExecArgument(script);
    return QByteArrayLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=CorvaneTimeTracker\n"
                             "X-GNOME-Autostart-enabled=true\n"
                             "Exec=") +
           script.toUtf8();
}

Prefs::Prefs(QObject* parent)
    : QObject(parent)
    , m_settings(settingsFilePath(), QSettings::IniFormat)
{
    // Also closes the folder and the file that an older version left readable by others.
    makeSettingsFilePrivate(m_settings.fileName());
    m_settings.beginGroup(cGroupName);
    if (const std::optional<int> launched = toInt(m_settings.value(cLaunched)))
        m_launched = *launched == 1;
    if (const std::optional<int> mode = toInt(m_settings.value(cShowIconMode))) {
        if (*mode >= 0 && *mode <= 2)
            m_showIconMode = *mode;
    }
    readFlag(m_settings.value(cShowNotificationTimer), m_showNotificationTimer);
    readFlag(m_settings.value(cShowNotificationProjectTask), m_showNotificationProjectTask);
    readFlag(m_settings.value(cShowNotificationScreenshot), m_showNotificationScreenshot);
    readFlag(m_settings.value(cAutoStart), m_autoStart);
    readFlag(m_settings.value(cUseCamera), m_useCamera);
    if (const std::optional<int> zoom = toInt(m_settings.value(cAdjustZoom))) {
        if (*zoom >= cAdjustZoomMin && *zoom <= cAdjustZoomMax)
            m_adjustZoom = *zoom;
    }
    if (const std::optional<int> userId = toInt(m_settings.value(cUserId)))
        m_userId = *userId;
    m_publicKey = m_settings.value(cPublicKey).toByteArray();
    m_selectedCamera = m_settings.value(cSelectedCamera).toString();
    const bool fileHasToken = m_settings.contains(cAuthToken);
    const QString fileToken = m_settings.value(cAuthToken).toString();
    const std::optional<int> tokenUserId = m_settings.contains(cTokenUserId)
                                               ? toInt(m_settings.value(cTokenUserId)).value_or(0)
                                               : std::optional<int>();
    m_settings.endGroup();

    loadToken(fileHasToken, fileToken, tokenUserId);
    setValue(cLaunched, 1);
}

Prefs::~Prefs() = default;

QVariant Prefs::value(const QString& key)
{
    m_settings.beginGroup(cGroupName);
    const QVariant stored = m_settings.value(key);
    m_settings.endGroup();
    return stored;
}

void Prefs::setValue(const QString& key, const QVariant& value)
{
    // Clearing the cache removes the file; the next write makes a new one.
    if (!QFileInfo::exists(m_settings.fileName()))
        makeSettingsFilePrivate(m_settings.fileName());
    m_settings.beginGroup(cGroupName);
    m_settings.setValue(key, value);
    m_settings.endGroup();
}

// The token lives in the secret store. Older versions kept it in the settings file: such a
// token moves into the store, and the plaintext copy goes whether or not the store took it.
//
// The store and the settings file fail separately: a sign-out whose token the store did not
// remove, then a sign-in whose token it did not take, leaves one member's token beside another
// member's user id. A token is therefore used only for the member noted as its owner. Versions
// that noted no owner kept the token of the stored member, who becomes its noted owner.
void Prefs::loadToken(bool fileHasToken, const QString& fileToken, std::optional<int> tokenUserId)
{
    const QString stored = SecretStore::readToken().token;
    if (!stored.isEmpty()) {
        if (!tokenUserId) {
            m_authToken = stored;
            noteTokenUserId(m_userId);
        } else if (*tokenUserId > 0 && *tokenUserId == m_userId) {
            m_authToken = stored;
        } else {
            qDebug() << "Prefs: the stored sign-in is not the stored member's; it is not used";
            if (SecretStore::deleteToken())
                noteTokenUserId(0);
        }
    }
    if (m_authToken.isEmpty() && !fileToken.isEmpty()) {
        // The file names its member beside it.
        m_authToken = fileToken;
        const bool kept = SecretStore::writeToken(fileToken);
        if (!kept)
            qDebug() << "Prefs: the secret store did not take the sign-in; kept for this run";
        noteTokenUserId(kept ? m_userId : 0);
    }
    if (fileHasToken) {
        m_settings.beginGroup(cGroupName);
        m_settings.remove(cAuthToken);
        m_settings.endGroup();
    }
}

void Prefs::noteTokenUserId(int userId)
{
    setValue(cTokenUserId, userId);
}

int Prefs::adjustZoomMin() const
{
    return cAdjustZoomMin;
}

int Prefs::adjustZoomMax() const
{
    return cAdjustZoomMax;
}

int Prefs::getRunningTaskId()
{
    return value(cLastRunningTask).toInt();
}

QString Prefs::getRunningTaskName()
{
    return value(cLastRunningTaskName).toString();
}

void Prefs::save(int showIconMode, bool showNotificationTimer, bool showNotificationProjectTask,
                 bool showNotificationScreenshot, bool autoStart, int adjustZoom, bool isUseCamera,
                 const QString& selectedCamera)
{
    m_showIconMode = showIconMode;
    setValue(cShowIconMode, showIconMode);
    m_showNotificationTimer = showNotificationTimer;
    setValue(cShowNotificationTimer, int(showNotificationTimer));
    m_showNotificationProjectTask = showNotificationProjectTask;
    setValue(cShowNotificationProjectTask, int(showNotificationProjectTask));
    m_showNotificationScreenshot = showNotificationScreenshot;
    setValue(cShowNotificationScreenshot, int(showNotificationScreenshot));
    m_autoStart = autoStart;
    setValue(cAutoStart, int(autoStart));
    m_adjustZoom = adjustZoom;
    setValue(cAdjustZoom, adjustZoom);
    m_useCamera = isUseCamera;
    setValue(cUseCamera, int(isUseCamera));
    m_selectedCamera = selectedCamera;
    setValue(cSelectedCamera, selectedCamera);

    if (autoStart)
        writeAutostartEntry();
    else
        QFile::remove(autostartFilePath());
}

bool Prefs::clearCache()
{
    const QString folder = AppData::folder();
    if (!isOwnDataFolder(folder)) {
        qDebug() << "Prefs: the data folder is a link or lies elsewhere; nothing was cleared";
        emit cacheClearFailed();
        return false;
    }

    if (!SecretStore::deleteToken())
        qDebug() << "Prefs: the secret store did not delete the sign-in";
    // Writes still pending would otherwise land in a new file after the folder is gone.
    m_settings.sync();

    // The upload queues hold tracked work the service has not confirmed yet: they are not
    // cache and stay. A link is removed as a link, never followed.
    bool removed = true;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (cKeptFolders.contains(entry.fileName()))
            continue;
        const bool ok = entry.isDir() && !entry.isSymLink()
                            ? QDir(entry.absoluteFilePath()).removeRecursively()
                            : QFile::remove(entry.absoluteFilePath());
        if (!ok) {
            qDebug() << "Prefs: could not remove" << entry.fileName() << "from the data folder";
            removed = false;
        }
    }
    // With no queue left to keep, the folder itself goes too.
    QDir().rmdir(folder);
    if (!removed)
        emit cacheClearFailed();
    return removed;
}

QString Prefs::credentials(int& userId) const
{
    userId = m_userId;
    return m_authToken;
}

void Prefs::updateCredentials(int userId, const QString& authToken)
{
    m_userId = userId;
    m_authToken = authToken;
    setValue(cUserId, userId);
    // Whatever the store holds after a failure is nobody's that a start may use.
    if (authToken.isEmpty()) {
        const bool removed = SecretStore::deleteToken();
        if (!removed)
            qDebug() << "Prefs: the secret store did not delete the sign-in";
        noteTokenUserId(0);
    } else {
        const bool kept = SecretStore::writeToken(authToken);
        if (!kept)
            qDebug() << "Prefs: the secret store did not take the sign-in; kept for this run";
        noteTokenUserId(kept ? userId : 0);
    }
}

void Prefs::setIsLaunched(bool launched)
{
    m_launched = launched;
    setValue(cLaunched, int(launched));
}

int Prefs::getSelectedTask()
{
    return value(cLastTask).toInt();
}

void Prefs::onUpdatePublicKey(const QByteArray& publicKey)
{
    m_publicKey = publicKey;
    setValue(cPublicKey, publicKey);
}

void Prefs::onSaveSelectedTaskId(int taskId)
{
    setValue(cLastTask, taskId);
}

void Prefs::onSaveRunningTaskId(int taskId)
{
    setValue(cLastRunningTask, taskId);
}

void Prefs::onSaveRunningTaskName(const QString& taskName)
{
    setValue(cLastRunningTaskName, taskName);
}

void Prefs::onSaveLatestUpdateCheckDate(const QString& date)
{
    setValue(cLastUpdateCheckDate, date);
}

QString Prefs::onGetLatestUpdateCheckDate()
{
    return value(cLastUpdateCheckDate).toString();
}

void Prefs::onSaveWorkTime(const QMap<int, int>& map)
{
    setValue(cLastWorkDate, today());
    setValue(cWorkTimeData, TaskTimes::toText(map));
}

void Prefs::onSaveTasksTime(const QMap<int, int>& estimated, const QMap<int, int>& tracked)
{
    // Tracked times are kept for exactly the estimated tasks.
    QMap<int, int> trackedOfEstimated;
    for (auto it = estimated.cbegin(); it != estimated.cend(); ++it)
        trackedOfEstimated.insert(it.key(), tracked.value(it.key(), 0));
    setValue(cTasksEstimatedTime, TaskTimes::toText(estimated));
    setValue(cTasksTrackedTime, TaskTimes::toText(trackedOfEstimated));
}

bool Prefs::onCheckWorkTime()
{
    m_settings.beginGroup(cGroupName);
    const bool hasWorkTime = m_settings.contains(cWorkTimeData);
    m_settings.endGroup();
    return hasWorkTime && value(cLastWorkDate).toString() == today() &&
           !value(cWorkTimeData).toString().isEmpty();
}

QMap<int, int> Prefs::onGetWorkTimeData()
{
    // Worked time belongs to the day it was saved on.
    if (value(cLastWorkDate).toString() != today())
        return {};
    return TaskTimes::parse(value(cWorkTimeData).toString(), TaskTimes::Rule::WorkedTime);
}

QMap<int, int> Prefs::getTasksEstimatedTrackedTime(const QString& time)
{
    if (time == QLatin1String("estimated"))
        return TaskTimes::parse(value(cTasksEstimatedTime).toString(), TaskTimes::Rule::Estimate);
    if (time == QLatin1String("tracked"))
        return TaskTimes::parse(value(cTasksTrackedTime).toString(), TaskTimes::Rule::Estimate);
    return {};
}
