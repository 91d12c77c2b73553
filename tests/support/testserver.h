#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

class QTcpServer;

namespace TestPki {
struct ServerIdentity;
}

using TestHeaders = QList<std::pair<QByteArray, QByteArray>>;

// A request as the server received it.
struct TestRequest
{
    QByteArray method;
    QByteArray target; // path and query, as sent
    TestHeaders headers;
    QByteArray body;

    QString path() const;
    // The first header of that name (compared without case); empty when absent.
    QByteArray header(const QByteArray& name) const;
};

// A scripted answer. The connection is closed after it.
struct TestResponse
{
    enum class Framing {
        ContentLength,
        Chunked,
        UntilClose, // neither a length nor chunks: the body ends when the connection closes
    };

    int status = 200;
    TestHeaders headers;
    QByteArray body;
    Framing framing = Framing::ContentLength;
    // Offsets into the body at which delivery stops until TestServer::resume(), in order.
    QList<qsizetype> pauses;
    // Close the connection without answering at all.
    bool drop = false;
    // Answer with bytes that are no TLS record, written past the encryption onto the bare
    // connection, then close it: a link that breaks mid-stream, which a client reads as a
    // network failure rather than as a closed connection. Only for HTTPS.
    bool corrupt = false;

    static TestResponse redirect(const QUrl& target, int status = 302);
};

// A local HTTP or HTTPS server on 127.0.0.1 with a random port. Unknown paths answer 404.
class TestServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<TestResponse(const TestRequest&)>;

    // Plain HTTP.
    explicit TestServer(QObject* parent = nullptr);
    // HTTPS with the given identity; clients must trust its authority (TestPki).
    explicit TestServer(const TestPki::ServerIdentity& identity, QObject* parent = nullptr,
                        quint16 port = 0);
    ~TestServer() override;

    bool isListening() const;
    // The address of path on this server, such as https://127.0.0.1:40123/path.
    QUrl url(const QString& path) const;

    void setRoute(const QString& path, const TestResponse& response);
    void setHandler(const QString& path, Handler handler);
    // Answers the paths that have no handler of their own (404 when unset).
    void setFallbackHandler(Handler handler);
    // Forgets the routes and the recorded requests.
    void reset();
    // Lets every paused answer continue to its next pause or its end.
    void resume();

    const QList<TestRequest>& requests() const { return m_requests; }

signals:
    void requestReceived(const TestRequest& request);

private:
    struct Exchange;

    void listen();
    void accept();
    void read(Exchange* exchange);
    void answer(Exchange* exchange, const TestResponse& response);
    void sendToNextPause(Exchange* exchange);

    std::unique_ptr<QTcpServer> m_server;
    bool m_secure = false;
    quint16 m_port = 0;
    Handler m_fallback;
    QMap<QString, Handler> m_handlers;
    QList<TestRequest> m_requests;
    QList<QPointer<Exchange>> m_paused;
};
