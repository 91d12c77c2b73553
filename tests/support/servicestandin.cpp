/*
 * Stands in for the remote service in tests: a test server built from the given identity and port
 * answers every path under /api/v1/ from in-memory JSON arrays of clients, projects and tasks that
 * the constructor seeds. Each request passes through route(), which lets answer() check the path,
 * the verb and the bearer token, then dispatch to login, task edits, comments or uploads, and
 * afterwards sets a pause on paths listed in m_heldPaths. Login hands out the public half of
 * m_keys. Uploads must arrive as envelopes sealed to that key, which openEnvelope opens with the
 * private half. Every upload, accepted or not, is kept in m_uploads and announced through
 * uploadReceived.
 */
#include "support/servicestandin.h"

#include "core/opensslptr.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QLocale>
#include <QRandomGenerator>

#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace {

using CipherContextPtr = OpenSslPtr<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;

// Every served path sits under this prefix; cRoutes and m_heldPaths hold paths with it already cut
// off.
const QString cApiPrefix = QStringLiteral("/api/v1/");

// Every path of the service with the one verb it accepts; a path ending in "/" takes an id.
const QList<std::pair<QString, QByteArray>> cRoutes = {
    {QStringLiteral("screenmonitor/user/login"), "POST"},
    {QStringLiteral("screenmonitor/userTracker"), "POST"},
    {QStringLiteral("screenmonitor/client/list"), "GET"},
    {QStringLiteral("screenmonitor/comment/add"), "POST"},
    {QStringLiteral("screenmonitor/task/create"), "POST"},
    {QStringLiteral("screenmonitor/task/edit/"), "POST"},
    {QStringLiteral("screenmonitor/task/delete/"), "DELETE"},
    {QStringLiteral("screenmonitor/team/currentteam"), "GET"},
    {QStringLiteral("screenmonitor/team/switch/"), "GET"},
    {QStringLiteral("screenmonitor/getCurrentTime"), "GET"},
    {QStringLiteral("screenmonitor/getProjectBudget/"), "GET"},
    {QStringLiteral("screenmonitor/team/teamMember"), "GET"},
    {QStringLiteral("screenmonitor/team/allteam"), "GET"},
    {QStringLiteral("screenmonitor/project/list"), "GET"},
    {QStringLiteral("screenmonitor/add"), "POST"},
    {QStringLiteral("screenmonitor/task/list"), "GET"},
    {QStringLiteral("screenmonitor/getTrackerAppSettings"), "GET"},
    {QStringLiteral("tracker/download/checkUpdate"), "POST"},
    {QStringLiteral("screenmonitor/getTodayTrackedTask"), "GET"},
    {QStringLiteral("screenmonitor/saveScreenmonitorImage"), "POST"},
    {QStringLiteral("screenmonitor/uploadWorkingUserPhoto"), "POST"},
    {QStringLiteral("screenmonitor/task/getallTaskstatus"), "GET"},
};

// The verb a path accepts; empty for a path the service does not have.
QByteArray verbOf(const QString& apiPath)
{
    for (const auto& [path, verb] : cRoutes) {
        // A trailing slash turns the entry into a prefix, so "screenmonitor/task/edit/42" matches
        // "screenmonitor/task/edit/"; other entries must match exactly, so
        // "screenmonitor/task/listx" gets no verb.
        if (path.endsWith(QLatin1Char('/')) ? apiPath.startsWith(path) : apiPath == path)
            return verb;
    }
    // An empty verb makes answer() reply 404 before it looks at the request's method.
    return {};
}

// Levels 1 to 5 with their names; priorityObject maps any other level to level 3.
const QList<std::pair<int, const char*>> cPriorities = {
    {1, "Highest"}, {2, "High"}, {3, "Medium"}, {4, "Low"}, {5, "Lowest"},
};

constexpr int cOrganizationId = 1;
constexpr int cStatusTodo = 21;
constexpr int cPriorityMedium = 3;

