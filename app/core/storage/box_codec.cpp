/*
 * Turns box keys and values into binary frames and back, encrypting the values when a cipher is
 * given. On the write side, appendFrame encodes a value, passes it through the cipher if there is
 * one, and seals length, key and value with a CRC-32. On the read side, readFrames splits the file
 * bytes into frames, checks them on one or more threads and replays them in file order to find the
 * live value of each key. That check only walks the values; StoredValue::value builds one when it
 * is first asked for. Until then the value points into one shared buffer made from the file bytes.
 */
#include "core/storage/box_codec.h"

#include <QTimeZone>
#include <QtEndian>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <string>
#include <thread>
#include <unordered_map>

namespace velmora {

namespace {

// Nesting limit for lists and maps: a crafted frame must not exhaust the stack.
constexpr int maxDepth = 256;

// Also thrown when lists or maps nest too deeply, so the message alone does not tell short input
// from deep input.
const QString notEnoughBytes = QStringLiteral("Not enough bytes available.");
const QString badPad = QStringLiteral("Invalid or corrupted pad block");

// These numbers are the first byte of every encoded value in the file, so changing or reusing one
// changes how existing boxes are read. A new type needs a case in decodeBody, skip and encode
// alike. Numbers not listed, such as 12, are rejected as unknown by both readers.
enum TypeId : quint8 {
    tNull = 0, tInt = 1, tDouble = 2, tBool = 3, tString = 4, tBytes = 5, tIntList = 6, tDoubleList = 7,
    tBoolList = 8, tStringList = 9, tList = 10, tMap = 11, tDateTime = 16, tBigInt = 17, tDateTimeZone = 18,
};

// One fetched cipher for the process and, per thread, contexts that keep the key schedule of
// the last key used: a frame then only sets its IV. (Fetching or expanding the key per frame
// costs more than decrypting a small value, and the implicit fetch takes a global lock.)
const EVP_CIPHER *aes256cbc()
{
    static EVP_CIPHER *cipher = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    return cipher;
}

// Each digest tells which key its context holds at the moment. An empty digest matches no cipher,
// because a real one is 32 bytes long, so a new thread expands the key on first use.
struct ThreadContexts {
    EVP_CIPHER_CTX *encrypt = EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX *decrypt = EVP_CIPHER_CTX_new();
    QByteArray encryptKeyDigest, decryptKeyDigest;
    ~ThreadContexts()
    {
        EVP_CIPHER_CTX_free(encrypt);
        EVP_CIPHER_CTX_free(decrypt);
    }
};

// Each thread has its own pair of contexts, which lets the workers of readFrames decrypt with one
// shared BoxCipher without a lock. The contexts are freed when the thread ends. Two ciphers used
// in turn on one thread cost a key expansion at each switch.
ThreadContexts &threadContexts()
{
    thread_local ThreadContexts contexts;
    return contexts;
}

inline void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

inline void putDouble(QByteArray &out, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char b[8];
    qToLittleEndian(bits, b);
    out.append(b, 8);
}

// The length counts UTF-8 bytes, not characters: "é" is written as 2, 0, 0, 0 and then the two
// bytes C3 A9.
inline void putText(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    putU32(out, quint32(utf8.size()));
    out.append(utf8);
}

// Short texts repeat across records (map keys above all); one decoder thread shares them.
struct TextHash {
    using is_transparent = void;
    // Hashing a string_view, together with is_transparent and equal_to<>, lets textValue look up
    // bytes straight from the input. A std::string is built only when an entry is added.
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
using TextCache = std::unordered_map<std::string, BoxValue, TextHash, std::equal_to<>>;
// Measured in UTF-8 bytes: a text of 24 ASCII letters is shared, one of 13 two-byte letters takes
// 26 bytes and is not.
constexpr qsizetype cachedTextMax = 24;
constexpr size_t textCacheLimit = 8192;

// A cursor over bytes it does not own, so the buffer has to outlive the reader and the pointers
// that take returns. Reads move forward only, and each one checks the bytes left before it touches
// them.
class Reader {
public:
    Reader(const char *data, qsizetype size, TextCache *cache = nullptr) : m_p(data), m_end(data + size), m_cache(cache) {}
    TextCache *cache() const { return m_cache; }

