/*
 * Models owns every list model and keeps them in step: each list slot refills its own model,
 * rebuilds any filter model that pairs tasks with projects or clients, and hands the list to
 * SaveData, while the constructor restores the same lists through RestoreData. The taskIdTo
 * lookups go through findTask and lookup, which search the task model's records by id and give an
 * empty string or 0 when nothing matches. The completed-task ids are recomputed with every task
 * list, so CompletedTaskIds can answer other threads without touching the models.
 */
#include "models/models.h"

#include "models/records.h"
#include "models/savedlists.h"

#include <QDate>
#include <QLocale>
#include <QSet>

namespace {

// Compared against the normalized status text, both when building the completed set and in
// isCompleted.
const QLatin1String cStatusCompleted("Completed");

// Due dates arrive as a date, with single-digit month and day allowed, followed by a space and a
// time; the two output formats are the display form and the calendar picker form.
const QString cFormatInputDueDate = QStringLiteral("yyyy-M-d");
const QString cFormatOutputDueDate = QStringLiteral("dd MMM yyyy");
const QString cFormatCalendarDueDate = QStringLiteral("yyyy-MM-dd");

// Names under which each list and the current organization are saved and restored; a list is
// written and read back under the same name.
const QString cFileTasks = QStringLiteral("data_tasks");
const QString cFileProjects = QStringLiteral("data_projects");
const QString cFileClients = QStringLiteral("data_clients");
const QString cFileContacts = QStringLiteral("data_contacts");
const QString cFileMemberships = QStringLiteral("data_memberships");
const QString cFileTeams = QStringLiteral("data_teams");
const QString cFileOrganizations = QStringLiteral("data_organizations");
const QString cFileOrganizationId = QStringLiteral("orgId");
const QString cFileOrganizationName = QStringLiteral("orgName");

// A fixed English locale keeps the month abbreviation in the displayed due date independent of the
// system language; the static is built once on first use.
const QLocale& cLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Maps a status text to the service's numeric id; any text not listed, Completed included, gives
// 0, and "In Progress" gives 22.
int statusId(const QString& status)
{
    // The service has spelt status 1 both ways.
    static const QHash<QString, int> ids = {
        {QStringLiteral("Requester Review"), 1},
        {QStringLiteral("Requestor Review"), 1},
        {QStringLiteral("QA Review"), 2},
        {QStringLiteral("On Hold"), 3},
        {QStringLiteral("Requestor Feedback"), 4},
        {QStringLiteral("Rejected"), 7},
        {QStringLiteral("Todo"), 21},
        {QStringLiteral("In Progress"), 22},
    };
    return ids.value(status, 0);
}

QString statusText(const QJsonObject& task)
{
    return nestedText(task, cKeyStatus, cKeyStatus);
}

// The date part of a due date that carries a time after a space; invalid without a time part.
QDate dueDateWithTime(const QString& dueDate)
{
    // A space at index 0, or none at all, means there is no time part, so the date is invalid and
    // both callers return an empty string.
    const qsizetype space = dueDate.indexOf(QLatin1Char(' '));
    if (space <= 0)
        return {};
    return QDate::fromString(dueDate.left(space), cFormatInputDueDate);
}

QSet<int> completedIds(const QList<QJsonObject>& tasks)
{
    QSet<int> seen;
    QSet<int> completed;
    for (const QJsonObject& task : tasks) {
        const int id = task.value(cKeyId).toInt(0);
        // A lookup answers from the first record with an id; later duplicates do not count.
        if (id <= 0 || seen.contains(id))
            continue;
        seen.insert(id);
        if (normalizeString(statusText(task)) == cStatusCompleted)
            completed.insert(id);
    }
    return completed;
}

} // namespace

// Every model keeps a reference to m_roles, so the table filled in the body below is what their
// roleNames returns.
Models::Models(QObject* parent)
    : QObject(parent)
    , m_contactModel(m_roles)
    , m_clientsModel(m_roles)
    , m_membershipModel(m_roles)
    , m_filterTasksByClientsModel(m_roles)
    , m_filterTasksByProjectsModel(m_roles)
    , m_filterTasksReassignByProjectsModel(m_roles)
    , m_projectModel(m_roles)
    , m_taskModel(m_roles)
    , m_taskModelReassign(m_roles)
    , m_teamModel(m_roles)
    , m_organizationModel(m_roles)
{
    using namespace ModelRole;
    m_roles = {
        {elId, "elId"},
        {elName, "elName"},
        {elDueDate, "elDueDate"},
        {elPriority, "elPriority"},
        {elProjectId, "elProjectId"},
        {elProjectName, "elProjectName"},
        {elStatus, "elStatus"},
        {elTaskActive, "elTaskActive"},
        {elTaskClientId, "elTaskClientId"},
        {elTaskDueDate, "elTaskDueDate"},
        {elTaskName, "elTaskName"},
        {elTaskPriority, "elTaskPriority"},
        {elTaskProjectId, "elTaskProjectId"},
        {elTaskStatus, "elTaskStatus"},
    };

    // Priority names from the service; normalizePriority maps any other text to PriorityMinValue.
    m_priorities = {
        {QStringLiteral("Highest"), Defines::Priority::PriorityHighest},
        {QStringLiteral("High"), Defines::Priority::PriorityHigh},
        {QStringLiteral("Medium"), Defines::Priority::PriorityMedium},
        {QStringLiteral("Low"), Defines::Priority::PriorityLow},
        {QStringLiteral("Lowest"), Defines::Priority::PriorityLowest},
    };

    restoreSavedLists();
}

