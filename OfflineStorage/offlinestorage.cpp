#include "OfflineStorage/offlinestorage.h"

#include "OfflineStorage/encryption.h"
#include "core/appdata.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace {

QString cTestFilePath;

constexpr qint64 cMaxQueueFileBytes = 536870912;
constexpr int cTypeRecord = 1;
constexpr int cTypeScreenshot = 2;
constexpr int cTypePhoto = 3;

// The queue holds the member's activity and screenshots: nobody else may read it.
constexpr QFileDevice::Permissions cPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions cPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool makePrivateFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    QFile::setPermissions(path, cPrivateFolder);
    return true;
}

// Either the whole content is on disk under that name or nothing is, whatever happens to the
// process while it writes.
bool writeAtomically(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(cPrivateFile);
    if (file.write(content) != content.size())
        return false;
    return file.commit();
}

QString utcText(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QByteArray readEligible(const QString& path)
{
    const QFileInfo info(path);
    if (info.size() > cMaxQueueFileBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

OfflineStorage::OfflineStorage(QObject* parent)
    : QObject(parent)
    , m_plainFolder(AppData::folder() + QStringLiteral("/OfflineStorageTest/"))
    , m_queueFolder(AppData::folder() + QStringLiteral("/OfflineStorage/"))
{
    cTestFilePath = AppData::folder() + QStringLiteral("/TEST.txt");
}

OfflineStorage::~OfflineStorage() = default;

QString OfflineStorage::queueFolder(int type) const
{
    switch (type) {
    case cTypeRecord:
        return m_queueFolder + QStringLiteral("data/");
    case cTypeScreenshot:
        return m_queueFolder + QStringLiteral("image/");
    case cTypePhoto:
        return m_queueFolder + QStringLiteral("photo/");
    default:
        return {};
    }
}

void OfflineStorage::onAddAndEncryptRequest(qlonglong id, const QByteArray& data, bool creat_files,
                                            int type)
{
    const QString folder = queueFolder(type);
    if (folder.isEmpty() || !creat_files || id <= 0)
        return;
    // The plain copy of a record goes first: a record in the queue always has the copy that
    // its screenshots' addresses are added to, even when the process dies in between.
    if (type == cTypeRecord) {
        makePrivateFolder(m_plainFolder);
        const QString plainData = m_plainFolder + QStringLiteral("data/");
        if (makePrivateFolder(plainData))
            writeAtomically(plainData + QString::number(id) + QStringLiteral(".txt"), data);
    }
    makePrivateFolder(m_queueFolder);
    if (!data.isEmpty() && !m_publicKey.isEmpty() && makePrivateFolder(folder)) {
        const QByteArray envelope = encryptEnvelope(data, m_publicKey);
        if (!envelope.isEmpty())
            writeAtomically(folder + QString::number(id), envelope);
    }
}

QList<qint64> OfflineStorage::listIds(const QString& folder) const
{
    QDir dir(folder);
    if (!dir.exists()) {
        makePrivateFolder(folder);
        return {};
    }
    QList<qint64> ids;
    const QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const qint64 id = name.toLongLong();
        if (id > 0)
            ids.append(id);
    }
    return ids;
}

QByteArray OfflineStorage::firstEligible(const QString& folder, const QList<qint64>& ids,
                                         qint64* chosen) const
{
    for (const qint64 id : ids) {
        if (m_inFlight.contains(id))
            continue;
        const QByteArray content = readEligible(folder + QString::number(id));
        if (!content.isEmpty()) {
            *chosen = id;
            return content;
        }
    }
    return {};
}

bool OfflineStorage::sendFirst(int type,
                               void (OfflineStorage::*signal)(const QByteArray&, qlonglong))
{
    const QString folder = queueFolder(type);
    qint64 id = 0;
    const QByteArray content = firstEligible(folder, listIds(folder), &id);
    if (content.isEmpty())
        return false;
    m_inFlight.insert(id);
    emit(this->*signal)(content, id);
    return true;
}

void OfflineStorage::photoStep()
{
    sendFirst(cTypePhoto, &OfflineStorage::resendPhotoData);
}

void OfflineStorage::onUploadPendingRequests()
{
    m_pairs.clear();
    QList<qint64> records{0};
    records += listIds(queueFolder(cTypeRecord));
    const QList<qint64> images = listIds(queueFolder(cTypeScreenshot));
    const QList<qint64> photos = listIds(queueFolder(cTypePhoto));

    const QHash<qint64, QList<qint64>> pairs = select_elements_between(records, images);
    if (!pairs.isEmpty() && records.size() > 1 && !images.isEmpty()) {
        m_pairs = pairs;
        send_from_offline();
        if (!photos.isEmpty())
            photoStep();
        return;
    }
    if (!images.isEmpty()) {
        if (sendFirst(cTypeScreenshot, &OfflineStorage::resendImageData))
            return;
    } else if (records.size() > 1) {
        if (sendFirst(cTypeRecord, &OfflineStorage::resendScreenMonitorData))
            return;
    }
    if (!photos.isEmpty())
        photoStep();
}

QHash<qint64, QList<qint64>> OfflineStorage::select_elements_between(const QList<qint64>& mas1,
                                                                     const QList<qint64>& mas2)
{
    QList<qint64> bounds = mas1;
    QList<qint64> elements = mas2;
    std::sort(bounds.begin(), bounds.end());
    std::sort(elements.begin(), elements.end());
    QHash<qint64, QList<qint64>> table;
    for (qsizetype i = 1; i < bounds.size(); ++i) {
        const qint64 lo = bounds[i - 1];
        const qint64 hi = bounds[i];
        QList<qint64>& entry = table[hi];
        for (const qint64 e : elements) {
            if (e > lo && e < hi)
                entry.append(e);
        }
    }
    return table;
}

bool OfflineStorage::sendPairedRecord(qint64 recordId)
{
    const QString plainData = m_plainFolder + QStringLiteral("data/");
    QDir dir(plainData);
    if (!dir.exists()) {
        makePrivateFolder(plainData);
        return false;
    }
    const QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const QString idText = name.size() < 4 ? name : name.left(name.size() - 4);
        if (idText.toLongLong() != recordId)
            continue;
        const QByteArray plain = readEligible(plainData + name);
        if (plain.isEmpty())
            continue;
        const QByteArray envelope = encryptEnvelope(plain, m_publicKey);
        if (!envelope.isEmpty()) {
            m_inFlight.insert(recordId);
            emit resendScreenMonitorDataOffline(envelope, recordId);
        }
        return true;
    }
    return false;
}

bool OfflineStorage::sendPairedScreenshot(qint64 recordId, const QList<qint64>& screenshots)
{
    const QString folder = queueFolder(cTypeScreenshot);
    for (const qint64 screenshotId : screenshots) {
        if (!QDir(folder).exists()) {
            makePrivateFolder(folder);
            continue;
        }
        qint64 chosen = 0;
        const QByteArray content = firstEligible(folder, {screenshotId}, &chosen);
        if (content.isEmpty())
            continue;
        m_inFlight.insert(chosen);
        m_recordOfScreenshot.insert(chosen, recordId);
        emit resendImageDataOffline(content, chosen);
        return true;
    }
    return false;
}

void OfflineStorage::send_from_offline()
{
    QList<qint64> recordIds = m_pairs.keys();
    // Oldest first, so a late record goes out before the ones after it.
    std::sort(recordIds.begin(), recordIds.end());
    for (const qint64 recordId : recordIds) {
        if (m_inFlight.contains(recordId))
            continue;
        const QList<qint64> screenshots = m_pairs.value(recordId);
        m_currentRecordId = recordId;
        if (screenshots.isEmpty()) {
            if (sendPairedRecord(recordId))
                return;
            continue;
        }
        // While a screenshot of this record travels, the record waits for its address.
        if (sendPairedScreenshot(recordId, screenshots))
            return;
    }
}

void OfflineStorage::slot_add_data_url(const QString& url, const QString& thumbnail_url,
                                       qlonglong time)
{
    // The screenshot's confirmation follows right behind; it names the screenshot and so the
    // record the address belongs to.
    m_pendingAddresses.append({url, thumbnail_url, time});
}

void OfflineStorage::addAddressToRecord(qint64 recordId, const PendingAddress& address)
{
    const QString path = m_plainFolder + QStringLiteral("data/") + QString::number(recordId) +
                         QStringLiteral(".txt");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Failed to open file!";
        return;
    }
    const QByteArray text = file.readAll();
    file.close();
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject()) {
        qDebug() << "Invalid JSON format!";
        return;
    }
    QJsonObject record = document.object();
    if (record.isEmpty())
        qDebug() << "JSON isEmpty format!";
    QJsonArray screenshots = record.value(QStringLiteral("screenshots")).toArray();
    QJsonObject entry;
    entry.insert(QStringLiteral("screenshot_url"), address.url);
    entry.insert(QStringLiteral("screenshot_thumbnail_url"), address.thumbnailUrl);
    entry.insert(QStringLiteral("screenshot_time"), address.time);
    screenshots.append(entry);
    record.insert(QStringLiteral("screenshots"), screenshots);
    if (!writeAtomically(path, QJsonDocument(record).toJson(QJsonDocument::Indented)))
        qDebug() << "Failed to open file for writing!";
}

