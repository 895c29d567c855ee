#include "features/moviebox_player/presentation/moviebox_player_page.h"

#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/ads/presentation/ad_helper.h"
#include "features/moviebox_player/presentation/moviebox_player_bloc.h"
#include "features/moviebox_player/presentation/moviebox_stream_source.h"
#include "features/player/presentation/core/hls_master_read_ahead.h"
#include "features/player/presentation/core/player_page.h"
#include "features/player/presentation/server_selector/early_lookups.h"
#include "features/player/presentation/server_selector/server_selector_helper.h"
#include "features/player/presentation/overlay/player_overlay_model.h"

namespace velmora {

namespace {

QCoro::Task<> advertisingGate()
{
    co_await AdHelper::show();
}

} // namespace

OverlayProfile movieBoxOverlayProfile()
{
    using Choice = StreamSource::Choice;
    using L = AppLocalizations;
    OverlayProfile profile;
    profile.engineKey = QString::fromLatin1(engines::movieBox);
    profile.sections = {
        {QStringLiteral("source"), Choice::Source, QStringLiteral("music_note"), &L::audioTrack, &L::sourceLabel, 2,
         &L::defaultQuality, &L::audioLabel},
        {QStringLiteral("quality"), Choice::Quality, QStringLiteral("hd"), &L::qualityLabel, &L::qualityLabel, 2,
         &L::autoLabel},
    };
    profile.dividerAfterEngines = true;
    return profile;
}

std::shared_ptr<MovieBoxPlayerBloc> startMovieBoxLookup(const QVariantMap &startEvent)
{
    std::shared_ptr<MovieBoxPlayerBloc> bloc = sl.get<MovieBoxPlayerBloc>();
    HlsMasterReadAhead::follow<MovieBoxStreamSource>(*bloc);
    bloc->add(MovieBoxPlayerInitializeRequested::fromMap(startEvent));
    return bloc;
}

void buildMovieBoxPlayerPage(RoutePage &page, std::function<SettingsBloc *()> settings)
{
    const std::shared_ptr<MovieBoxPlayerBloc> bloc =
        EarlyLookups::takeOrStart<MovieBoxPlayerBloc>(page.path(), page.startEvent(), &startMovieBoxLookup);
    page.own(bloc);

    PlayerRules rules;
    rules.beforeNextEpisode = &advertisingGate;
    PlayerCore *core =
        buildPlayerPage(page, std::make_unique<MovieBoxStreamSource>(bloc), std::move(rules), std::move(settings),
                        QString::fromLatin1(PlaybackPlayerInfo::of(PlaybackPlayer::Native).screen));
    PlayerOverlayModel::addTo(page, *core, movieBoxOverlayProfile());
}

} // namespace velmora
