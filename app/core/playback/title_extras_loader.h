#pragma once

// The subtitle tracks and season counts a player loads beside its stream lookup, each handed
// to its state machine as a "loaded" event ({start, tracks, counts}) that the machine drops
// when a newer start has come. A failed load hands nothing on: the player plays without it.
// A start's track fetch is cancelled when the next one fetches its own, or on cancel().

#include "core/api/api_options.h"
#include "core/playback/source_player_support.h"
#include "core/playback/subtitle_source.h"

#include <QCoroTask>
#include <QMap>

#include <exception>
#include <memory>
#include <optional>

namespace velmora {

class TitleExtrasLoader {
public:
    void cancel()
    {
        if (m_token)
            m_token->cancel();
        m_token.reset();
    }

    // The tracks of the film or episode of start `operation`.
    template <typename Loaded, typename Target, typename Repository>
    QCoro::Task<> subtitles(Target *target, std::shared_ptr<Repository> repository, int operation,
                            const SourcePlayerStartArguments &title)
    {
        cancel();
        CancelToken token;
        m_token = token;
        return fetchSubtitles<Loaded>(target, std::move(repository), operation, title.mediaId, title.mediaType,
                                      title.seasonNumber, title.episodeNumber, token);
    }

    // The episode counts of the seasons of series `seriesId`, for start `operation`.
    template <typename Loaded, typename Target, typename Repository>
    static QCoro::Task<> seasonCounts(Target *target, std::shared_ptr<Repository> repository, int operation,
                                      int seriesId)
    {
        try {
            auto lookup = repository->getSeasonEpisodeCounts(seriesId);
            QMap<int, int> counts = co_await std::move(lookup);
            target->add(Loaded{operation, std::nullopt, std::move(counts)});
        } catch (const std::exception &) {
        }
    }

private:
    template <typename Loaded, typename Target, typename Repository>
    static QCoro::Task<> fetchSubtitles(Target *target, std::shared_ptr<Repository> repository, int operation,
                                        int mediaId, QString mediaType, std::optional<int> season,
                                        std::optional<int> episode, CancelToken token)
    {
        try {
            auto lookup = repository->getSubtitles(mediaId, mediaType, season, episode, token);
            SubtitleSourceList list = co_await std::move(lookup);
            target->add(Loaded{operation, std::move(list), std::nullopt});
        } catch (const std::exception &) {
        }
    }

    std::optional<CancelToken> m_token;
};

} // namespace velmora
