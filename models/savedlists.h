#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// Copies of the record lists in the application data folder, so that a start without network
// shows the lists of the previous run. A list file holds each record as indented JSON, records
// separated by the byte 0x16.

void SaveData(const QList<QJsonObject>& list, const QString& name);
// An empty list when the file is missing or unreadable; pieces that are not JSON are dropped.
QList<QJsonObject> RestoreData(const QString& name);

// Replaces the saved file `name` as a whole. The old content stays when the write fails.
void writeSavedFile(const QString& name, const QByteArray& content);
// The content of the saved file `name`, empty when it is missing or unreadable.
QByteArray readSavedFile(const QString& name);
