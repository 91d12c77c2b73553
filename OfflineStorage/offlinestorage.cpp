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

// How often the service may fail a screenshot before the record of its interval goes out
// without it. Scans mostly follow a confirmed upload, so these are tries while the service took
// others: one or two failures are a passing hiccup (a restart, a slow link) that the next try
// gets past, while a record that waits longer keeps the member's tracked time from the service
// for no gain.
constexpr int cFailuresARecordWaitsFor = 3;

const QString cProduction = QStringLiteral("production");
const QString cStaging = QStringLiteral("staging");
// Present once the uploads from before owners were kept have been given theirs.
const QString cAdoptedMarker = QStringLiteral("owners-given");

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

// Each folder of path below base, base included: mkpath would leave the folders between open.
bool makePrivateFolders(const QString& base, const QString& path)
{
    QString folder = base;
    if (!makePrivateFolder(folder))
        return false;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        folder += QLatin1Char('/') + part;
        if (!makePrivateFolder(folder))
            return false;
    }
    return true;
}

// Either the whole content is on disk under that name or nothing is, whatever happens to the
// process while it writes. Empty on success, otherwise what went wrong.
QString writeAtomically(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.setPermissions(cPrivateFile);
    if (file.write(content) != content.size())
        return file.errorString();
    if (!file.commit())
        return file.errorString();
    return {};
}

QString utcText(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The content of a queue file that may be sent; empty, with the reason, when it may not.
QByteArray readEligible(const QString& path, QString* problem = nullptr)
{
    const QFileInfo info(path);
    if (info.size() > cMaxQueueFileBytes) {
        if (problem)
            *problem = QStringLiteral("it is larger than %1 bytes").arg(cMaxQueueFileBytes);
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (problem)
            *problem = QStringLiteral("it cannot be read: ") + file.errorString();
        return {};
    }
    const QByteArray content = file.readAll();
    if (content.isEmpty() && problem)
        *problem = QStringLiteral("it is empty");
    return content;
}

QString folderName(int type)
{
    switch (type) {
    case cTypeRecord:
        return QStringLiteral("data");
    case cTypeScreenshot:
        return QStringLiteral("image");
    case cTypePhoto:
        return QStringLiteral("photo");
    default:
        return {};
    }
}

} // namespace

OfflineStorage::OfflineStorage(QObject* parent)
    : QObject(parent)
    , m_plainFolder(AppData::folder() + QStringLiteral("/OfflineStorageTest/"))
    , m_queueFolder(AppData::folder() + QStringLiteral("/OfflineStorage/"))
{
    cTestFilePath = AppData::folder() + QStringLiteral("/TEST.txt");
    // An earlier version left these open to everybody; they name the member's uploads.
    for (const QString& name : {QStringLiteral("owners"), QStringLiteral("rejected")}) {
        const QString folder = m_queueFolder + name;
        if (!QFileInfo(folder).isDir())
            continue;
        QFile::setPermissions(folder, cPrivateFolder);
        for (const int type : {cTypeRecord, cTypeScreenshot, cTypePhoto}) {
            const QString sub = folder + QLatin1Char('/') + folderName(type);
            if (QFileInfo(sub).isDir())
                QFile::setPermissions(sub, cPrivateFolder);
        }
    }
    if (QFileInfo::exists(cTestFilePath))
        QFile::setPermissions(cTestFilePath, cPrivateFile);
}

OfflineStorage::~OfflineStorage() = default;

QString OfflineStorage::queueFolder(int type) const
{
    const QString name = folderName(type);
    return name.isEmpty() ? QString() : m_queueFolder + name + QLatin1Char('/');
}

QString OfflineStorage::ownerPath(int type, qint64 id) const
{
    return m_queueFolder + QStringLiteral("owners/") + folderName(type) + QLatin1Char('/') +
           QString::number(id);
}

QString OfflineStorage::plainCopyPath(qint64 id) const
{
    return m_plainFolder + QStringLiteral("data/") + QString::number(id) + QStringLiteral(".txt");
}

std::optional<OfflineStorage::Owner> OfflineStorage::ownerOf(int type, qint64 id) const
{
    const QPair<int, qint64> key(type, id);
    const auto cached = m_owners.constFind(key);
    if (cached != m_owners.constEnd())
        return *cached;
    std::optional<Owner> owner;
    QFile file(ownerPath(type, id));
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList words = QString::fromUtf8(file.read(64)).simplified().split(' ');
        bool ok = false;
        const int userId = words.value(0).toInt(&ok);
        const QString service = words.value(1);
        if (ok && userId > 0 && (service == cProduction || service == cStaging))
            owner = Owner{userId, service == cStaging};
    }
    m_owners.insert(key, owner);
    return owner;
}

