/*
 * Builds the requests for streams and subtitle tracks, waits for them in coroutines and turns the
 * answers into lists. Stream answers are parsed here, while subtitle lookups go from the cache to
 * the shared StreamingRepository through the retry helper and back into the cache. Both paths
 * catch std::exception and return an empty value, so a caller cannot tell a failure from nothing
 * found. The base address is kept once for the whole process, not per instance.
 */
#include "features/moviebox_player/data/moviebox_streaming_repository.h"

#include "core/constants/api_constants.h"
#include "core/constants/dot_env.h"
#include "core/playback/source_player_support.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>

namespace velmora {

namespace {

std::optional<QString> &keptBaseUrl()
{
    static std::optional<QString> value;
    return value;
}

// "size" as an integer: whole numbers as they are, other numbers truncated, texts parsed.
std::optional<qint64> sizeOf(const QJsonValue &value)
{
    if (value.isDouble()) {
        // Truncation goes toward zero, so 1536.9 gives 1536. Below 9e15 a double holds each
        // integer exactly and the cast fits qint64; NaN and infinity fail the finite test.
        const double d = std::trunc(value.toDouble());
        if (std::isfinite(d) && std::abs(d) < 9e15)
            return qint64(d);
        return std::nullopt;
    }
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    bool ok = false;
    // The whole text must be an integer: "2048" gives 2048, while "2 MB" gives no size.
    const qint64 parsed = sourceJsonText(value).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

} // namespace

// The subtitle lookup is built from m_client because the parameter has been moved from by then.
// This relies on m_client being declared before m_subtitleServer, as members are initialised in
// declaration order.
MovieBoxStreamingRepository::MovieBoxStreamingRepository(std::shared_ptr<ApiClient> client,
                                                         std::shared_ptr<SubtitleCacheService> subtitleCache)
    : m_client(std::move(client)), m_subtitleCache(std::move(subtitleCache)),
      m_subtitleServer(std::make_shared<StreamingRepository>(m_client, nullptr))
{
}

QString MovieBoxStreamingRepository::baseUrl()
{
    auto &kept = keptBaseUrl();
    if (!kept) {
        const QString key = QStringLiteral("MOVIE_URL");
        if (!DotEnv::contains(key))
            throw DotEnvError("MOVIE_URL is not configured");
        kept = DotEnv::get(key);
    }
    return *kept;
}

void MovieBoxStreamingRepository::resetBaseUrl() { keptBaseUrl().reset(); }

quint32 MovieBoxStreamingRepository::stableHash(const QString &text)
{
    // FNV-1a over the UTF-8 bytes.
    quint32 hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        // Where char is signed, a byte such as 0xC3 would widen to 0xFFFFFFC3 and disturb the
        // upper bits. The cast keeps the hash, and the track ids made from it, equal on each
        // platform.
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

QString MovieBoxStreamingRepository::subtitleFormatFromUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    // Only the path counts, so "/get?file=a.vtt" falls through to "srt". Text that fails strict
    // parsing is searched whole.
    const QString path = (parsed.isValid() ? parsed.path() : url).toLower();
    // The extension may stand anywhere in the path, and the list order decides between several:
    // "/a.vtt/b.srt" gives "srt". Adding 1 to the pointer skips the dot.
    for (const char *extension : {".srt", ".vtt", ".ass", ".ssa", ".sub"})
        if (path.contains(QLatin1String(extension)))
            return QString::fromLatin1(extension + 1);
    return QStringLiteral("srt");
}

SubtitleSourceList MovieBoxStreamingRepository::parseEmbeddedSubtitles(const QJsonValue &value)
{
    SubtitleSourceList out;
    if (!value.isArray())
        return out;
    for (const QJsonValue &entry : value.toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonObject json = entry.toObject();
        const QString url = sourceJsonText(json.value(QLatin1String("url"))).trimmed();
        if (url.isEmpty())
            continue;
        const QString language = sourceJsonText(json.value(QLatin1String("language"))).trimmed();
        QString name = sourceJsonText(json.value(QLatin1String("name"))).trimmed();
        if (name.isEmpty())
            name = language;
        const QJsonValue resourceId = json.value(QLatin1String("resourceId"));
        const bool hasResource = !resourceId.isUndefined() && !resourceId.isNull();

        SubtitleSource track;
        // Language "en" with the resource id "77" gives "moviebox_en_77". Without a resource id
        // the hash of the url takes its place, so the same address and language give the same id
        // again.
        track.id = QStringLiteral("moviebox_") + (language.isEmpty() ? QStringLiteral("unknown") : language)
            + QLatin1Char('_') + (hasResource ? sourceJsonText(resourceId) : QString::number(stableHash(url)));
        track.provider = QStringLiteral("moviebox");
        track.providerId = sourceJsonText(json.value(QLatin1String("subjectId")));
        if (hasResource)
            track.fileId = sourceJsonText(resourceId);
        track.language = language;
        track.languageName = name;
        track.name = name;
        track.format = subtitleFormatFromUrl(url);
        track.url = url;
        track.trusted = true;
        track.score = 0.0;
        track.size = sizeOf(json.value(QLatin1String("size")));
        out << track;
    }
    return out;
}

QCoro::Task<MovieBoxStreamsResult> MovieBoxStreamingRepository::getStreams(int tmdbId, QString mediaType,
                                                                           QString title, QString year,
                                                                           std::optional<int> season,
                                                                           std::optional<int> episode)
{
    Q_UNUSED(title);
    Q_UNUSED(year);
    try {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("tmdbId"), QString::number(tmdbId));
        query.addQueryItem(QStringLiteral("type"), mediaType);
        if (mediaType == QLatin1String("tv")) {
            if (season)
                query.addQueryItem(QStringLiteral("season"), QString::number(*season));
            if (episode)
                query.addQueryItem(QStringLiteral("episode"), QString::number(*episode));
        }
        // baseUrl() throws when MOVIE_URL is missing; inside this try block that ends as an empty
        // result.
        const QString address = baseUrl() + QStringLiteral("/api/moviebox/streams?") + query.toString(QUrl::FullyEncoded);

        RequestOptions options;
        options.cache = CacheOptions::standard(streamsStaleness);
        options.connectTimeout = streamsConnectTimeout;
        options.receiveTimeout = streamsReceiveTimeout;
        // The local copy keeps the client alive in the coroutine frame while the request is
        // pending, even if this repository is destroyed meanwhile.
        std::shared_ptr<ApiClient> client = m_client;
        auto request = client->get(address, std::move(options));
        const ApiResponse response = co_await std::move(request);
        // A 304 is accepted like a 200, provided it comes with a body holding a JSON object.
        if ((response.status != 200 && response.status != 304) || response.body.isEmpty() || !response.json.isObject())
            co_return MovieBoxStreamsResult{};

        const QJsonObject body = response.json.toObject();
        MovieBoxStreamsResult result;
        result.subtitles = parseEmbeddedSubtitles(body.value(QLatin1String("subtitles")));
        // A missing or mistyped "streams" value becomes an empty array, so the subtitles can still
        // be returned alone.
        for (const QJsonValue &entry : body.value(QLatin1String("streams")).toArray()) {
            if (!entry.isObject())
                continue;
            MovieBoxSource source = MovieBoxSource::fromJson(entry.toObject());
            if (!source.url.trimmed().isEmpty())
                result.streams << std::move(source);
        }
        co_return result;
    } catch (const std::exception &) {
        co_return MovieBoxStreamsResult{};
    }
}

// Static, with its arguments taken by value, so an attempt under way needs nothing from the
// repository object.
QCoro::Task<SubtitleSourceList> MovieBoxStreamingRepository::fetchSubtitles(std::shared_ptr<StreamingRepository> server,
                                                                           QString address,
                                                                           std::optional<CancelToken> cancelToken)
{
    auto attempt = server->fetchSubtitlesOnce(address, cancelToken);
    SubtitleSourceList list = co_await std::move(attempt);
    // This runs within each attempt, so an answer whose tracks all lack an address reaches the
    // retry helper as an empty list.
    list.removeIf([](const SubtitleSource &track) { return track.url.trimmed().isEmpty(); });
    co_return list;
}

QCoro::Task<SubtitleSourceList> MovieBoxStreamingRepository::getSubtitles(int mediaId, QString mediaType,
                                                                         std::optional<int> season,
                                                                         std::optional<int> episode,
                                                                         std::optional<CancelToken> cancelToken)
{
    try {
        std::shared_ptr<SubtitleCacheService> cache = m_subtitleCache;
        if (cache)
            if (auto cached = cache->get(mediaId, mediaType, season, episode))
                co_return *cached;
        const QString address = StreamingRepository::subtitlesAddress(mediaId, mediaType, season, episode);
        std::shared_ptr<StreamingRepository> server = m_subtitleServer;
        // The lambda is not a coroutine itself. It passes its captures by value into the frame of
        // fetchSubtitles, so a running attempt does not depend on the lambda staying alive.
        SubtitleFetchRetry::Fetch fetch = [server, address, cancelToken] {
            return fetchSubtitles(server, address, cancelToken);
        };
        auto retried = SubtitleFetchRetry::run(std::move(fetch), cancelToken, {}, m_sleeper);
        SubtitleSourceList list = co_await std::move(retried);
        // An empty list is not stored, so the next request for this title asks the service again.
        if (cache && !list.isEmpty())
            cache->put(mediaId, mediaType, season, episode, list);
        co_return list;
    } catch (const std::exception &) {
        co_return {};
    }
}

QCoro::Task<QMap<int, int>> MovieBoxStreamingRepository::getSeasonEpisodeCounts(int tmdbId)
{
    auto counts = SeasonEpisodeCounts::fetch(m_client, tmdbId);
    co_return co_await std::move(counts);
}

} // namespace velmora
