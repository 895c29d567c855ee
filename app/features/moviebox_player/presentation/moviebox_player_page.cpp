#include "features/moviebox_player/presentation/moviebox_player_page.h"

#include "core/di/service_locator.h"
#include "core/playback/subtitle_selection_service.h"
#include "core/router/app_router.h"
#include "core/video/mpv_player_engine.h"
#include "couchmode/is_tv.h"
#include "features/ad_manager/presentation/ad_helper.h"
#include "features/intro_skip/presentation/intro_skip_bloc.h"
#include "features/library/presentation/library_bloc.h"
#include "features/moviebox_player/presentation/moviebox_player_bloc.h"
#include "features/moviebox_player/presentation/moviebox_stream_source.h"
#include "features/player/presentation/core/player_core.h"
#include "features/player/presentation/overlay/player_overlay_model.h"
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
         &L::defaultQuality},
        {QStringLiteral("quality"), Choice::Quality, QStringLiteral("hd"), &L::qualityLabel, &L::qualityLabel, 2,
         &L::autoLabel},
    };
    profile.dividerAfterEngines = true;
    return profile;
}

void buildMovieBoxPlayerPage(RoutePage &page, std::function<SettingsBloc *()> settings)
{
    const PlayerTitle title = PlayerTitle::fromArguments(page.arguments());
    const std::shared_ptr<MovieBoxPlayerBloc> bloc = sl.get<MovieBoxPlayerBloc>();
    page.own(bloc);
    IntroSkipBloc *introSkip = page.own(sl.get<IntroSkipBloc>());
    // The library lives with the process; the page keeps a hold on it while it is open.
    const std::shared_ptr<LibraryBloc> library = sl.get<LibraryBloc>();
    page.own(library);
    bloc->add(MovieBoxPlayerInitializeRequested::fromMap(page.startEvent()));

    PlayerRules rules;
    rules.beforeNextEpisode = &advertisingGate;
    PlayerEnvironment environment;
    environment.introSkip = introSkip;
    environment.settings = std::make_shared<AppPlayerSettings>(std::move(settings), sl.get<SettingsRepository>());
    environment.subtitleSelection = sl.get<SubtitleSelectionService>();
    environment.isTv = &isTvSession;

    // Made while the stream lookup is on its way, so both costs overlap.
    auto engine = std::make_shared<MpvPlayerEngine>();
    PlayerCore *core = page.own(std::make_shared<PlayerCore>(title, engine, *library,
                                                             std::make_unique<MovieBoxStreamSource>(bloc),
                                                             std::move(rules), std::move(environment)));
    core->start();
    PlayerOverlayModel *overlay =
        page.own(std::make_shared<PlayerOverlayModel>(*core, movieBoxOverlayProfile(), &isTvSession));

    RouteArguments arguments;
    arguments.screen = {{QStringLiteral("core"), QVariant::fromValue(core)},
                        {QStringLiteral("overlay"), QVariant::fromValue(overlay)},
                        {QStringLiteral("introSkip"), QVariant::fromValue(introSkip)}};
    arguments.startEvent = page.startEvent();
    page.setArguments(std::move(arguments));
    page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/MovieBoxPlayer/presentation/MovieBoxPlayerScreen.qml"));
}

} // namespace velmora
