#pragma once

#include <QString>

// The sign-in token in the desktop's secret store (Secret Service on the session bus). There is
// no plaintext fallback: when the store cannot be reached the token is simply not kept.
// The calls wait for the store, with a time limit, so callers can stay synchronous.
namespace SecretStore {

struct ReadResult
{
    bool ok = false; // false when the store could not be asked
    QString token;   // empty when none is stored
};

ReadResult readToken();
bool writeToken(const QString& token);
bool deleteToken();

} // namespace SecretStore
