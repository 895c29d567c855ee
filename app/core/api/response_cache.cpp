#include "core/api/response_cache.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace velmora {

namespace {

constexpr quint32 entryMagic = 0x564c4331; // "VLC1"
constexpr quint32 entryVersion = 1;
constexpr auto entrySuffix = ".entry";
const QList<int> cacheableStatuses{200, 203};

std::function<qint64()> &clockOverride()
{
    static std::function<qint64()> clock;
    return clock;
}

// The directives of a Cache-Control header, names lower-cased.
struct CacheControl {
    bool noStore = false;
    bool noCache = false;
    std::optional<qint64> maxAge;

    static CacheControl parse(const QByteArray &header)
    {
        CacheControl control;
        for (const QByteArray &part : header.split(',')) {
            const QByteArray directive = part.trimmed().toLower();
            if (directive == "no-store")
                control.noStore = true;
            else if (directive == "no-cache" || directive.startsWith("no-cache="))
                control.noCache = true;
            else if (directive.startsWith("max-age=")) {
                bool ok = false;
                const qint64 seconds = directive.mid(8).trimmed().replace('"', "").toLongLong(&ok);
                if (ok)
                    control.maxAge = std::max<qint64>(0, seconds);
            }
        }
        return control;
    }
};

std::optional<qint64> httpDateMs(const QByteArray &value)
{
    if (value.isEmpty())
        return std::nullopt;
    QDateTime date = QDateTime::fromString(QString::fromLatin1(value.trimmed()), Qt::RFC2822Date);
    if (!date.isValid())
        return std::nullopt;
    return date.toMSecsSinceEpoch();
}

QList<QByteArray> varyNames(const HeaderList &responseHeaders)
{
    QList<QByteArray> names;
    for (const auto &[name, value] : responseHeaders) {
        if (name.compare("vary", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &part : value.split(',')) {
            const QByteArray trimmed = part.trimmed().toLower();
            if (!trimmed.isEmpty())
                names << trimmed;
        }
    }
    return names;
}

bool varyMatches(const CacheEntry &entry, const ApiRequest &request)
{
    for (const QByteArray &name : varyNames(entry.headers)) {
        if (name == "*")
            return false;
        if (headerValue(entry.varyRequestHeaders, name) != headerValue(request.headers, name))
            return false;
    }
    return true;
}

ApiResponse responseFrom(const CacheEntry &entry)
{
    ApiResponse response;
    response.status = entry.status;
    response.headers = entry.headers;
    response.body = entry.body;
    response.fromCache = true;
    return response;
}

QDataStream &operator<<(QDataStream &out, const HeaderList &headers)
{
    out << quint32(headers.size());
    for (const auto &[name, value] : headers)
        out << name << value;
    return out;
}

QDataStream &operator>>(QDataStream &in, HeaderList &headers)
{
    quint32 count = 0;
    in >> count;
    headers.clear();
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QByteArray name, value;
        in >> name >> value;
        headers.emplace_back(name, value);
    }
    return in;
}

bool isUsableUnder(const CacheEntry &entry, const CacheOptions &options, qint64 now)
{
    if (!entry.isUsable(now))
        return false;
    if (options.maxStale && now > entry.storedAtMs + options.maxStale->count() * 1000)
        return false;
    return true;
}

} // namespace

// ---- entry --------------------------------------------------------------------------------

bool CacheEntry::isFresh(qint64 nowMs) const
{
    const CacheControl control = CacheControl::parse(headerValue(headers, "cache-control"));
    if (control.noCache || control.noStore)
        return false;
    const qint64 ageHeaderMs = std::max<qint64>(0, headerValue(headers, "age").trimmed().toLongLong()) * 1000;
    const qint64 currentAgeMs = ageHeaderMs + std::max<qint64>(0, nowMs - storedAtMs);
    qint64 lifetimeMs = 0;
    if (control.maxAge) {
        lifetimeMs = *control.maxAge * 1000;
    } else if (const auto expires = httpDateMs(headerValue(headers, "expires"))) {
        const qint64 date = httpDateMs(headerValue(headers, "date")).value_or(storedAtMs);
        lifetimeMs = *expires - date;
    }
    return lifetimeMs > currentAgeMs;
}