Models::~Models() = default;

void Models::restoreSavedLists()
{
    // Projects, contacts and clients are restored before the tasks, and the client picker is built
    // last from the restored tasks and clients.
    m_projectModel.updateModel(RestoreData(cFileProjects));
    m_contactModel.updateModel(RestoreData(cFileContacts));
    m_clientsModel.updateModel(RestoreData(cFileClients));
    m_membershipModel.updateModel(RestoreData(cFileMemberships));
    m_teamModel.updateModel(RestoreData(cFileTeams));
    m_organizationModel.updateModel(RestoreData(cFileOrganizations));
    updateTasks(RestoreData(cFileTasks));

    // A missing or unreadable id parses as 0; onUpdateOrganization then writes the id and name
    // back.
    const int organizationId = readSavedFile(cFileOrganizationId).toInt(nullptr, 10);
    const QString organizationName = QString::fromUtf8(readSavedFile(cFileOrganizationName));
    onUpdateOrganization(organizationId, organizationName);

    // The project pickers stay empty until the service sends a list: only the client picker is
    // rebuilt from the saved copies.
    m_filterTasksByClientsModel.updateModel(m_taskModel.allObjects(), m_clientsModel.allObjects());
}

// The completed set is replaced together with every task list, so the monitor's answers follow the
// same records as the lookups.
void Models::updateTasks(const QList<QJsonObject>& tasks)
{
    m_taskModel.updateModel(tasks);
    m_completedTaskIds.replace(completedIds(tasks));
}

void Models::setCurrentOrganization(int newId)
{
    // A repeated id changes nothing and emits nothing; a new one takes its name from the
    // organization model, empty when that model lists no such id.
    if (newId == m_currentOrganization)
        return;
    m_currentOrganization = newId;
    m_currentOrganizationName = m_organizationModel.getNameById(newId);
    emit currentOrganizationChanged();
    emit currentOrganizationNameChanged();
}

// The pointer points into the task model's record list and stays usable only until that list is
// next replaced; ids of 0 or below never match.
const QJsonObject* Models::findTask(int taskId) const
{
    if (taskId <= 0)
        return nullptr;
    for (const QJsonObject& task : m_taskModel.allObjects()) {
        if (task.value(cKeyId).toInt(0) == taskId)
            return &task;
    }
    return nullptr;
}

// Applies read to the first task with that id, or returns a default T, an empty string or 0, when
// none is found.
template<typename T, typename Read> T Models::lookup(int taskId, Read read) const
{
    const QJsonObject* task = findTask(taskId);
    return task ? T(read(*task)) : T();
}

QString Models::taskIdToTaskName(int taskId) const
{
    return lookup<QString>(
        taskId, [](const QJsonObject& task) { return task.value(cKeyTaskName).toString(); });
}

QString Models::taskIdToKey(int taskId) const
{
    return lookup<QString>(taskId, [](const QJsonObject& task) {
        return task.value(QLatin1String("key")).toString();
    });
}

QString Models::taskIdToComment(int taskId) const
{
    return lookup<QString>(taskId, [](const QJsonObject& task) {
        return task.value(QLatin1String("comments")).toString();
    });
}

QString Models::taskIdToLastUpdatedDate(int taskId) const
{
    return lookup<QString>(taskId, [](const QJsonObject& task) {
        return task.value(QLatin1String("updated_at")).toString();
    });
}

QString Models::taskIdToDueDate(int taskId) const
{
    return lookup<QString>(taskId, [](const QJsonObject& task) {
        return dueDateDay(task.value(cKeyDueDate).toString());
    });
}

QString Models::taskIdToTaskDescription(int taskId) const
{
    return lookup<QString>(taskId, [](const QJsonObject& task) {
        // Normalized first, then each literal &nbsp; becomes a plain space.
        return normalizeString(task.value(cKeyDescription).toString())
            .replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    });
}

QString Models::taskIdToStatus(int taskId) const
{
    return lookup<QString>(
        taskId, [](const QJsonObject& task) { return normalizeString(statusText(task)); });
}

