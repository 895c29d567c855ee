#pragma once

// Status keys that player states carry; screens turn them into text with localizedPlayerStatus.

#include <QString>

#include <optional>

namespace velmora {

class AppLocalizations;

enum class PlayerStatusKey {
    loadingAllStreams,
    loadingServer,
    fetchingSourceStreams,
    noActiveServers,
    noStreamSources,
    noSourcesFromServer,
    couldNotResolveServer,
    failedToCreateSession,
    failedToInitialize,
    failedToInitializeSource,
    noPlayableSourceStreams,
    playbackFailedSourceStreams,
    playbackFailedAllStreams,
};

// The catalogue's message for the key; an absent name or error is the empty text. Never fails.
QString localizedPlayerStatus(const AppLocalizations &messages, PlayerStatusKey key,
                              const std::optional<QString> &name = std::nullopt,
                              const std::optional<QString> &error = std::nullopt);

} // namespace velmora
