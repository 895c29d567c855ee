#pragma once

// Status keys that player states carry; screens turn them into text with localizedPlayerStatus.

#include <QString>

#include <exception>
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

// Why a lookup failed, as the user is told it; the exception's own text is for logs only.
enum class PlayerFailureCause {
    none,
    unreachable, // no answer: refused, timed out, no network
    badAnswer,   // an answer that could not be used, or anything else that went wrong
};

PlayerFailureCause playerFailureCauseOf(const std::exception &error);

// The catalogue's message for the key; an absent name is the empty text. Never fails.
QString localizedPlayerStatus(const AppLocalizations &messages, PlayerStatusKey key,
                              const std::optional<QString> &name = std::nullopt,
                              PlayerFailureCause cause = PlayerFailureCause::none);

} // namespace velmora