// The ids are not contiguous, so statusObject looks them up; getallTaskstatus lists them in this
// order.
const QList<std::pair<int, const char*>> cStatuses = {
    {1, "Requester Review"},   {2, "QA Review"}, {3, "On Hold"},
    {4, "Requestor Feedback"}, {7, "Rejected"},  {8, "Completed"},
    {9, "Cancelled"},          {21, "Todo"},     {22, "In Progress"},
};

// Each byte gives two hex characters, so randomHex(8) yields 16 characters and randomHex(24)
// yields 48.
QString randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& c : raw)
        c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

// Objects and arrays are written compactly; any other value (string, number, bool or null) becomes
// the body "null". The status is 200 unless given.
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

// Wraps the value under "success", e.g. success(true) gives {"success":true} with status 200.
TestResponse success(const QJsonValue& value)
{
    return json(QJsonObject{{QStringLiteral("success"), value}});
}

QJsonObject idName(int id, const QString& name)
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}

// The fallback recursion ends because cPriorityMedium is in cPriorities; level 0 or 9 both give
// {"id":3,"priority":"Medium"}.
QJsonObject priorityObject(int level)
{
    for (const auto& [id, name] : cPriorities) {
        if (id == level)
            return QJsonObject{{QStringLiteral("id"), id},
                               {QStringLiteral("priority"), QString::fromLatin1(name)}};
    }
    return priorityObject(cPriorityMedium);
}

// A due date as the service writes it: day, English month abbreviation and year, then the time.
QString dueDateText(qint64 secsSinceEpoch)
{
    // The English locale keeps the month abbreviation independent of the machine's locale; 0
    // seconds gives "01/Jan/1970 00:00".
    return QLocale(QLocale::English)
        .toString(QDateTime::fromSecsSinceEpoch(secsSinceEpoch, Qt::UTC),
                  QStringLiteral("dd/MMM/yyyy HH:mm"));
}

