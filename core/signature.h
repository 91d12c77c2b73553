#pragma once

#include <QByteArray>
#include <QString>

// Detached signatures of downloaded files, checked against a PEM public key (RSA or EC keys
// with SHA-256, as "openssl dgst -sha256 -sign" makes them).
namespace Signature {

bool verifyFile(const QString& path, const QByteArray& signature, const QByteArray& pemPublicKey);

} // namespace Signature
