#include "support/servicestandin.h"

#include "core/opensslptr.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace {

using CipherContextPtr = OpenSslPtr<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;

const QString cApiPrefix = QStringLiteral("/api/v1/");

const QStringList cFixedPaths = {
    QStringLiteral("screenmonitor/user/login"),
    QStringLiteral("screenmonitor/userTracker"),
    QStringLiteral("screenmonitor/client/list"),
    QStringLiteral("screenmonitor/comment/add"),
    QStringLiteral("screenmonitor/task/create"),
    QStringLiteral("screenmonitor/team/currentteam"),
    QStringLiteral("screenmonitor/getCurrentTime"),
    QStringLiteral("screenmonitor/team/teamMember"),
    QStringLiteral("screenmonitor/team/allteam"),
    QStringLiteral("screenmonitor/project/list"),
    QStringLiteral("screenmonitor/add"),
    QStringLiteral("screenmonitor/task/list"),
    QStringLiteral("screenmonitor/getTrackerAppSettings"),
    QStringLiteral("tracker/download/checkUpdate"),
    QStringLiteral("screenmonitor/getTodayTrackedTask"),
    QStringLiteral("screenmonitor/saveScreenmonitorImage"),
    QStringLiteral("screenmonitor/uploadWorkingUserPhoto"),
    QStringLiteral("screenmonitor/task/getallTaskstatus"),
};

const QList<std::pair<int, const char*>> cStatuses = {
    {1, "Requester Review"},   {2, "QA Review"}, {3, "On Hold"},
    {4, "Requestor Feedback"}, {7, "Rejected"},  {8, "Completed"},
    {9, "Cancelled"},          {21, "Todo"},     {22, "In Progress"},
};

QString randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& c : raw)
        c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

TestResponse json(const QJsonValue& value, int status = 200)
{
    TestResponse response;
    response.status = status;
    response.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    response.body =
        value.isObject()  ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
        : value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                          : QByteArray("null");
    return response;
}

TestResponse success(const QJsonValue& value)
{
    return json(QJsonObject{{QStringLiteral("success"), value}});
}

QJsonObject idName(int id, const QString& name)
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}

} // namespace

ServiceStandIn::ServiceStandIn(const TestPki::ServerIdentity& identity, quint16 port,
                               QObject* parent)
    : QObject(parent)
    , m_server(identity, nullptr, port)
    , m_keys(TestPki::generateRsaKeyPair(2048))
    , m_password(randomHex(8))
    , m_token(randomHex(24))
{
    m_organization = idName(1, QStringLiteral("Demo Organization"));
    m_clients = {idName(11, QStringLiteral("Northwind")), idName(12, QStringLiteral("Contoso"))};
    m_projects = {
        QJsonObject{{QStringLiteral("id"), 21},
                    {QStringLiteral("name"), QStringLiteral("Website")},
                    {QStringLiteral("client"), idName(11, QStringLiteral("Northwind"))},
                    {QStringLiteral("team_id"), 1}},
        QJsonObject{{QStringLiteral("id"), 22},
                    {QStringLiteral("name"), QStringLiteral("Mobile app")},
                    {QStringLiteral("client"), idName(12, QStringLiteral("Contoso"))},
                    {QStringLiteral("team_id"), 1}},
    };
    const QList<std::tuple<int, QString, int, int, int>> tasks = {
        {101, QStringLiteral("Design the landing page"), 21, 11, 21},
        {102, QStringLiteral("Fix the sign-in form"), 21, 11, 22},
        {103, QStringLiteral("Release notes"), 22, 12, 2},
    };
    for (const auto& [id, name, projectId, clientId, status] : tasks) {
        m_tasks.append(QJsonObject{
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("task_name"), name},
            {QStringLiteral("status"), statusObject(status)},
            {QStringLiteral("priority"),
             QJsonObject{{QStringLiteral("id"), 3},
                         {QStringLiteral("priority"), QStringLiteral("Medium")}}},
            {QStringLiteral("project_id"), idName(projectId, QString())},
            {QStringLiteral("client"), idName(clientId, QString())},
            {QStringLiteral("team_id"), 1},
            {QStringLiteral("due_date"), QStringLiteral("28/Feb/2027")},
        });
    }

    for (const QString& path : cFixedPaths)
        install(path);
    m_server.setFallbackHandler([this](const TestRequest& request) { return route(request); });
}