QString nowText()
{
    // UTC, with a space instead of a "T" between date and time.
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Returns an empty object when no record has the id, so callers read missing fields as undefined.
QJsonObject findById(const QJsonArray& records, int id)
{
    for (const QJsonValue& record : records) {
        if (record.toObject().value(QStringLiteral("id")).toInt() == id)
            return record.toObject();
    }
    return {};
}

// A client as other records name it: its id and name.
QJsonObject clientReference(const QJsonArray& clients, int id)
{
    // An unknown id gives {"id":0,"name":""}, because the empty object's fields convert to 0 and
    // an empty string.
    const QJsonObject client = findById(clients, id);
    return idName(client.value(QStringLiteral("id")).toInt(),
                  client.value(QStringLiteral("name")).toString());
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
    // Only the team replies use this object; setOrganization can replace it.
    m_organization = idName(cOrganizationId, QStringLiteral("Demo Organization"));
    const QList<std::pair<int, QString>> clients = {{11, QStringLiteral("Northwind")},
                                                    {12, QStringLiteral("Contoso")},
                                                    {13, QStringLiteral("Fabrikam")}};
    for (const auto& [id, name] : clients) {
        QJsonObject client = idName(id, name);
        client.insert(QStringLiteral("team_id"), cOrganizationId);
        m_clients.append(client);
    }
    // Fabrikam's project has no task yet: it shows in the task forms, not above the task list.
    const QList<std::tuple<int, QString, QString, int, QString>> projects = {
        {21, QStringLiteral("Website"), QStringLiteral("WEB"), 11,
         QStringLiteral("The public website and its sign-in.")},
        {22, QStringLiteral("Mobile app"), QStringLiteral("APP"), 12,
         QStringLiteral("The phone app for field staff.")},
        {23, QStringLiteral("Data migration"), QStringLiteral("MIG"), 13,
         QStringLiteral("Moving the old records to the new system.")},
    };
    // client_id holds the client's {id,name} reference rather than a bare number; applyChanges
    // copies it into a task's "client".
    for (const auto& [id, name, key, clientId, description] : projects) {
        m_projects.append(QJsonObject{
            {QStringLiteral("id"), id},
            {QStringLiteral("project"), name},
            {QStringLiteral("key"), key},
            {QStringLiteral("description"), description},
            {QStringLiteral("client_id"), clientReference(m_clients, clientId)},
            {QStringLiteral("team_id"), cOrganizationId},
        });
    }
    // status is a cStatuses id, priority a level from 1 to 5, dueInDays the offset from today in
    // days.
    struct DemoTask
    {
        int id;
        QString name;
        int projectId;
        int status;
        int priority;
        int dueInDays;
        QString description;
    };
    const QList<DemoTask> tasks = {
        {101, QStringLiteral("Design the landing page"), 21, 21, 2, 14,
         QStringLiteral("A first page that says what the product does, with one clear way to "
                        "sign up.")},
        {102, QStringLiteral("Fix the sign-in form"), 21, 22, 1, 3,
         QStringLiteral("The form forgets the e-mail after a wrong password.")},
        {103, QStringLiteral("Release notes"), 22, 2, 3, 7,
         QStringLiteral("What changed in this release, for the store listing.")},
        {104, QStringLiteral("Push notifications"), 22, 3, 4, 30,
         QStringLiteral("On hold until the service sends events.")},
        {105, QStringLiteral("Offline mode"), 22, 1, 5, 45,
         QStringLiteral("Keep the last lists on the phone and send changes later.")},
        {106, QStringLiteral("Accessibility review"), 21, 4, 3, 10,
         QStringLiteral("Contrast, focus order and labels of every page.")},
    };
    // 17:00 UTC on today's local date; task 101, due in 14 days, gets today + 14 × 86400 seconds.
    const qint64 today = QDateTime(QDate::currentDate(), QTime(17, 0), Qt::UTC).toSecsSinceEpoch();
    for (const DemoTask& task : tasks) {
        // The seed is written in the shape of a create request, so seeded tasks go through the
        // same newTask and applyChanges path as created ones; dueDateText turns the seconds into
        // text.
        QJsonObject body{{QStringLiteral("task_name"), task.name},
                         {QStringLiteral("project_id"), task.projectId},
                         {QStringLiteral("priority"), task.priority},
                         {QStringLiteral("due_date"), today + qint64(task.dueInDays) * 86400},
                         {QStringLiteral("description"), task.description}};
        QJsonObject record = newTask(task.id, body);
        record.insert(QStringLiteral("status"), statusObject(task.status));
        m_tasks.append(record);
    }

    // Only exact paths get their own handler; paths ending in "/" carry an id, so they reach
    // route() through the fallback handler instead.
    for (const auto& [path, verb] : cRoutes) {
        if (!path.endsWith(QLatin1Char('/')))
            install(path);
    }
    // The fallback also receives paths outside the prefix, which answer() rejects with 404.
    m_server.setFallbackHandler([this](const TestRequest& request) { return route(request); });
}

QString ServiceStandIn::apiBase() const
{
    // The URL of the prefix on the test server, used by the client under test as its API base.
    return m_server.url(cApiPrefix).toString();
}

void ServiceStandIn::setOrganization(int id, const QString& name)
{
    // Only the currentteam and allteam replies change; records keep team_id cOrganizationId.
    m_organization = idName(id, name);
}

void ServiceStandIn::install(const QString& apiPath)
{
    // Binds the full path, prefix included, to route(), so such requests pass the same checks as
    // those reaching the fallback.
    m_server.setHandler(cApiPrefix + apiPath,
                        [this](const TestRequest& request) { return route(request); });
}

void ServiceStandIn::restoreDefaultHandler(const QString& apiPath)
{
    // Binds route() to the path again, as the constructor did.
    install(apiPath);
}

QJsonObject ServiceStandIn::statusObject(int id) const
{
    for (const auto& [statusId, name] : cStatuses) {
        if (statusId == id)
            return QJsonObject{{QStringLiteral("id"), id},
                               {QStringLiteral("status"), QString::fromLatin1(name)}};
    }
    // An id missing from cStatuses keeps its number with an empty status name.
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("status"), QString()}};
}

