#include "features/player/presentation/video_player/video_player_page.h"

#include "core/di/service_locator.h"
#include "core/playback/subtitle_selection_service.h"
#include "core/router/app_router.h"
#include "core/video/mpv_player_engine.h"
#include "couchmode/is_tv.h"
#include "features/intro_skip/presentation/intro_skip_bloc.h"
#include "features/library/presentation/library_bloc.h"
#include "features/player/presentation/core/player_core.h"
#include "features/player/presentation/video_player/player_bloc.h"
#include "features/player/presentation/video_player/player_stream_source.h"
#include "features/settings/data/settings_repository.h"

namespace velmora {

namespace {

bool isTvSession()
{
    try {
        return IsTv::instance().isTv();
    } catch (const std::exception &) {
        return false; // an answer not known counts as not TV
    }
}

} // namespace

void buildVideoPlayerPage(RoutePage &page, std::function<SettingsBloc *()> settings)
{
    const PlayerTitle title = PlayerTitle::fromArguments(page.arguments());
    const std::shared_ptr<PlayerBloc> bloc = sl.get<PlayerBloc>();
    page.own(bloc);
    IntroSkipBloc *introSkip = page.own(sl.get<IntroSkipBloc>());
    // The library lives with the process; the page keeps a hold on it while it is open.
    const std::shared_ptr<LibraryBloc> library = sl.get<LibraryBloc>();
    page.own(library);
    bloc->add(PlayerInitializeRequested::fromMap(page.startEvent()));

    // A failed stream gives way to the next source at once; the error view comes when none is left.
    PlayerRules rules;
    rules.onLoadFailure = PlayerRules::LoadFailure::TryNext;
    PlayerEnvironment environment;
    environment.introSkip = introSkip;
    environment.settings = std::make_shared<AppPlayerSettings>(std::move(settings), sl.get<SettingsRepository>());
    environment.subtitleSelection = sl.get<SubtitleSelectionService>();
    environment.isTv = &isTvSession;

    // Made while the stream lookup is on its way, so both costs overlap.
    auto engine = std::make_shared<MpvPlayerEngine>();
    PlayerCore *core = page.own(std::make_shared<PlayerCore>(title, engine, *library,
                                                             std::make_unique<PlayerStreamSource>(bloc),
                                                             std::move(rules), std::move(environment)));
    core->start();

    RouteArguments arguments;
    arguments.screen = {{QStringLiteral("core"), QVariant::fromValue(core)},
                        {QStringLiteral("introSkip"), QVariant::fromValue(introSkip)}};
    arguments.startEvent = page.startEvent();
    page.setArguments(std::move(arguments));
    page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/Player/video_player/VideoPlayerScreen.qml"));
}

} // namespace velmora
