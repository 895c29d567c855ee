#include "program/route_pages.h"

#include "core/router/app_router.h"
#include "features/media_details/presentation/media_details_page.h"
#include "features/moviebox_player/presentation/moviebox_player_page.h"
#include "features/onboarding/presentation/pages/onboarding_page.h"
#include "features/player/presentation/video_player/video_player_page.h"
#include "features/settings/presentation/pages/settings_pages.h"
#include "features/settings/presentation/settings_bloc.h"
#include "features/streaming_server/presentation/streaming_server_bloc.h"
#include "features/varavir_player/presentation/varavir_player_page.h"
#include "program/app_providers.h"
#include "program/discovery_route_pages.h"

namespace velmora {

namespace {

// One of the root's app-wide state machines by type name; null where the root has none.
QObject *providedBloc(const QString &type)
{
    AppProviders *providers = AppProviders::current();
    return providers ? providers->read(type) : nullptr;
}

// The root's settings state machine; none on TV.
SettingsBloc *providedSettings()
{
    return qobject_cast<SettingsBloc *>(providedBloc(QStringLiteral("SettingsBloc")));
}

// The library's pages read the one LibraryBloc; the watchlist tab the root's WatchlistBloc.
void buildLibraryPage(RoutePage &page, const QString &screen)
{
    page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/Library/presentation/") + screen);
    provide(page, QStringLiteral("libraryBloc"), QStringLiteral("LibraryBloc"));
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

// The home tab reads the root's home, library and watchlist state machines.
void buildHomePage(RoutePage &page)
{
    page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/Home/presentation/HomeScreen.qml"));
    provide(page, QStringLiteral("homeBloc"), QStringLiteral("HomeBloc"));
    provide(page, QStringLiteral("libraryBloc"), QStringLiteral("LibraryBloc"));
    provide(page, QStringLiteral("watchlistBloc"), QStringLiteral("WatchlistBloc"));
}

} // namespace

StreamingServerBloc *providedWebPlayers()
{
    AppProviders *providers = AppProviders::current();
    return providers ? qobject_cast<StreamingServerBloc *>(providers->read(QStringLiteral("StreamingServerBloc"))) : nullptr;
}

void provide(RoutePage &page, const QString &argument, const QString &type)
{
    page.setDeferredArgument(argument, [type] { return QVariant::fromValue(providedBloc(type)); });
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
    const QString path = page.path();
    if (path == QLatin1String("/moviebox-player")) {
        buildMovieBoxPlayerPage(page, &providedSettings);
    } else if (path == QLatin1String("/")) {
        buildHomePage(page);
    } else if (path == QLatin1String("/varavir-player")) {
        buildVaravirPlayerPage(page, &providedSettings);
    } else if (isSettingsRoute(path)) {
        buildSettingsRoutePage(page, &providedBloc);
    } else if (path == QLatin1String("/onboarding")) {
        buildOnboardingPage(page, &providedBloc);
    } else if (path == QLatin1String("/library")) {
        buildLibraryPage(page, QStringLiteral("LibraryScreen.qml"));
    } else if (path == QLatin1String("/library/history")) {
        buildLibraryPage(page, QStringLiteral("WatchHistoryScreen.qml"));
    } else if (path == QLatin1String("/library/watchlist")) {
        page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/Watchlist/presentation/WatchlistScreen.qml"));
        provide(page, QStringLiteral("watchlistBloc"), QStringLiteral("WatchlistBloc"));
    } else if (path == QLatin1String("/playlist-details")) {
        page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/Playlist/presentation/PlaylistDetailsScreen.qml"));
        provide(page, QStringLiteral("libraryBloc"), QStringLiteral("LibraryBloc"));
    } else if (path == QLatin1String("/player")) {
        buildVideoPlayerPage(page, &providedSettings);
    } else if (path == QLatin1String("/embed-player")) {
        buildEmbedPlayerPage(page);
    } else if (path == QLatin1String("/media/:type/:id")) {
        buildMediaDetailsPage(page, &providedBloc);
    } else {
        buildDiscoveryRoutePage(page);
    }
}

void installRoutePages(AppRouter &router)
{
    router.setPageBuilder(&buildRoutePage);
    router.setAudioPreferencesReader(&currentAudioPreferences);
    // The four tabs' first pages were made with the router: made again, with their screens.
    router.reset();
}

} // namespace velmora