bool CacheEntry::isUsable(qint64 nowMs) const { return staleUntilMs == 0 || nowMs <= staleUntilMs; }

// ---- store --------------------------------------------------------------------------------

ResponseCacheStore::ResponseCacheStore(QString directory) : m_directory(std::move(directory))
{
    QDir dir(m_directory);
    dir.mkpath(QStringLiteral("."));
    const qint64 now = nowMs();
    const auto files = dir.entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &info : files) {
        // Left-overs of an interrupted write and foreign files go.
        if (!info.fileName().endsWith(QLatin1String(entrySuffix))) {
            QFile::remove(info.absoluteFilePath());
            continue;
        }
        // Only the fixed header is read here; a damaged body is found (and dropped) on read.
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        QDataStream in(&file);
        quint32 magic = 0, version = 0;
        qint64 staleUntil = 0;
        in >> magic >> version >> staleUntil;
        file.close();
        if (in.status() != QDataStream::Ok || magic != entryMagic || version != entryVersion
            || (staleUntil != 0 && staleUntil < now))
            QFile::remove(info.absoluteFilePath());
    }
}

QString ResponseCacheStore::fileFor(const QString &key) const
{
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_directory + u'/' + QString::fromLatin1(hash) + QLatin1String(entrySuffix);
}

std::optional<CacheEntry> ResponseCacheStore::get(const QString &key)
{
    const QString path = fileFor(key);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream in(&file);
    quint32 magic = 0, version = 0;
    qint64 staleUntil = 0;
    QByteArray payload, checksum;
    in >> magic >> version >> staleUntil >> payload >> checksum;
    file.close();
    const bool intact = in.status() == QDataStream::Ok && magic == entryMagic && version == entryVersion
        && checksum == QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
    if (!intact) {
        QFile::remove(path);
        return std::nullopt;
    }
    CacheEntry entry;
    QDataStream fields(payload);
    qint32 status = 0;
    fields >> entry.key >> status >> entry.headers >> entry.body >> entry.varyRequestHeaders >> entry.storedAtMs;
    entry.status = status;
    entry.staleUntilMs = staleUntil;
    if (fields.status() != QDataStream::Ok) {
        QFile::remove(path);
        return std::nullopt;
    }
    if (entry.key != key) // a hash collision: not ours
        return std::nullopt;
    if (!entry.isUsable(nowMs())) {
        QFile::remove(path);
        return std::nullopt;
    }
    return entry;
}

