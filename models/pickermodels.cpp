/*
 * Builds the rows of the three pickers from JSON records: each model keeps its full record list in
 * the base class and rebuilds its id and name rows inside a model reset whenever the records or a
 * filter change. The two task-filter pickers first cut the records down to those that some task
 * names, so a client or project with no task never appears. Keyword filters compare lower-cased
 * names; client filters compare the id nested in each project.
 */
#include "models/pickermodels.h"

#include "models/records.h"

#include <QHash>
#include <QSet>

namespace {

// The records that at least one task names under `taskKey`, each once, in the order of the first
// task that names it. Of records sharing an id, the first one stands for all.
QList<QJsonObject> recordsNamedByTasks(const QList<QJsonObject>& tasks,
                                       const QList<QJsonObject>& records, QLatin1String taskKey)
{
    // Only the first index per id is kept; later records with a repeated id are never shown.
    QHash<int, qsizetype> firstWithId;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const int id = records.at(i).value(cKeyId).toInt(0);
        if (!firstWithId.contains(id))
            firstWithId.insert(id, i);
    }

    QList<QJsonObject> named;
    QSet<int> taken;
    for (const QJsonObject& task : tasks) {
        const int id = nestedId(task, taskKey);
        // An id below 1 also covers a task without the key, since nestedId reads that as 0.
        // Example: tasks naming projects 7, 3, 7 with records in order 3, 7 give record 7 and then
        // record 3.
        if (id < 1 || taken.contains(id))
            continue;
        const auto found = firstWithId.constFind(id);
        // A task may name an id that the record list lacks; such a task adds nothing.
        if (found == firstWithId.cend())
            continue;
        taken.insert(id);
        named.append(records.at(found.value()));
    }
    return named;
}

int pickerRowCount(const QModelIndex& parent, const PickerRows& rows)
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : rows.count();
}

} // namespace

QVariant PickerRows::data(int row, int role) const
{
    // An out-of-range row gives an invalid QVariant rather than failing.
    if (row < 0 || row >= m_rows.size())
        return {};
    switch (role) {
    case ModelRole::elName:
        return m_rows.at(row).second;
    case ModelRole::elId:
        return m_rows.at(row).first;
    default:
        return {};
    }
}

int ProjectModel::rowCount(const QModelIndex& parent) const
{
    return pickerRowCount(parent, m_rows);
}

QVariant ProjectModel::data(const QModelIndex& index, int role) const
{
    return m_rows.data(index.row(), role);
}

void ProjectModel::updateModel(const QList<QJsonObject>& projects)
{
    updateData(projects);
    applyFilters();
}

void ProjectModel::applyFilters()
{
    // Rebuilding inside one reset makes views drop every index they held into the old rows.
    beginResetModel();
    m_rows.clear();
    for (const QJsonObject& project : allObjects()) {
        // A client filter of 0 lets every project through.
        if (m_clientFilter != 0 && nestedId(project, cKeyProjectClient) != m_clientFilter)
            continue;
        m_rows.append(project.value(cKeyId).toInt(0), project.value(cKeyProjectName).toString());
    }
    endResetModel();
}

void ProjectModel::filterByClient(int clientId)
{
    // Choosing the same client again skips the rebuild and spares the views a reset.
    if (clientId == m_clientFilter)
        return;
    m_clientFilter = clientId;
    applyFilters();
}

int FilterTasksByProjectsModel::rowCount(const QModelIndex& parent) const
{
    return pickerRowCount(parent, m_rows);
}

QVariant FilterTasksByProjectsModel::data(const QModelIndex& index, int role) const
{
    return m_rows.data(index.row(), role);
}

void FilterTasksByProjectsModel::updateModel(const QList<QJsonObject>& tasks,
                                             const QList<QJsonObject>& projects)
{
    updateData(recordsNamedByTasks(tasks, projects, cKeyProject));
    applyFilters();
}

void FilterTasksByProjectsModel::applyFilters()
{
    beginResetModel();
    m_rows.clear();
    // Lowered once per rebuild, because containsKeyword expects a lower-case keyword.
    const QString keyword = m_keyword.toLower();
    for (const QJsonObject& project : allObjects()) {
        const QString name = project.value(cKeyProjectName).toString();
        if (!containsKeyword(name, keyword))
            continue;
        if (m_clientFilter != 0 && nestedId(project, cKeyProjectClient) != m_clientFilter)
            continue;
        m_rows.append(project.value(cKeyId).toInt(0), name);
    }
    endResetModel();
}

void FilterTasksByProjectsModel::filter(const QString& keyword)
{
    // Unlike filterByClient, this rebuilds even when the keyword is unchanged.
    m_keyword = keyword;
    applyFilters();
}

void FilterTasksByProjectsModel::filterByClient(int clientId)
{
    if (clientId == m_clientFilter)
        return;
    m_clientFilter = clientId;
    applyFilters();
}

int FilterTasksByClientsModel::rowCount(const QModelIndex& parent) const
{
    return pickerRowCount(parent, m_rows);
}

QVariant FilterTasksByClientsModel::data(const QModelIndex& index, int role) const
{
    return m_rows.data(index.row(), role);
}

void FilterTasksByClientsModel::updateModel(const QList<QJsonObject>& tasks,
                                            const QList<QJsonObject>& clients)
{
    updateData(recordsNamedByTasks(tasks, clients, cKeyClient));
    // Reapplies the stored keyword, so a new client list keeps the current narrowing.
    filter(m_keyword);
}

void FilterTasksByClientsModel::filter(const QString& keyword)
{
    beginResetModel();
    m_keyword = keyword;
    m_rows.clear();
    const QString lowerKeyword = keyword.toLower();
    for (const QJsonObject& client : allObjects()) {
        const QString name = client.value(cKeyName).toString();
        if (containsKeyword(name, lowerKeyword))
            m_rows.append(client.value(cKeyId).toInt(0), name);
    }
    endResetModel();
}
