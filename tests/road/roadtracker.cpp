#include "roadtracker.h"

#include "support/testpki.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTest>

namespace RoadTracker {

QString fileText(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file yields an empty string, just as an empty file does.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // Checked only after the condition fails, so one that holds at the deadline still counts;
        // the last wait can overrun by up to 40 ms.
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(40);
    }
    return true;
}

std::unique_ptr<ServiceStandIn> startStandIn(const std::function<qint64()>& serviceTimeMs)
{
    const TestPki::ServerIdentity& identity = TestPki::localServerIdentity();
    auto standIn = std::make_unique<ServiceStandIn>(identity, quint16(CORVANE_ROAD_PORT));
    if (!standIn->server().isListening())
        return nullptr;
    // QSaveFile writes elsewhere and renames on commit, so the tracker never reads a half-written
    // authority.
    QSaveFile ca(QStringLiteral(CORVANE_ROAD_CA_FILE));
    if (!ca.open(QIODevice::WriteOnly) || ca.write(identity.authority.toPem()) < 0 || !ca.commit())
        return nullptr;
    standIn->server().setHandler(
        QStringLiteral("/api/v1/screenmonitor/getCurrentTime"),
        [serviceTimeMs](const TestRequest&) {
            TestResponse response;
            response.headers = {{"Content-Type", "application/json"}};
            // Integer division drops the milliseconds: 12999 ms answers 12.
            response.body = QJsonDocument(QJsonObject{{QStringLiteral("success"),
                                                       QJsonObject{{QStringLiteral("currentTime"),
                                                                    serviceTimeMs() / 1000}}}})
                                .toJson(QJsonDocument::Compact);
            return response;
        });
    return standIn;
}

QProcessEnvironment environment(const QString& inputDir, std::optional<qint64> fakeStartMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.insert(QStringLiteral("CORVANE_ROAD_INPUT_DIR"), inputDir);
    // Without a start time the tracker keeps the real clock and no library is preloaded.
    if (!fakeStartMs)
        return env;
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CORVANE_FAKETIME_LIBRARY));
    // libfaketime's '@' form starts the clock at the given second and lets it run, here cSpeed
    // times faster; the start's milliseconds are dropped by the format.
    env.insert(QStringLiteral("FAKETIME"),
               QLatin1Char('@') +
                   QDateTime::fromMSecsSinceEpoch(*fakeStartMs, Qt::UTC)
                       .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                   QStringLiteral(" x%1").arg(cSpeed));
    return env;
}

} // namespace RoadTracker
