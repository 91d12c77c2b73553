#pragma once

#include "models/savedlists.h"
#include "monitoring/x11testserver.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

// What the benchmarks that start whole processes share: a clock, a fresh home, a child started
// in a folder, what /proc says of it, and the median with the range.
namespace BenchProcess {

inline qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// A field of /proc/<pid>/status in KiB ("VmRSS", "VmHWM"); -1 when unreadable.
inline qint64 statusKiB(pid_t pid, const char* field)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// User plus system CPU time the process has used so far, in seconds; -1 when unreadable.
inline double cpuSeconds(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    // The command name may hold spaces and parentheses; the fields count from its last ')'.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    // Fields 14 and 15 of stat(5): utime and stime, here at 11 and 12 after the state (3).
    if (fields.size() < 13)
        return -1;
    const double ticks = double(fields.at(11).toLongLong() + fields.at(12).toLongLong());
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// CPU seconds so far of each thread of the process, by "thread id name".
inline std::map<QString, double> threadCpuSeconds(pid_t pid)
{
    std::map<QString, double> threads;
    const QString folder = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& tid : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(folder + QLatin1Char('/') + tid + QStringLiteral("/stat"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = file.readAll();
        const qsizetype open = stat.indexOf('('), close = stat.lastIndexOf(')');
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (open < 0 || close < 0 || fields.size() < 13)
            continue;
        const QString name =
            tid + QLatin1Char(' ') + QString::fromLocal8Bit(stat.mid(open + 1, close - open - 1));
        threads[name] = double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) /
                        double(sysconf(_SC_CLK_TCK));
    }
    return threads;
}

// "name seconds" for each thread that used CPU between two readings, the busiest first.
inline QString threadCpuSpent(const std::map<QString, double>& before,
                              const std::map<QString, double>& after)
{
    std::vector<std::pair<double, QString>> spent;
    for (const auto& [name, seconds] : after) {
        const auto earlier = before.find(name);
        const double used = seconds - (earlier == before.end() ? 0 : earlier->second);
        if (used > 0)
            spent.emplace_back(used, name);
    }
    std::sort(spent.begin(), spent.end(), std::greater<>());
    QStringList parts;
    for (const auto& [used, name] : spent)
        parts << QStringLiteral("%1 %2 s").arg(name).arg(used, 0, 'f', 2);
    return parts.join(QStringLiteral(", "));
}

// A fresh home for the processes of one run; the saved task list holds `tasks` when given.
class FreshHome
{
public:
    explicit FreshHome(const QList<QJsonObject>& tasks = {})
    {
        const QString home = m_dir.path();
        for (const char* sub : {"/.local/share", "/.config", "/.cache"})
            QDir().mkpath(home + QLatin1String(sub));
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
        if (!tasks.isEmpty())
            SaveData(tasks, QStringLiteral("data_tasks"));
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Starts args (args[0] a path) in folder with this process's environment; 0 on failure.
inline pid_t spawnIn(const QString& folder, std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const QByteArray dir = folder.toLocal8Bit();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.constData()) != 0)
            _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid < 0 ? 0 : pid;
}

// "median [min-max]" with one decimal, or "failed" when nothing was measured.
inline QString medianRange(std::vector<double> values, int decimals = 1)
{
    if (values.empty())
        return QStringLiteral("failed");
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 [%2-%3]")
        .arg(values[values.size() / 2], 0, 'f', decimals)
        .arg(values.front(), 0, 'f', decimals)
        .arg(values.back(), 0, 'f', decimals);
}

// A private 1920x1080 Xvfb screen, no window manager, that the Qt of this process and of its
// children draws on as on an X11 session; false, said on stderr, when the server did not start.
inline bool startDesktop(Xvfb& xvfb)
{
    if (!xvfb.start({QSize(1920, 1080)})) {
        std::fprintf(stderr, "Xvfb could not be started\n");
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("XDG_SESSION_TYPE", "x11");
    return true;
}

} // namespace BenchProcess
