#pragma once

#include <QNetworkAccessManager>
#include <QQmlNetworkAccessManagerFactory>

// Network access of the Qt Quick engine. The interface only ever loads its own compiled-in
// resources; the rich text of a task description comes from the service and may name remote
// images, which would tell a third party when and where the description was read. Every other
// address is refused before anything goes out.
class ResourceOnlyNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    using QNetworkAccessManager::QNetworkAccessManager;

    static bool isAllowed(const QUrl& url);

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;
};

class ResourceOnlyNetworkAccessFactory : public QQmlNetworkAccessManagerFactory
{
public:
    // Called by the engine from its loader threads; holds no state.
    QNetworkAccessManager* create(QObject* parent) override;
};
