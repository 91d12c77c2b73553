#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

// On-disk queue of uploads that the service has not confirmed yet. Lives in the GUI thread.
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

signals:
    void resendScreenMonitorData(const QByteArray& encryptedData, qlonglong requestId);
    void resendScreenMonitorDataOffline(const QByteArray& encryptedData, qlonglong requestId);
    void resendImageData(const QByteArray& encryptedData, qlonglong requestId);
    void resendPhotoData(const QByteArray& encryptedData, qlonglong requestId);
    void resendImageDataOffline(const QByteArray& encryptedData, qlonglong requestId);

private:
    struct PendingAddress
    {
        QString url;
        QString thumbnailUrl;
        qlonglong time = 0;
    };

    QString queueFolder(int type) const;
    QList<qint64> listIds(const QString& folder) const;
    // The content of the first eligible, not in-flight file of folder among ids; empty when none.
    QByteArray firstEligible(const QString& folder, const QList<qint64>& ids, qint64* chosen) const;
    bool sendFirst(int type, void (OfflineStorage::*signal)(const QByteArray&, qlonglong));
    void photoStep();
    bool sendPairedRecord(qint64 recordId);
    bool sendPairedScreenshot(qint64 recordId, const QList<qint64>& screenshots);
    void addAddressToRecord(qint64 recordId, const PendingAddress& address);
    void appendConfirmation(qint64 requestId) const;
    void removeFiles(qint64 requestId, int type) const;

    QString m_plainFolder;
    QString m_queueFolder;
    QByteArray m_publicKey;
    QHash<qint64, QList<qint64>> m_pairs;
    qint64 m_currentRecordId = 0;
    QSet<qint64> m_inFlight;
    // The record each paired screenshot was sent for, so its addresses land in that record even
    // when a later scan has moved the paired sending on.
    QHash<qint64, qint64> m_recordOfScreenshot;
    QList<PendingAddress> m_pendingAddresses;
};
