#pragma once

#include "models/basemodel.h"

#include <QList>
#include <QString>

// The task list: the whole task list as received, shown through the rows that pass the client,
// project and keyword filters, in the current sort order.
class TaskModel : public BaseModel
{
    Q_OBJECT

public:
    explicit TaskModel(const QHash<int, QByteArray>& roles, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void updateModel(const QList<QJsonObject>& records);
    // Rebuilds the rows in record order; the caller owns the model reset.
    void updateFilter();

    void filterTasksByClient(int clientId);
    void filterTasksByProject(int projectId);
    void filterTasksByKeyword(const QString& keyWord);

    // Orders the rows: 0 name, 1 status, 2 priority, 3 due date. With `toggle` the type becomes
    // the current order and its direction flips; without it the current order is applied again.
    // The caller owns the model reset.
    void sortModel(int type, bool toggle);

    // The order is shared by every task model for the whole run; this puts it back to how a run
    // starts (by name, ascending).
    static void restoreInitialSortOrder();

private:
    bool passesFilters(const QJsonObject& task) const;

    QList<int> m_rows;
    QString m_keyword;
    int m_clientFilter = 0;
    int m_projectFilter = 0;
};
