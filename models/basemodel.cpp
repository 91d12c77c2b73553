/*
 * Holds a model's records and answers rows and role names; each content change replaces all
 * records inside one reset, and rows are read through objectAt.
 */
#include "models/basemodel.h"

BaseModel::BaseModel(const QHash<int, QByteArray>& roles, QObject* parent)
    : QAbstractListModel(parent)
    , m_roles(roles)
{
}

BaseModel::~BaseModel() = default;

int BaseModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

QHash<int, QByteArray> BaseModel::roleNames() const
{
    return m_roles;
}

const QJsonObject& BaseModel::objectAt(int row) const
{
    // An out-of-range row reads the empty object, so subclasses get empty names and ids of 0
    // instead of a crash.
    if (row < 0 || row >= m_records.size())
        return m_empty;
    return m_records.at(row);
}

void BaseModel::updateModel(const QList<QJsonObject>& list)
{
    beginResetModel();
    updateData(list);
    endResetModel();
}

void BaseModel::updateData(const QList<QJsonObject>& list)
{
    m_records = list;
}

QVariant BaseModel::nameOrId(int role, const QString& name, int id)
{
    switch (role) {
    case ModelRole::elName:
        return name;
    case ModelRole::elId:
        return id;
    default:
        return {};
    }
}
