#include "features/player/presentation/core/next_episode.h"

namespace velmora {

std::optional<EpisodeRef> nextEpisodeTarget(bool isSeries, std::optional<int> season, std::optional<int> episode,
                                            const QMap<int, int> &seasonEpisodeCounts)
{
    if (!isSeries || !season || !episode)
        return std::nullopt;
    const int count = seasonEpisodeCounts.value(*season, 0);
    if (count <= 0)
        return std::nullopt;
    if (*episode < count)
        return EpisodeRef{*season, *episode + 1};
    for (auto it = seasonEpisodeCounts.upperBound(*season); it != seasonEpisodeCounts.end(); ++it)
        if (it.value() > 0)
            return EpisodeRef{it.key(), 1};
    return std::nullopt;
}

} // namespace velmora
