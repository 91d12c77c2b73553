#include "models/savedlists.h"

#include "core/appdata.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

constexpr char cRecordSeparator = 0x16;

QString savedFilePath(const QString& name)
{
    return AppData::folder() + QLatin1Char('/') + name;
}

} // namespace

void writeSavedFile(const QString& name, const QByteArray& content)
{
    // The next start restores whatever is on disk, so a write cut short must never replace a
    // complete file.
    if (!AppData::ensureFolder())
        return;
    QSaveFile file(savedFilePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Set on the temporary copy, so the lists are never readable by others under either name;
    // a copy an older version left open is closed with the next write.
    if (!file.setPermissions(AppData::cFilePermissions)) {
        file.cancelWriting();
        return;
    }
    file.write(content);
    file.commit();
}

QByteArray readSavedFile(const QString& name)
{
    QFile file(savedFilePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void SaveData(const QList<QJsonObject>& list, const QString& name)
{
    QByteArray content;
    for (const QJsonObject& record : list) {
        if (!content.isEmpty())
            content.append(cRecordSeparator);
        content.append(QJsonDocument(record).toJson(QJsonDocument::Indented));
    }
    // A failed write keeps the previous copy; the models already show the new list.
    writeSavedFile(name, content);
}

QList<QJsonObject> RestoreData(const QString& name)
{
    QList<QJsonObject> records;
    const QByteArray content = readSavedFile(name);
    for (const QByteArray& piece : content.split(cRecordSeparator)) {
        if (piece.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(piece, &error);
        if (error.error == QJsonParseError::NoError)
            records.append(document.object());
    }
    return records;
}
