#include "core/prefs.h"

#include "core/appdata.h"

Prefs::Prefs(QObject* parent)
    : QObject(parent)
    , m_settings(AppData::folder() + QStringLiteral("/preferences.ini"), QSettings::IniFormat)
{
}

Prefs::~Prefs() = default;

int Prefs::adjustZoomMin() const
{
    return 55;
}

int Prefs::adjustZoomMax() const
{
    return 150;
}

int Prefs::getRunningTaskId()
{
    return 0;
}

QString Prefs::getRunningTaskName()
{
    return {};
}

void Prefs::save(int, bool, bool, bool, bool, int, bool, const QString&) {}

bool Prefs::clearCache()
{
    return false;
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
}

void Prefs::setIsLaunched(bool launched)
{
    m_launched = launched;
}

int Prefs::getSelectedTask()
{
    return 0;
}

void Prefs::onUpdatePublicKey(const QByteArray& publicKey)
{
    m_publicKey = publicKey;
}

void Prefs::onSaveSelectedTaskId(int) {}

void Prefs::onSaveRunningTaskId(int) {}

void Prefs::onSaveRunningTaskName(const QString&) {}

void Prefs::onSaveLatestUpdateCheckDate(const QString&) {}

QString Prefs::onGetLatestUpdateCheckDate()
{
    return {};
}

void Prefs::onSaveWorkTime(const QMap<int, int>&) {}

void Prefs::onSaveTasksTime(const QMap<int, int>&, const QMap<int, int>&) {}

bool Prefs::onCheckWorkTime()
{
    return false;
}

QMap<int, int> Prefs::onGetWorkTimeData()
{
    return {};
}

QMap<int, int> Prefs::getTasksEstimatedTrackedTime(const QString&)
{
    return {};
}