QString ServiceStandIn::apiBase() const
{
    return m_server.url(cApiPrefix).toString();
}

void ServiceStandIn::install(const QString& apiPath)
{
    m_server.setHandler(cApiPrefix + apiPath,
                        [this](const TestRequest& request) { return route(request); });
}

void ServiceStandIn::restoreDefaultHandler(const QString& apiPath)
{
    install(apiPath);
}

QJsonObject ServiceStandIn::statusObject(int id) const
{
    for (const auto& [statusId, name] : cStatuses) {
        if (statusId == id)
            return QJsonObject{{QStringLiteral("id"), id},
                               {QStringLiteral("status"), QString::fromLatin1(name)}};
    }
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("status"), QString()}};
}

TestResponse ServiceStandIn::route(const TestRequest& request)
{
    const QString path = request.path();
    if (!path.startsWith(cApiPrefix))
        return json(QJsonObject{{QStringLiteral("error"), QStringLiteral("not found")}}, 404);
    const QString apiPath = path.mid(cApiPrefix.size());
    if (apiPath == QLatin1String("screenmonitor/user/login"))
        return login(request);
    // The tracker asks for the status names once at start, signed in or not; they are no secret.
    if (apiPath == QLatin1String("screenmonitor/task/getallTaskstatus")) {
        QJsonArray statuses;
        for (const auto& [id, name] : cStatuses)
            statuses.append(statusObject(id));
        return success(statuses);
    }
    if (request.header("Authorization") != "Bearer " + m_token.toUtf8())
        return json(QJsonObject{{QStringLiteral("error"), QStringLiteral("unauthorized")}}, 401);

    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    if (apiPath == QLatin1String("screenmonitor/userTracker"))
        return success(QJsonObject{{QStringLiteral("timeTracking"), QStringLiteral("enable")}});
    if (apiPath == QLatin1String("screenmonitor/team/currentteam") ||
        apiPath == QLatin1String("screenmonitor/team/allteam"))
        return success(QJsonArray{m_organization});
    if (apiPath == QLatin1String("screenmonitor/task/list"))
        return success(QJsonObject{{QStringLiteral("active"), m_tasks},
                                   {QStringLiteral("qa"), QJsonArray()},
                                   {QStringLiteral("role"), QStringLiteral("Member")}});
    if (apiPath == QLatin1String("screenmonitor/project/list"))
        return success(m_projects);
    if (apiPath == QLatin1String("screenmonitor/client/list"))
        return success(QJsonObject{{QStringLiteral("active"), m_clients},
                                   {QStringLiteral("archived"), QJsonArray()},
                                   {QStringLiteral("qa"), QJsonArray()}});
    if (apiPath == QLatin1String("screenmonitor/team/teamMember"))
        return success(
            QJsonObject{{QStringLiteral("active"),
                         QJsonArray{QJsonObject{{QStringLiteral("id"), 1},
                                                {QStringLiteral("user_id"),
                                                 idName(m_userId, QStringLiteral("Demo User"))}}}},
                        {QStringLiteral("archived"), QJsonArray()},
                        {QStringLiteral("qa"), QJsonArray()}});
    if (apiPath == QLatin1String("screenmonitor/getTrackerAppSettings"))
        return success(QJsonObject{{QStringLiteral("idle_time_out"), 600}});
    if (apiPath == QLatin1String("screenmonitor/getTodayTrackedTask"))
        return json(QJsonObject{{QStringLiteral("todayTime"), QStringLiteral("0")},
                                {QStringLiteral("tasks"), QJsonArray()}});
    if (apiPath == QLatin1String("screenmonitor/getCurrentTime"))
        return success(
            QJsonObject{{QStringLiteral("currentTime"), QDateTime::currentSecsSinceEpoch()}});
    if (apiPath.startsWith(QLatin1String("screenmonitor/getProjectBudget/")))
        return success(QJsonObject{{QStringLiteral("timeTracking"), QStringLiteral("enable")}});
    if (apiPath == QLatin1String("tracker/download/checkUpdate"))
        return success(QJsonObject{{QStringLiteral("url"), QString()}});
    if (apiPath.startsWith(QLatin1String("screenmonitor/team/switch/")))
        return success(QJsonObject{{QStringLiteral("switched"), true}});
    if (apiPath == QLatin1String("screenmonitor/comment/add"))
        return success(QJsonObject{{QStringLiteral("stored"), true}});
    if (apiPath == QLatin1String("screenmonitor/task/create")) {
        const int id = m_nextTaskId++;
        const QString name = body.value(QStringLiteral("task_name")).toString();
        QJsonObject task{{QStringLiteral("id"), id},
                         {QStringLiteral("name"), name},
                         {QStringLiteral("task_name"), name},
                         {QStringLiteral("status"), statusObject(21)},
                         {QStringLiteral("project_id"),
                          idName(body.value(QStringLiteral("project_id")).toInt(), QString())},
                         {QStringLiteral("team_id"), 1}};
        m_tasks.append(task);
        return success(task);
    }
    if (apiPath.startsWith(QLatin1String("screenmonitor/task/edit/")) ||
        apiPath.startsWith(QLatin1String("screenmonitor/task/delete/")))
        return editTask(apiPath, body);
    if (apiPath == QLatin1String("screenmonitor/add") ||
        apiPath == QLatin1String("screenmonitor/saveScreenmonitorImage") ||
        apiPath == QLatin1String("screenmonitor/uploadWorkingUserPhoto"))
        return upload(request, apiPath);
    return json(QJsonObject{{QStringLiteral("error"), QStringLiteral("not found")}}, 404);
}

