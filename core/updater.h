#pragma once

#include <QByteArray>
#include <QDir>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QTemporaryFile;
class QNetworkReply;

// Downloads the installer that the update check announces, verifies its signature and hands it
// to the desktop. Lives in the GUI thread.
class Updater : public QObject
{
    Q_OBJECT

public:
    explicit Updater(QObject* parent = nullptr);
    ~Updater() override;

    Q_INVOKABLE void updateApp();
    Q_INVOKABLE void cancelDownload();

    // The PEM public key that installers must be signed with; the build setting by default.
    void setVerificationKey(const QByteArray& pemPublicKey);

public slots:
    void setDownloadUrl(const QString& url);

signals:
    void signalNoUpdate();
    void signalNewUpdate(const QString& newVersionStr);
    void signalDownloadProgress(int progress);
    void signalQuitApplication();
    void signalSetOffline();
    // The offer was refused, or the download or its verification failed; the update window
    // leaves its waiting or progress state.
    void signalDownloadFailed();
    // The update check itself failed; a member waiting on it must not wait for ever.
    void signalCheckFailed();

private slots:
    void onWriteToFile();
    void onFinished(QNetworkReply* reply);

private:
    bool setupStringsFromUrl(const QString& url);
    void onProgress(qint64 received, qint64 total);
    void startSignatureDownload();
    void finishVerification(const QByteArray& signature);
    void fail();
    void finish();
    void openInstaller(const QString& path);

    // Cleared by a cancel before the reply is aborted, so its end is not taken for a failure.
    bool m_downloading = false;
    int m_lastProgress = -1;
    QString m_downloadUrl;
    QString m_installerFileName;
    QDir m_downloadDir;
    // The download in progress: written under a temporary name until it is verified.
    std::unique_ptr<QTemporaryFile> m_file;
    QPointer<QNetworkReply> m_reply;
    QNetworkAccessManager m_manager;
    QByteArray m_verificationKey;
    // The offer being downloaded; a later offer does not change it.
    QUrl m_activeUrl;
    QString m_activeFileName;
    bool m_fetchingSignature = false;
};
