/*
 * Makes throw-away keys and certificates with OpenSSL and hands them to Qt as PEM text written
 * into memory BIOs. Certificates are built field by field, given extensions from their text form,
 * and signed with SHA-256. A server identity is an EC P-256 authority plus a localhost certificate
 * it signs; localServerIdentity caches one for the process, while newServerIdentity makes a fresh,
 * untrusted pair each call. sign() reads a PEM private key back and makes a detached signature.
 */
#include "support/testpki.h"

#include "core/opensslptr.h"

#include <QList>
#include <QSslConfiguration>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

using CertPtr = OpenSslPtr<X509, X509_free>;
using ExtensionPtr = OpenSslPtr<X509_EXTENSION, X509_EXTENSION_free>;
using BigNumPtr = OpenSslPtr<BIGNUM, BN_free>;

// The bytes still belong to the BIO, so they are copied into the QByteArray before the caller
// frees it.
QByteArray bioContents(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

QByteArray publicPem(EVP_PKEY* key)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), key) != 1)
        return {};
    return bioContents(bio.get());
}

// Written without a cipher or passphrase, so QSslKey and PEM_read_bio_PrivateKey load it without a
// password.
QByteArray privatePem(EVP_PKEY* key)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio ||
        PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    return bioContents(bio.get());
}

QByteArray certificatePem(X509* certificate)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), certificate) != 1)
        return {};
    return bioContents(bio.get());
}

// Null when generation fails; every caller checks before use.
KeyPtr newEcKey()
{
    return KeyPtr(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
}

// The issuer in the context is what "keyid:always" and "hash" read their key identifiers from; -1
// appends after any extensions already added.
bool addExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    ExtensionPtr extension(X509V3_EXT_nconf_nid(nullptr, &context, nid, value));
    return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

struct Extension
{
    int nid;
    const char* value;
};

// Issued by issuer (or self-signed when issuer is null), valid from an hour ago for a day.
CertPtr makeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                        std::initializer_list<Extension> extensions)
{
    CertPtr certificate(X509_new());
    if (!certificate || X509_set_version(certificate.get(), X509_VERSION_3) != 1)
        return nullptr;

    // A random 128-bit serial keeps certificates of one process apart; clearing the top bit keeps
    // the DER integer positive.
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return nullptr;
    serial[0] &= 0x7f;
    BigNumPtr serialNumber(BN_bin2bn(serial, sizeof serial, nullptr));
    if (!serialNumber ||
        !BN_to_ASN1_INTEGER(serialNumber.get(), X509_get_serialNumber(certificate.get())))
        return nullptr;

    X509_NAME* subject = X509_get_subject_name(certificate.get());
    if (X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                                   0) != 1)
        return nullptr;
    // A self-signed certificate names itself as issuer and its extensions refer to its own key.
    X509* signer = issuer ? issuer : certificate.get();
    if (X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer)) != 1 ||
        !X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60 * 60) ||
        !X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 60 * 60) ||
        X509_set_pubkey(certificate.get(), key) != 1)
        return nullptr;
    for (const Extension& extension : extensions) {
        if (!addExtension(certificate.get(), signer, extension.nid, extension.value))
            return nullptr;
    }
    // Signed with the issuer's key when one is given, otherwise with the certificate's own key.
    if (X509_sign(certificate.get(), issuerKey ? issuerKey : key, EVP_sha256()) <= 0)
        return nullptr;
    return certificate;
}

// Any failure gives a default ServerIdentity whose certificates and key are null.
TestPki::ServerIdentity makeServerIdentity()
{
    const KeyPtr authorityKey = newEcKey();
    const KeyPtr serverKey = newEcKey();
    if (!authorityKey || !serverKey)
        return TestPki::ServerIdentity();
    const CertPtr authority =
        makeCertificate(authorityKey.get(), "Corvane Test Authority", nullptr, nullptr,
                        {{NID_basic_constraints, "critical,CA:TRUE"},
                         {NID_key_usage, "critical,keyCertSign,cRLSign"},
                         {NID_subject_key_identifier, "hash"}});
    if (!authority)
        return TestPki::ServerIdentity();
    const CertPtr server =
        makeCertificate(serverKey.get(), "localhost", authority.get(), authorityKey.get(),
                        {{NID_basic_constraints, "critical,CA:FALSE"},
                         {NID_key_usage, "critical,digitalSignature"},
                         {NID_ext_key_usage, "serverAuth"},
                         {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                         {NID_subject_key_identifier, "hash"},
                         {NID_authority_key_identifier, "keyid:always"}});
    if (!server)
        return TestPki::ServerIdentity();
    // Only the authority's certificate is returned; its private key is freed here, so nothing more
    // can be issued under it.
    return {QSslCertificate(certificatePem(authority.get())),
            QSslCertificate(certificatePem(server.get())),
            QSslKey(privatePem(serverKey.get()), QSsl::Ec)};
}

TestPki::KeyPair keyPair(EVP_PKEY* key)
{
    if (!key)
        return {};
    return {publicPem(key), privatePem(key)};
}

} // namespace

const TestPki::ServerIdentity& TestPki::localServerIdentity()
{
    // A function-local static: built once, with thread-safe initialization, so every server of the
    // process shares one authority and a single trustInThisProcess call covers them all.
    static const ServerIdentity identity = makeServerIdentity();
    return identity;
}

TestPki::ServerIdentity TestPki::newServerIdentity()
{
    return makeServerIdentity();
}

void TestPki::trustInThisProcess(const QSslCertificate& authority)
{
    // Only sockets and servers that copy the default configuration after this call see the added
    // authority.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(authority);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

TestPki::KeyPair TestPki::generateRsaKeyPair(int bits)
{
    // keyPair returns an empty pair when generation failed and the key is null.
    const KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(bits)));
    return keyPair(key.get());
}

TestPki::KeyPair TestPki::generateEcKeyPair()
{
    return keyPair(newEcKey().get());
}

QByteArray TestPki::sign(const QByteArray& data, const QByteArray& privatePem)
{
    BioPtr bio(BIO_new_mem_buf(privatePem.constData(), static_cast<int>(privatePem.size())));
    const KeyPtr key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    const MdContextPtr context(EVP_MD_CTX_new());
    if (!key || !context ||
        EVP_DigestSignInit_ex(context.get(), nullptr, "SHA256", nullptr, nullptr, key.get(),
                              nullptr) != 1 ||
        EVP_DigestSignUpdate(context.get(), data.constData(), static_cast<size_t>(data.size())) !=
            1)
        return {};
    // The first call, with no buffer, only reports the largest size; the second writes the
    // signature, and the resize trims it to its real length, which for ECDSA can be shorter.
    size_t size = 0;
    if (EVP_DigestSignFinal(context.get(), nullptr, &size) != 1)
        return {};
    QByteArray signature(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (EVP_DigestSignFinal(context.get(), reinterpret_cast<unsigned char*>(signature.data()),
                            &size) != 1)
        return {};
    signature.resize(static_cast<qsizetype>(size));
    return signature;
}
