#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>

// The common base of every list model: the records as last given, and the role table that all
// models share with the user interface. Every content change is one full model reset.
class BaseModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The table is owned by `Models` and may be filled after the models are built, so it is held
    // by reference.
    explicit BaseModel(const QHash<int, QByteArray>& roles, QObject* parent = nullptr);
    ~BaseModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override = 0;
    QHash<int, QByteArray> roleNames() const override;

    const QJsonObject& objectAt(int row) const;
    const QList<QJsonObject>& allObjects() const { return m_records; }

    void updateModel(const QList<QJsonObject>& list);
    // For callers that have opened the reset themselves.
    void updateData(const QList<QJsonObject>& list);

    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }

protected:
    // The answer of the simple models: the row's name for role 0, its id for role 1.
    static QVariant nameOrId(int role, const QString& name, int id);

private:
    QList<QJsonObject> m_records;
    const QHash<int, QByteArray>& m_roles;
    const QJsonObject m_empty;
};

// The role numbers shared by every model and the user interface. They start at 0 on purpose
// (elName is Qt::DisplayRole); 5 and 6 are not roles.
namespace ModelRole {
enum : int {
    elName = 0,
    elId = 1,
    elPriority = 2,
    elDueDate = 3,
    elStatus = 4,
    elProjectId = 7,
    elProjectName = 8,
    elTaskName = 9,
    elTaskStatus = 10,
    elTaskPriority = 11,
    elTaskDueDate = 12,
    elTaskActive = 13,
    elTaskProjectId = 14,
    elTaskClientId = 15,
};
} // namespace ModelRole
