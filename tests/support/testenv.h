#pragma once

#include "core/metatypes.h"

#include <QDir>
#include <QFile>
#include <QString>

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

} // namespace TestEnv