void OfflineStorage::removeFiles(qint64 requestId, int type) const
{
    const QString folder = queueFolder(type);
    if (folder.isEmpty())
        return;
    QFile::remove(folder + QString::number(requestId));
    if (type == cTypeRecord)
        QFile::remove(m_plainFolder + QStringLiteral("data/") + QString::number(requestId) +
                      QStringLiteral(".txt"));
}

void OfflineStorage::appendConfirmation(qint64 requestId) const
{
    QFile file(cTestFilePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString line = QString::number(requestId) + QStringLiteral(" (") + utcText(requestId) +
                         QStringLiteral(" UTC) request was successfully sent at ") +
                         QString::number(now) + QStringLiteral(" (") + utcText(now) +
                         QStringLiteral(" UTC)\n");
    file.write(line.toUtf8());
}

void OfflineStorage::on_clear_request_offline(qlonglong id, int type)
{
    if (type == cTypeScreenshot) {
        const qint64 recordId = m_recordOfScreenshot.take(id);
        const qint64 owner = recordId != 0 ? recordId : m_currentRecordId;
        if (!m_pendingAddresses.isEmpty())
            addAddressToRecord(owner, m_pendingAddresses.takeFirst());
        removeFiles(id, type);
        auto entry = m_pairs.find(owner);
        if (entry != m_pairs.end())
            entry->removeOne(id);
    } else if (type == cTypeRecord) {
        removeFiles(id, type);
        m_pairs.remove(id);
        m_currentRecordId = 0;
    } else if (type == cTypePhoto) {
        removeFiles(id, type);
    }
    appendConfirmation(id);
    send_from_offline();
}

void OfflineStorage::onClearRequest(qlonglong id, int type)
{
    removeFiles(id, type);
    appendConfirmation(id);
    onUploadPendingRequests();
}

void OfflineStorage::onUpdatePublicKey(const QByteArray& publicKey)
{
    m_publicKey = publicKey;
}

void OfflineStorage::onUploadStarted(qlonglong id)
{
    m_inFlight.insert(id);
}

void OfflineStorage::onUploadFinished(qlonglong id)
{
    m_inFlight.remove(id);
    m_recordOfScreenshot.remove(id);
}
