#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>

// Keys and certificates made fresh in the test process; nothing is written to disk.
namespace TestPki {

// A certificate authority and a server certificate it issued for 127.0.0.1 and localhost.
struct ServerIdentity
{
    QSslCertificate authority;
    QSslCertificate certificate;
    QSslKey privateKey;
};

// Made on first use and shared by every server of the process.
const ServerIdentity& localServerIdentity();

// Another authority and server certificate, made anew on every call (a server nobody trusts).
ServerIdentity newServerIdentity();

// Adds the authority to the default TLS configuration of this process only; the system's
// trust store is not touched.
void trustInThisProcess(const QSslCertificate& authority);

struct KeyPair
{
    QByteArray publicPem;
    QByteArray privatePem;
};

KeyPair generateRsaKeyPair(int bits = 2048);
KeyPair generateEcKeyPair();

// A detached SHA-256 signature, as "openssl dgst -sha256 -sign key.pem" makes it; empty on error.
QByteArray sign(const QByteArray& data, const QByteArray& privatePem);

} // namespace TestPki
