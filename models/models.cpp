#include "models/models.h"

// The list models are not built yet: no records are held, so every lookup finds nothing.

Models::Models(QObject* parent)
    : QObject(parent)
{
}

Models::~Models() = default;

QString Models::taskIdToTaskName(int) const
{
    return {};
}

int Models::taskIdToProjectId(int) const
{
    return 0;
}

int Models::taskIdToTeamId(int) const
{
    return 0;
}

bool Models::isCompleted(int taskId) const
{
    return m_completedTaskIds.contains(taskId);
}

int Models::getTaskStatus(int) const
{
    return 0;
}

void Models::onUpdateTaskModel(const QList<QJsonObject>&) {}

void Models::onUpdateProjectModel(const QList<QJsonObject>&) {}

void Models::onUpdateClientsModel(const QList<QJsonObject>&) {}

void Models::onUpdateMembershipModel(const QList<QJsonObject>&) {}

void Models::onUpdateOrganizationModel(const QList<QJsonObject>&) {}

void Models::onUpdateOrganization(int, const QString&) {}