QString Models::taskIdToProjectNameOriginal(int taskId) const
{
    return lookup<QString>(taskId, [](const QJsonObject& task) {
        return normalizeString(nestedText(task, cKeyProject, cKeyProjectName));
    });
}

QString Models::taskIdToProjectName(int taskId) const
{
    // The upper-case form of the name that taskIdToProjectNameOriginal gives as normalized.
    return taskIdToProjectNameOriginal(taskId).toUpper();
}

QString Models::taskIdToProjectDescription(int taskId) const
{
    return lookup<QString>(taskId, [](const QJsonObject& task) {
        return normalizeString(nestedText(task, cKeyProject, cKeyDescription));
    });
}

QString Models::taskIdToClientName(int taskId) const
{
    // The upper-case form of what taskIdToClientNameLower returns.
    return taskIdToClientNameLower(taskId).toUpper();
}

QString Models::taskIdToClientNameLower(int taskId) const
{
    return lookup<QString>(
        taskId, [](const QJsonObject& task) { return nestedText(task, cKeyClient, cKeyName); });
}

QString Models::taskIdToClientNameOriginal(int taskId) const
{
    // The task's client field is read as a decimal string and matched against contact ids; text
    // that is not a positive number, or an id no contact has, gives an empty string.
    return lookup<QString>(taskId, [this](const QJsonObject& task) {
        bool ok = false;
        const int contactId = task.value(cKeyClient).toString().toInt(&ok, 10);
        if (!ok || contactId <= 0)
            return QString();
        for (const QJsonObject& contact : m_contactModel.allObjects()) {
            if (contact.value(cKeyId).toInt(0) == contactId)
                return normalizeFullName(contact);
        }
        return QString();
    });
}

int Models::taskIdToClientId(int taskId) const
{
    return lookup<int>(taskId, [](const QJsonObject& task) { return nestedId(task, cKeyClient); });
}

int Models::taskIdToProjectId(int taskId) const
{
    return lookup<int>(taskId, [](const QJsonObject& task) { return nestedId(task, cKeyProject); });
}

int Models::taskIdToTeamId(int taskId) const
{
    // team_id is read here as a plain number, 0 when absent or not numeric.
    return lookup<int>(taskId, [](const QJsonObject& task) {
        return task.value(QLatin1String("team_id")).toInt(0);
    });
}

int Models::taskIdToUserCreatedId(int taskId) const
{
    return lookup<int>(
        taskId, [](const QJsonObject& task) { return nestedId(task, QLatin1String("user_id")); });
}

int Models::taskIdToPriority(int taskId) const
{
    return lookup<int>(taskId, [this](const QJsonObject& task) {
        return normalizePriority(nestedText(task, cKeyPriority, cKeyPriority));
    });
}

int Models::taskIdToStatusId(int taskId) const
{
    // Uses the normalized status, so an unlisted status or a missing task both give 0.
    return statusId(taskIdToStatus(taskId));
}

int Models::taskIdToAssigneeId(int taskId) const
{
    return lookup<int>(
        taskId, [](const QJsonObject& task) { return nestedId(task, QLatin1String("assignee")); });
}

bool Models::isCompleted(int taskId) const
{
    // Reads the task list directly rather than CompletedTaskIds; with duplicate ids both answer
    // from the first record.
    return taskIdToStatus(taskId) == cStatusCompleted;
}

int Models::getTaskStatus(int task_id) const
{
    // Compares the raw status text, not the normalized one: 1 for the listed states, 0 otherwise
    // and for an unknown task.
    return lookup<int>(task_id, [](const QJsonObject& task) {
        // Tasks in these states move to "In Progress" when their timer starts.
        const QString status = statusText(task);
        return status == QLatin1String("Rejected") || status == QLatin1String("Todo") ||
                       status == QLatin1String("On Hold")
                   ? 1
                   : 0;
    });
}

// Maps a row position in the task model's records to that task's id; a row out of range gives 0.
int Models::taskNumToTaskId(int index) const
{
    const QList<QJsonObject>& tasks = m_taskModel.allObjects();
    if (index < 0 || index >= tasks.size())
        return 0;
    return tasks.at(index).value(cKeyId).toInt(0);
}

int Models::normalizePriority(const QString& priority) const
{
    return int(m_priorities.value(priority, Defines::Priority::PriorityMinValue));
}

// Both due-date converters need a time part after the date; a date alone returns an empty string.
QString Models::normalizeDueDate(const QString& strDueDate) const
{
    const QDate date = dueDateWithTime(strDueDate);
    return date.isValid() ? cLocale().toString(date, cFormatOutputDueDate) : QString();
}

QString Models::normalizeDueDateToCalendar(const QString& strDueDate) const
{
    const QDate date = dueDateWithTime(strDueDate);
    return date.isValid() ? date.toString(cFormatCalendarDueDate) : QString();
}

