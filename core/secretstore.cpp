#include "core/secretstore.h"

#include <QDebug>
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

const QString cService = QStringLiteral("CorvaneTimeTracker");
const QString cTokenKey = QStringLiteral("AuthToken");

// Longer than the session bus's own reply timeout (25 s), so a store that does not answer
// normally ends with an error from the bus, and long enough for an unlock prompt.
constexpr int cWaitLimitMs = 30000;

// What a job reported. Shared between the waiting caller and the job's finished handler: a
// job that finishes after the caller stopped waiting still has somewhere valid to write.
struct Outcome
{
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
    QEventLoop* loop = nullptr; // set only while the caller waits
};

// Starts the job and waits for it in a nested event loop, at most cWaitLimitMs. The job owns
// itself (auto-delete): it cannot be deleted while the store may still call back into it, so
// one that outlives the wait is left to finish and delete itself.
Outcome runJob(QKeychain::Job* job)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(cTokenKey);

    auto outcome = std::make_shared<Outcome>();
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome](QKeychain::Job* done) {
        outcome->finished = true;
        outcome->error = done->error();
        if (const auto* read = qobject_cast<const QKeychain::ReadPasswordJob*>(done))
            outcome->text = read->textData();
        if (outcome->loop)
            outcome->loop->quit();
    });
    job->start();

    if (!outcome->finished) {
        QEventLoop loop;
        QTimer::singleShot(cWaitLimitMs, &loop, &QEventLoop::quit);
        outcome->loop = &loop;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        outcome->loop = nullptr;
    }

    if (!outcome->finished) {
        qDebug() << "SecretStore: no answer from the secret store in time";
        return {};
    }
    if (outcome->error != QKeychain::NoError && outcome->error != QKeychain::EntryNotFound)
        qDebug() << "SecretStore: the secret store failed, error" << int(outcome->error);
    return *outcome;
}

} // namespace

SecretStore::ReadResult SecretStore::readToken()
{
    const Outcome outcome = runJob(new QKeychain::ReadPasswordJob(cService));
    if (!outcome.finished)
        return {};
    if (outcome.error == QKeychain::EntryNotFound)
        return {true, QString()};
    if (outcome.error != QKeychain::NoError)
        return {};
    return {true, outcome.text};
}

bool SecretStore::writeToken(const QString& token)
{
    auto* job = new QKeychain::WritePasswordJob(cService);
    job->setTextData(token);
    const Outcome outcome = runJob(job);
    return outcome.finished && outcome.error == QKeychain::NoError;
}

bool SecretStore::deleteToken()
{
    const Outcome outcome = runJob(new QKeychain::DeletePasswordJob(cService));
    // Nothing stored is as good as deleted.
    return outcome.finished &&
           (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound);
}
