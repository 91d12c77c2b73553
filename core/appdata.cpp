#include "core/appdata.h"

#include <QStandardPaths>

QString AppData::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1Char('/') + QLatin1String(cFolderName);
}
