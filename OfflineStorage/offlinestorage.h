#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

#include <optional>

// On-disk queue of uploads that the service has not confirmed yet. Lives in the GUI thread.
//
// Each upload belongs to the member and the service (production or staging) it was recorded
// under, noted in an owner file beside the queue ("owners/<folder>/<request id>"); only the
// uploads of the member signed in now are sent. An upload that cannot be read, or that the
// service refuses for good, is moved aside into "rejected/<folder>/" and never deleted.
class OfflineStorage : public QObject
{
    Q_OBJECT

public:
    explicit OfflineStorage(QObject* parent = nullptr);
    ~OfflineStorage() override;

    // Pairs each record of mas1 with the elements of mas2 that lie strictly between it and the
    // record before it, both sorted ascending; the arguments stay unchanged.
    static QHash<qint64, QList<qint64>> select_elements_between(const QList<qint64>& mas1,
                                                                const QList<qint64>& mas2);

    // Uploads on disk without an owner, left by a version that kept none, become userId's on
    // production. Done at the first start with a member (nothing happens for user id 0), and
    // never again.
    void adoptUnownedUploads(int userId);

public slots:
    void onAddAndEncryptRequest(qlonglong id, const QByteArray& data, bool creat_files, int type);
    void onClearRequest(qlonglong id, int type);
    void on_clear_request_offline(qlonglong id, int type);
    void onUpdatePublicKey(const QByteArray& publicKey);
    void slot_add_data_url(const QString& url, const QString& thumbnail_url, qlonglong time);
    void onUploadPendingRequests();
    void send_from_offline();

    // The network reports the uploads whose reply is still awaited, so that nothing is posted
    // twice while its first post travels.
    void onUploadStarted(qlonglong id);
    void onUploadFinished(qlonglong id);

    // Outcomes of a post that did not confirm the upload.
    void onUploadRefused(qlonglong id, int type, const QString& reason);
    void onUploadDeferred(qlonglong id, int type, bool serviceFailed);

    // The member and service signed in now: uploads stored from now on are theirs, and only
    // theirs are sent.
    void onOwnerChanged(int userId, bool staged);

signals:
    void resendScreenMonitorData(const QByteArray& encryptedData, qlonglong requestId, int userId,
                                 bool staged);
    void resendScreenMonitorDataOffline(const QByteArray& encryptedData, qlonglong requestId,
                                        int userId, bool staged);
    void resendImageData(const QByteArray& encryptedData, qlonglong requestId, int userId,
                         bool staged);
    void resendPhotoData(const QByteArray& encryptedData, qlonglong requestId, int userId,
                         bool staged);
    void resendImageDataOffline(const QByteArray& encryptedData, qlonglong requestId, int userId,
                                bool staged);

private:
    using Resend = void (OfflineStorage::*)(const QByteArray&, qlonglong, int, bool);

    struct Owner
    {
        int userId = 0;
        bool staged = false;
        bool operator==(const Owner& other) const
        {
            return userId == other.userId && staged == other.staged;
        }
        bool operator!=(const Owner& other) const { return !(*this == other); }
    };

    struct PendingAddress
    {
        QString url;
        QString thumbnailUrl;
        qlonglong time = 0;
    };

    // An upload whose store failed; kept for the scans of this run.
    struct Unstored
    {
        qint64 id = 0;
        int type = 0;
        Owner owner;
        QByteArray data;
    };

    QString queueFolder(int type) const;
    QString ownerPath(int type, qint64 id) const;
    QString plainCopyPath(qint64 id) const;
    std::optional<Owner> ownerOf(int type, qint64 id) const;
    bool isMine(int type, qint64 id) const;
    QString writeOwner(int type, qint64 id, const Owner& owner);
    // Empty on success, otherwise what went wrong.
    QString store(qint64 id, const QByteArray& data, int type, const Owner& owner);
    QByteArray keyFor(const Owner& owner) const;
    QList<qint64> listIds(const QString& folder) const;
    // The ids of the signed-in member's uploads of a type, those that failed least often first.
    QList<qint64> ownIds(int type) const;
    void sortByFailures(QList<qint64>& ids) const;
    // The content of the first eligible, not in-flight file among ids; an ineligible file is
    // moved aside on the way. Empty when none.
    QByteArray firstEligible(int type, const QList<qint64>& ids, qint64* chosen);
    bool sendFirst(int type, Resend signal);
    void photoStep();
    bool sendNextPaired();
    bool sendPairedRecord(qint64 recordId);
    bool sendPairedScreenshot(qint64 recordId, const QList<qint64>& screenshots);
    // Whether the record of the screenshot's interval goes out without waiting for it.
    bool noLongerAwaited(qint64 screenshotId) const;
    bool retryUnstored();
    void addAddressToRecord(qint64 recordId, const PendingAddress& address);
    void appendConfirmation(qint64 requestId) const;
    void removeFiles(qint64 requestId, int type);
    void setAside(qint64 id, int type, const QString& reason);
    void continueAfter(qint64 id);
    void emitResend(Resend signal, const QByteArray& envelope, qint64 id);

    QString m_plainFolder;
    QString m_queueFolder;
    QByteArray m_publicKey;
    QByteArray m_stagingKey;
    QHash<qint64, QList<qint64>> m_pairs;
    qint64 m_currentRecordId = 0;
    QSet<qint64> m_inFlight;
    // The record each paired screenshot was sent for, so its addresses land in that record even
    // when a later scan has moved the paired sending on.
    QHash<qint64, qint64> m_recordOfScreenshot;
    QList<PendingAddress> m_pendingAddresses;
    Owner m_owner;
    mutable QHash<QPair<int, qint64>, std::optional<Owner>> m_owners;
    QHash<qint64, int> m_failures;
    // Failures of a screenshot that the service answered (or let time out), apart from a
    // transport error: a record stops waiting for a screenshot after a few of them.
    QHash<qint64, int> m_answeredFailures;
    QSet<qint64> m_pairedSends;
    // Uploads that could not be moved aside: passed over for the rest of the run.
    QSet<QPair<int, qint64>> m_setAside;
    QList<Unstored> m_unstored;
};
