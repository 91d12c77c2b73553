#pragma once

#include <QMap>
#include <QString>

// Text form of a task time map ("1:5|3:60": ascending keys, "key:value" joined by "|").
namespace TaskTimes {

enum class Rule {
    WorkedTime, // drops entries whose value is 0 or negative
    Estimate,   // keeps every entry that parses
};

QString toText(const QMap<int, int>& map);
QMap<int, int> parse(const QString& text, Rule rule);

} // namespace TaskTimes
