/*
 * Parses fixture JSON text into records and reads model cells by role name, looking role numbers
 * up in the model's own roleNames table. Malformed fixtures and unknown role names stop the run
 * through qFatal. value builds on roleNumber, column on value, and ids on column, so a bad role
 * name aborts at whichever layer asks first. Both file helpers are rooted at AppData::folder().
 */
#pragma once

#include "core/appdata.h"
#include "core/metatypes.h"
#include "support/testenv.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QVariant>
#include <QtTest>

// Helpers for the model tests: records written as JSON text, and model values read by role name
// as the user interface reads them.
namespace ModelFixtures {

inline QJsonObject record(const char* json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("fixture is not a JSON object: %s", json);
    return document.object();
}

inline QList<QJsonObject> records(const char* json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        qFatal("fixture is not a JSON array: %s", json);
    QList<QJsonObject> list;
    // An element that is not an object becomes an empty object through toObject, so the list keeps
    // one entry per array element.
    for (const QJsonValue& value : document.array())
        list.append(value.toObject());
    return list;
}

inline int roleNumber(const QAbstractItemModel* model, const QByteArray& name)
{
    // The -1 default marks a name missing from roleNames, and that is fatal here rather than
    // passed on to data().
    const int role = model->roleNames().key(name, -1);
    if (role < 0)
        qFatal("no role named %s", name.constData());
    return role;
}

inline QVariant value(const QAbstractItemModel* model, int row, const QByteArray& roleName)
{
    // Always column 0, because the models are read as flat lists.
    return model->data(model->index(row, 0), roleNumber(model, roleName));
}

// One role of every row, in row order.
inline QVariantList column(const QAbstractItemModel* model, const QByteArray& roleName)
{
    QVariantList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values.append(value(model, row, roleName));
    return values;
}

inline QList<int> ids(const QAbstractItemModel* model)
{
    QList<int> list;
    for (const QVariant& id : column(model, "elId"))
        list.append(id.toInt());
    return list;
}

inline QString savedFilePath(const QString& name)
{
    return AppData::folder() + QLatin1Char('/') + name;
}

// Every test starts without saved lists.
inline void removeSavedFiles()
{
    // removeRecursively also returns true when the folder is already absent, so a first run with
    // nothing saved still passes.
    QVERIFY(QDir(AppData::folder()).removeRecursively());
}

} // namespace ModelFixtures