    qsizetype remaining() const { return m_end - m_p; }
    // Compares n with the distance to the end instead of forming m_p + n, which could already
    // point outside the buffer. Asking for exactly the bytes left is allowed, and so is asking for
    // zero at the end.
    void need(qsizetype n) const
    {
        if (n < 0 || remaining() < n)
            throw BoxError(notEnoughBytes);
    }
    quint8 u8()
    {
        need(1);
        return quint8(*m_p++);
    }
    quint32 u32()
    {
        need(4);
        const quint32 v = qFromLittleEndian<quint32>(m_p);
        m_p += 4;
        return v;
    }
    double f64()
    {
        need(8);
        const quint64 bits = qFromLittleEndian<quint64>(m_p);
        m_p += 8;
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    // A count of elements of at least `unit` bytes each, checked against what is left.
    qsizetype count(qsizetype unit)
    {
        const quint32 n = u32();
        // Callers reserve room for n elements, so a count that the input cannot hold has to fail
        // here, before memory is asked for. With a unit of 8 and 20 bytes left, a count of 2
        // passes, while 3 needs 24 bytes and throws.
        need(qsizetype(n) * unit);
        return qsizetype(n);
    }
    QString text()
    {
        const quint32 n = u32();
        need(n);
        QString s = QString::fromUtf8(m_p, qsizetype(n));
        m_p += n;
        return s;
    }
    const char *take(qsizetype n)
    {
        need(n);
        const char *p = m_p;
        m_p += n;
        return p;
    }

    // Reads a text value, through the cache when the reader has one and the text is short enough.
    // The bytes are consumed before the lookup, so the cursor ends in the same place on a hit, on
    // a miss and without a cache.
    BoxValue textValue()
    {
        const quint32 n = u32();
        need(n);
        const char *p = m_p;
        m_p += n;
        if (!m_cache || qsizetype(n) > cachedTextMax)
            return BoxValue(QString::fromUtf8(p, qsizetype(n)));
        const std::string_view view(p, n);
        const auto it = m_cache->find(view);
        if (it != m_cache->end())
            return it->second;
        BoxValue value(QString::fromUtf8(p, qsizetype(n)));
        // A full cache takes no new texts but still answers for those it holds; nothing is
        // evicted.
        if (m_cache->size() < textCacheLimit)
            m_cache->emplace(std::string(view), value);
        return value;
    }

private:
    const char *m_p;
    const char *m_end;
    TextCache *m_cache;
};

BoxValue decode(Reader &r, int depth);

// Reads what follows the type byte and leaves the cursor just behind the value, which is how list
// and map elements can follow each other without separators. The depth is passed on only by lists
// and maps, the two types that call decode again.
BoxValue decodeBody(Reader &r, quint8 type, int depth)
{
    switch (type) {
    case tNull:
        return {};
    case tInt:
        // Whole numbers are stored as doubles, so the eight bytes are read as a double and
        // converted back.
        return BoxValue(truncateToWhole(r.f64()));
    case tDouble:
        return BoxValue(r.f64());
    case tBool:
        return BoxValue(r.u8() != 0);
    case tString:
        return r.textValue();
    case tBytes: {
        const qsizetype n = r.count(1);
        return BoxValue(QByteArray(r.take(n), n));
    }
    case tIntList: {
        const qsizetype n = r.count(8);
        QList<qint64> list;
        list.reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            list.append(truncateToWhole(r.f64()));
        return BoxValue::intList(list);
    }
    case tDoubleList: {
        const qsizetype n = r.count(8);
        QList<double> list;
        list.reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            list.append(r.f64());
        return BoxValue::doubleList(list);
    }
    case tBoolList: {
        const qsizetype n = r.count(1);
        QList<bool> list;
        list.reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            list.append(r.u8() != 0);
        return BoxValue::boolList(list);
    }
    case tStringList: {
        const qsizetype n = r.count(4);
        QStringList list;
        list.reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            list.append(r.text());
        return BoxValue(list);
    }
    case tList: {
        // The outermost value has depth 0, so 256 containers may be nested, at depths 0 to 255. A
        // list at depth 256 is refused even when it is empty, while a plain value at that depth is
        // still read.
        if (depth >= maxDepth)
            throw BoxError(notEnoughBytes);
        const qsizetype n = r.count(1);
        BoxList list;
        list.reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            list.append(decode(r, depth + 1));
        return BoxValue(list);
    }
    case tMap: {
        if (depth >= maxDepth)
            throw BoxError(notEnoughBytes);
        // Two bytes are the least a pair can take: one type byte for the key and one for the
        // value, as with two nulls.
        const qsizetype n = r.count(2);
        BoxMap map;
        map.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            // Key and value are read in separate statements because C++ does not fix the order in
            // which the arguments of one call are evaluated.
            BoxValue key = decode(r, depth + 1);
            BoxValue value = decode(r, depth + 1);
            map.append(std::move(key), std::move(value));
        }
        return BoxValue(std::move(map));
    }
    case tDateTime: {
        const qint64 ms = truncateToWhole(r.f64());
        return BoxValue::dateTimeWithoutZone(QDateTime::fromMSecsSinceEpoch(ms));
    }
    case tBigInt: {
        const quint8 n = r.u8();
        const char *p = r.take(n);
        return BoxValue::bigInt(QString::fromLatin1(p, n));
    }
    case tDateTimeZone: {
        const qint64 ms = truncateToWhole(r.f64());
        const bool utc = r.u8() != 0;
        // The file keeps only the instant and whether it was UTC. A time from another zone comes
        // back as the same instant in the local time of the reading machine.
        return BoxValue(utc ? QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)
                            : QDateTime::fromMSecsSinceEpoch(ms));
    }
    }
    throw BoxError(QStringLiteral("Cannot read, unknown typeId: %1. Did you forget to register an adapter?").arg(type));
}

BoxValue decode(Reader &r, int depth)
{
    const quint8 type = r.u8();
    return decodeBody(r, type, depth);
}

// Checks one encoded value exactly as decode() reads it, without building it.
void skip(Reader &r, int depth)
{
    // StoredValue::value counts on this check having passed, so a bound, size or type changed in
    // decodeBody has to change here in the same way.
    const quint8 type = r.u8();
    switch (type) {
    case tNull:
        return;
    case tInt:
    case tDouble:
    case tDateTime:
        r.take(8);
        return;
    case tBool:
        r.take(1);
        return;
    case tString:
    case tBytes:
        r.take(r.count(1));
        return;
    case tIntList:
    case tDoubleList:
        r.take(r.count(8) * 8);
        return;
    case tBoolList:
        r.take(r.count(1));
        return;
    case tStringList: {
        const qsizetype n = r.count(4);
        // Texts differ in length, so each length prefix has to be read in turn; lists of
        // fixed-size elements are stepped over with a single take.
        for (qsizetype i = 0; i < n; ++i)
            r.take(r.count(1));
        return;
    }
    case tList: {
        if (depth >= maxDepth)
            throw BoxError(notEnoughBytes);
        const qsizetype n = r.count(1);
        for (qsizetype i = 0; i < n; ++i)
            skip(r, depth + 1);
        return;
    }
    case tMap: {
        if (depth >= maxDepth)
            throw BoxError(notEnoughBytes);
        const qsizetype n = r.count(2);
        for (qsizetype i = 0; i < n; ++i) {
            skip(r, depth + 1);
            skip(r, depth + 1);
        }
        return;
    }
    case tBigInt:
        r.take(r.u8());
        return;
    case tDateTimeZone:
        // Eight bytes for the milliseconds as a double and one for the UTC flag.
        r.take(9);
        return;
    }
    throw BoxError(QStringLiteral("Cannot read, unknown typeId: %1. Did you forget to register an adapter?").arg(type));
}

// Appends the type byte and the body to out, recursing for lists and maps. When a nested value
// throws, the bytes already appended stay in out; appendFrame relies on cutting them off itself.
void encode(const BoxValue &value, QByteArray &out)
{
    using T = BoxValue::Type;
    switch (value.type()) {
    case T::Null:
        out.append(char(tNull));
        return;
    case T::Int:
        out.append(char(tInt));
        // A double holds whole numbers exactly up to 2^53 in magnitude.
        putDouble(out, double(value.toInt()));
        return;
    case T::Double:
        out.append(char(tDouble));
        putDouble(out, value.toDouble());
        return;
    case T::Bool:
        out.append(char(tBool));
        out.append(char(value.toBool() ? 1 : 0));
        return;
    case T::String:
        out.append(char(tString));
        putText(out, value.toString());
        return;
    case T::Bytes: {
        const QByteArray bytes = value.toBytes();
        out.append(char(tBytes));
        putU32(out, quint32(bytes.size()));
        out.append(bytes);
        return;
    }
    case T::IntList: {
        const QList<qint64> list = value.toIntList();
        out.append(char(tIntList));
        putU32(out, quint32(list.size()));
        for (qint64 v : list)
            putDouble(out, double(v));
        return;
    }
    case T::DoubleList: {
        const QList<double> list = value.toDoubleList();
        out.append(char(tDoubleList));
        putU32(out, quint32(list.size()));
        for (double v : list)
            putDouble(out, v);
        return;
    }
    case T::BoolList: {
        const QList<bool> list = value.toBoolList();
        out.append(char(tBoolList));
        putU32(out, quint32(list.size()));
        for (bool v : list)
            out.append(char(v ? 1 : 0));
        return;
    }
    case T::StringList: {
        const QStringList list = value.toStringList();
        out.append(char(tStringList));
        putU32(out, quint32(list.size()));
        for (const QString &v : list)
            putText(out, v);
        return;
    }
    case T::List: {
        const BoxList list = value.toList();
        out.append(char(tList));
        putU32(out, quint32(list.size()));
        for (const BoxValue &v : list)
            encode(v, out);
        return;
    }
    case T::Map: {
        const BoxMap &map = value.toMap();
        out.append(char(tMap));
        putU32(out, quint32(map.size()));
        for (const auto &[k, v] : map) {
            encode(k, out);
            encode(v, out);
        }
        return;
    }
    case T::DateTimeNoZone:
        out.append(char(tDateTime));
        putDouble(out, double(value.toDateTime().toMSecsSinceEpoch()));
        return;
    case T::BigInt: {
        const QByteArray digits = value.toString().toLatin1();
        // The length is stored in one byte, so 255 characters is the limit. Testing it first keeps
        // the type byte from being written for a number that cannot follow.
        if (digits.size() > 255)
            throw BoxError(QStringLiteral("Cannot write, unknown type: BigInt. Did you forget to register an adapter?"));
        out.append(char(tBigInt));
        out.append(char(quint8(digits.size())));
        out.append(digits);
        return;
    }
    case T::DateTime: {
        const QDateTime when = value.toDateTime();
        out.append(char(tDateTimeZone));
        putDouble(out, double(when.toMSecsSinceEpoch()));
        out.append(char(when.timeSpec() == Qt::UTC ? 1 : 0));
        return;
    }
    }
    throw BoxError(QStringLiteral("Cannot write, unknown type: %1. Did you forget to register an adapter?")
                       .arg(QString::fromLatin1(BoxValue::typeName(value.type()))));
}

} // namespace

// ---- the cipher ----

BoxCipher::BoxCipher(const QByteArray &key)
{
    if (key.size() != 32)
        throw BoxError(QStringLiteral("The encryption key has to be a 32 byte (256 bit) array."));
    m_key = key;
    m_digest.resize(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char *>(key.constData()), size_t(key.size()),
           reinterpret_cast<unsigned char *>(m_digest.data()));
    // Seeding the checksum from the key means that frames read with another key almost surely fail
    // their checksum, before any decryption is tried.
    m_seed = boxformat::crc32(0, m_digest.constData(), m_digest.size());
}

BoxCipher::~BoxCipher()
{
    // Leave no key bytes behind in freed memory.
    OPENSSL_cleanse(m_key.data(), size_t(m_key.size()));
}

bool BoxCipher::sameKey(const BoxCipher &other) const { return m_digest == other.m_digest; }

// The bytes at data must not lie inside out, because the resize below may move its buffer. On
// failure out gets back its old length.
void BoxCipher::encrypt(const char *data, qsizetype size, QByteArray &out) const
{
    unsigned char iv[16];
    if (RAND_bytes(iv, sizeof iv) != 1)
        throw BoxError(QStringLiteral("The secure random source failed."));
    ThreadContexts &contexts = threadContexts();
    EVP_CIPHER_CTX *ctx = contexts.encrypt;
    if (contexts.encryptKeyDigest != m_digest) {
        // Cleared before the key is loaded, so that a failed load is not mistaken for a loaded key
        // by the next call on this thread.
        contexts.encryptKeyDigest.clear();
        if (EVP_EncryptInit_ex(ctx, aes256cbc(), nullptr, reinterpret_cast<const unsigned char *>(m_key.constData()), nullptr) != 1)
            throw BoxError(QStringLiteral("Encryption failed."));
        contexts.encryptKeyDigest = m_digest;
    }
    const qsizetype start = out.size();
    // PKCS7 adds 1 to 16 bytes, so input that already fills its last block gains a whole one. With
    // the IV, 20 bytes of input become 16 + 32 = 48, and so do 16 bytes; empty input becomes 32.
    out.resize(start + 16 + (size / 16 + 1) * 16);
    auto *dst = reinterpret_cast<unsigned char *>(out.data() + start);
    std::memcpy(dst, iv, 16);
    int written = 0, tail = 0;
    // Passing only an IV keeps the expanded key and starts a new message, which also drops any
    // state left by an earlier failed call.
    if (EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, iv) != 1
        || EVP_EncryptUpdate(ctx, dst + 16, &written, reinterpret_cast<const unsigned char *>(data), int(size)) != 1
        || EVP_EncryptFinal_ex(ctx, dst + 16 + written, &tail) != 1) {
        out.resize(start);
        throw BoxError(QStringLiteral("Encryption failed."));
    }
    out.resize(start + 16 + written + tail);
}

