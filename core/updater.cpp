#include "core/updater.h"

#include "core/packageversion.h"
#include "core/signature.h"
#include "core/updatekey.h"
#include "core/version.h"

#include <QDebug>
#include <QDesktopServices>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <QVersionNumber>

namespace {

const QString cInstallerMarker = QStringLiteral("CorvaneTimeTracker_v.");
const QString cSignatureSuffix = QStringLiteral(".sig");
// The installer is written under a name of its own until its signature is verified, so an
// unverified download never sits under the name the user would open.
const QString cPartialFileTemplate = QStringLiteral("CorvaneTimeTracker.XXXXXX.part");

// A server that stops sending for this long fails the download instead of stalling it.
constexpr int cTransferTimeoutMs = 60000;

QNetworkRequest downloadRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(cTransferTimeoutMs);
    return request;
}

// The address of the detached signature: the installer's path with ".sig" appended.
QUrl signatureUrl(const QUrl& installerUrl)
{
    QUrl url = installerUrl;
    url.setPath(installerUrl.path(QUrl::FullyEncoded) + cSignatureSuffix, QUrl::TolerantMode);
    return url;
}

// The version an installer's file name carries: the text after the marker up to the next "_".
QString versionOf(const QString& installerFileName)
{
    const QString afterMarker = installerFileName.mid(
        installerFileName.lastIndexOf(cInstallerMarker) + cInstallerMarker.size());
    return afterMarker.section(QLatin1Char('_'), 0, 0);
}

// Names the reply's outcome for the log without its address, which may carry a token.
QString describe(const QNetworkReply* reply)
{
    return QStringLiteral("error %1, HTTP status %2")
        .arg(reply->error())
        .arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

} // namespace

Updater::Updater(QObject* parent)
    : QObject(parent)
    , m_downloadDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
    , m_verificationKey(cUpdatePublicKeyPem)
    , m_runningVersion(QString::fromLatin1(cBuiltInVersion))
{
    connect(&m_manager, &QNetworkAccessManager::finished, this, &Updater::onFinished);
}

Updater::~Updater()
{
    // The manager deletes a reply still in flight; nothing of it may reach this half-destroyed
    // object.
    m_manager.disconnect(this);
    if (m_reply)
        m_reply->disconnect(this);
}

void Updater::setVerificationKey(const QByteArray& pemPublicKey)
{
    m_verificationKey = pemPublicKey;
}

void Updater::setRunningVersion(const QString& version)
{
    m_runningVersion = version;
}

void Updater::setSizeLimits(qint64 installerBytes, qint64 signatureBytes)
{
    m_installerLimit = installerBytes;
    m_signatureLimit = signatureBytes;
}

bool Updater::isNewerVersion(const QString& candidate, const QString& running)
{
    qsizetype candidateSuffix = 0;
    const QVersionNumber candidateNumber = QVersionNumber::fromString(candidate, &candidateSuffix);
    if (candidateNumber.isNull())
        return false;
    qsizetype runningSuffix = 0;
    const QVersionNumber runningNumber = QVersionNumber::fromString(running, &runningSuffix);
    // "1.2" and "1.2.0" are the same version.
    const int order =
        QVersionNumber::compare(candidateNumber.normalized(), runningNumber.normalized());
    if (order != 0)
        return order > 0;
    return QStringView(candidate)
               .mid(candidateSuffix)
               .compare(QStringView(running).mid(runningSuffix)) > 0;
}

void Updater::setDownloadUrl(const QString& url)
{
    m_downloadUrl = url;
    if (url.isEmpty()) {
        m_installerFileName.clear();
        emit signalNoUpdate();
        return;
    }
    if (!setupStringsFromUrl(url)) {
        m_downloadUrl.clear();
        m_installerFileName.clear();
        qDebug() << "Updater: the update address does not name an installer";
        // The user may have asked for this check; the update window must not keep waiting.
        emit signalDownloadFailed();
        return;
    }
    const QString version = versionOf(m_installerFileName);
    // An older installer, even a genuinely signed one, would bring back what a later version
    // mended.
    if (!isNewerVersion(version, m_runningVersion)) {
        qDebug() << "Updater: the offered version" << version << "is not newer than"
                 << m_runningVersion;
        m_downloadUrl.clear();
        m_installerFileName.clear();
        emit signalNoUpdate();
        return;
    }
    emit signalNewUpdate(version);
}

