#include "core/updater.h"

#include "core/updatekey.h"

#include <QFile>
#include <QNetworkReply>
#include <QStandardPaths>

Updater::Updater(QObject* parent)
    : QObject(parent)
    , m_downloadDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
    , m_verificationKey(cUpdatePublicKeyPem)
{
    connect(&m_manager, &QNetworkAccessManager::finished, this, &Updater::onFinished);
}

Updater::~Updater() = default;

void Updater::updateApp() {}

void Updater::cancelDownload() {}

void Updater::setVerificationKey(const QByteArray& pemPublicKey)
{
    m_verificationKey = pemPublicKey;
}

void Updater::setDownloadUrl(const QString& url)
{
    m_downloadUrl = url;
}

void Updater::onWriteToFile() {}

void Updater::onFinished(QNetworkReply*) {}

bool Updater::setupStringsFromUrl(const QString&)
{
    return false;
}

void Updater::onProgress(qint64, qint64) {}

void Updater::startSignatureDownload() {}

void Updater::finishVerification(const QByteArray&) {}

void Updater::fail() {}

void Updater::openInstaller() {}