bool OfflineStorage::isMine(int type, qint64 id) const
{
    if (m_owner.userId <= 0)
        return false;
    const std::optional<Owner> owner = ownerOf(type, id);
    return owner && *owner == m_owner;
}

QString OfflineStorage::writeOwner(int type, qint64 id, const Owner& owner)
{
    const QString folder = m_queueFolder + QStringLiteral("owners/") + folderName(type);
    if (!makePrivateFolders(m_queueFolder, QStringLiteral("owners/") + folderName(type)))
        return QStringLiteral("cannot create ") + folder;
    const QByteArray text = QByteArray::number(owner.userId) + ' ' +
                            (owner.staged ? cStaging : cProduction).toUtf8() + '\n';
    const QString problem = writeAtomically(ownerPath(type, id), text);
    if (problem.isEmpty())
        m_owners.insert(QPair<int, qint64>(type, id), owner);
    return problem;
}

QByteArray OfflineStorage::keyFor(const Owner& owner) const
{
    return owner.staged ? m_stagingKey : m_publicKey;
}

void OfflineStorage::adoptUnownedUploads(int userId)
{
    // Once: every upload stored since has its owner, and one found without it later is
    // nobody's to claim.
    const QString marker = m_queueFolder + cAdoptedMarker;
    if (userId <= 0 || QFile::exists(marker))
        return;
    int adopted = 0;
    for (const int type : {cTypeRecord, cTypeScreenshot, cTypePhoto}) {
        for (const qint64 id : listIds(queueFolder(type))) {
            if (ownerOf(type, id))
                continue;
            const QString problem = writeOwner(type, id, Owner{userId, false});
            if (problem.isEmpty())
                ++adopted;
            else
                qDebug() << "Offline queue: cannot note the owner of upload" << id << ":"
                         << problem;
        }
    }
    if (adopted > 0)
        qDebug() << "Offline queue:" << adopted
                 << "waiting uploads without an owner belong to member" << userId
                 << "on production";
    const QString problem = makePrivateFolder(m_queueFolder)
                                ? writeAtomically(marker, QByteArray::number(userId) + '\n')
                                : QStringLiteral("cannot create ") + m_queueFolder;
    if (!problem.isEmpty())
        qDebug() << "Offline queue: cannot note that owners were given:" << problem;
}

QString OfflineStorage::store(qint64 id, const QByteArray& data, int type, const Owner& owner)
{
    // The plain copy of a record goes first: a record in the queue always has the copy that
    // its screenshots' addresses are added to, even when the process dies in between.
    if (type == cTypeRecord) {
        makePrivateFolder(m_plainFolder);
        const QString plainData = m_plainFolder + QStringLiteral("data/");
        const QString problem = makePrivateFolder(plainData)
                                    ? writeAtomically(plainCopyPath(id), data)
                                    : QStringLiteral("cannot create ") + plainData;
        if (!problem.isEmpty())
            qDebug() << "Offline queue: cannot keep the plain copy of record" << id << ":"
                     << problem;
    }
    if (data.isEmpty())
        return {};
    const QByteArray key = keyFor(owner);
    if (key.isEmpty())
        return QStringLiteral("no key of the service yet");
    // The owner is on disk before the upload, so no upload is ever taken for somebody else's.
    if (owner.userId > 0) {
        const QString problem = writeOwner(type, id, owner);
        if (!problem.isEmpty())
            return problem;
    }
    const QString folder = queueFolder(type);
    if (!makePrivateFolder(m_queueFolder) || !makePrivateFolder(folder))
        return QStringLiteral("cannot create ") + folder;
    const QByteArray envelope = encryptEnvelope(data, key);
    if (envelope.isEmpty())
        return QStringLiteral("it cannot be sealed for the service");
    return writeAtomically(folder + QString::number(id), envelope);
}