TestResponse ServiceStandIn::route(const TestRequest& request)
{
    // The answer is computed first, so its effects (a created task, a recorded upload) happen even
    // on a held path.
    TestResponse response = answer(request);
    // Compared without the prefix; for a path outside the prefix mid() still cuts its first
    // characters, which then rarely matches a held path.
    if (m_heldPaths.contains(request.path().mid(cApiPrefix.size())))
        response.pauses = {1};
    return response;
}

// Checks run in this order: prefix (404), known path (404), verb (405), then the two calls that
// need no token, then the token (401). A GET on the login path therefore gets 405, not a login
// attempt.
TestResponse ServiceStandIn::answer(const TestRequest& request)
{
    const QString path = request.path();
    if (!path.startsWith(cApiPrefix))
        return json(QJsonObject{{QStringLiteral("error"), QStringLiteral("not found")}}, 404);
    const QString apiPath = path.mid(cApiPrefix.size());
    const QByteArray verb = verbOf(apiPath);
    if (verb.isEmpty())
        return json(QJsonObject{{QStringLiteral("error"), QStringLiteral("not found")}}, 404);
    if (request.method != verb)
        return json(QJsonObject{{QStringLiteral("error"), QStringLiteral("method not allowed")}},
                    405);
    if (apiPath == QLatin1String("screenmonitor/user/login"))
        return login(request);
    // The tracker asks for the status names once at start, signed in or not; they are no secret.
    if (apiPath == QLatin1String("screenmonitor/task/getallTaskstatus")) {
        QJsonArray statuses;
        for (const auto& [id, name] : cStatuses)
            statuses.append(statusObject(id));
        return success(statuses);
    }
    // 0 means no bearer token matched, so no signed-in user can have id 0.
    const int memberId = memberOf(request);
    if (memberId == 0)
        return json(QJsonObject{{QStringLiteral("error"), QStringLiteral("unauthorized")}}, 401);

    // A missing or malformed body parses to an empty object, so handlers see no fields and change
    // nothing.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    if (apiPath == QLatin1String("screenmonitor/userTracker"))
        return success(QJsonObject{{QStringLiteral("timeTracking"), QStringLiteral("enable")}});
    if (apiPath == QLatin1String("screenmonitor/team/currentteam") ||
        apiPath == QLatin1String("screenmonitor/team/allteam"))
        return success(QJsonArray{m_organization});
    // "active" holds the six seeded tasks plus those created since, minus those deleted.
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
        return success(QJsonObject{
            {QStringLiteral("active"),
             QJsonArray{QJsonObject{{QStringLiteral("id"), 1},
                                    {QStringLiteral("user_id"), idName(m_userId, m_userName)}},
                        QJsonObject{{QStringLiteral("id"), 2},
                                    {QStringLiteral("user_id"),
                                     idName(m_userId + 1, QStringLiteral("Alex Rivera"))}}}},
            {QStringLiteral("archived"), QJsonArray()},
            {QStringLiteral("qa"), QJsonArray()}});
    if (apiPath == QLatin1String("screenmonitor/getTrackerAppSettings"))
        return success(QJsonObject{{QStringLiteral("idle_time_out"), 600}});
    // This reply alone is not wrapped in "success".
    if (apiPath == QLatin1String("screenmonitor/getTodayTrackedTask"))
        return json(QJsonObject{{QStringLiteral("todayTime"), QStringLiteral("0")},
                                {QStringLiteral("tasks"), QJsonArray()}});
    if (apiPath == QLatin1String("screenmonitor/getCurrentTime"))
        return success(
            QJsonObject{{QStringLiteral("currentTime"), QDateTime::currentSecsSinceEpoch()}});
    // Every budget id gets the same answer.
    if (apiPath.startsWith(QLatin1String("screenmonitor/getProjectBudget/")))
        return success(QJsonObject{{QStringLiteral("timeTracking"), QStringLiteral("enable")}});
    if (apiPath == QLatin1String("tracker/download/checkUpdate"))
        return success(QJsonObject{{QStringLiteral("url"), QString()}});
    if (apiPath.startsWith(QLatin1String("screenmonitor/team/switch/")))
        return success(QJsonObject{{QStringLiteral("switched"), true}});
    if (apiPath == QLatin1String("screenmonitor/comment/add"))
        return addComment(body);
    if (apiPath == QLatin1String("screenmonitor/task/create")) {
        // The id is taken before the counter advances, and newTask builds the task's key from it,
        // e.g. "WEB-" plus the id.
        const QJsonObject task = newTask(m_nextTaskId++, body);
        m_tasks.append(task);
        return success(task);
    }
    if (apiPath.startsWith(QLatin1String("screenmonitor/task/edit/")) ||
        apiPath.startsWith(QLatin1String("screenmonitor/task/delete/")))
        return editTask(apiPath, body);
    // The three upload paths carry envelopes; memberId is passed on for the ownership check.
    if (apiPath == QLatin1String("screenmonitor/add") ||
        apiPath == QLatin1String("screenmonitor/saveScreenmonitorImage") ||
        apiPath == QLatin1String("screenmonitor/uploadWorkingUserPhoto"))
        return upload(request, apiPath, memberId);
    return json(QJsonObject{{QStringLiteral("error"), QStringLiteral("not found")}}, 404);
}

