#include "core/signature.h"

bool Signature::verifyFile(const QString&, const QByteArray&, const QByteArray&)
{
    return false;
}