TestResponse ServiceStandIn::login(const TestRequest& request)
{
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    if (body.value(QStringLiteral("email")).toString() != m_email ||
        body.value(QStringLiteral("password")).toString() != m_password)
        return json(QJsonObject{{QStringLiteral("error"), QStringLiteral("wrong credentials")}},
                    401);
    return success(QJsonObject{{QStringLiteral("id"), m_userId},
                               {QStringLiteral("name"), QStringLiteral("Demo User")},
                               {QStringLiteral("token"), m_token},
                               {QStringLiteral("publickey"), QString::fromUtf8(m_keys.publicPem)},
                               {QStringLiteral("isQA"), false}});
}

TestResponse ServiceStandIn::editTask(const QString& apiPath, const QJsonObject& body)
{
    const int id = apiPath.section(QLatin1Char('/'), -1).toInt();
    const bool remove = apiPath.contains(QLatin1String("/delete/"));
    for (qsizetype i = 0; i < m_tasks.size(); ++i) {
        QJsonObject task = m_tasks[i].toObject();
        if (task.value(QStringLiteral("id")).toInt() != id)
            continue;
        if (remove) {
            m_tasks.removeAt(i);
        } else {
            if (body.contains(QStringLiteral("status")))
                task.insert(QStringLiteral("status"),
                            statusObject(body.value(QStringLiteral("status")).toInt()));
            if (body.contains(QStringLiteral("task_name"))) {
                task.insert(QStringLiteral("task_name"), body.value(QStringLiteral("task_name")));
                task.insert(QStringLiteral("name"), body.value(QStringLiteral("task_name")));
            }
            m_tasks[i] = task;
        }
        return success(QJsonObject{{QStringLiteral("id"), id}});
    }
    return json(QJsonObject{{QStringLiteral("error"), QStringLiteral("no such task")}}, 404);
}

