/*
 * Writes a map of task ids to times as "key:value" pairs joined by "|", and reads such text back,
 * skipping pieces that do not fit.
 */
#include "core/tasktimes.h"

#include <QStringList>

QString TaskTimes::toText(const QMap<int, int>& map)
{
    QStringList entries;
    entries.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries.append(QString::number(it.key()) + QLatin1Char(':') + QString::number(it.value()));
    return entries.join(QLatin1Char('|'));
}

QMap<int, int> TaskTimes::parse(const QString& text, Rule rule)
{
    QMap<int, int> result;
    const QStringList pieces = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    for (const QString& piece : pieces) {
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        // A piece with no colon, or an empty key as in ":5", is skipped.
        if (colon <= 0)
            continue;
        bool keyOk = false;
        const int key = piece.left(colon).toInt(&keyOk, 10);
        if (!keyOk || key < 0)
            continue;
        // A value that does not convert reads as 0, as toInt reports it.
        const int value = piece.mid(colon + 1).toInt(nullptr, 10);
        // "4:abc" reads as key 4 with value 0; WorkedTime drops it, while Estimate keeps 4:0.
        if (rule == Rule::WorkedTime && value <= 0)
            continue;
        result.insert(key, value);
    }
    return result;
}
