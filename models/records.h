#pragma once

#include <QJsonObject>
#include <QLatin1String>
#include <QString>

// Reading the service's records. Every key is read leniently: a missing key or a value of
// another JSON type reads as 0, an empty text or an empty object, and the record stays usable.

// The service writes this text where a field was never filled in.
inline constexpr QLatin1String cValueUndefined("undefined");

// Keys of the records that the models read.
inline constexpr QLatin1String cKeyId("id");
inline constexpr QLatin1String cKeyName("name");
inline constexpr QLatin1String cKeyTaskName("task_name");
inline constexpr QLatin1String cKeyStatus("status");
inline constexpr QLatin1String cKeyPriority("priority");
inline constexpr QLatin1String cKeyDueDate("due_date");
inline constexpr QLatin1String cKeyDescription("description");
// A task's project, and a project's name and client.
inline constexpr QLatin1String cKeyProject("project_id");
inline constexpr QLatin1String cKeyProjectName("project");
inline constexpr QLatin1String cKeyProjectClient("client_id");
// A task's client.
inline constexpr QLatin1String cKeyClient("client");

QString normalizeString(const QString& text);

// The contact's first, middle and last name, the filled ones joined by one space.
QString normalizeFullName(const QJsonObject& record);

// The "id" of the object held under `key` ("client", "project_id", "team_id", ...).
int nestedId(const QJsonObject& record, QLatin1String key);

// The text under `key` of the object held under `object` ("status" of "status", ...).
QString nestedText(const QJsonObject& record, QLatin1String object, QLatin1String key);

// Whether `text` contains the keyword, ignoring case; an empty keyword matches every text.
// The keyword must already be in lower case.
bool containsKeyword(const QString& text, const QString& lowerKeyword);

// A due date as the service writes it may carry a time after a space: the part before the first
// space, or the whole text when it has none or begins with one.
QString dueDateDay(const QString& dueDate);
