/*
 * Builds the request addresses, awaits the client and turns the JSON into servers, sources,
 * subtitles and season counts, leaving out unusable entries instead of failing the whole list.
 * Server and season requests allow caching with listStaleness, which is one day; source and
 * subtitle requests do not, but subtitles have their own cache in front. Client errors reach the
 * caller, except that fetchSubtitlesOnce turns some into an empty list and passes the rest to the
 * retry loop.
 */
#include "features/player/data/streaming_repository.h"

#include "core/constants/api_constants.h"

#include <QJsonArray>
#include <QUrlQuery>

namespace velmora {

StreamingRepository::StreamingRepository(std::shared_ptr<ApiClient> client,
                                         std::shared_ptr<SubtitleCacheService> subtitleCache)
    : m_client(std::move(client)), m_subtitleCache(std::move(subtitleCache))
{
}

QCoro::Task<QList<ScraperServer>> StreamingRepository::getServers()
{
    RequestOptions options;
    options.cache = CacheOptions::standard(listStaleness);
    // The coroutine holds its own reference, so the client outlives the wait even if this
    // repository does not.
    std::shared_ptr<ApiClient> client = m_client;
    const QString url = ApiConstants::qorbiUrl() + QStringLiteral("/servers");
    auto request = client->get(url, options);
    const ApiResponse response = co_await std::move(request);
    const QJsonValue body = response.json;
    // The list may be the body itself or sit under "servers". Any other shape gives an empty
    // array, so the caller gets an empty list and no error.
    const QJsonArray list = body.isArray() ? body.toArray() : body.toObject().value(QLatin1String("servers")).toArray();
    QList<ScraperServer> servers;
    for (const auto &entry : list)
        if (entry.isObject())
            servers << ScraperServer::fromJson(entry.toObject());
    co_return servers;
}

QCoro::Task<QList<ScraperSource>> StreamingRepository::getSources(int serverId, int mediaId, QString mediaType,
                                                                  std::optional<int> season, std::optional<int> episode)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("tmdb_id"), QString::number(mediaId));
    query.addQueryItem(QStringLiteral("type"), mediaType);
    // Season and episode are sent for series only, each on its own if present. Server 3, title
    // 1399, season 1, episode 2 gives /sources/3?tmdb_id=1399&type=tv&season=1&episode=2.
    if (mediaType == QLatin1String("tv")) {
        if (season)
            query.addQueryItem(QStringLiteral("season"), QString::number(*season));
        if (episode)
            query.addQueryItem(QStringLiteral("episode"), QString::number(*episode));
    }
    const QString address = ApiConstants::qorbiUrl() + QStringLiteral("/sources/") + QString::number(serverId)
        + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
    RequestOptions options;
    options.cache = CacheOptions::noCache();
    std::shared_ptr<ApiClient> client = m_client;
    const ApiResponse response = co_await client->get(address, options);
    const QJsonValue body = response.json;
    const QJsonArray list = body.isArray() ? body.toArray() : body.toObject().value(QLatin1String("sources")).toArray();
    QList<ScraperSource> sources;
    for (const auto &entry : list) {
        if (!entry.isObject())
            continue;
        ScraperSource source = ScraperSource::fromJson(entry.toObject());
        // A source with a blank address cannot be played. Trimming serves the test only; the
        // stored address keeps its spaces.
        if (!source.url.trimmed().isEmpty())
            sources << source;
    }
    co_return sources;
}

QString StreamingRepository::subtitlesAddress(int mediaId, const QString &mediaType, std::optional<int> season,
                                              std::optional<int> episode)
{
    QString address = ApiConstants::subtitleUrl() + QLatin1Char('/') + mediaType + QLatin1Char('/') + QString::number(mediaId);
    // A missing number leaves its segment empty so the other keeps its position: series 1399 with
    // only episode 2 ends in /tv/1399//2. A film's address stops after the id.
    if (mediaType == QLatin1String("tv"))
        address += QLatin1Char('/') + (season ? QString::number(*season) : QString()) + QLatin1Char('/')
            + (episode ? QString::number(*episode) : QString());
    return address;
}

