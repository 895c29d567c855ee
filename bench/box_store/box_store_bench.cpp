// Opening a 20,000-entry encrypted box of media-shaped maps, against the floor measured in the
// same run: reading the same file, its CRC-32 and AES-256-CBC decryption of the same bytes.
// The bar: BM_OpenEncryptedBox at most 2x BM_Floor. Opening checks every value in full but
// builds each on first read; BM_OpenAndReadEveryValue shows the cost with every value built.
// Put throughput is reported too.

#include "core/storage/box.h"
#include "core/storage/box_codec.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

using namespace velmora;

namespace {

constexpr int entries = 20000;
const QByteArray benchKey(32, '\x5c');

template <typename T>
T runTask(QCoro::Task<T> task)
{
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;   // sleeps until woken, so the harness takes no CPU from the store's threads
    auto runner = [&]() -> QCoro::Task<> {
        try {
            result = co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

void runTask(QCoro::Task<> task)
{
    runTask([&]() -> QCoro::Task<int> {
        co_await std::move(task);
        co_return 0;
    }());
}

BoxValue mediaRecord(int i)
{
    return BoxMap{{"id", i},
                  {"title", QStringLiteral("A title of some length number %1").arg(i)},
                  {"original_title", QStringLiteral("Original title %1").arg(i)},
                  {"overview", QString(180, QChar(u'o'))},
                  {"poster_path", QStringLiteral("/p%1abcdefghijklmnop.jpg").arg(i)},
                  {"backdrop_path", QStringLiteral("/b%1abcdefghijklmnop.jpg").arg(i)},
                  {"media_type", "movie"},
                  {"release_date", "2024-05-17"},
                  {"vote_average", 7.4},
                  {"vote_count", 1234},
                  {"popularity", 88.25},
                  {"genre_ids", BoxValue::intList({28, 12, 878})},
                  {"origin_country", BoxValue(QStringList{"US", "GB"})},
                  {"adult", false},
                  {"progress", 0.35},
                  {"position_seconds", 1830},
                  {"duration_seconds", 7260},
                  {"season_number", nullptr},
                  {"episode_number", nullptr},
                  {"updated_at", qint64(1766800000000) + i},
                  {"snapshot_locale", "en"}};
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    Fixture()
    {
        BoxStore::resetForTests(dir.path());
        auto cipher = std::make_shared<const BoxCipher>(benchKey);
        BoxPtr box = runTask(BoxStore::openBox(QStringLiteral("bench"), cipher));
        QList<std::pair<BoxKey, BoxValue>> batch;
        for (int i = 0; i < entries; ++i) {
            batch.append({BoxKey(quint32(i)), mediaRecord(i)});
            if (batch.size() == 1000) {
                runTask(box->putAll(batch));
                batch.clear();
            }
        }
        runTask(box->close());
        path = dir.filePath(QStringLiteral("bench.box"));
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The floor: read the file, CRC every frame, decrypt every value. Nothing is decoded.
void BM_Floor(benchmark::State &state)
{
    Fixture &f = fixture();
    const BoxCipher cipher(benchKey);
    // As lean as a reader can be: the cipher fetched and the key expanded once, only the IV per frame.
    EVP_CIPHER *aes = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, aes, nullptr, reinterpret_cast<const unsigned char *>(benchKey.constData()), nullptr);
    QByteArray plain(1 << 16, Qt::Uninitialized);
    for (auto _ : state) {
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        qint64 at = 0;
        quint32 sink = 0;
        while (at + 8 <= bytes.size()) {
            const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + at);
            const char *frame = bytes.constData() + at;
            sink ^= quint32(::crc32(cipher.checksumSeed(), reinterpret_cast<const Bytef *>(frame), uInt(length - 4)));
            // key: type 0 + 4 bytes; value: IV + ciphertext
            const auto *iv = reinterpret_cast<const unsigned char *>(frame + 9);
            const int cipherSize = int(length - 9 - 16 - 4);
            int out = 0, tail = 0;
            EVP_DecryptInit_ex(ctx, nullptr, nullptr, nullptr, iv);
            EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(plain.data()), &out, iv + 16, cipherSize);
            EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(plain.data()) + out, &tail);
            sink ^= quint8(plain[0]);
            at += length;
        }
        benchmark::DoNotOptimize(sink);
        state.counters["bytes"] = double(bytes.size());
    }
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(aes);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenEncryptedBox(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        BoxStore::resetForTests(f.dir.path());
        BoxPtr box = runTask(BoxStore::openBox(QStringLiteral("bench"), std::make_shared<const BoxCipher>(benchKey)));
        if (box->length() != entries)
            state.SkipWithError("wrong entry count");
        state.PauseTiming();
        runTask(box->close());
        box.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEncryptedBox)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening and then reading every value once: values are built on first read.
void BM_OpenAndReadEveryValue(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        BoxStore::resetForTests(f.dir.path());
        BoxPtr box = runTask(BoxStore::openBox(QStringLiteral("bench"), std::make_shared<const BoxCipher>(benchKey)));
        qint64 sum = 0;
        for (const BoxValue &value : box->values())
            sum += value.value(QStringLiteral("id")).toInt();
        benchmark::DoNotOptimize(sum);
        state.PauseTiming();
        runTask(box->close());
        box.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndReadEveryValue)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reader alone, without the box around it (where the time of an opening goes).
void BM_ReadFrames(benchmark::State &state)
{
    Fixture &f = fixture();
    const BoxCipher cipher(benchKey);
    for (auto _ : state) {
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        auto result = std::make_unique<boxformat::ReadResult>(boxformat::readFrames(bytes, &cipher));
        benchmark::DoNotOptimize(result->values.size());
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PutEncrypted(benchmark::State &state)
{
    QTemporaryDir dir;
    BoxStore::resetForTests(dir.path());
    BoxPtr box = runTask(BoxStore::openBox(QStringLiteral("puts"), std::make_shared<const BoxCipher>(benchKey)));
    const BoxValue record = mediaRecord(1);
    quint32 key = 0;
    for (auto _ : state)
        runTask(box->put(key++ % 5000, record));
    state.SetItemsProcessed(state.iterations());
    runTask(box->close());
}
BENCHMARK(BM_PutEncrypted)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BoxStore::resetForTests(QString());
    return 0;
}
