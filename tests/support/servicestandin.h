#pragma once

#include "support/testpki.h"
#include "support/testserver.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// What an envelope held, or why it could not be opened.
struct OpenedEnvelope
{
    bool ok = false;
    QString problem;
    int keyBlockBytes = 0;
    int ciphertextBytes = 0;
    // The envelope's own AES key and IV, as its key block carried them.
    QByteArray sessionKey;
    QByteArray body;
};

// An upload as the stand-in received it.
struct ReceivedUpload
{
    QString path;
    OpenedEnvelope envelope;
    // What the stand-in answered in its "success" member; null when it refused the upload.
    QJsonValue answer;
    // The member whose token posted it.
    int memberId = 0;
};

// A member of the organization with a sign-in of their own.
struct StandInMember
{
    int userId = 0;
    QString name;
    QString email;
    QString password;
    QString token;
};

// A local stand-in of the service over HTTPS on 127.0.0.1: the REST paths the tracker uses,
// served from a small editable data set, with its own RSA key pair for the upload envelopes.
// Tests replace single paths with scripted answers through server().
class ServiceStandIn : public QObject
{
    Q_OBJECT

public:
    explicit ServiceStandIn(const TestPki::ServerIdentity& identity, quint16 port = 0,
                            QObject* parent = nullptr);

    // The API base address, ending in /api/v1/.
    QString apiBase() const;
    TestServer& server() { return m_server; }
    // Puts the stand-in's own answer back on a path a test had scripted.
    void restoreDefaultHandler(const QString& apiPath);
    // Holds the stand-in's own answers on apiPath after their first byte until
    // server().resume(): a request the tracker waits for.
    void holdAnswers(const QString& apiPath) { m_heldPaths.append(apiPath); }

    QString email() const { return m_email; }
    QString password() const { return m_password; }
    QString token() const { return m_token; }
    int userId() const { return m_userId; }
    // A member of the quality-assurance staff is asked at sign-in which server to use.
    void setQualityAssurance(bool qa) { m_qualityAssurance = qa; }
    const TestPki::KeyPair& keys() const { return m_keys; }
    // Another member, who signs in with their own e-mail and password and gets a token of their
    // own; the demo member stays.
    const StandInMember& addMember(int userId, const QString& name);
    // The stand-in's own answer to a request, for tests that script only some answers of a path.
    TestResponse defaultAnswer(const TestRequest& request) { return route(request); }

    // The demo data set; tests may edit it.
    QJsonArray& tasks() { return m_tasks; }
    // The organization the service reports as the member's current one.
    void setOrganization(int id, const QString& name);

    const QList<ReceivedUpload>& uploads() const { return m_uploads; }
    void clearUploads() { m_uploads.clear(); }

    // Opens an upload envelope with privatePem and checks its form: the exact wrapper text,
    // a key block of the modulus size holding 48 bytes, whole cipher blocks, and an indented
    // JSON object as the body.
    static OpenedEnvelope openEnvelope(const QByteArray& text, const QByteArray& privatePem);

signals:
    void uploadReceived(const ReceivedUpload& upload);

private:
    TestResponse route(const TestRequest& request);
    TestResponse answer(const TestRequest& request);
    TestResponse login(const TestRequest& request);
    TestResponse upload(const TestRequest& request, const QString& apiPath, int memberId);
    int memberOf(const TestRequest& request) const;
    QJsonValue uploadAnswer(const QString& apiPath, const QByteArray& body);
    TestResponse editTask(const QString& apiPath, const QJsonObject& body);
    TestResponse addComment(const QJsonObject& body);
    QJsonObject newTask(int id, const QJsonObject& body) const;
    void applyChanges(QJsonObject& task, const QJsonObject& body) const;
    QJsonObject statusObject(int id) const;
    void install(const QString& apiPath);

    TestServer m_server;
    TestPki::KeyPair m_keys;
    QString m_email = QStringLiteral("demo@corvane.example");
    QString m_userName = QStringLiteral("Demo User");
    QString m_password;
    QString m_token;
    int m_userId = 7;
    bool m_qualityAssurance = false;
    int m_nextTaskId = 200;
    qint64 m_screenshotCounter = 0;
    QJsonArray m_tasks;
    QJsonArray m_projects;
    QJsonArray m_clients;
    QJsonObject m_organization;
    QList<ReceivedUpload> m_uploads;
    QList<StandInMember> m_members;
    QStringList m_heldPaths;
};
