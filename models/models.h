/*
 * Gathers every list model the interface uses into one object that QML reaches through constant
 * properties, each returning a pointer to a model held here by value. Record lists arrive as lists
 * of JSON objects through the onUpdate slots, and the lookups, filter and sort calls are invokable
 * from QML. Tasks and project pickers each exist twice, the second pair for reassignment, as
 * separate objects with their own filter state, though every task model shares one sort order for
 * the run. The current organization is a writable property that announces changes through its own
 * signals.
 */
#pragma once

#include "core/defines.h"
#include "models/completedtaskids.h"
#include "models/listmodels.h"
#include "models/pickermodels.h"
#include "models/taskmodel.h"

#include <QAbstractItemModel>
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

// Holds every list the user interface shows, keeps a copy of each on disk and answers lookups of
// single task fields. Lives in the GUI thread.
class Models : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* contactModel READ contactModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* clientsModel READ clientsModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* membershipModel READ membershipModel CONSTANT)
    Q_PROPERTY(
        QAbstractItemModel* filterTasksByClientsModel READ filterTasksByClientsModel CONSTANT)
    Q_PROPERTY(
        QAbstractItemModel* filterTasksByProjectsModel READ filterTasksByProjectsModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* filterTasksReassignByProjectsModel READ
                   filterTasksReassignByProjectsModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* projectModel READ projectModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* taskModel READ taskModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* taskModelReassign READ taskModelReassign CONSTANT)
    Q_PROPERTY(QAbstractItemModel* teamModel READ teamModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* organizationModel READ organizationModel CONSTANT)
    Q_PROPERTY(int currentOrganization READ currentOrganization WRITE setCurrentOrganization NOTIFY
                   currentOrganizationChanged)
    Q_PROPERTY(QString currentOrganizationName READ currentOrganizationName NOTIFY
                   currentOrganizationNameChanged)

public:
    // Restores the lists saved by the previous run.
    explicit Models(QObject* parent = nullptr);
    ~Models() override;

    // Each getter hands out the address of a member, which never changes while this object lives;
    // that is what lets the properties be declared CONSTANT, and the pointer is only usable for as
    // long as this object exists.
    QAbstractItemModel* contactModel() { return &m_contactModel; }
    QAbstractItemModel* clientsModel() { return &m_clientsModel; }
    QAbstractItemModel* membershipModel() { return &m_membershipModel; }
    QAbstractItemModel* filterTasksByClientsModel() { return &m_filterTasksByClientsModel; }
    QAbstractItemModel* filterTasksByProjectsModel() { return &m_filterTasksByProjectsModel; }
    QAbstractItemModel* filterTasksReassignByProjectsModel()
    {
        return &m_filterTasksReassignByProjectsModel;
    }
    QAbstractItemModel* projectModel() { return &m_projectModel; }
    QAbstractItemModel* taskModel() { return &m_taskModel; }
    QAbstractItemModel* taskModelReassign() { return &m_taskModelReassign; }
    QAbstractItemModel* teamModel() { return &m_teamModel; }
    QAbstractItemModel* organizationModel() { return &m_organizationModel; }

    // Reads 0 until an organization has been set.
    int currentOrganization() const { return m_currentOrganization; }
    QString currentOrganizationName() const { return m_currentOrganizationName; }
    Q_INVOKABLE void setCurrentOrganization(int newId);

    // Lookups of one field of a task by its id, over the whole task list as received.
    Q_INVOKABLE QString taskIdToTaskName(int taskId) const;
    Q_INVOKABLE QString taskIdToKey(int taskId) const;
    Q_INVOKABLE QString taskIdToComment(int taskId) const;
    Q_INVOKABLE QString taskIdToLastUpdatedDate(int taskId) const;
    Q_INVOKABLE QString taskIdToDueDate(int taskId) const;
    Q_INVOKABLE QString taskIdToTaskDescription(int taskId) const;
    Q_INVOKABLE QString taskIdToStatus(int taskId) const;
    Q_INVOKABLE QString taskIdToProjectNameOriginal(int taskId) const;
    Q_INVOKABLE QString taskIdToProjectName(int taskId) const;
    Q_INVOKABLE QString taskIdToProjectDescription(int taskId) const;
    Q_INVOKABLE QString taskIdToClientName(int taskId) const;
    Q_INVOKABLE QString taskIdToClientNameLower(int taskId) const;
    Q_INVOKABLE QString taskIdToClientNameOriginal(int taskId) const;
    Q_INVOKABLE int taskIdToClientId(int taskId) const;
    Q_INVOKABLE int taskIdToProjectId(int taskId) const;
    Q_INVOKABLE int taskIdToTeamId(int taskId) const;
    Q_INVOKABLE int taskIdToUserCreatedId(int taskId) const;
    Q_INVOKABLE int taskIdToPriority(int taskId) const;
    Q_INVOKABLE int taskIdToStatusId(int taskId) const;
    Q_INVOKABLE int taskIdToAssigneeId(int taskId) const;

    Q_INVOKABLE int taskNumToTaskId(int index) const;
    Q_INVOKABLE int normalizePriority(const QString& priority) const;
    Q_INVOKABLE QString normalizeDueDate(const QString& strDueDate) const;
    Q_INVOKABLE QString normalizeDueDateToCalendar(const QString& strDueDate) const;

    Q_INVOKABLE void filterProjectsByKeyword(const QString& keyWord);
    Q_INVOKABLE void filterProjectsByClient(int clientId);
    Q_INVOKABLE void filterProjectsModelByClient(int clientId);
    Q_INVOKABLE void filterClientsByKeyword(const QString& keyWord);

    Q_INVOKABLE void filterTasksByClient(int clientId);
    Q_INVOKABLE void filterTasksByProject(int projectId);
    Q_INVOKABLE void filterTasksByProjectIdle(int projectId);
    Q_INVOKABLE void filterTasksByKeyword(const QString& keyWord);
    Q_INVOKABLE void filterTasksReassignByProject(int projectId);
    Q_INVOKABLE void filterTasksReassignByKeyword(const QString& keyWord);
    Q_INVOKABLE void sortModel(int type, bool toggle);

    // The completed tasks in a form the monitor thread may read.
    const CompletedTaskIds& completedTaskIds() const { return m_completedTaskIds; }