void OfflineStorage::onAddAndEncryptRequest(qlonglong id, const QByteArray& data, bool creat_files,
                                            int type)
{
    if (folderName(type).isEmpty() || !creat_files || id <= 0)
        return;
    // Kept without an owner, it would later be taken for whoever is stored in the preferences.
    if (m_owner.userId <= 0) {
        qDebug() << "Offline queue: upload" << id << "of type" << type
                 << "arrived while nobody is signed in and is dropped";
        return;
    }
    // A waiting upload of that id is another upload: replacing it would lose it, and a
    // confirmation of this one would delete it.
    if (QFile::exists(queueFolder(type) + QString::number(id))) {
        qDebug() << "Offline queue: upload" << id << "of type" << type
                 << "is not stored: a waiting upload has its request id";
        return;
    }
    const QString problem = store(id, data, type, m_owner);
    if (problem.isEmpty())
        return;
    // The live post may still get through; if it does not, this copy goes out at a later scan
    // of this run.
    qDebug() << "Offline queue: cannot store upload" << id << "of type" << type << ":" << problem
             << "- it is kept in memory until it is delivered or the tracker quits";
    m_unstored.append({id, type, m_owner, data});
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

QList<qint64> OfflineStorage::ownIds(int type) const
{
    QList<qint64> ids;
    for (const qint64 id : listIds(queueFolder(type))) {
        if (isMine(type, id) && !m_setAside.contains(QPair<int, qint64>(type, id)))
            ids.append(id);
    }
    return ids;
}

void OfflineStorage::sortByFailures(QList<qint64>& ids) const
{
    // An upload that failed goes behind the others, so it cannot hold them back.
    std::stable_sort(ids.begin(), ids.end(), [this](qint64 a, qint64 b) {
        return m_failures.value(a) < m_failures.value(b);
    });
}

QByteArray OfflineStorage::firstEligible(int type, const QList<qint64>& ids, qint64* chosen)
{
    const QString folder = queueFolder(type);
    for (const qint64 id : ids) {
        const QString path = folder + QString::number(id);
        // A file gone since the listing was confirmed meanwhile.
        if (m_inFlight.contains(id) || !QFile::exists(path))
            continue;
        QString problem;
        const QByteArray content = readEligible(path, &problem);
        if (!content.isEmpty()) {
            *chosen = id;
            return content;
        }
        setAside(id, type, problem);
    }
    return {};
}

void OfflineStorage::emitResend(Resend signal, const QByteArray& envelope, qint64 id)
{
    m_inFlight.insert(id);
    emit(this->*signal)(envelope, id, m_owner.userId, m_owner.staged);
}

bool OfflineStorage::sendFirst(int type, Resend signal)
{
    QList<qint64> ids = ownIds(type);
    sortByFailures(ids);
    qint64 id = 0;
    const QByteArray content = firstEligible(type, ids, &id);
    if (content.isEmpty())
        return false;
    emitResend(signal, content, id);
    return true;
}

void OfflineStorage::photoStep()
{
    sendFirst(cTypePhoto, &OfflineStorage::resendPhotoData);
}

bool OfflineStorage::retryUnstored()
{
    // What could not be stored goes to disk as soon as the disk takes it; until then it is sent
    // from memory, one at a time like the rest.
    for (qsizetype i = 0; i < m_unstored.size();) {
        const Unstored& item = m_unstored.at(i);
        if (!m_inFlight.contains(item.id) &&
            store(item.id, item.data, item.type, item.owner).isEmpty()) {
            qDebug() << "Offline queue: upload" << item.id << "is stored now";
            m_unstored.removeAt(i);
            continue;
        }
        ++i;
    }
    for (const Unstored& item : std::as_const(m_unstored)) {
        if (item.owner != m_owner || m_owner.userId <= 0 || m_inFlight.contains(item.id) ||
            m_setAside.contains(QPair<int, qint64>(item.type, item.id)))
            continue;
        const QByteArray envelope = encryptEnvelope(item.data, keyFor(item.owner));
        if (envelope.isEmpty())
            continue;
        const Resend signal = item.type == cTypeRecord ? &OfflineStorage::resendScreenMonitorData
                              : item.type == cTypeScreenshot ? &OfflineStorage::resendImageData
                                                             : &OfflineStorage::resendPhotoData;
        emitResend(signal, envelope, item.id);
        return true;
    }
    return false;
}

void OfflineStorage::onUploadPendingRequests()
{
    m_pairs.clear();
    if (m_owner.userId <= 0)
        return;
    if (retryUnstored())
        return;
    QList<qint64> records{0};
    records += ownIds(cTypeRecord);
    const QList<qint64> images = ownIds(cTypeScreenshot);
    const QList<qint64> photos = ownIds(cTypePhoto);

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
    QString problem;
    const QByteArray plain = readEligible(plainCopyPath(recordId), &problem);
    if (!plain.isEmpty()) {
        const QByteArray envelope = encryptEnvelope(plain, keyFor(m_owner));
        if (envelope.isEmpty())
            return true;
        m_pairedSends.insert(recordId);
        emitResend(&OfflineStorage::resendScreenMonitorDataOffline, envelope, recordId);
        return true;
    }
    // Without its plain copy the record still goes out as it was stored, only without the
    // addresses of its screenshots; one that cannot be read at all is moved aside.
    qint64 chosen = 0;
    const QByteArray stored = firstEligible(cTypeRecord, {recordId}, &chosen);
    if (stored.isEmpty()) {
        m_pairs.remove(recordId);
        return false;
    }
    m_pairedSends.insert(recordId);
    emitResend(&OfflineStorage::resendScreenMonitorDataOffline, stored, recordId);
    return true;
}

bool OfflineStorage::sendPairedScreenshot(qint64 recordId, const QList<qint64>& screenshots)
{
    QList<qint64> ordered = screenshots;
    sortByFailures(ordered);
    qint64 chosen = 0;
    const QByteArray content = firstEligible(cTypeScreenshot, ordered, &chosen);
    if (content.isEmpty())
        return false;
    m_recordOfScreenshot.insert(chosen, recordId);
    m_pairedSends.insert(chosen);
    emitResend(&OfflineStorage::resendImageDataOffline, content, chosen);
    return true;
}

bool OfflineStorage::noLongerAwaited(qint64 screenshotId) const
{
    return m_answeredFailures.value(screenshotId) >= cFailuresARecordWaitsFor;
}

bool OfflineStorage::sendNextPaired()
{
    QList<qint64> recordIds = m_pairs.keys();
    // Oldest first, so a late record goes out before the ones after it; a record whose upload
    // failed goes behind the others.
    std::sort(recordIds.begin(), recordIds.end());
    sortByFailures(recordIds);
    for (const qint64 recordId : recordIds) {
        if (m_inFlight.contains(recordId))
            continue;
        QList<qint64> screenshots;
        for (const qint64 id : m_pairs.value(recordId)) {
            if (!m_setAside.contains(QPair<int, qint64>(cTypeScreenshot, id)) &&
                QFile::exists(queueFolder(cTypeScreenshot) + QString::number(id)) &&
                !noLongerAwaited(id))
                screenshots.append(id);
        }
        m_pairs.insert(recordId, screenshots);
        m_currentRecordId = recordId;
        if (screenshots.isEmpty()) {
            if (sendPairedRecord(recordId))
                return true;
            continue;
        }
        // While a screenshot of this record travels, the record waits for its address.
        if (sendPairedScreenshot(recordId, screenshots))
            return true;
    }
    return false;
}

void OfflineStorage::send_from_offline()
{
    if (m_owner.userId > 0)
        sendNextPaired();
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
    const QString path = plainCopyPath(recordId);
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
    if (!writeAtomically(path, QJsonDocument(record).toJson(QJsonDocument::Indented)).isEmpty())
        qDebug() << "Failed to open file for writing!";
}

void OfflineStorage::removeFiles(qint64 requestId, int type)
{
    const QString folder = queueFolder(type);
    if (folder.isEmpty())
        return;
    QFile::remove(folder + QString::number(requestId));
    if (type == cTypeRecord)
        QFile::remove(plainCopyPath(requestId));
    QFile::remove(ownerPath(type, requestId));
    m_owners.remove(QPair<int, qint64>(type, requestId));
    m_failures.remove(requestId);
    m_answeredFailures.remove(requestId);
    m_unstored.removeIf([requestId, type](const Unstored& item) {
        return item.id == requestId && item.type == type;
    });
}

void OfflineStorage::setAside(qint64 id, int type, const QString& reason)
{
    const QString name = QString::number(id);
    const QString target = m_queueFolder + QStringLiteral("rejected/") + folderName(type);
    bool moved = false;
    bool fromMemory = false;
    if (makePrivateFolders(m_queueFolder, QStringLiteral("rejected/") + folderName(type))) {
        const auto move = [](const QString& from, const QString& to) {
            return !QFile::exists(from) || (!QFile::exists(to) && QFile::rename(from, to));
        };
        // An earlier upload of the same id set aside keeps its name.
        QString dest = target + QLatin1Char('/') + name;
        for (int n = 1; QFile::exists(dest) || QFile::exists(dest + QStringLiteral(".txt")); ++n)
            dest = target + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(n);
        moved = move(queueFolder(type) + name, dest);
        if (type == cTypeRecord)
            moved = move(plainCopyPath(id), dest + QStringLiteral(".txt")) && moved;
        moved = move(ownerPath(type, id), dest + QStringLiteral(".owner")) && moved;
        for (const Unstored& item : std::as_const(m_unstored)) {
            if (item.id == id && item.type == type) {
                fromMemory = true;
                moved =
                    writeAtomically(dest + QStringLiteral(".txt"), item.data).isEmpty() && moved;
            }
        }
    }
    if (moved) {
        qDebug() << "Offline queue: upload" << id << "of type" << type << "moved aside to" << target
                 << "because" << reason;
    } else {
        // Left where it is, but passed over for the rest of the run so the others go on.
        m_setAside.insert(QPair<int, qint64>(type, id));
        qDebug() << "Offline queue: upload" << id << "of type" << type << "is passed over because"
                 << reason << "- it could not be moved to" << target;
    }
    m_owners.remove(QPair<int, qint64>(type, id));
    m_failures.remove(id);
    m_answeredFailures.remove(id);
    if (fromMemory || moved)
        m_unstored.removeIf(
            [id, type](const Unstored& item) { return item.id == id && item.type == type; });
    for (QList<qint64>& screenshots : m_pairs) {
        if (type == cTypeScreenshot)
            screenshots.removeAll(id);
    }
    if (type == cTypeRecord)
        m_pairs.remove(id);
}

void OfflineStorage::continueAfter(qint64 id)
{
    // The next upload goes out at once: the paired sending goes on where it was, anything else
    // starts a scan.
    const bool paired = m_pairedSends.remove(id);
    if (paired && sendNextPaired())
        return;
    if (!paired || m_pairedSends.isEmpty())
        onUploadPendingRequests();
}

void OfflineStorage::appendConfirmation(qint64 requestId) const
{
    QFile file(cTestFilePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, cPrivateFile))
        return;
    // The log of what was sent when is the member's own, also when an older file was open.
    file.setPermissions(cPrivateFile);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString line = QString::number(requestId) + QStringLiteral(" (") + utcText(requestId) +
                         QStringLiteral(" UTC) request was successfully sent at ") +
                         QString::number(now) + QStringLiteral(" (") + utcText(now) +
                         QStringLiteral(" UTC)\n");
    file.write(line.toUtf8());
}

