#pragma once

// The main player's sources: the scraper's servers and their sources (under QORBI_URL), the
// subtitle list of a title (under SUBTITLE_URL, cached for an hour, fetched with retries)
// and the episode counts of a series' seasons.

#include "core/api/api_client.h"
#include "core/playback/subtitle_cache_service.h"
#include "core/playback/subtitle_fetch_retry.h"
#include "core/playback/subtitle_source.h"
#include "features/player/data/scraper_models.h"

#include <QCoroTask>
#include <QMap>

#include <memory>
#include <optional>

namespace velmora {

class StreamingRepository {
public:
    static constexpr std::chrono::seconds listStaleness{86400};

    StreamingRepository(std::shared_ptr<ApiClient> client, std::shared_ptr<SubtitleCacheService> subtitleCache);

    // Throws ApiError when the server list cannot be had.
    QCoro::Task<QList<ScraperServer>> getServers();
    // Never cached. Throws ApiError.
    QCoro::Task<QList<ScraperSource>> getSources(int serverId, int mediaId, QString mediaType,
                                                 std::optional<int> season, std::optional<int> episode);
    // Empty on any failure; a non-empty answer is cached for an hour.
    QCoro::Task<SubtitleSourceList> getSubtitles(std::optional<int> mediaId, QString mediaType,
                                                 std::optional<int> season, std::optional<int> episode,
                                                 std::optional<CancelToken> cancelToken = std::nullopt);
    // Season number to episode count (season 0, the specials, left out). Throws ApiError.
    QCoro::Task<QMap<int, int>> getSeasonEpisodeCounts(int seriesId);

    // One attempt of the subtitle lookup: empty when the answer is not 200 or has no list.
    QCoro::Task<SubtitleSourceList> fetchSubtitlesOnce(QString address, std::optional<CancelToken> cancelToken);
    static QString subtitlesAddress(int mediaId, const QString &mediaType, std::optional<int> season,
                                    std::optional<int> episode);

    // The pause between attempts (tests shorten it).
    void setRetrySleeper(SubtitleFetchRetrySleeper sleeper) { m_sleeper = std::move(sleeper); }

private:
    std::shared_ptr<ApiClient> m_client;
    std::shared_ptr<SubtitleCacheService> m_subtitleCache;
    SubtitleFetchRetrySleeper m_sleeper;
};

} // namespace velmora
