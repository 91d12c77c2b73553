/*
 * Serves scripted HTTP or HTTPS answers on the loopback interface for tests. Each accepted socket
 * gets an Exchange that gathers bytes until the head and Content-Length body are complete, records
 * the request, and picks a handler by URL path, else the fallback, else 404. The answer then
 * either drops the connection, sends undecryptable bytes, or writes head and body; a body may stop
 * at scripted pause offsets and wait in m_paused until resume(). Every connection carries one
 * request and is closed after its answer.
 */
#include "support/testserver.h"

#include "support/testpki.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <unistd.h>

namespace {

// An unlisted status still goes out with its own number and this generic phrase.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// HEAD requests and 1xx, 204 and 304 answers carry no body.
bool hasBody(const QByteArray& method, int status)
{
    return method != "HEAD" && status >= 200 && status != 204 && status != 304;
}

} // namespace

// One connection: the request read so far and the answer being delivered. A child of its
// socket, so it goes when the connection goes.
struct TestServer::Exchange : QObject
{
    explicit Exchange(QTcpSocket* socket)
        : QObject(socket)
        , socket(socket)
    {
    }

    QTcpSocket* socket;
    QByteArray received;
    bool answered = false;
    TestResponse response;
    bool withBody = true;
    // Bytes of response.body already written; sendToNextPause continues from here.
    qsizetype sent = 0;
    qsizetype nextPause = 0; // index into response.pauses
};

QString TestRequest::path() const
{
    // The dummy scheme and host turn an origin-form target such as /api/v1/tasks?x=1 into a URL
    // whose path is /api/v1/tasks, dropping the query.
    return QUrl::fromEncoded("http://h" + target).path();
}

QByteArray TestRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

TestResponse TestResponse::redirect(const QUrl& target, int status)
{
    TestResponse response;
    response.status = status;
    response.headers.append({"Location", target.toEncoded()});
    return response;
}

TestServer::TestServer(QObject* parent)
    : QObject(parent)
    , m_server(std::make_unique<QTcpServer>())
{
    listen();
}

TestServer::TestServer(const TestPki::ServerIdentity& identity, QObject* parent, quint16 port)
    : QObject(parent)
    , m_secure(true)
    , m_port(port)
{
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(identity.certificate);
    configuration.setPrivateKey(identity.privateKey);
    // No client certificate is requested.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(configuration);
    m_server = std::move(server);
    listen();
}

TestServer::~TestServer() = default;

void TestServer::listen()
{
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &TestServer::accept);
    // With m_port 0 the system picks a free port; url() reports whichever port was bound.
    m_server->listen(QHostAddress::LocalHost, m_port);
}

bool TestServer::isListening() const
{
    return m_server->isListening();
}

QUrl TestServer::url(const QString& path) const
{
    QUrl url;
    url.setScheme(m_secure ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_server->serverPort());
    url.setPath(path);
    return url;
}

void TestServer::setRoute(const QString& path, const TestResponse& response)
{
    // The response is copied into the handler, so every request on path gets the same answer.
    setHandler(path, [response](const TestRequest&) { return response; });
}

void TestServer::setHandler(const QString& path, Handler handler)
{
    m_handlers.insert(path, std::move(handler));
}

void TestServer::setFallbackHandler(Handler handler)
{
    m_fallback = std::move(handler);
}

void TestServer::reset()
{
    // The fallback handler and paused exchanges are kept.
    m_handlers.clear();
    m_requests.clear();
}

void TestServer::resume()
{
    // Taking the list out first means exchanges that reach their next pause during this loop wait
    // for the following resume() instead of being resent now.
    const QList<QPointer<Exchange>> paused = std::exchange(m_paused, {});
    for (const QPointer<Exchange>& exchange : paused) {
        // The QPointer is null once the socket, and with it its Exchange child, was deleted.
        if (exchange)
            sendToNextPause(exchange);
    }
}

void TestServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        auto* exchange = new Exchange(socket);
        connect(socket, &QTcpSocket::readyRead, exchange, [this, exchange] { read(exchange); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The request may have arrived with the handshake, before readyRead was connected.
        read(exchange);
    }
}