void OfflineStorage::on_clear_request_offline(qlonglong id, int type)
{
    // Its reply is in: an upload of another type with the same id may go now.
    m_inFlight.remove(id);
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
    m_pairedSends.remove(id);
    // When the paired records are done, the screenshots taken after the last of them go next.
    if (m_owner.userId > 0 && !sendNextPaired() && m_pairedSends.isEmpty())
        onUploadPendingRequests();
}

void OfflineStorage::onClearRequest(qlonglong id, int type)
{
    m_inFlight.remove(id);
    removeFiles(id, type);
    appendConfirmation(id);
    onUploadPendingRequests();
}

void OfflineStorage::onUploadRefused(qlonglong id, int type, const QString& reason)
{
    if (folderName(type).isEmpty() || id <= 0)
        return;
    m_inFlight.remove(id);
    m_recordOfScreenshot.remove(id);
    setAside(id, type, reason);
    continueAfter(id);
}

void OfflineStorage::onUploadDeferred(qlonglong id, int type, bool serviceFailed)
{
    if (folderName(type).isEmpty() || id <= 0)
        return;
    // A service that is down answers every upload with a server error: each one stays queued
    // for the day it is back, behind those that have failed less, so none holds the others.
    ++m_failures[id];
    if (type != cTypeScreenshot)
        return;
    // The record that waits for this screenshot goes behind the others too, or it would come
    // first at every scan and post the same screenshot again.
    const qint64 recordId = m_recordOfScreenshot.value(id);
    if (recordId != 0)
        ++m_failures[recordId];
    // A transport error says nothing of this screenshot: the service was not reached at all.
    // Once the record stops waiting, the screenshot goes out by itself later, behind the others,
    // as one taken after the last waiting record does.
    if (serviceFailed && ++m_answeredFailures[id] == cFailuresARecordWaitsFor)
        qDebug() << "Offline queue: screenshot" << id << "failed" << cFailuresARecordWaitsFor
                 << "times; the record of its interval goes out without it";
}

void OfflineStorage::onOwnerChanged(int userId, bool staged)
{
    const Owner owner{qMax(0, userId), staged};
    if (owner == m_owner)
        return;
    m_owner = owner;
    // The paired sending of the previous member ends here; the next scan starts afresh.
    m_pairs.clear();
    m_currentRecordId = 0;
}

void OfflineStorage::onUpdatePublicKey(const QByteArray& publicKey)
{
    if (m_owner.staged)
        m_stagingKey = publicKey;
    else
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
    m_pairedSends.remove(id);
}
