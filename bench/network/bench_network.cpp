#include "OfflineStorage/encryption.h"
#include "OfflineStorage/offlinestorage.h"
#include "core/opensslptr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <openssl/pem.h>

#include <memory>

namespace {

using CipherContextPtr = OpenSslPtr<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;

const QByteArray& publicKey()
{
    static const QByteArray pem = [] {
        const KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{2048}));
        BioPtr bio(BIO_new(BIO_s_mem()));
        PEM_write_bio_PUBKEY(bio.get(), key.get());
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio.get(), &data);
        return QByteArray(data, static_cast<qsizetype>(size));
    }();
    return pem;
}

void BM_EncryptData(benchmark::State& state)
{
    const QByteArray body(state.range(0), 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(EncryptData(body, publicKey()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncryptData)->Arg(1024)->Arg(150 * 1024)->Arg(1024 * 1024);

// The floor: the same bytes through AES-256-CBC in one call, without the RSA key block.
void BM_OneShotAes(benchmark::State& state)
{
    const QByteArray body(state.range(0), 'x');
    unsigned char key[32] = {1};
    unsigned char iv[16] = {2};
    QByteArray out(body.size() + 16, Qt::Uninitialized);
    for (auto _ : state) {
        CipherContextPtr ctx(EVP_CIPHER_CTX_new());
        int written = 0;
        int last = 0;
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv);
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                          reinterpret_cast<const unsigned char*>(body.constData()),
                          static_cast<int>(body.size()));
        EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written,
                            &last);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OneShotAes)->Arg(1024)->Arg(150 * 1024)->Arg(1024 * 1024);

// One scan over a queue of waiting screenshots; each posted one is released again, so every
// scan does the same work.
void BM_QueueScan(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    {
        OfflineStorage writer;
        QDir().mkpath(home.path() + QStringLiteral("/CorvaneTimeTracker/OfflineStorage/image"));
        for (qint64 i = 0; i < state.range(0); ++i) {
            QFile file(home.path() + QStringLiteral("/CorvaneTimeTracker/OfflineStorage/image/") +
                       QString::number(1700000000000 + i));
            if (file.open(QIODevice::WriteOnly))
                file.write("{\"data\":\"AAAA\"}");
        }
    }
    OfflineStorage storage;
    storage.adoptUnownedUploads(7);
    storage.onOwnerChanged(7, false);
    QObject::connect(&storage, &OfflineStorage::resendImageData, &storage,
                     [&storage](const QByteArray&, qlonglong id) { storage.onUploadFinished(id); });
    for (auto _ : state)
        storage.onUploadPendingRequests();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QueueScan)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