// The email is built from userId, so two members with the same userId share an email and login
// finds only the first. The returned entry carries the generated password (16 hex) and token (48
// hex).
const StandInMember& ServiceStandIn::addMember(int userId, const QString& name)
{
    const QString email = QStringLiteral("member%1@corvane.example").arg(userId);
    m_members.append({userId, name, email, randomHex(8), randomHex(24)});
    return m_members.last();
}

int ServiceStandIn::memberOf(const TestRequest& request) const
{
    // The main user's token is checked first, then each member in order; a missing header never
    // equals "Bearer " followed by a 48-character token.
    const QByteArray authorization = request.header("Authorization");
    if (authorization == "Bearer " + m_token.toUtf8())
        return m_userId;
    for (const StandInMember& member : m_members) {
        if (authorization == "Bearer " + member.token.toUtf8())
            return member.userId;
    }
    return 0;
}

// Members are checked before the main user. Members always get isQA false, the main user gets
// m_qualityAssurance, and both get the public PEM that uploads must be sealed to.
TestResponse ServiceStandIn::login(const TestRequest& request)
{
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    for (const StandInMember& member : std::as_const(m_members)) {
        if (body.value(QStringLiteral("email")).toString() == member.email &&
            body.value(QStringLiteral("password")).toString() == member.password)
            return success(
                QJsonObject{{QStringLiteral("id"), member.userId},
                            {QStringLiteral("name"), member.name},
                            {QStringLiteral("token"), member.token},
                            {QStringLiteral("publickey"), QString::fromUtf8(m_keys.publicPem)},
                            {QStringLiteral("isQA"), false}});
    }
    if (body.value(QStringLiteral("email")).toString() != m_email ||
        body.value(QStringLiteral("password")).toString() != m_password)
        return json(QJsonObject{{QStringLiteral("error"), QStringLiteral("wrong credentials")}},
                    401);
    return success(QJsonObject{{QStringLiteral("id"), m_userId},
                               {QStringLiteral("name"), m_userName},
                               {QStringLiteral("token"), m_token},
                               {QStringLiteral("publickey"), QString::fromUtf8(m_keys.publicPem)},
                               {QStringLiteral("isQA"), m_qualityAssurance}});
}

