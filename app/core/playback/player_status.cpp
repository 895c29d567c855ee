#include "core/playback/player_status.h"

#include "core/api/api_error.h"
#include "l10n/app_localizations.h"

namespace velmora {

PlayerFailureCause playerFailureCauseOf(const std::exception &error)
{
    const auto *api = dynamic_cast<const ApiError *>(&error);
    if (api && (api->kind() == ApiError::Kind::Connection || api->kind() == ApiError::Kind::Timeout))
        return PlayerFailureCause::unreachable;
    return PlayerFailureCause::badAnswer;
}

namespace {

QString causeText(const AppLocalizations &messages, PlayerFailureCause cause)
{
    switch (cause) {
    case PlayerFailureCause::none: return QString();
    case PlayerFailureCause::unreachable: return messages.streamServersUnreachable();
    case PlayerFailureCause::badAnswer: return messages.streamServersBadAnswer();
    }
    return QString();
}

} // namespace

QString localizedPlayerStatus(const AppLocalizations &messages, PlayerStatusKey key,
                              const std::optional<QString> &name, PlayerFailureCause cause)
{
    const QString n = name.value_or(QString());
    const QString e = causeText(messages, cause);
    switch (key) {
    case PlayerStatusKey::loadingAllStreams: return messages.loadingAllStreams();
    case PlayerStatusKey::loadingServer: return messages.loadingServer(n);
    case PlayerStatusKey::fetchingSourceStreams: return messages.fetchingSourceStreams(n);
    case PlayerStatusKey::noActiveServers: return messages.noActiveServers();
    case PlayerStatusKey::noStreamSources: return messages.noStreamSources();
    case PlayerStatusKey::noSourcesFromServer: return messages.noSourcesFromServer(n);
    case PlayerStatusKey::couldNotResolveServer: return messages.couldNotResolveServer(n);
    case PlayerStatusKey::failedToCreateSession: return messages.failedToCreateSession();
    case PlayerStatusKey::failedToInitialize: return messages.failedToInitializePlayer(e);
    case PlayerStatusKey::failedToInitializeSource: return messages.failedToInitializeSource(n, e);
    case PlayerStatusKey::noPlayableSourceStreams: return messages.noPlayableSourceStreams(n);
    case PlayerStatusKey::playbackFailedSourceStreams: return messages.playbackFailedSourceStreams(n);
    case PlayerStatusKey::playbackFailedAllStreams: return messages.playbackFailedAllStreams();
    }
    return QString();
}

} // namespace velmora