QCoro::Task<SubtitleSourceList> StreamingRepository::fetchSubtitlesOnce(QString address,
                                                                       std::optional<CancelToken> cancelToken)
{
    RequestOptions options;
    options.cache = CacheOptions::noCache();
    // The token goes to the request here and to the retry loop in getSubtitles, so cancelling is
    // known to both.
    options.cancelToken = cancelToken;
    std::shared_ptr<ApiClient> client = m_client;
    // Declared before the try so that the checks after it can read the answer.
    ApiResponse response;
    try {
        response = co_await client->get(address, options);
    } catch (const ApiError &error) {
        // A status answer means "no list" for this attempt; transport failures are retried.
        if (error.kind() == ApiError::Kind::HttpStatus || error.kind() == ApiError::Kind::BadJson)
            co_return {};
        // Rethrown so that the retry loop sees a failed attempt and not an empty result.
        throw;
    }
    if (response.status != 200 || !response.json.isObject())
        co_return {};
    // A missing or wrongly typed "subtitles" value reads as an empty array, which gives an empty
    // list.
    const QJsonValue list = response.json.toObject().value(QLatin1String("subtitles"));
    SubtitleSourceList out;
    for (const auto &entry : list.toArray())
        if (entry.isObject())
            out << SubtitleSource::fromJson(entry.toObject());
    co_return out;
}

QCoro::Task<SubtitleSourceList> StreamingRepository::getSubtitles(std::optional<int> mediaId, QString mediaType,
                                                                  std::optional<int> season, std::optional<int> episode,
                                                                  std::optional<CancelToken> cancelToken)
{
    // Without an id and a type there is neither a cache key nor an address, so no request is made.
    if (!mediaId || mediaType.isEmpty())
        co_return {};
    // The cache may be null; lookup and storing are then both skipped.
    std::shared_ptr<SubtitleCacheService> cache = m_subtitleCache;
    if (cache)
        if (auto cached = cache->get(*mediaId, mediaType, season, episode))
            co_return *cached;
    const QString address = subtitlesAddress(*mediaId, mediaType, season, episode);
    // Each call of the lambda starts a new attempt. Address and token are captured by value, but
    // this is a plain pointer, so the repository must stay alive until the retry loop has
    // finished.
    auto fetch = [this, address, cancelToken]() { return fetchSubtitlesOnce(address, cancelToken); };
    SubtitleSourceList list = co_await SubtitleFetchRetry::run(fetch, cancelToken, {}, m_sleeper);
    // An empty list may only mean a failed lookup. Storing it would hide subtitles from later
    // requests until the entry expired.
    if (cache && !list.isEmpty())
        cache->put(*mediaId, mediaType, season, episode, list);
    co_return list;
}

QCoro::Task<QMap<int, int>> StreamingRepository::getSeasonEpisodeCounts(int seriesId)
{
    RequestOptions options;
    options.cache = CacheOptions::standard(listStaleness);
    std::shared_ptr<ApiClient> client = m_client;
    const ApiResponse response = co_await client->get(ApiConstants::seriesSeasons(seriesId), options);
    QMap<int, int> counts;
    for (const auto &entry : response.json.toObject().value(QLatin1String("seasons")).toArray()) {
        const QJsonObject season = entry.toObject();
        // The -1 makes an entry without a season number fail the test below. Seasons 0, 1 and 2
        // with 5, 10 and 0 episodes leave only 1 with 10.
        const int number = season.value(QLatin1String("season_number")).toInt(-1);
        const int episodes = season.value(QLatin1String("episode_count")).toInt(0);
        if (number > 0 && episodes > 0)
            counts.insert(number, episodes);
    }
    co_return counts;
}

} // namespace velmora
