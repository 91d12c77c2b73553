#pragma once

#include "models/basemodel.h"

#include <QString>
#include <utility>

// The rows of a picker: an id and a display name each, in display order. Held by value, so a
// rebuilt picker never refers back into the records it was built from.
class PickerRows
{
public:
    void clear() { m_rows.clear(); }
    void append(int id, const QString& name) { m_rows.append({id, name}); }
    int count() const { return int(m_rows.size()); }
    QVariant data(int row, int role) const;

private:
    QList<std::pair<int, QString>> m_rows;
};

// The projects of the task forms, narrowed to the client chosen in the form.
class ProjectModel : public BaseModel
{
    Q_OBJECT

public:
    using BaseModel::BaseModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void updateModel(const QList<QJsonObject>& projects);
    void applyFilters();
    void filterByClient(int clientId);

private:
    PickerRows m_rows;
    int m_clientFilter = 0;
};

// The projects that have at least one task, narrowed by a keyword and a client.
class FilterTasksByProjectsModel : public BaseModel
{
    Q_OBJECT

public:
    using BaseModel::BaseModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void updateModel(const QList<QJsonObject>& tasks, const QList<QJsonObject>& projects);
    void applyFilters();
    void filter(const QString& keyword);
    void filterByClient(int clientId);

private:
    PickerRows m_rows;
    QString m_keyword;
    int m_clientFilter = 0;
};

// The clients that have at least one task, narrowed by a keyword.
class FilterTasksByClientsModel : public BaseModel
{
    Q_OBJECT

public:
    using BaseModel::BaseModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void updateModel(const QList<QJsonObject>& tasks, const QList<QJsonObject>& clients);
    void filter(const QString& keyword);

private:
    PickerRows m_rows;
    QString m_keyword;
};
