#pragma once

#include "models/completedtaskids.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

// Holds the organization's records for the user interface. Lives in the GUI thread.
class Models : public QObject
{
    Q_OBJECT

public:
    explicit Models(QObject* parent = nullptr);
    ~Models() override;

    Q_INVOKABLE QString taskIdToTaskName(int taskId) const;
    Q_INVOKABLE int taskIdToProjectId(int taskId) const;
    Q_INVOKABLE int taskIdToTeamId(int taskId) const;

    const CompletedTaskIds& completedTaskIds() const { return m_completedTaskIds; }

public slots:
    bool isCompleted(int taskId) const;
    int getTaskStatus(int task_id) const;

    void onUpdateTaskModel(const QList<QJsonObject>& listTasks);
    void onUpdateProjectModel(const QList<QJsonObject>& listProjects);
    void onUpdateClientsModel(const QList<QJsonObject>& listClients);
    void onUpdateMembershipModel(const QList<QJsonObject>& listMembership);
    void onUpdateOrganizationModel(const QList<QJsonObject>& listOrganization);
    void onUpdateOrganization(int organizationId, const QString& name);

signals:
    void currentOrganizationChanged();
    void currentOrganizationNameChanged();

private:
    CompletedTaskIds m_completedTaskIds;
};
