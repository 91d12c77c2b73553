#include "models/taskmodel.h"

#include "models/records.h"

#include <QDate>
#include <QDebug>
#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace {

enum SortType { SortName = 0, SortStatus = 1, SortPriority = 2, SortDueDate = 3 };

struct SortState
{
    int type;
    bool nameAscending;
    bool statusAscending;
    bool priorityAscending;
    bool dueDateAscending;
};

// A run starts with names A to Z; the first click on any other order makes it ascending.
constexpr SortState cInitialSortState{SortName, true, false, false, false};

// The order is a property of the run, shared by every task model and never saved.
int gSortType = cInitialSortState.type;
bool gSortNameAscending = cInitialSortState.nameAscending;
bool gSortStatusAscending = cInitialSortState.statusAscending;
bool gSortPriorityAscending = cInitialSortState.priorityAscending;
bool gSortDueDateAscending = cInitialSortState.dueDateAscending;

bool* sortDirection(int type)
{
    switch (type) {
    case SortName:
        return &gSortNameAscending;
    case SortStatus:
        return &gSortStatusAscending;
    case SortPriority:
        return &gSortPriorityAscending;
    case SortDueDate:
        return &gSortDueDateAscending;
    default:
        return nullptr;
    }
}

// A day or year part of a due date; 0 when it is not a number that fits an int.
int datePart(QStringView text, int min, int max)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < min || value > max)
        qDebug("Invalid date format");
    return ok ? value : 0;
}

// Due dates read "day/Mon/year" with a one- or two-digit day and an English month abbreviation.
// A date that cannot exist is the null date, which sorts before every real one; a text that is
// not in three parts sorts with 1 January 1970.
QDate dueDateKey(QStringView dueDate)
{
    static const std::array<QLatin1String, 12> months = {
        QLatin1String("Jan"), QLatin1String("Feb"), QLatin1String("Mar"), QLatin1String("Apr"),
        QLatin1String("May"), QLatin1String("Jun"), QLatin1String("Jul"), QLatin1String("Aug"),
        QLatin1String("Sep"), QLatin1String("Oct"), QLatin1String("Nov"), QLatin1String("Dec")};

    const qsizetype space = dueDate.indexOf(QLatin1Char(' '));
    if (space > 0)
        dueDate = dueDate.left(space);
    const qsizetype first = dueDate.indexOf(QLatin1Char('/'));
    const qsizetype second = first < 0 ? -1 : dueDate.indexOf(QLatin1Char('/'), first + 1);
    if (second < 0 || dueDate.indexOf(QLatin1Char('/'), second + 1) >= 0)
        return QDate(1970, 1, 1);

    const int day = datePart(dueDate.left(first), 1, 31);
    const QStringView monthText = dueDate.mid(first + 1, second - first - 1);
    const auto month = std::find(months.cbegin(), months.cend(), monthText);
    const int monthNumber = month == months.cend() ? 0 : int(month - months.cbegin()) + 1;
    const int year = datePart(dueDate.mid(second + 1), 1000, 9999);
    return QDate(year, monthNumber, day);
}

struct SortEntry
{
    QString text;      // name or status in lower case
    qint64 number = 0; // priority id, or the due date's day number (the null date first)
    int index = 0;
};

template<typename Less> void sortEntries(std::vector<SortEntry>& entries, bool ascending, Less less)
{
    if (ascending)
        std::sort(entries.begin(), entries.end(), less);
    else
        std::sort(entries.begin(), entries.end(),
                  [&less](const SortEntry& a, const SortEntry& b) { return less(b, a); });
}

bool lessByText(const SortEntry& a, const SortEntry& b)
{
    return a.text < b.text;
}

bool lessByNumber(const SortEntry& a, const SortEntry& b)
{
    return a.number < b.number;
}

} // namespace

TaskModel::TaskModel(const QHash<int, QByteArray>& roles, QObject* parent)
    : BaseModel(roles, parent)
{
}

void TaskModel::restoreInitialSortOrder()
{
    gSortType = cInitialSortState.type;
    gSortNameAscending = cInitialSortState.nameAscending;
    gSortStatusAscending = cInitialSortState.statusAscending;
    gSortPriorityAscending = cInitialSortState.priorityAscending;
    gSortDueDateAscending = cInitialSortState.dueDateAscending;
}

int TaskModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TaskModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QJsonObject& task = objectAt(m_rows.at(index.row()));

    switch (role) {
    case ModelRole::elName: {
        const QJsonValue name = task.value(cKeyName);
        const QJsonArray names = name.toArray();
        return normalizeString((names.isEmpty() ? name : names.first()).toString());
    }
    case ModelRole::elId:
        return task.value(cKeyId).toInt(0);
    case ModelRole::elPriority:
        return nestedText(task, cKeyPriority, cKeyPriority);
    case ModelRole::elDueDate:
        return dueDateDay(task.value(cKeyDueDate).toString());
    case ModelRole::elStatus:
    case ModelRole::elTaskStatus:
        return nestedText(task, cKeyStatus, cKeyStatus);
    case ModelRole::elTaskName:
        return task.value(cKeyTaskName).toString();
    case ModelRole::elTaskProjectId:
        return nestedId(task, cKeyProject);
    case ModelRole::elTaskClientId:
        // Read like the client filter and the client lookups: the "id" of the "client" object.
        return nestedId(task, cKeyClient);
    default:
        return {};
    }
}

void TaskModel::updateModel(const QList<QJsonObject>& records)
{
    beginResetModel();
    updateData(records);
    sortModel(gSortType, false);
    endResetModel();
}

bool TaskModel::passesFilters(const QJsonObject& task) const
{
    if (m_clientFilter != 0 && nestedId(task, cKeyClient) != m_clientFilter)
        return false;
    if (m_projectFilter != 0 && nestedId(task, cKeyProject) != m_projectFilter)
        return false;
    return containsKeyword(task.value(cKeyTaskName).toString(), m_keyword);
}

void TaskModel::updateFilter()
{
    m_rows.clear();
    const QList<QJsonObject>& tasks = allObjects();
    const int count = int(tasks.size());
    for (int i = 0; i < count; ++i) {
        if (passesFilters(tasks.at(i)))
            m_rows.append(i);
    }
}

void TaskModel::filterTasksByClient(int clientId)
{
    beginResetModel();
    m_clientFilter = clientId;
    // The rows keep the order the member chose; record order would hold only until the next
    // task list.
    sortModel(gSortType, false);
    endResetModel();
}

void TaskModel::filterTasksByProject(int projectId)
{
    beginResetModel();
    m_projectFilter = projectId;
    sortModel(gSortType, false);
    endResetModel();
}

void TaskModel::filterTasksByKeyword(const QString& keyWord)
{
    beginResetModel();
    m_keyword = keyWord.toLower();
    sortModel(gSortType, false);
    endResetModel();
}

void TaskModel::sortModel(int type, bool toggle)
{
    if (toggle) {
        bool* ascending = sortDirection(type);
        if (!ascending)
            return;
        gSortType = type;
        *ascending = !*ascending;
    }

    updateFilter();
    const QList<QJsonObject>& tasks = allObjects();
    std::vector<SortEntry> entries;
    entries.reserve(size_t(m_rows.size()));
    for (const int index : std::as_const(m_rows)) {
        const QJsonObject& task = tasks.at(index);
        SortEntry entry;
        entry.index = index;
        switch (gSortType) {
        // Names and statuses compare without regard to case; lower-casing once per task instead
        // of at every comparison keeps a long list quick to sort.
        case SortName:
            entry.text = task.value(cKeyTaskName).toString().toLower();
            break;
        case SortStatus:
            entry.text = nestedText(task, cKeyStatus, cKeyStatus).toLower();
            break;
        case SortPriority:
            entry.number = nestedId(task, cKeyPriority);
            break;
        // Read once per task: a date read at every comparison made long lists slow to sort and
        // logged a bad date many times over.
        case SortDueDate:
            entry.number = dueDateKey(task.value(cKeyDueDate).toString()).toJulianDay();
            break;
        }
        entries.push_back(std::move(entry));
    }

    const bool ascending = *sortDirection(gSortType);
    switch (gSortType) {
    case SortName:
    case SortStatus:
        sortEntries(entries, ascending, lessByText);
        break;
    case SortPriority:
    case SortDueDate:
        sortEntries(entries, ascending, lessByNumber);
        break;
    }

    m_rows.clear();
    for (const SortEntry& entry : entries)
        m_rows.append(entry.index);
}
