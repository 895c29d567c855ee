#pragma once

// The episode after the one playing: the next of the season while the season has more,
// else episode 1 of the first later season with episodes. Films have none.

#include <QMap>

#include <optional>

namespace velmora {

struct EpisodeRef {
    int season = 0;
    int episode = 0;
    friend bool operator==(const EpisodeRef &, const EpisodeRef &) = default;
};

std::optional<EpisodeRef> nextEpisodeTarget(bool isSeries, std::optional<int> season, std::optional<int> episode,
                                            const QMap<int, int> &seasonEpisodeCounts);

} // namespace velmora
