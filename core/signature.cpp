#include "core/signature.h"

#include "core/opensslptr.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

// Installers are large: they are hashed in pieces instead of being read whole.
constexpr qint64 cReadBlockSize = 64 * 1024;

KeyPtr readPublicKey(const QByteArray& pem)
{
    BioPtr bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio)
        return nullptr;
    KeyPtr key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // Only the key types that installers are signed with; anything else is refused.
    if (key && !EVP_PKEY_is_a(key.get(), "RSA") && !EVP_PKEY_is_a(key.get(), "EC"))
        return nullptr;
    return key;
}

bool verify(const QString& path, const QByteArray& signature, const QByteArray& pemPublicKey)
{
    if (pemPublicKey.isEmpty() || signature.isEmpty())
        return false;
    const KeyPtr key = readPublicKey(pemPublicKey);
    if (!key)
        return false;
    const MdContextPtr context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit_ex(context.get(), nullptr, "SHA256", nullptr, nullptr,
                                            key.get(), nullptr) != 1)
        return false;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray block(cReadBlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(block.data(), block.size());
        if (read < 0)
            return false;
        if (read == 0)
            break;
        if (EVP_DigestVerifyUpdate(context.get(), block.constData(), static_cast<size_t>(read)) !=
            1)
            return false;
    }
    return EVP_DigestVerifyFinal(context.get(),
                                 reinterpret_cast<const unsigned char*>(signature.constData()),
                                 static_cast<size_t>(signature.size())) == 1;
}

} // namespace

bool Signature::verifyFile(const QString& path, const QByteArray& signature,
                           const QByteArray& pemPublicKey)
{
    const bool valid = verify(path, signature, pemPublicKey);
    // A refused key or signature leaves entries in this thread's OpenSSL error queue, which the
    // TLS code of the same thread would otherwise pick up as its own.
    ERR_clear_error();
    return valid;
}
