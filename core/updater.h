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
    // The version an offer must exceed; the built-in version by default.
    void setRunningVersion(const QString& version);
    // Downloads larger than these fail; the defaults are far above real installers and
    // signatures, tests lower them.
    void setSizeLimits(qint64 installerBytes, qint64 signatureBytes);

    static constexpr qint64 cDefaultInstallerLimit = qint64(1) << 30;
    static constexpr qint64 cDefaultSignatureLimit = 16 * 1024;

    // True when candidate names a later version than running: dotted numbers compared as
    // numbers ("1.10.0" follows "1.9.9"), a letter suffix breaking a tie ("0.11.88a" follows
    // "0.11.88"). A candidate that does not start with a number is never later.
    static bool isNewerVersion(const QString& candidate, const QString& running);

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
    void watchSize(QNetworkReply* reply, qint64 limit);
    bool refuseIfTooLarge(qint64 bytes, qint64 limit);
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
    // Set when a reply grew past its limit and was aborted for it.
    bool m_tooLarge = false;
    qint64 m_written = 0;
    qint64 m_installerLimit = cDefaultInstallerLimit;
    qint64 m_signatureLimit = cDefaultSignatureLimit;
    QString m_runningVersion;
};
