/*
 * Small readers the models share for turning service records into display text, ids, keyword
 * matches and due-date days.
 */
#include "models/records.h"

#include <QStringList>

QString normalizeString(const QString& text)
{
    // Only the exact lower-case text matches, so "Undefined" stays as it is.
    return text == cValueUndefined ? QString() : text;
}

QString normalizeFullName(const QJsonObject& record)
{
    if (record.isEmpty())
        return {};

    QStringList parts;
    // Example: first "Ann", middle "undefined", last "Lee" gives "Ann Lee" with no double space.
    for (const char* key : {"firstname", "middlename", "lastname"}) {
        const QString part = normalizeString(record.value(QLatin1String(key)).toString());
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

int nestedId(const QJsonObject& record, QLatin1String key)
{
    // A missing outer key, a non-object value or a missing inner id all read as 0.
    return record.value(key).toObject().value(cKeyId).toInt(0);
}

QString nestedText(const QJsonObject& record, QLatin1String object, QLatin1String key)
{
    return record.value(object).toObject().value(key).toString();
}

bool containsKeyword(const QString& text, const QString& lowerKeyword)
{
    return lowerKeyword.isEmpty() || text.toLower().contains(lowerKeyword);
}

QString dueDateDay(const QString& dueDate)
{
    const qsizetype space = dueDate.indexOf(QLatin1Char(' '));
    // Example: "D T" gives "D", while " T" stays whole because its space is at position 0.
    return space > 0 ? dueDate.left(space) : dueDate;
}
