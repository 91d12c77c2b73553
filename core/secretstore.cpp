#include "core/secretstore.h"

SecretStore::ReadResult SecretStore::readToken()
{
    return {};
}

bool SecretStore::writeToken(const QString&)
{
    return false;
}

bool SecretStore::deleteToken()
{
    return false;
}
