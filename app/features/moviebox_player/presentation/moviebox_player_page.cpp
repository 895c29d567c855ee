#include "features/moviebox_player/presentation/moviebox_player_page.h"

#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "features/ad_manager/presentation/ad_helper.h"
#include "features/moviebox_player/presentation/moviebox_player_bloc.h"
#include "features/moviebox_player/presentation/moviebox_stream_source.h"
#include "features/player/presentation/core/player_page.h"

namespace velmora {

namespace {

QCoro::Task<> advertisingGate()
{
    co_await AdHelper::show();
}

} // namespace

void buildMovieBoxPlayerPage(RoutePage &page, std::function<SettingsBloc *()> settings)
{
    const std::shared_ptr<MovieBoxPlayerBloc> bloc = sl.get<MovieBoxPlayerBloc>();
    page.own(bloc);
    bloc->add(MovieBoxPlayerInitializeRequested::fromMap(page.startEvent()));

    PlayerRules rules;
    rules.beforeNextEpisode = &advertisingGate;
    buildPlayerPage(page, std::make_unique<MovieBoxStreamSource>(bloc), std::move(rules), std::move(settings),
                    QStringLiteral("qrc:/qt/qml/Velmora/MovieBoxPlayer/presentation/MovieBoxPlayerScreen.qml"));
}

} // namespace velmora