TestResponse ServiceStandIn::editTask(const QString& apiPath, const QJsonObject& body)
{
    // The id is the last path section: "screenmonitor/task/edit/42" gives 42, while a non-number
    // gives 0, which matches no seeded or created task, so the reply is 404.
    const int id = apiPath.section(QLatin1Char('/'), -1).toInt();
    const bool remove = apiPath.contains(QLatin1String("/delete/"));
    for (qsizetype i = 0; i < m_tasks.size(); ++i) {
        // QJsonArray holds values, so the task is copied out, changed and written back at the same
        // index.
        QJsonObject task = m_tasks[i].toObject();
        if (task.value(QStringLiteral("id")).toInt() != id)
            continue;
        if (remove) {
            m_tasks.removeAt(i);
        } else {
            applyChanges(task, body);
            m_tasks[i] = task;
        }
        // The reply carries only the id, for edits and deletes alike.
        return success(QJsonObject{{QStringLiteral("id"), id}});
    }
    return json(QJsonObject{{QStringLiteral("error"), QStringLiteral("no such task")}}, 404);
}

QJsonObject ServiceStandIn::newTask(int id, const QJsonObject& body) const
{
    const QJsonObject user = idName(m_userId, m_userName);
    QJsonObject task{{QStringLiteral("id"), id},
                     {QStringLiteral("team_id"), cOrganizationId},
                     {QStringLiteral("status"), statusObject(cStatusTodo)},
                     {QStringLiteral("priority"), priorityObject(cPriorityMedium)},
                     {QStringLiteral("user_id"), user},
                     {QStringLiteral("assignee"), user},
                     {QStringLiteral("description"), QString()},
                     {QStringLiteral("due_date"), QString()}};
    applyChanges(task, body);
    return task;
}

// Applies the members of a create or edit request to a task record, in the record's shapes.
void ServiceStandIn::applyChanges(QJsonObject& task, const QJsonObject& body) const
{
    // The name is stored twice, under "task_name" and under "name".
    if (body.contains(QStringLiteral("task_name"))) {
        task.insert(QStringLiteral("task_name"), body.value(QStringLiteral("task_name")));
        task.insert(QStringLiteral("name"), body.value(QStringLiteral("task_name")));
    }
    if (body.contains(QStringLiteral("project_id"))) {
        // An unknown project yields an empty object, so the project fields are null and the key is
        // just "-" plus the task id, e.g. "-7".
        const QJsonObject project =
            findById(m_projects, body.value(QStringLiteral("project_id")).toInt());
        task.insert(
            QStringLiteral("project_id"),
            QJsonObject{
                {QStringLiteral("id"), project.value(QStringLiteral("id"))},
                {QStringLiteral("project"), project.value(QStringLiteral("project"))},
                {QStringLiteral("description"), project.value(QStringLiteral("description"))}});
        // The task's id must already be in the record; project 21 ("WEB") with task 101 gives
        // "WEB-101".
        task.insert(QStringLiteral("key"),
                    project.value(QStringLiteral("key")).toString() + QLatin1Char('-') +
                        QString::number(task.value(QStringLiteral("id")).toInt()));
        // A task belongs to its project's client unless the request names one.
        if (!body.contains(QStringLiteral("client")))
            task.insert(QStringLiteral("client"), project.value(QStringLiteral("client_id")));
    }
    // An explicit client replaces the project's client; an unknown id gives {"id":0,"name":""}.
    if (body.contains(QStringLiteral("client")))
        task.insert(QStringLiteral("client"),
                    clientReference(m_clients, body.value(QStringLiteral("client")).toInt()));
    if (body.contains(QStringLiteral("priority")))
        task.insert(QStringLiteral("priority"),
                    priorityObject(body.value(QStringLiteral("priority")).toInt()));
    // due_date is read as whole seconds; a string converts to 0 and becomes "01/Jan/1970 00:00".
    if (body.contains(QStringLiteral("due_date")))
        task.insert(QStringLiteral("due_date"),
                    dueDateText(body.value(QStringLiteral("due_date")).toInteger()));
    if (body.contains(QStringLiteral("description")))
        task.insert(QStringLiteral("description"), body.value(QStringLiteral("description")));
    if (body.contains(QStringLiteral("status")))
        task.insert(QStringLiteral("status"),
                    statusObject(body.value(QStringLiteral("status")).toInt()));
    // The assignee keeps only the id as sent, without a name.
    if (body.contains(QStringLiteral("assignee")))
        task.insert(QStringLiteral("assignee"),
                    QJsonObject{{QStringLiteral("id"), body.value(QStringLiteral("assignee"))}});
    // Set on every call, seeding included.
    task.insert(QStringLiteral("updated_at"), nowText());
}

