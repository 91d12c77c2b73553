#include "OfflineStorage/encryption.h"

#include "core/opensslptr.h"

#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <array>
#include <climits>

namespace {

using CipherContextPtr = OpenSslPtr<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;

constexpr int cKeyBytes = 32;
constexpr int cIvBytes = 16;
constexpr int cPieceBytes = 8192;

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

QByteArray wrapKeyMaterial(EVP_PKEY* key, const unsigned char* material, size_t length)
{
    KeyContextPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
        return {};
    size_t outLength = 0;
    if (EVP_PKEY_encrypt(ctx.get(), nullptr, &outLength, material, length) <= 0 || outLength == 0)
        return {};
    QByteArray block(static_cast<qsizetype>(outLength), Qt::Uninitialized);
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(block.data()), &outLength,
                         material, length) <= 0 ||
        outLength == 0)
        return {};
    block.resize(static_cast<qsizetype>(outLength));
    return block;
}

QByteArray aesCbcEncrypt(const QByteArray& data, const unsigned char* key, const unsigned char* iv)
{
    CipherContextPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv) != 1)
        return {};
    const qsizetype blockSize = EVP_CIPHER_CTX_get_block_size(ctx.get());
    QByteArray out(data.size() + blockSize, Qt::Uninitialized);
    auto* outPtr = reinterpret_cast<unsigned char*>(out.data());
    qsizetype written = 0;
    // Bounded pieces keep every length within the int the cipher interface takes.
    for (qsizetype offset = 0; offset < data.size(); offset += cPieceBytes) {
        const int piece = static_cast<int>(qMin<qsizetype>(cPieceBytes, data.size() - offset));
        int outLength = 0;
        if (EVP_EncryptUpdate(ctx.get(), outPtr + written, &outLength,
                              reinterpret_cast<const unsigned char*>(data.constData() + offset),
                              piece) != 1)
            return {};
        written += outLength;
    }
    int finalLength = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), outPtr + written, &finalLength) != 1)
        return {};
    out.resize(written + finalLength);
    return out;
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

    const KeyPtr key = readRsaPublicKey(publicKey);
    if (!key)
        return {};
    QByteArray result = wrapKeyMaterial(key.get(), material.data(), material.size());
    if (result.isEmpty())
        return {};
    const QByteArray ciphertext = aesCbcEncrypt(data, material.data(), material.data() + cKeyBytes);
    if (ciphertext.isEmpty())
        return {};
    result += ciphertext;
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
