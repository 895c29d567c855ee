#include "program/route_pages.h"

#include "core/router/app_router.h"
#include "features/moviebox_player/presentation/moviebox_player_page.h"
#include "features/player/presentation/video_player/video_player_page.h"
#include "features/settings/presentation/settings_bloc.h"
#include "features/streaming_server/presentation/streaming_server_bloc.h"
#include "features/varavir_player/presentation/varavir_player_page.h"
#include "program/app_providers.h"

namespace velmora {

namespace {

// The root's settings state machine; none on TV.
SettingsBloc *providedSettings()
{
    AppProviders *providers = AppProviders::current();
    return providers ? qobject_cast<SettingsBloc *>(providers->read(QStringLiteral("SettingsBloc"))) : nullptr;
}

// The film of the embed player's sample page (the sample address shows it too).
constexpr int sampleEmbedMovieId = 550;

// Without an address the embed player shows one film on the first web player of the root's
// list, else the fixed sample page.
QString defaultEmbedAddress()
{
    const StreamingServerBloc *players = providedWebPlayers();
    if (const auto *loaded = players ? players->stateAs<StreamingServerLoaded>() : nullptr)
        for (const WebPlayer &player : loaded->players)
            if (const QString address = player.embedUrl(QStringLiteral("movie"), sampleEmbedMovieId); !address.isEmpty())
                return address;
    return sampleEmbedAddress();
}

void buildEmbedPlayerPage(RoutePage &page)
{
    const QVariant given = page.extra();
    if (given.typeId() != QMetaType::QString || given.toString().isEmpty())
        page.setArgument(QStringLiteral("url"), defaultEmbedAddress());
    page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/Player/embed_player/VideoEmbedPlayerScreen.qml"));
}

} // namespace

StreamingServerBloc *providedWebPlayers()
{
    AppProviders *providers = AppProviders::current();
    return providers ? qobject_cast<StreamingServerBloc *>(providers->read(QStringLiteral("StreamingServerBloc"))) : nullptr;
}

AudioPreferences currentAudioPreferences()
{
    const SettingsBloc *settings = providedSettings();
    if (!settings || settings->isClosed())
        return {};
    return {settings->preferredAudioLanguage(), settings->lastSelectedAudioLanguage()};
}

void buildRoutePage(RoutePage &page)
{
    // Each route gets its screen here as its feature lands: page.setScreen(qrc URL), its
    // state machines from sl through page.own(sl.get<...>()), and the first event from
    // page.startEvent(). Until then every route shows the placeholder page with its name.
    if (page.path() == QLatin1String("/moviebox-player"))
        buildMovieBoxPlayerPage(page, &providedSettings);
    else if (page.path() == QLatin1String("/varavir-player"))
        buildVaravirPlayerPage(page, &providedSettings);
    else if (page.path() == QLatin1String("/player"))
        buildVideoPlayerPage(page, &providedSettings);
    else if (page.path() == QLatin1String("/embed-player"))
        buildEmbedPlayerPage(page);
}

void installRoutePages(AppRouter &router)
{
    router.setPageBuilder(&buildRoutePage);
    router.setAudioPreferencesReader(&currentAudioPreferences);
    // The four tabs' first pages were made with the router: made again, with their screens.
    router.reset();
}

} // namespace velmora