QByteArray BoxCipher::decrypt(const char *data, qsizetype size) const
{
    QByteArray plain;
    decryptInto(data, size, plain);
    return plain;
}

void BoxCipher::decryptInto(const char *data, qsizetype size, QByteArray &plain) const
{
    // The smallest valid input is the IV and one block, 32 bytes, since even an empty text is
    // padded to a full block. The size has to be checked before it is used for the resize below.
    if (size < 32 || (size - 16) % 16 != 0)
        throw BoxError(badPad);
    ThreadContexts &contexts = threadContexts();
    EVP_CIPHER_CTX *ctx = contexts.decrypt;
    if (contexts.decryptKeyDigest != m_digest) {
        contexts.decryptKeyDigest.clear();
        if (EVP_DecryptInit_ex(ctx, aes256cbc(), nullptr, reinterpret_cast<const unsigned char *>(m_key.constData()), nullptr) != 1)
            throw BoxError(badPad);
        contexts.decryptKeyDigest = m_digest;
    }
    plain.resize(size - 16);
    auto *dst = reinterpret_cast<unsigned char *>(plain.data());
    int written = 0, tail = 0;
    if (EVP_DecryptInit_ex(ctx, nullptr, nullptr, nullptr, reinterpret_cast<const unsigned char *>(data)) != 1
        || EVP_DecryptUpdate(ctx, dst, &written, reinterpret_cast<const unsigned char *>(data + 16), int(size - 16)) != 1
        || EVP_DecryptFinal_ex(ctx, dst + written, &tail) != 1)
        throw BoxError(badPad);
    plain.resize(written + tail);
}