bool Updater::setupStringsFromUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid() || parsed.scheme() != QLatin1String("https") || parsed.host().isEmpty())
        return false;
    // The name is used as a file name in the Downloads folder: it must stay a plain name there.
    // Starting with the marker also rules out a leading dot.
    const QString fileName = parsed.fileName();
    if (!fileName.startsWith(cInstallerMarker) || fileName.contains(QLatin1Char('/')) ||
        fileName.contains(QLatin1Char('\\')))
        return false;
    m_installerFileName = fileName;
    return true;
}

void Updater::updateApp()
{
    if (m_reply)
        return;
    if (m_downloadUrl.isEmpty() || !m_downloadDir.exists()) {
        qDebug() << "Updater: no installer address or no Downloads folder";
        emit signalDownloadFailed();
        return;
    }
    // Checked again at the install step itself: nothing older or equal is installed, whatever
    // path led here.
    if (!isNewerVersion(versionOf(m_installerFileName), m_runningVersion)) {
        qDebug() << "Updater: refused to install a version that is not newer";
        emit signalDownloadFailed();
        return;
    }
    auto file = std::make_unique<QTemporaryFile>(m_downloadDir.filePath(cPartialFileTemplate));
    if (!file->open()) {
        qDebug() << "Updater: cannot create the download file:" << file->errorString();
        emit signalDownloadFailed();
        return;
    }
    // Linux may create the file without a name until it is asked for one; the partial
    // download is meant to be seen under its temporary name.
    (void)file->fileName();
    m_file = std::move(file);
    // Later offers do not change the download in progress.
    m_activeUrl = QUrl(m_downloadUrl, QUrl::TolerantMode);
    m_activeFileName = m_installerFileName;
    m_fetchingSignature = false;
    m_downloading = true;
    m_lastProgress = -1;
    m_tooLarge = false;
    m_written = 0;
    qDebug() << "Updater: downloading" << m_activeFileName;

    m_reply = m_manager.get(downloadRequest(m_activeUrl));
    watchSize(m_reply, m_installerLimit);
    connect(m_reply, &QNetworkReply::readyRead, this, &Updater::onWriteToFile);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &Updater::onProgress);
}

// An endless reply must neither fill the disk before the signature check nor fill memory.
void Updater::watchSize(QNetworkReply* reply, qint64 limit)
{
    // Every arrival of data is checked (progress reports come at most every few tenths of a
    // second), and a size the server announces is refused before its body arrives. The
    // installer is written out as it arrives; the signature stays in the reply.
    const auto check = [this, reply, limit] {
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        refuseIfTooLarge(qMax(announced, m_written + reply->bytesAvailable()), limit);
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, check);
    connect(reply, &QNetworkReply::readyRead, this, check);
}

bool Updater::refuseIfTooLarge(qint64 bytes, qint64 limit)
{
    if (bytes <= limit)
        return false;
    if (!m_tooLarge && m_reply) {
        m_tooLarge = true;
        qDebug() << "Updater: the" << (m_fetchingSignature ? "signature" : "installer")
                 << "is larger than" << limit << "bytes";
        // Ends the reply at once; its end is handled as a failed download.
        m_reply->abort();
    }
    return true;
}

void Updater::cancelDownload()
{
    if (!m_reply || !m_reply->isRunning())
        return;
    m_downloading = false;
    m_reply->disconnect(this);
    m_reply->abort();
}