TestResponse ServiceStandIn::addComment(const QJsonObject& body)
{
    const int id = body.value(QStringLiteral("task_id")).toInt();
    for (qsizetype i = 0; i < m_tasks.size(); ++i) {
        QJsonObject task = m_tasks[i].toObject();
        if (task.value(QStringLiteral("id")).toInt() != id)
            continue;
        // Each comment replaces the one before it rather than adding to a list.
        task.insert(QStringLiteral("comments"), body.value(QStringLiteral("comment")));
        m_tasks[i] = task;
        return success(QJsonObject{{QStringLiteral("id"), id}});
    }
    return json(QJsonObject{{QStringLiteral("error"), QStringLiteral("no such task")}}, 404);
}

TestResponse ServiceStandIn::upload(const TestRequest& request, const QString& apiPath,
                                    int memberId)
{
    // The answer starts empty and stays so for rejected uploads.
    ReceivedUpload received{apiPath, openEnvelope(request.body, m_keys.privatePem), {}, memberId};
    // A member may only report their own activity.
    const QJsonValue recordOf =
        QJsonDocument::fromJson(received.envelope.body).object().value(QStringLiteral("user_id"));
    const bool foreign = apiPath == QLatin1String("screenmonitor/add") && received.envelope.ok &&
                         !recordOf.isUndefined() && recordOf.toInt() != memberId;
    if (received.envelope.ok && !foreign)
        received.answer = uploadAnswer(apiPath, received.envelope.body);
    // Rejected uploads are stored and signalled too, before the reply is chosen, so tests can
    // inspect why an envelope failed.
    m_uploads.append(received);
    emit uploadReceived(received);
    if (!received.envelope.ok)
        return json(QJsonObject{{QStringLiteral("error"), received.envelope.problem}}, 400);
    if (foreign)
        return json(
            QJsonObject{{QStringLiteral("error"), QStringLiteral("another member's record")}}, 403);
    return success(received.answer);
}

// Not const because screenshots advance m_screenshotCounter; paths without their own answer, such
// as the photo upload, get true.
QJsonValue ServiceStandIn::uploadAnswer(const QString& apiPath, const QByteArray& body)
{
    const QJsonObject upload = QJsonDocument::fromJson(body).object();
    if (apiPath == QLatin1String("screenmonitor/add"))
        return QJsonObject{
            {QStringLiteral("timeTracking"), QStringLiteral("enable")},
            {QStringLiteral("task_id"), upload.value(QStringLiteral("task_id")).toInt()},
            {QStringLiteral("estimateTime"), QStringLiteral("3600")},
            {QStringLiteral("trackedTime"), 600},
            {QStringLiteral("taskConsumedTime"), 600}};
    if (apiPath == QLatin1String("screenmonitor/saveScreenmonitorImage")) {
        // The first accepted screenshot gives ".../shots/1.jpg" and ".../shots/1-thumb.jpg".
        const qint64 n = ++m_screenshotCounter;
        const QString base = m_server.url(QStringLiteral("/shots/")).toString();
        return QJsonObject{
            {QStringLiteral("screenshot_url"), base + QString::number(n) + QStringLiteral(".jpg")},
            {QStringLiteral("screenshot_thumbnail_url"),
             base + QString::number(n) + QStringLiteral("-thumb.jpg")},
            {QStringLiteral("screenshot_time"), QDateTime::currentSecsSinceEpoch()}};
    }
    return true;
}

