#pragma once

#include <QJsonObject>
#include <QLatin1String>
#include <QString>

// Reading the service's records. Every key is read leniently: a missing key or a value of
// another JSON type reads as 0, an empty text or an empty object, and the record stays usable.

// The service writes this text where a field was never filled in.
inline constexpr QLatin1String cValueUndefined("undefined");

QString normalizeString(const QString& text);

// The contact's first, middle and last name, the filled ones joined by one space.
QString normalizeFullName(const QJsonObject& record);

// The "id" of the object held under `key` ("client", "project_id", "team_id", ...).
int nestedId(const QJsonObject& record, QLatin1String key);

// Whether `text` contains the keyword, ignoring case; an empty keyword matches every text.
// The keyword must already be in lower case.
bool containsKeyword(const QString& text, const QString& lowerKeyword);

// A due date as the service writes it may carry a time after a space: the part before the first
// space, or the whole text when it has none or begins with one.
QString dueDateDay(const QString& dueDate);
