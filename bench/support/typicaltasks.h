/*
 * Builds `count` task objects whose fields all derive from the index by modular arithmetic, so the
 * same count always gives the same list. The three tables supply the month, status and priority
 * names. A count of zero gives an empty list.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// Task lists of the size a benchmark asks for, shaped like the service's.
namespace BenchData {

inline const char* const cMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
inline const char* const cStatuses[] = {"Todo", "In Progress", "On Hold", "QA Review", "Completed"};
inline const char* const cPriorities[] = {"Highest", "High", "Medium", "Low", "Lowest"};

// Tasks shaped like the service's: a few dozen projects and clients, mixed statuses and due dates.
inline QList<QJsonObject> typicalTasks(int count)
{
    QList<QJsonObject> tasks;
    tasks.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Because 7 and 40 share no factor, each run of 40 consecutive tasks covers projects 1 to
        // 40. For example, i = 6 gives 1 + 42 % 40 = 3.
        const int project = 1 + (i * 7) % 40;
        const int priority = i % 5;
        // The name number is `(i * 7919) % count`. With count 1000, i = 1 gives 919. The day is 1
        // + i % 28, the month advances every 28 tasks, and the year cycles over three values: i =
        // 30 gives day 3, the second month and year offset 0.
        QJsonObject task{
            {"id", 100000 + i},
            {"task_name",
             QStringLiteral("Task %1 of project %2").arg((i * 7919) % count).arg(project)},
            {"key", QStringLiteral("CT-%1").arg(i)},
            {"name", QStringLiteral("Task %1").arg(i)},
            {"description", QStringLiteral("<p>Details&nbsp;of the task %1</p>").arg(i)},
            {"team_id", 3},
            {"status", QJsonObject{{"id", i % 5}, {"status", cStatuses[i % 5]}}},
            {"priority", QJsonObject{{"id", priority + 1}, {"priority", cPriorities[priority]}}},
            {"due_date", QStringLiteral("%1/%2/%3 10:00:00")
                             .arg(1 + i % 28)
                             .arg(cMonths[(i / 28) % 12])
                             .arg(2023 + i % 3)},
            {"project_id",
             QJsonObject{{"id", project}, {"project", QStringLiteral("Project %1").arg(project)}}},
            {"client", QJsonObject{{"id", 1 + project % 12},
                                   {"name", QStringLiteral("Client %1").arg(1 + project % 12)}}},
            {"updated_at", "2024-03-05 10:00:00"},
        };
        tasks.append(task);
    }
    return tasks;
}

} // namespace BenchData
