#pragma once

#include "support/servicestandin.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// What the service must find in the uploads of a tracked interval, checked where the stand-in
// opened them.
namespace UploadChecks {

inline const QString cRecordPath = QStringLiteral("screenmonitor/add");
inline const QString cScreenshotPath = QStringLiteral("screenmonitor/saveScreenmonitorImage");

inline bool isWholeNumber(const QJsonValue& value)
{
    return value.isDouble() && value.toDouble() == double(value.toInteger());
}

inline QImage decodeJpegDataUrl(const QString& url)
{
    static const QString prefix = QStringLiteral("data:image/jpeg;base64,");
    if (!url.startsWith(prefix))
        return {};
    return QImage::fromData(QByteArray::fromBase64(url.mid(prefix.size()).toLatin1()), "JPEG");
}

inline QJsonObject bodyOf(const ReceivedUpload& upload)
{
    return QJsonDocument::fromJson(upload.envelope.body).object();
}

// Empty when the upload is a screenshot as the service takes it: the whole desktop `width`
// pixels wide and its thumbnail 128 high, both JPEG, and the time as text.
inline QString screenshotProblem(const ReceivedUpload& upload, int width)
{
    if (upload.path != cScreenshotPath)
        return QStringLiteral("sent to %1").arg(upload.path);
    if (!upload.envelope.ok)
        return upload.envelope.problem;
    const QJsonObject shot = bodyOf(upload);
    if (shot.keys() != QStringList{"screenshot_thumbnail_url", "screenshot_time", "screenshot_url"})
        return QStringLiteral("members %1").arg(shot.keys().join(QLatin1Char(',')));
    if (!shot.value(QStringLiteral("screenshot_time")).isString())
        return QStringLiteral("the time is not text");
    const QImage full = decodeJpegDataUrl(shot.value(QStringLiteral("screenshot_url")).toString());
    if (full.width() != width)
        return QStringLiteral("the screenshot is %1 wide").arg(full.width());
    const QImage thumbnail =
        decodeJpegDataUrl(shot.value(QStringLiteral("screenshot_thumbnail_url")).toString());
    if (thumbnail.height() != 128)
        return QStringLiteral("the thumbnail is %1 high").arg(thumbnail.height());
    return {};
}

// Empty when the upload is an activity record with every member, the counts and ids as whole
// numbers.
inline QString recordProblem(const ReceivedUpload& upload)
{
    if (upload.path != cRecordPath)
        return QStringLiteral("sent to %1").arg(upload.path);
    if (!upload.envelope.ok)
        return upload.envelope.problem;
    const QJsonObject record = bodyOf(upload);
    const QStringList keys{
        "activity",          "apps",           "date_end", "date_start",  "isTrackerRunning",
        "keyboard_activity", "mouse_activity", "offline",  "screenshots", "task_id",
        "team_id",           "urls",           "user_id"};
    if (record.keys() != keys)
        return QStringLiteral("members %1").arg(record.keys().join(QLatin1Char(',')));
    for (const char* key : {"activity", "keyboard_activity", "mouse_activity", "task_id", "team_id",
                            "isTrackerRunning", "user_id"})
        if (!isWholeNumber(record.value(QLatin1String(key))))
            return QStringLiteral("%1 is not a whole number").arg(QLatin1String(key));
    return {};
}

// The screenshot entries a record carries for screenshots the service took: the addresses and
// time it answered, in the order the screenshots went out.
inline QJsonArray pairedEntries(const QList<ReceivedUpload>& screenshots)
{
    QJsonArray entries;
    for (const ReceivedUpload& shot : screenshots) {
        const QJsonObject answer = shot.answer.toObject();
        entries.append(QJsonObject{
            {QStringLiteral("screenshot_url"), answer.value(QStringLiteral("screenshot_url"))},
            {QStringLiteral("screenshot_thumbnail_url"),
             answer.value(QStringLiteral("screenshot_thumbnail_url"))},
            {QStringLiteral("screenshot_time"), answer.value(QStringLiteral("screenshot_time"))}});
    }
    return entries;
}

} // namespace UploadChecks
