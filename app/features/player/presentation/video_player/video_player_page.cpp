#include "features/player/presentation/video_player/video_player_page.h"

#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "features/player/presentation/core/hls_master_read_ahead.h"
#include "features/player/presentation/core/player_page.h"
#include "features/player/presentation/server_selector/early_lookups.h"
#include "features/player/presentation/server_selector/server_selector_helper.h"
#include "features/player/presentation/video_player/player_bloc.h"
#include "features/player/presentation/video_player/player_stream_source.h"

namespace velmora {

bool isOfflinePlay(const RoutePage &page)
{
    return page.startEvent().value(QStringLiteral("isOffline")).toBool();
}

std::shared_ptr<PlayerBloc> startVideoPlayerLookup(const QVariantMap &startEvent)
{
    std::shared_ptr<PlayerBloc> bloc = sl.get<PlayerBloc>();
    HlsMasterReadAhead::follow<PlayerStreamSource>(*bloc);
    bloc->add(PlayerInitializeRequested::fromMap(startEvent));
    return bloc;
}

PlayerCore *buildVideoPlayerPage(RoutePage &page, std::function<SettingsBloc *()> settings, const QString &screenUrl)
{
    const std::shared_ptr<PlayerBloc> bloc =
        EarlyLookups::takeOrStart<PlayerBloc>(page.path(), page.startEvent(), &startVideoPlayerLookup);
    page.own(bloc);

    // A failed stream gives way to the next source at once; the error view comes when none is left.
    PlayerRules rules;
    rules.onLoadFailure = PlayerRules::LoadFailure::TryNext;
    return buildPlayerPage(page, std::make_unique<PlayerStreamSource>(bloc), std::move(rules), std::move(settings),
                           screenUrl.isEmpty() ? QString::fromLatin1(PlaybackPlayerInfo::of(PlaybackPlayer::Server2).screen)
                                               : screenUrl);
}

} // namespace velmora
