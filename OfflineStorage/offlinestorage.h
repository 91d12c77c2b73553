#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// On-disk queue of uploads that the service has not confirmed yet. Lives in the GUI thread.
class OfflineStorage : public QObject
{
    Q_OBJECT

public:
    explicit OfflineStorage(QObject* parent = nullptr);
    ~OfflineStorage() override;

public slots:
    void onAddAndEncryptRequest(qlonglong id, const QByteArray& data, bool creat_files, int type);
    void onClearRequest(qlonglong id, int type);
    void on_clear_request_offline(qlonglong id, int type);
    void onUpdatePublicKey(const QByteArray& publicKey);
    void slot_add_data_url(const QString& url, const QString& thumbnail_url, qlonglong time);
    void onUploadPendingRequests();

signals:
    void resendScreenMonitorData(const QByteArray& encryptedData, qlonglong requestId);
    void resendScreenMonitorDataOffline(const QByteArray& encryptedData, qlonglong requestId);
    void resendImageData(const QByteArray& encryptedData, qlonglong requestId);
    void resendPhotoData(const QByteArray& encryptedData, qlonglong requestId);
    void resendImageDataOffline(const QByteArray& encryptedData, qlonglong requestId);
};
