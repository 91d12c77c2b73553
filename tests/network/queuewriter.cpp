// Stores uploads in the offline queue as fast as it can until it is killed, as the tracker does
// while the service cannot be reached.

#include "OfflineStorage/offlinestorage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QFile keyFile(app.arguments().value(1));
    if (!keyFile.open(QIODevice::ReadOnly))
        return 1;
    OfflineStorage storage;
    // The member signed in while the uploads pile up.
    storage.onOwnerChanged(app.arguments().value(2).toInt(), false);
    storage.onUpdatePublicKey(keyFile.readAll());
    const qint64 first = QDateTime::currentMSecsSinceEpoch();
    // Screenshots, a photo and the record of their interval, over and over.
    const int types[] = {2, 2, 3, 1};
    for (qint64 n = 0;; ++n) {
        const int type = types[n % 4];
        const QJsonObject body{{QStringLiteral("n"), n},
                               {QStringLiteral("type"), type},
                               {QStringLiteral("padding"), QString(4000, QLatin1Char('p'))}};
        storage.onAddAndEncryptRequest(
            first + n, QJsonDocument(body).toJson(QJsonDocument::Indented), true, type);
    }
}
