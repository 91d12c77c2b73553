#include "core/appdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString AppData::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1Char('/') + QLatin1String(cFolderName);
}

bool AppData::ensureFolder()
{
    const QString path = folder();
    if (!QFileInfo(path).isDir()) {
        // Created closed, so it is never open to others, not even for a moment.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) ||
            (!QDir().mkdir(path, cFolderPermissions) && !QFileInfo(path).isDir()))
            return false;
    }
    // A folder left by an older version, or made by a part that created a subfolder first.
    return QFile::setPermissions(path, cFolderPermissions);
}