void Updater::onWriteToFile()
{
    if (!m_file || !m_reply || !m_downloading || m_tooLarge)
        return;
    if (refuseIfTooLarge(m_written + m_reply->bytesAvailable(), m_installerLimit))
        return;
    m_written += m_file->write(m_reply->readAll());
    // The reply reports its progress at most every 150 ms: a transfer that stalls soon after
    // its start would show 0 % all along. What has been written counts as well.
    onProgress(m_written, m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
}

void Updater::onProgress(qint64 received, qint64 total)
{
    // The reply reports the received size as the total when it ends; that is not a size the
    // server announced.
    if (total <= 0 || !m_reply || !m_reply->header(QNetworkRequest::ContentLengthHeader).isValid())
        return;
    const int percent = static_cast<int>(qMin(received, total) * 100 / total);
    if (percent == m_lastProgress)
        return;
    m_lastProgress = percent;
    emit signalDownloadProgress(percent);
}

void Updater::onFinished(QNetworkReply* reply)
{
    if (reply != m_reply)
        return;
    reply->deleteLater();
    m_reply = nullptr;

    if (!m_downloading) {
        qDebug() << "Updater: download cancelled";
        finish();
        return;
    }
    // Aborted here for its size: a refused download, not a sign of being offline.
    if (m_tooLarge) {
        fail();
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "Updater:" << (m_fetchingSignature ? "signature" : "installer")
                 << "download failed," << describe(reply);
        if (reply->error() < 100)
            emit signalSetOffline();
        fail();
        return;
    }
    if (m_fetchingSignature) {
        const QByteArray signature = reply->readAll();
        if (signature.size() > m_signatureLimit) {
            qDebug() << "Updater: the signature is larger than" << m_signatureLimit << "bytes";
            fail();
            return;
        }
        finishVerification(signature);
        return;
    }
    const QByteArray rest = reply->readAll();
    if (m_written + rest.size() > m_installerLimit) {
        qDebug() << "Updater: the installer is larger than" << m_installerLimit << "bytes";
        fail();
        return;
    }
    m_file->write(rest);
    if (!m_file->flush() || m_file->error() != QFileDevice::NoError) {
        qDebug() << "Updater: cannot write the installer:" << m_file->errorString();
        fail();
        return;
    }
    m_file->close();
    startSignatureDownload();
}

void Updater::startSignatureDownload()
{
    m_fetchingSignature = true;
    m_written = 0;
    m_reply = m_manager.get(downloadRequest(signatureUrl(m_activeUrl)));
    watchSize(m_reply, m_signatureLimit);
}

void Updater::finishVerification(const QByteArray& signature)
{
    if (!Signature::verifyFile(m_file->fileName(), signature, m_verificationKey)) {
        qDebug() << "Updater: the installer's signature is missing or does not match";
        fail();
        return;
    }
    // A genuinely signed older package, under the file name of a newer one, would bring back
    // what a later version mended.
    QString problem;
    const QString packaged = PackageVersion::ofDebianPackage(m_file->fileName(), &problem);
    if (packaged.isEmpty()) {
        qDebug() << "Updater: cannot read the installer's own version:" << problem;
        fail();
        return;
    }
    if (!isNewerVersion(PackageVersion::upstreamOf(packaged), m_runningVersion)) {
        qDebug() << "Updater: the installer's own version" << packaged << "is not newer than"
                 << m_runningVersion;
        fail();
        return;
    }
    const QString finalPath = m_downloadDir.filePath(m_activeFileName);
    // An older download of the same name gives way; when it cannot, the rename fails.
    QFile::remove(finalPath);
    if (!m_file->rename(finalPath)) {
        qDebug() << "Updater: cannot rename the installer:" << m_file->errorString();
        fail();
        return;
    }
    m_file->setAutoRemove(false);
    finish();
    openInstaller(finalPath);
}

void Updater::fail()
{
    finish();
    emit signalDownloadFailed();
}

void Updater::finish()
{
    // A file that was not renamed is the partial or unverified download: it goes with the
    // file object.
    m_file.reset();
    m_downloading = false;
    m_fetchingSignature = false;
    m_tooLarge = false;
}

void Updater::openInstaller(const QString& path)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        qDebug() << "Updater: the installer was handed to the desktop";
        emit signalQuitApplication();
    } else {
        // The installer stays in Downloads; the update window must not wait for a quit.
        qDebug() << "Updater: the desktop did not open the installer";
        emit signalDownloadFailed();
    }
}
