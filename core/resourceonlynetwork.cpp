/*
 * Only requests whose address has the qrc scheme reach the stock network access manager. Any other
 * request gets a RefusedReply that has already failed with ContentAccessDenied and reports this
 * through its signals on the next event loop turn. The factory gives the engine a new manager for
 * each call, parented to the object the engine passes.
 */
#include "core/resourceonlynetwork.h"

#include <QDebug>
#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// The answer to a refused request: it fails at once, with nothing sent and nothing to read.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(QNetworkAccessManager::Operation op, const QNetworkRequest& request,
                 QObject* parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(op);
        open(QIODevice::ReadOnly);
        // Set before the reply is returned, so a caller that checks error() or isFinished() at
        // once already sees the refusal.
        setError(ContentAccessDenied, QStringLiteral("Address outside the application"));
        setFinished(true);
        // Listeners connect after the reply is handed out.
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit errorOccurred(ContentAccessDenied);
                emit finished();
            },
            Qt::QueuedConnection);
    }

    // Nothing is in flight, so there is nothing to stop.
    void abort() override {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

} // namespace

bool ResourceOnlyNetworkAccessManager::isAllowed(const QUrl& url)
{
    // The scheme is compared without regard to case, so "QRC:" passes like "qrc:". A relative
    // address has no scheme and is refused.
    return url.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0;
}

QNetworkReply* ResourceOnlyNetworkAccessManager::createRequest(Operation op,
                                                               const QNetworkRequest& request,
                                                               QIODevice* outgoingData)
{
    if (isAllowed(request.url()))
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    qDebug() << "Refused a request of the user interface to an address with the scheme"
             << request.url().scheme();
    return new RefusedReply(op, request, this);
}

QNetworkAccessManager* ResourceOnlyNetworkAccessFactory::create(QObject* parent)
{
    return new ResourceOnlyNetworkAccessManager(parent);
}
