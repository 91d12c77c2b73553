#include "OfflineStorage/encryption.h"

#include "core/opensslptr.h"

#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <array>
#include <climits>
#include <mutex>

namespace {

using CipherContextPtr = OpenSslPtr<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;

constexpr int cKeyBytes = 32;
constexpr int cIvBytes = 16;
constexpr int cAesBlockBytes = 16;
// Bounded pieces keep every length within the int the cipher interface takes.
constexpr qsizetype cPieceBytes = 8192;

KeyPtr readRsaPublicKey(const QByteArray& pem)
{
    if (pem.isEmpty() || pem.size() > INT_MAX)
        return {};
    BioPtr bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio)
        return {};
    KeyPtr key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA ||
        EVP_PKEY_get_size(key.get()) <= 0)
        return {};
    return key;
}

// Reading a PEM key costs more than the whole envelope of a typical record, and the service
// key changes only with a new sign-in; so the key of the last PEM text is kept. A key object
// is only read by the encryption, which OpenSSL allows from several threads at once.
KeyPtr cachedRsaPublicKey(const QByteArray& pem)
{
    static std::mutex mutex;
    static QByteArray cachedPem;
    static KeyPtr cachedKey;

    std::lock_guard lock(mutex);
    if (!cachedKey || pem != cachedPem) {
        KeyPtr key = readRsaPublicKey(pem);
        if (!key)
            return {};
        cachedKey = std::move(key);
        cachedPem = pem;
    }
    if (EVP_PKEY_up_ref(cachedKey.get()) != 1)
        return {};
    return KeyPtr(cachedKey.get());
}

// Writes the wrapped key material to `out`; its length, or 0 on failure.
size_t wrapKeyMaterial(EVP_PKEY* key, const unsigned char* material, size_t length,
                       unsigned char* out, size_t capacity)
{
    KeyContextPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
        return 0;
    size_t outLength = capacity;
    if (EVP_PKEY_encrypt(ctx.get(), out, &outLength, material, length) <= 0)
        return 0;
    return outLength;
}

// Encrypts data into `out`, which holds at least data.size() + one block; the length written,
// or -1 on failure.
qsizetype aesCbcEncrypt(const QByteArray& data, const unsigned char* key, const unsigned char* iv,
                        unsigned char* out)
{
    CipherContextPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv) != 1)
        return -1;
    qsizetype written = 0;
    for (qsizetype offset = 0; offset < data.size(); offset += cPieceBytes) {
        const int piece = static_cast<int>(qMin(cPieceBytes, data.size() - offset));
        int outLength = 0;
        if (EVP_EncryptUpdate(ctx.get(), out + written, &outLength,
                              reinterpret_cast<const unsigned char*>(data.constData() + offset),
                              piece) != 1)
            return -1;
        written += outLength;
    }
    int finalLength = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), out + written, &finalLength) != 1)
        return -1;
    return written + finalLength;
}

} // namespace

QByteArray EncryptData(const QByteArray& data, const QByteArray& publicKey)
{
    std::array<unsigned char, cKeyBytes + cIvBytes> material{};
    if (RAND_bytes(material.data(), static_cast<int>(material.size())) != 1)
        return {};
    struct Wipe
    {
        std::array<unsigned char, cKeyBytes + cIvBytes>& bytes;
        ~Wipe() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
    } wipe{material};

    const KeyPtr key = cachedRsaPublicKey(publicKey);
    if (!key)
        return {};
    // Key block and ciphertext go straight into the one buffer that is returned.
    const size_t keyBlockBytes = size_t(EVP_PKEY_get_size(key.get()));
    QByteArray result(qsizetype(keyBlockBytes) + data.size() + cAesBlockBytes, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(result.data());
    const size_t wrapped =
        wrapKeyMaterial(key.get(), material.data(), material.size(), out, keyBlockBytes);
    if (wrapped == 0)
        return {};
    const qsizetype ciphertext =
        aesCbcEncrypt(data, material.data(), material.data() + cKeyBytes, out + wrapped);
    if (ciphertext <= 0)
        return {};
    result.truncate(qsizetype(wrapped) + ciphertext);
    return result;
}

QByteArray envelopeText(const QByteArray& payload)
{
    if (payload.isEmpty())
        return {};
    return QByteArrayLiteral("{\"data\":\"") + payload.toBase64() + QByteArrayLiteral("\"}");
}

QByteArray encryptEnvelope(const QByteArray& body, const QByteArray& publicKey)
{
    if (body.isEmpty() || publicKey.isEmpty())
        return {};
    return envelopeText(EncryptData(body, publicKey));
}