bool ResponseCacheStore::put(const CacheEntry &entry)
{
    QByteArray payload;
    {
        QDataStream fields(&payload, QIODevice::WriteOnly);
        fields << entry.key << qint32(entry.status) << entry.headers << entry.body << entry.varyRequestHeaders
               << entry.storedAtMs;
    }
    QDir().mkpath(m_directory);
    // Written beside and renamed into place: a kill leaves the old entry or the new one. Not
    // synced to disk: an entry torn by a power cut fails its checksum and is dropped, while a
    // sync held the UI thread for every response (tens of ms each on a TV box's flash).
    const QString path = fileFor(entry.key);
    const QString part = path + QStringLiteral(".part");
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream out(&file);
    out << entryMagic << entryVersion << qint64(entry.staleUntilMs) << payload
        << QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
    file.close();
    const bool written = out.status() == QDataStream::Ok && file.error() == QFileDevice::NoError;
    if (!written || std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

void ResponseCacheStore::remove(const QString &key) { QFile::remove(fileFor(key)); }

void ResponseCacheStore::clear()
{
    QDir dir(m_directory);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
}

int ResponseCacheStore::count() const
{
    return int(QDir(m_directory).entryList({QStringLiteral("*") + QLatin1String(entrySuffix)}, QDir::Files).size());
}

void ResponseCacheStore::setClock(std::function<qint64()> msSinceEpoch) { clockOverride() = std::move(msSinceEpoch); }

qint64 ResponseCacheStore::nowMs()
{
    const auto &clock = clockOverride();
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

// ---- interceptor --------------------------------------------------------------------------

QString ResponseCacheInterceptor::keyFor(const ApiRequest &request)
{
    QString key = request.cacheKey();
    const QByteArray authorization = headerValue(request.headers, "authorization");
    if (!authorization.isEmpty())
        key += QStringLiteral("\n#credential:")
            + QString::fromLatin1(QCryptographicHash::hash(authorization, QCryptographicHash::Sha256).toHex());
    return key;
}

namespace {
bool appliesTo(const ApiRequest &request)
{
    const auto &cache = request.options.cache;
    return cache && cache->store && cache->policy == CachePolicy::Standard && request.method == "GET";
}
} // namespace

std::optional<ApiResponse> ResponseCacheInterceptor::onRequest(ApiRequest &request)
{
    if (!appliesTo(request))
        return std::nullopt;
    const CacheControl requestControl = CacheControl::parse(headerValue(request.headers, "cache-control"));
    if (requestControl.noStore)
        return std::nullopt;
    auto &store = *request.options.cache->store;
    const auto entry = store.get(keyFor(request));
    if (!entry)
        return std::nullopt;
    const qint64 now = ResponseCacheStore::nowMs();
    if (!isUsableUnder(*entry, *request.options.cache, now) || !varyMatches(*entry, request))
        return std::nullopt;
    if (!requestControl.noCache && entry->isFresh(now))
        return responseFrom(*entry);
    // Stale: ask the server whether the stored answer still holds.
    const QByteArray etag = headerValue(entry->headers, "etag");
    const QByteArray lastModified = headerValue(entry->headers, "last-modified");
    if (!etag.isEmpty() && !hasHeader(request.headers, "if-none-match"))
        setHeader(request.headers, "If-None-Match", etag);
    if (!lastModified.isEmpty() && !hasHeader(request.headers, "if-modified-since"))
        setHeader(request.headers, "If-Modified-Since", lastModified);
    return std::nullopt;
}

void ResponseCacheInterceptor::onResponse(const ApiRequest &request, ApiResponse &response)
{
    if (!appliesTo(request) || response.fromCache)
        return;
    const auto &options = *request.options.cache;
    auto &store = *options.store;
    const QString key = keyFor(request);
    const qint64 now = ResponseCacheStore::nowMs();
    const qint64 staleUntil = options.maxStale ? now + options.maxStale->count() * 1000 : 0;

    if (response.status == 304) {
        auto entry = store.get(key);
        if (!entry)
            return;
        static const QByteArray keepStored[] = {"content-length", "content-encoding", "transfer-encoding",
                                                "content-type", "content-range"};
        for (const auto &[name, value] : response.headers) {
            const QByteArray lower = name.toLower();
            if (std::find(std::begin(keepStored), std::end(keepStored), lower) == std::end(keepStored))
                setHeader(entry->headers, name, value);
        }
        entry->storedAtMs = now;
        entry->staleUntilMs = staleUntil;
        store.put(*entry);
        response = responseFrom(*entry);
        return;
    }

    if (!cacheableStatuses.contains(response.status))
        return;
    if (CacheControl::parse(headerValue(request.headers, "cache-control")).noStore
        || CacheControl::parse(response.header("cache-control")).noStore)
        return;
    CacheEntry entry;
    entry.key = key;
    entry.status = response.status;
    entry.headers = response.headers;
    entry.body = response.body;
    for (const QByteArray &name : varyNames(response.headers)) {
        if (name == "*")
            return;
        if (hasHeader(request.headers, name))
            entry.varyRequestHeaders.emplace_back(name, headerValue(request.headers, name));
    }
    entry.storedAtMs = now;
    entry.staleUntilMs = staleUntil;
    store.put(entry);
}

std::optional<ApiResponse> ResponseCacheInterceptor::onError(const ApiRequest &request, const ApiError &error)
{
    if (!appliesTo(request) || error.kind() == ApiError::Kind::Cancelled)
        return std::nullopt;
    const auto &options = *request.options.cache;
    if (!options.hitCacheOnErrorExcept)
        return std::nullopt;
    if (error.hasResponse() && options.hitCacheOnErrorExcept->contains(error.status()))
        return std::nullopt;
    const auto entry = options.store->get(keyFor(request));
    if (!entry || !isUsableUnder(*entry, options, ResponseCacheStore::nowMs()) || !varyMatches(*entry, request))
        return std::nullopt;
    return responseFrom(*entry);
}

} // namespace velmora