// The keyword and client filters act on the filter models, not on the project model itself;
// filterProjectsModelByClient is the one that filters the project model.
void Models::filterProjectsByKeyword(const QString& keyWord)
{
    m_filterTasksByProjectsModel.filter(keyWord);
}

void Models::filterProjectsByClient(int clientId)
{
    m_filterTasksByProjectsModel.filterByClient(clientId);
}

void Models::filterProjectsModelByClient(int clientId)
{
    m_projectModel.filterByClient(clientId);
}

void Models::filterClientsByKeyword(const QString& keyWord)
{
    m_filterTasksByClientsModel.filter(keyWord);
}

void Models::filterTasksByClient(int clientId)
{
    m_taskModel.filterTasksByClient(clientId);
}

void Models::filterTasksByProject(int projectId)
{
    m_taskModel.filterTasksByProject(projectId);
}

void Models::filterTasksByProjectIdle(int projectId)
{
    m_taskModel.filterTasksByProject(projectId);
}

void Models::filterTasksByKeyword(const QString& keyWord)
{
    m_taskModel.filterTasksByKeyword(keyWord);
}

void Models::filterTasksReassignByProject(int projectId)
{
    m_taskModelReassign.filterTasksByProject(projectId);
}

void Models::filterTasksReassignByKeyword(const QString& keyWord)
{
    m_taskModelReassign.filterTasksByKeyword(keyWord);
}

void Models::sortModel(int type, bool toggle)
{
    // Sorting inside a reset makes every view reread all rows and roles instead of tracking moved
    // rows.
    m_taskModel.beginReset();
    m_taskModel.sortModel(type, toggle);
    m_taskModel.endReset();
}

void Models::onUpdateTaskModel(const QList<QJsonObject>& listTasks)
{
    // The filter models receive the new tasks with the projects and clients already held; SaveData
    // runs last, after every model is refilled.
    updateTasks(listTasks);
    m_taskModelReassign.updateModel(listTasks);
    m_filterTasksByProjectsModel.updateModel(listTasks, m_projectModel.allObjects());
    m_filterTasksReassignByProjectsModel.updateModel(listTasks, m_projectModel.allObjects());
    m_filterTasksByClientsModel.updateModel(listTasks, m_clientsModel.allObjects());
    SaveData(listTasks, cFileTasks);
}

void Models::onUpdateProjectModel(const QList<QJsonObject>& listProjects)
{
    m_projectModel.updateModel(listProjects);
    // Both project filter models are rebuilt from the new projects and the tasks already held.
    m_filterTasksByProjectsModel.updateModel(m_taskModel.allObjects(), listProjects);
    m_filterTasksReassignByProjectsModel.updateModel(m_taskModel.allObjects(), listProjects);
    SaveData(listProjects, cFileProjects);
}

void Models::onUpdateClientsModel(const QList<QJsonObject>& listClients)
{
    // The client picker is rebuilt at once: at a first sign-in the task list often comes before
    // the clients, and waiting for the next task list left the picker empty for ten minutes.
    m_clientsModel.updateModel(listClients);
    m_filterTasksByClientsModel.updateModel(m_taskModel.allObjects(), listClients);
    SaveData(listClients, cFileClients);
}

// Memberships, organizations and teams feed no filter model, so only their own model is refilled
// and the list saved.
void Models::onUpdateMembershipModel(const QList<QJsonObject>& listMembership)
{
    m_membershipModel.updateModel(listMembership);
    SaveData(listMembership, cFileMemberships);
}

void Models::onUpdateOrganizationModel(const QList<QJsonObject>& listOrganization)
{
    m_organizationModel.updateModel(listOrganization);
    SaveData(listOrganization, cFileOrganizations);
}

void Models::onUpdateContactModel(const QList<QJsonObject>& listContacts)
{
    m_contactModel.updateModel(listContacts);
    m_filterTasksByClientsModel.updateModel(m_taskModel.allObjects(), listContacts);
    SaveData(listContacts, cFileContacts);
}

void Models::onUpdateTeamModel(const QList<QJsonObject>& listTeams)
{
    m_teamModel.updateModel(listTeams);
    SaveData(listTeams, cFileTeams);
}

void Models::onUpdateOrganization(int organizationId, const QString& name)
{
    // The name on screen follows only a change of organization; the saved name is always the
    // latest one reported.
    if (organizationId != m_currentOrganization) {
        // Both change signals fire together, even when only the id differs.
        m_currentOrganization = organizationId;
        m_currentOrganizationName = name;
        emit currentOrganizationChanged();
        emit currentOrganizationNameChanged();
    }
    // Written on every call, so restoreSavedLists reads back the latest id and name when Models is
    // next constructed.
    writeSavedFile(cFileOrganizationId, QByteArray::number(organizationId));
    writeSavedFile(cFileOrganizationName, name.toUtf8());
}