// Expects exactly {"data":"<Base64>"}; the decoded payload is an RSA block as long as the key (256
// bytes here) followed by AES-256-CBC ciphertext. The block must open with PKCS#1 v1.5 padding to
// 48 bytes, and the plaintext must be an indented JSON object. Each failure sets problem and
// returns with ok false, keeping the sizes and session key found so far.
OpenedEnvelope ServiceStandIn::openEnvelope(const QByteArray& text, const QByteArray& privatePem)
{
    OpenedEnvelope result;
    const QByteArray prefix = "{\"data\":\"";
    const QByteArray suffix = "\"}";
    // The size check catches overlapping prefix and suffix: "{\"data\":\"}" is 10 bytes, so it
    // starts with the prefix and ends with the suffix but is shorter than their 11 bytes together.
    if (!text.startsWith(prefix) || !text.endsWith(suffix) ||
        text.size() < prefix.size() + suffix.size()) {
        result.problem = QStringLiteral("not an envelope");
        return result;
    }
    const QByteArray base64 = text.mid(prefix.size(), text.size() - prefix.size() - suffix.size());
    const auto decoded =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    // Re-encoding must give the same text, so missing padding ("QQ" rather than "QQ=="), line
    // breaks and the URL alphabet are all rejected.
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
    // A 2048-bit key gives 256; a payload of 304 bytes leaves 48 bytes of ciphertext, three AES
    // blocks. A payload of 256 bytes or less has no ciphertext, and the count may go negative,
    // which the first condition catches.
    const int blockBytes = EVP_PKEY_get_size(key.get());
    result.keyBlockBytes = blockBytes;
    result.ciphertextBytes = static_cast<int>(payload.size()) - blockBytes;
    if (payload.size() <= blockBytes || result.ciphertextBytes % 16 != 0) {
        result.problem = QStringLiteral("payload is not a key block and whole cipher blocks");
        return result;
    }

    KeyContextPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    // 512 bytes leaves room for the block of a key up to 4096 bits.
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
    // 48 bytes are a 32-byte AES-256 key followed by a 16-byte CBC IV, read from material and
    // material + 32.
    if (materialLength != 48) {
        result.problem = QStringLiteral("key block does not hold 48 bytes");
        return result;
    }
    result.sessionKey = QByteArray(reinterpret_cast<const char*>(material), 48);

    CipherContextPtr cipher(EVP_CIPHER_CTX_new());
    // One extra block of room, since decryption may write up to the input length plus one block
    // across Update and Final. Final also strips the PKCS#7 padding, so a wrong key or IV usually
    // fails there.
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
    // Drops the padding; 48 bytes of ciphertext holding 32 bytes of text plus a full padding block
    // leave 32.
    body.resize(written + last);
    // Stored before the JSON check so that a test can read the body even when that check fails.
    result.body = body;

    const QJsonDocument document = QJsonDocument::fromJson(body);
    // The body must be byte for byte what QJsonDocument writes in its indented form: compact JSON,
    // other spacing or keys out of the order QJsonObject keeps them in all fail.
    if (!document.isObject() || document.toJson(QJsonDocument::Indented) != body) {
        result.problem = QStringLiteral("body is not an indented JSON object");
        return result;
    }
    result.ok = true;
    return result;
}