TestResponse ServiceStandIn::upload(const TestRequest& request, const QString& apiPath)
{
    ReceivedUpload received{apiPath, openEnvelope(request.body, m_keys.privatePem)};
    m_uploads.append(received);
    emit uploadReceived(received);
    if (!received.envelope.ok)
        return json(QJsonObject{{QStringLiteral("error"), received.envelope.problem}}, 400);

    const QJsonObject upload = QJsonDocument::fromJson(received.envelope.body).object();
    if (apiPath == QLatin1String("screenmonitor/add"))
        return success(QJsonObject{
            {QStringLiteral("timeTracking"), QStringLiteral("enable")},
            {QStringLiteral("task_id"), upload.value(QStringLiteral("task_id")).toInt()},
            {QStringLiteral("estimateTime"), QStringLiteral("3600")},
            {QStringLiteral("trackedTime"), 600},
            {QStringLiteral("taskConsumedTime"), 600}});
    if (apiPath == QLatin1String("screenmonitor/saveScreenmonitorImage")) {
        const qint64 n = ++m_screenshotCounter;
        const QString base = m_server.url(QStringLiteral("/shots/")).toString();
        return success(QJsonObject{
            {QStringLiteral("screenshot_url"), base + QString::number(n) + QStringLiteral(".jpg")},
            {QStringLiteral("screenshot_thumbnail_url"),
             base + QString::number(n) + QStringLiteral("-thumb.jpg")},
            {QStringLiteral("screenshot_time"), QDateTime::currentSecsSinceEpoch()}});
    }
    return success(true);
}

OpenedEnvelope ServiceStandIn::openEnvelope(const QByteArray& text, const QByteArray& privatePem)
{
    OpenedEnvelope result;
    const QByteArray prefix = "{\"data\":\"";
    const QByteArray suffix = "\"}";
    if (!text.startsWith(prefix) || !text.endsWith(suffix) ||
        text.size() < prefix.size() + suffix.size()) {
        result.problem = QStringLiteral("not an envelope");
        return result;
    }
    const QByteArray base64 = text.mid(prefix.size(), text.size() - prefix.size() - suffix.size());
    const auto decoded =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.toBase64() != base64) {
        result.problem = QStringLiteral("not standard Base64");
        return result;
    }
    const QByteArray payload = decoded.decoded;

    BioPtr bio(BIO_new_mem_buf(privatePem.constData(), static_cast<int>(privatePem.size())));
    KeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key) {
        result.problem = QStringLiteral("no private key");
        return result;
    }
    const int blockBytes = EVP_PKEY_get_size(key.get());
    result.keyBlockBytes = blockBytes;
    result.ciphertextBytes = static_cast<int>(payload.size()) - blockBytes;
    if (payload.size() <= blockBytes || result.ciphertextBytes % 16 != 0) {
        result.problem = QStringLiteral("payload is not a key block and whole cipher blocks");
        return result;
    }

    KeyContextPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    unsigned char material[512];
    size_t materialLength = sizeof(material);
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_decrypt(ctx.get(), material, &materialLength,
                         reinterpret_cast<const unsigned char*>(payload.constData()),
                         static_cast<size_t>(blockBytes)) <= 0) {
        result.problem = QStringLiteral("key block does not open");
        return result;
    }
    if (materialLength != 48) {
        result.problem = QStringLiteral("key block does not hold 48 bytes");
        return result;
    }

    CipherContextPtr cipher(EVP_CIPHER_CTX_new());
    QByteArray body(result.ciphertextBytes + 16, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    if (!cipher ||
        EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_cbc(), nullptr, material, material + 32) !=
            1 ||
        EVP_DecryptUpdate(cipher.get(), reinterpret_cast<unsigned char*>(body.data()), &written,
                          reinterpret_cast<const unsigned char*>(payload.constData() + blockBytes),
                          result.ciphertextBytes) != 1 ||
        EVP_DecryptFinal_ex(cipher.get(), reinterpret_cast<unsigned char*>(body.data()) + written,
                            &last) != 1) {
        result.problem = QStringLiteral("ciphertext does not open");
        return result;
    }
    body.resize(written + last);
    result.body = body;

    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject() || document.toJson(QJsonDocument::Indented) != body) {
        result.problem = QStringLiteral("body is not an indented JSON object");
        return result;
    }
    result.ok = true;
    return result;
}