namespace boxformat {

// Passing an earlier result as the seed continues that checksum, as zlib defines it. Frames
// without a cipher start from 0.
quint32 crc32(quint32 seed, const char *data, qsizetype size)
{
    return quint32(::crc32_z(seed, reinterpret_cast<const Bytef *>(data), size_t(size)));
}

void encodeValue(const BoxValue &value, QByteArray &out) { encode(value, out); }

BoxValue decodeValue(const char *data, qsizetype size)
{
    Reader r(data, size);
    return decode(r, 0);
}

// Appends one frame: length, key, value, checksum. A null value pointer writes a frame without
// value bytes, which readFrames takes as a deletion; a BoxValue that is null still writes its type
// byte and counts as a value. The seed has to be the one readFrames will use, the cipher's
// checksumSeed or 0 without a cipher. If it throws, out is cut back to where the frame began.
void appendFrame(QByteArray &out, const BoxKey &key, const BoxValue *value, const BoxCipher *cipher, quint32 seed)
{
    const qsizetype start = out.size();
    // Holds the place of the length, which is known only once the value has been encoded and
    // possibly encrypted.
    putU32(out, 0);
    if (key.isInt()) {
        out.append(char(0));
        putU32(out, key.toInt());
    } else {
        const QByteArray utf8 = key.toString().toUtf8();
        if (utf8.size() > 255) {
            out.resize(start);
            throw BoxError(QStringLiteral("Key \"%1\" is longer than 255 bytes.").arg(key.toString().left(40)));
        }
        out.append(char(1));
        out.append(char(quint8(utf8.size())));
        out.append(utf8);
    }
    try {
        if (value) {
            if (cipher) {
                QByteArray plain;
                encode(*value, plain);
                // Only the value goes through the cipher; the key before it is written as it is,
                // and decodeFrame reads it without decrypting.
                cipher->encrypt(plain.constData(), plain.size(), out);
            } else {
                encode(*value, out);
            }
        }
    } catch (...) {
        out.resize(start);
        throw;
    }
    // The length counts the whole frame, itself and the checksum still to come included. Key 7
    // with the value true and no cipher gives 4 + 5 + 2 bytes so far, plus 4, so 15. It must be
    // filled in before the checksum, which covers it.
    const quint32 length = quint32(out.size() - start + 4);
    qToLittleEndian(length, out.data() + start);
    putU32(out, crc32(seed, out.constData() + start, out.size() - start));
}

namespace {

// The outcome for one frame, filled in by a worker and read after all workers have ended.
// BadChecksum means the bytes do not match their checksum; Failed means they do, but the key or
// value could not be read, and error says why. The key is set whenever the status is Ok.
struct Decoded {
    enum Status { Ok, BadChecksum, Failed } status = Ok;
    std::optional<BoxKey> key;
    bool hasValue = false;
    qint64 valueOffset = 0;   // in the arena
    qint64 valueSize = 0;
    QString error;
};

// Checks the frame and its value; in an encrypted box the plaintext goes to the arena at the
// frame's own offset (plaintext is shorter than its frame), so threads never overlap.
void decodeFrame(const char *data, qint64 offset, quint32 length, const BoxCipher *cipher, quint32 seed, Decoded &out,
                 char *arena, QByteArray &plain)
{
    const char *frame = data + offset;
    const quint32 stored = qFromLittleEndian<quint32>(frame + length - 4);
    if (crc32(seed, frame, length - 4) != stored) {
        out.status = Decoded::BadChecksum;
        return;
    }
    try {
        // Leaves out the 4 length bytes in front and the 4 checksum bytes at the end.
        Reader r(frame + 4, length - 8);
        const quint8 kind = r.u8();
        if (kind == 0) {
            out.key = BoxKey(r.u32());
        } else if (kind == 1) {
            const quint8 n = r.u8();
            const char *p = r.take(n);
            out.key = BoxKey(QString::fromUtf8(p, n));
        } else {
            throw BoxError(QStringLiteral("Unsupported key type. Frame might be corrupted."));
        }
        const qsizetype valueSize = r.remaining();
        if (valueSize == 0)
            return;
        const char *valueBytes = r.take(valueSize);
        out.hasValue = true;
        if (cipher) {
            cipher->decryptInto(valueBytes, valueSize, plain);
            // The plaintext is checked in the scratch buffer first and copied over the frame only
            // when it is good. From the copy on, the frame's own bytes are gone and it cannot be
            // read a second time.
            Reader check(plain.constData(), plain.size());
            skip(check, 0);
            std::memcpy(arena + offset, plain.constData(), size_t(plain.size()));
            out.valueOffset = offset;
            out.valueSize = plain.size();
        } else {
            Reader check(valueBytes, valueSize);
            skip(check, 0);
            // Without a cipher nothing is copied and the offset points at the value inside the
            // frame. For a frame at 100 with the text key "ab", that is 100 + 4 + 1 + 1 + 2 = 108.
            out.valueOffset = valueBytes - data;
            out.valueSize = valueSize;
        }
    } catch (const BoxError &e) {
        out.status = Decoded::Failed;
        out.error = e.message();
    }
}

} // namespace

// Builds the value on the first call and keeps it, so later calls return the same object. It then
// lets go of the arena; the whole file buffer stays in memory as long as one value not yet built
// still holds it.
const BoxValue &StoredValue::value() const
{
    if (!m_decoded) {
        try {
            // Checked in full when read from the file, so this does not fail. Short texts (map
            // keys above all) are shared between the values built on this thread.
            thread_local TextCache cache;
            Reader r(m_arena->constData() + m_offset, m_size, &cache);
            m_decoded = decode(r, 0);
        } catch (const BoxError &) {
            m_decoded = BoxValue();
        }
        m_arena.reset();
    }
    return *m_decoded;
}

// Replays frames until the first bad one. What came before it is kept in the result, and what
// follows is left out even if it is intact.
ReadResult readFrames(QByteArray bytes, const BoxCipher *cipher)
{
    ReadResult result;
    // The file bytes become the arena the values are built from: in an encrypted box each
    // frame's plaintext overwrites the start of its own frame once that frame is checked.
    const auto arena = std::make_shared<QByteArray>(std::move(bytes));
    char *arenaData = arena->data();
    const char *data = arenaData;
    const qint64 size = arena->size();
    const quint32 seed = cipher ? cipher->checksumSeed() : 0;

    // Frame boundaries first (cheap), so that the costly part can run on several threads.
    std::vector<FrameLocation> frames;
    qint64 pos = 0;
    bool boundaryBad = false;
    while (pos < size) {
        if (size - pos < 4) {
            boundaryBad = true;
            break;
        }
        const quint32 length = qFromLittleEndian<quint32>(data + pos);
        // A frame holds at least its length and checksum, 8 bytes, and has to end within the file.
        // The lower bound also keeps the scan moving, since a length of 0 would repeat the same
        // position forever.
        if (length < 8 || qint64(length) > size - pos) {
            boundaryBad = true;
            break;
        }
        frames.push_back({pos, length});
        pos += length;
    }

    std::vector<Decoded> decoded(frames.size());
    const size_t n = frames.size();
    const size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    // One worker for every 512 frames begun, at most 8 and no more than the hardware reports. For
    // 1,300 frames on eight cores that gives 1300 / 512 + 1 = 3 workers with chunks of 434, 434
    // and 432 frames. The calling thread takes the first chunk itself.
    const size_t workers = std::min<size_t>(std::min<size_t>(hardware, 8), n / 512 + 1);
    // Plain boxes decode from the file bytes themselves; encrypted ones from the plaintexts.
    auto work = [&](size_t from, size_t to) {
        QByteArray plain;
        for (size_t i = from; i < to; ++i)
            decodeFrame(data, frames[i].offset, frames[i].length, cipher, seed, decoded[i], arenaData, plain);
    };
    if (workers <= 1) {
        work(0, n);
    } else {
        std::vector<std::thread> threads;
        const size_t chunk = (n + workers - 1) / workers;
        for (size_t w = 1; w < workers; ++w)
            threads.emplace_back(work, std::min(n, w * chunk), std::min(n, (w + 1) * chunk));
        work(0, std::min(n, chunk));
        // The workers write to the arena and to decoded through references, so all of them must
        // have ended before the replay reads either.
        for (std::thread &t : threads)
            t.join();
    }

    result.validLength = 0;
    // The replay runs on one thread and in file order, because a later frame for a key replaces
    // the earlier one.
    for (size_t i = 0; i < n; ++i) {
        Decoded &d = decoded[i];
        if (d.status == Decoded::BadChecksum || d.status == Decoded::Failed) {
            result.damaged = true;
            result.firstFrameBad = i == 0;
            if (d.status == Decoded::Failed)
                result.undecodable = d.error;
            return result;
        }
        const BoxKey &key = *d.key;
        // Any frame for a key that is live makes that key's previous frame obsolete. Writing key 5
        // twice and then deleting it gives three frames, two of them obsolete, and no live value.
        const bool had = result.frames.count(key) > 0;
        if (had)
            ++result.obsoleteFrames;
        if (d.hasValue) {
            // Only frames with a value raise the counter, and a later deletion does not lower it:
            // after key 9 is written and deleted it still stands at 9 or higher.
            if (key.isInt() && qint64(key.toInt()) > result.autoKey)
                result.autoKey = key.toInt();
            result.values.insert_or_assign(key, StoredValue(arena, d.valueOffset, d.valueSize));
            result.frames.insert_or_assign(key, frames[i]);
        } else {
            result.values.erase(key);
            result.frames.erase(key);
        }
        // Moves only past frames that were applied, so it ends where the last good frame ends. If
        // a 15-byte frame is followed by a damaged one, it stays at 15.
        result.validLength = frames[i].offset + frames[i].length;
        ++result.frameCount;
    }
    // Reached only when all complete frames were good, so the damage is a broken tail. With no
    // complete frame at all, the tail is also the first frame. An empty file has neither and is
    // not marked as damaged.
    if (boundaryBad) {
        result.damaged = true;
        result.firstFrameBad = n == 0;
    }
    return result;
}

} // namespace boxformat

} // namespace velmora
