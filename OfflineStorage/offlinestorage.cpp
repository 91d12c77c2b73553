#include "OfflineStorage/offlinestorage.h"

// The queue is not built yet: nothing is stored and nothing is resent.

OfflineStorage::OfflineStorage(QObject* parent)
    : QObject(parent)
{
}

OfflineStorage::~OfflineStorage() = default;

void OfflineStorage::onAddAndEncryptRequest(qlonglong, const QByteArray&, bool, int) {}

void OfflineStorage::onClearRequest(qlonglong, int) {}

void OfflineStorage::on_clear_request_offline(qlonglong, int) {}

void OfflineStorage::onUpdatePublicKey(const QByteArray&) {}

void OfflineStorage::slot_add_data_url(const QString&, const QString&, qlonglong) {}

void OfflineStorage::onUploadPendingRequests() {}
