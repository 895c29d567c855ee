#pragma once

// The one client of the MovieBox streams service (under MOVIE_URL): the streams of a film or
// episode with the subtitles that come with them, the subtitle service's tracks for the
// player, and the episode counts of a series' seasons. Nothing here throws: a failed
// lookup is an empty answer.

#include "core/api/api_client.h"
#include "core/playback/subtitle_cache_service.h"
#include "core/playback/subtitle_fetch_retry.h"
#include "features/moviebox_player/data/moviebox_source.h"
#include "features/player/data/streaming_repository.h"

#include <QCoroTask>
#include <QMap>

#include <chrono>
#include <memory>
#include <optional>

namespace velmora {

class MovieBoxStreamingRepository {
public:
    static constexpr std::chrono::seconds streamsStaleness{10800};
    static constexpr std::chrono::milliseconds streamsConnectTimeout{10000};
    static constexpr std::chrono::milliseconds streamsReceiveTimeout{20000};

    // The downloads build one without a subtitle cache.
    explicit MovieBoxStreamingRepository(std::shared_ptr<ApiClient> client,
                                         std::shared_ptr<SubtitleCacheService> subtitleCache = nullptr);

    // `title` and `year` are accepted and not sent. Season and episode go out for "tv" only.
    QCoro::Task<MovieBoxStreamsResult> getStreams(int tmdbId, QString mediaType, QString title, QString year,
                                                  std::optional<int> season, std::optional<int> episode);
    // The subtitle service's tracks, from the cache when it holds them, else fetched with
    // retries; a non-empty list is cached for an hour.
    QCoro::Task<SubtitleSourceList> getSubtitles(int mediaId, QString mediaType, std::optional<int> season,
                                                 std::optional<int> episode,
                                                 std::optional<CancelToken> cancelToken = std::nullopt);
    QCoro::Task<QMap<int, int>> getSeasonEpisodeCounts(int tmdbId);

    // The subtitles beside the streams in an answer ("subtitles" value).
    static SubtitleSourceList parseEmbeddedSubtitles(const QJsonValue &value);
    // "srt", "vtt", "ass", "ssa" or "sub" by the address's path; "srt" when none shows.
    static QString subtitleFormatFromUrl(const QString &url);
    // The same value for the same text in every run (ids are remembered across runs).
    static quint32 stableHash(const QString &text);

    // MOVIE_URL, read on first use and kept; a missing entry throws DotEnvError and is read
    // again next time.
    static QString baseUrl();
    static void resetBaseUrl(); // tests: forget the kept address

    // The pause between subtitle attempts (tests shorten it).
    void setRetrySleeper(SubtitleFetchRetrySleeper sleeper) { m_sleeper = std::move(sleeper); }

private:
    static QCoro::Task<SubtitleSourceList> fetchSubtitles(std::shared_ptr<StreamingRepository> server,
                                                          QString address, std::optional<CancelToken> cancelToken);

    std::shared_ptr<ApiClient> m_client;
    std::shared_ptr<SubtitleCacheService> m_subtitleCache;
    // The subtitle service's single lookup, shared with the main player; over our client.
    std::shared_ptr<StreamingRepository> m_subtitleServer;
    SubtitleFetchRetrySleeper m_sleeper;
};

} // namespace velmora