void TestServer::read(Exchange* exchange)
{
    // Only one request per connection is served; later bytes are ignored.
    if (exchange->answered)
        return;
    exchange->received += exchange->socket->readAll();
    const qsizetype headEnd = exchange->received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;

    TestRequest request;
    // Trimming removes the '\r' of each CRLF line; header lines without a colon, or starting with
    // one, are skipped.
    const QList<QByteArray> lines = exchange->received.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append(
                {lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    // A missing or unreadable Content-Length gives 0, so the body counts as empty.
    const qsizetype bodyLength = request.header("Content-Length").toLongLong();
    const qsizetype bodyStart = headEnd + 4;
    // Head ending at 100 with Content-Length 20 and 110 bytes received: 110 - 104 = 6 < 20, so
    // wait for more data.
    if (exchange->received.size() - bodyStart < bodyLength)
        return;
    request.body = exchange->received.mid(bodyStart, bodyLength);
    exchange->answered = true;

    m_requests.append(request);
    emit requestReceived(request);
    const auto handler = m_handlers.constFind(request.path());
    TestResponse response;
    if (handler != m_handlers.cend())
        response = (*handler)(request);
    else if (m_fallback)
        response = m_fallback(request);
    else
        response.status = 404;
    // The connection is reset with nothing sent.
    if (response.drop) {
        exchange->socket->abort();
        return;
    }
    if (response.corrupt) {
        exchange->socket->flush();
        // The header of an application-data record, then twelve bytes no key decrypts.
        static const char noise[] = "\x17\x03\x03\x00\x0cnot a record";
        // Written to the descriptor directly, past the socket's encryption, so the client receives
        // a record it cannot decrypt.
        const qintptr fd = exchange->socket->socketDescriptor();
        const ssize_t written = fd >= 0 ? ::write(int(fd), noise, sizeof noise - 1) : 0;
        Q_UNUSED(written)
        exchange->socket->abort();
        return;
    }
    exchange->withBody = hasBody(request.method, response.status);
    answer(exchange, response);
}

void TestServer::answer(Exchange* exchange, const TestResponse& response)
{
    exchange->response = response;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                      reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    // Framing other than ContentLength or Chunked adds no length header, so only the closing
    // connection ends the body.
    if (exchange->withBody) {
        if (response.framing == TestResponse::Framing::ContentLength)
            head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        else if (response.framing == TestResponse::Framing::Chunked)
            head += "Transfer-Encoding: chunked\r\n";
    } else {
        head += "Content-Length: 0\r\n";
        exchange->response.body.clear();
        exchange->response.pauses.clear();
    }
    head += "Connection: close\r\n\r\n";
    exchange->socket->write(head);
    sendToNextPause(exchange);
}

void TestServer::sendToNextPause(Exchange* exchange)
{
    const TestResponse& response = exchange->response;
    const bool pausing = exchange->nextPause < response.pauses.size();
    // Body of 10 bytes, pauses {3, 50}: the first call sends bytes 0–2 and pauses; resume sends
    // 3–9, since 50 is bounded to 10, and pauses again; the next resume sends nothing and
    // finishes.
    const qsizetype end =
        pausing ? qBound(exchange->sent, response.pauses[exchange->nextPause], response.body.size())
                : response.body.size();
    const QByteArray piece = response.body.mid(exchange->sent, end - exchange->sent);
    exchange->sent = end;
    if (!piece.isEmpty()) {
        // Each piece is one chunk of hex size, CRLF, data, CRLF; empty pieces are skipped because
        // a zero-size chunk would end the body early.
        if (response.framing == TestResponse::Framing::Chunked)
            exchange->socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
        else
            exchange->socket->write(piece);
    }
    if (pausing) {
        ++exchange->nextPause;
        m_paused.append(exchange);
        return;
    }
    if (exchange->withBody && response.framing == TestResponse::Framing::Chunked)
        exchange->socket->write("0\r\n\r\n");
    // Buffered data is still written before the socket closes.
    exchange->socket->disconnectFromHost();
}