public slots:
    bool isCompleted(int taskId) const;
    int getTaskStatus(int task_id) const;

    // Each slot takes records in the same JSON object form that the picker models' updateModel
    // methods take.
    void onUpdateTaskModel(const QList<QJsonObject>& listTasks);
    void onUpdateProjectModel(const QList<QJsonObject>& listProjects);
    void onUpdateClientsModel(const QList<QJsonObject>& listClients);
    void onUpdateMembershipModel(const QList<QJsonObject>& listMembership);
    void onUpdateOrganizationModel(const QList<QJsonObject>& listOrganization);
    void onUpdateContactModel(const QList<QJsonObject>& listContacts);
    void onUpdateTeamModel(const QList<QJsonObject>& listTeams);
    void onUpdateOrganization(int organizationId, const QString& name);

signals:
    void currentOrganizationChanged();
    void currentOrganizationNameChanged();

private:
    void restoreSavedLists();
    void updateTasks(const QList<QJsonObject>& tasks);
    // A pointer result leaves room for a task that is not present, which a reference return could
    // not express.
    const QJsonObject* findTask(int taskId) const;
    template<typename T, typename Read> T lookup(int taskId, Read read) const;

    // Declared ahead of every model: members are constructed in declaration order, so a model
    // given this hash at construction always sees it already built.
    QHash<int, QByteArray> m_roles;
    // Maps priority text to Defines::Priority values.
    QHash<QString, Defines::Priority> m_priorities;
    ContactModel m_contactModel;
    ClientsModel m_clientsModel;
    MembershipModel m_membershipModel;
    FilterTasksByClientsModel m_filterTasksByClientsModel;
    FilterTasksByProjectsModel m_filterTasksByProjectsModel;
    // A second instance of the same picker type, so narrowing the reassignment picker leaves the
    // main one as it was.
    FilterTasksByProjectsModel m_filterTasksReassignByProjectsModel;
    ProjectModel m_projectModel;
    TaskModel m_taskModel;
    // Separate from m_taskModel in its filters and rows, but both share the sort type and
    // directions held for the whole run, so sorting one changes the order the other uses on its
    // next rebuild.
    TaskModel m_taskModelReassign;
    TeamModel m_teamModel;
    OrganizationModel m_organizationModel;
    // Stays 0 until setCurrentOrganization or an organization update supplies an id.
    int m_currentOrganization = 0;
    QString m_currentOrganizationName;
    CompletedTaskIds m_completedTaskIds;
};
