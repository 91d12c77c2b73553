#pragma once

#include "core/metatypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Helpers for tests that run under run-isolated.sh (private HOME and working directory).
namespace TestEnv {

inline QString readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

inline QString logText()
{
    return readAll(QDir::current().filePath(QStringLiteral("logFile.txt")));
}

// Makes path a folder whose innermost file lies deeper than the longest path the system takes
// (PATH_MAX): whatever removes it by whole paths fails, whoever runs it, on any file system,
// where making a file undeletable needs rights a container often withholds. Built one level at a
// time, below an open handle. Returns false when it could not be built.
inline bool makeTooDeepFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    const QByteArray name(200, 'd');
    for (int level = 0; fd >= 0 && level < 25; ++level) {
        const int next = ::mkdirat(fd, name.constData(), 0700) == 0
                             ? ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY)
                             : -1;
        ::close(fd);
        fd = next;
    }
    if (fd < 0)
        return false;
    const int file = ::openat(fd, "file", O_WRONLY | O_CREAT, 0600);
    ::close(fd);
    return file >= 0 && ::close(file) == 0;
}

// Removes such a folder: rm walks it level by level.
inline bool removeTooDeepFolder(const QString& path)
{
    return QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), path}) == 0 &&
           !QFileInfo::exists(path);
}

} // namespace TestEnv
