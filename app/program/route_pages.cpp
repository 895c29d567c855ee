#include "program/route_pages.h"

#include "core/di/service_locator.h"
#include "core/library/library_bloc.h"
#include "core/router/app_router.h"
#include "core/services/localized_title_service.h"
#include "core/watchlist/watchlist_bloc.h"
#include "features/downloads/presentation/bloc/downloads_offline_titles.h"
#include "features/downloads/presentation/downloads_page.h"
#include "features/home/presentation/customization/home_customization_page.h"
#include "features/home/presentation/home_bloc.h"
#include "features/media_details/presentation/media_details_page.h"
#include "features/movie_collection/presentation/movie_collection_bloc.h"
#include "features/moviebox_player/presentation/moviebox_player_bloc.h"
#include "features/moviebox_player/presentation/moviebox_player_page.h"
#include "features/onboarding/presentation/pages/onboarding_page.h"
#include "features/person_details/presentation/person_details_bloc.h"
#include "features/player/presentation/overlay/offline_player_page.h"
#include "features/player/presentation/server_selector/early_lookups.h"
#include "features/player/presentation/video_player/player_bloc.h"
#include "features/player/presentation/video_player/video_player_page.h"
#include "features/settings/presentation/pages/settings_pages.h"
#include "core/settings/settings_bloc.h"
#include "features/player/streaming_server/presentation/streaming_server_bloc.h"
#include "features/varavir_player/presentation/varavir_player_bloc.h"
#include "features/varavir_player/presentation/varavir_player_page.h"
#include "program/app_providers.h"
#include "program/discovery_route_pages.h"

#include <QPointer>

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

template <typename T>
QPointer<T> providedAs(const char *type)
{
    return qobject_cast<T *>(providedBloc(QString::fromLatin1(type)));
}

template <typename T, typename Event>
std::function<void()> sender(QPointer<T> bloc)
{
    return [bloc] {
        if (bloc && !bloc->isClosed())
            bloc->add(Event{});
    };
}

// The metadata fan-out over the root's home, library and watchlist state machines and the
// registry's title re-localisation; a target that is gone by then is skipped.
MetadataLocaleTargets metadataLocaleTargets()
{
    const QPointer<HomeBloc> home = providedAs<HomeBloc>("HomeBloc");
    MetadataLocaleTargets targets;
    targets.refreshHome = [home](const QString &code) {
        if (home && !home->isClosed())
            home->add(HomeRefreshRequested{code});
    };
    if (sl.isRegistered<LocalizedTitleService>()) {
        std::shared_ptr<LocalizedTitleService> titles = sl.get<LocalizedTitleService>();
        targets.refreshTitles = [titles](QString code) { return titles->refreshStaleTitles(code); };
    }
    targets.updateContinueWatching = sender<HomeBloc, HomeUpdateContinueWatchingRequested>(home);
    targets.reloadLibrary = sender<LibraryBloc, LibraryLoadRequested>(providedAs<LibraryBloc>("LibraryBloc"));
    targets.reloadWatchlist = sender<WatchlistBloc, WatchlistLoadRequested>(providedAs<WatchlistBloc>("WatchlistBloc"));
    return targets;
}

// A home row list chosen in the first-run guide goes to the root's home feed.
std::function<void(const HomeListConfig &)> homeRowsSink()
{
    const QPointer<HomeBloc> home = providedAs<HomeBloc>("HomeBloc");
    return [home](const HomeListConfig &config) {
        if (home && !home->isClosed())
            home->add(HomeCustomizationChanged{config});
    };
}

// The root's downloads as the storage sheet sees them.
std::shared_ptr<OfflineTitles> savedDownloads()
{
    DownloadsBloc *bloc = providedAs<DownloadsBloc>("DownloadsBloc");
    return bloc ? std::make_shared<DownloadsOfflineTitles>(bloc) : nullptr;
}

// The library's pages read the one LibraryBloc; the watchlist tab the root's WatchlistBloc.
void buildLibraryPage(RoutePage &page, const QString &screen)
{
    page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/Library/presentation/") + screen);
    provide(page, QStringLiteral("libraryBloc"), QStringLiteral("LibraryBloc"));
}

// The home tab reads the root's home, library and watchlist state machines.
void buildHomePage(RoutePage &page)
{
    page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/Home/presentation/HomeScreen.qml"));
    provide(page, QStringLiteral("homeBloc"), QStringLiteral("HomeBloc"));
    provide(page, QStringLiteral("libraryBloc"), QStringLiteral("LibraryBloc"));
    provide(page, QStringLiteral("watchlistBloc"), QStringLiteral("WatchlistBloc"));
}

// Without an address the page shows its error and opens nothing: no outside page is
// contacted that the configuration did not name.
void buildEmbedPlayerPage(RoutePage &page)
{
    page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/Player/embed_player/VideoEmbedPlayerScreen.qml"));
}

// "/person/:id": the page's own PersonDetailsBloc, asked for the person at once.
void buildPersonPage(RoutePage &page)
{
    const QVariantMap route = page.arguments();
    const int personId = route.value(QStringLiteral("id")).toInt();
    PersonDetailsBloc *bloc = page.own(sl.get<PersonDetailsBloc>());
    bloc->requestPerson(personId);
    RouteArguments arguments;
    // Without a name from the pusher the page shows the catalogue's stand-in.
    const QVariant name = page.extra().toMap().value(QStringLiteral("name"));
    arguments.screen = {{QStringLiteral("personId"), personId},
                        {QStringLiteral("name"), name.typeId() == QMetaType::QString ? name : QVariant(QString())},
                        {QStringLiteral("personBloc"), QVariant::fromValue(bloc)}};
    page.setArguments(arguments);
    page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/PersonDetails/presentation/PersonDetailsScreen.qml"));
}

// "/collection/:id": the page's own MovieCollectionBloc, asked for the collection at once, and
// the root's watchlist and library for the save marks.
void buildCollectionPage(RoutePage &page)
{
    const QVariantMap route = page.arguments();
    const int collectionId = route.value(QStringLiteral("id")).toInt();
    const int currentMovieId = route.value(QStringLiteral("currentMovieId")).toInt();
    MovieCollectionBloc *bloc = page.own(sl.get<MovieCollectionBloc>());
    bloc->requestCollection(collectionId, currentMovieId);
    RouteArguments arguments;
    arguments.screen = {{QStringLiteral("collectionId"), collectionId},
                        {QStringLiteral("currentMovieId"), currentMovieId},
                        {QStringLiteral("name"), route.value(QStringLiteral("name"))},
                        {QStringLiteral("collectionBloc"), QVariant::fromValue(bloc)}};
    page.setArguments(arguments);
    provide(page, QStringLiteral("watchlistBloc"), QStringLiteral("WatchlistBloc"));
    provide(page, QStringLiteral("libraryBloc"), QStringLiteral("LibraryBloc"));
    page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/MovieCollection/presentation/MovieCollectionScreen.qml"));
}

} // namespace

void provide(RoutePage &page, const QString &argument, const QString &type)
{
    page.setDeferredArgument(argument, [type] { return QVariant::fromValue(providedBloc(type)); });
}

StreamingServerBloc *providedWebPlayers()
{
    return qobject_cast<StreamingServerBloc *>(providedBloc(QStringLiteral("StreamingServerBloc")));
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
    } else if (path == QLatin1String("/media/:type/:id")) {
        buildMediaDetailsPage(page, &providedBloc);
    } else if (path == QLatin1String("/varavir-player")) {
        buildVaravirPlayerPage(page, &providedSettings);
    } else if (path == QLatin1String("/player")) {
        if (isOfflinePlay(page))
            buildOfflinePlayerPage(page, &providedSettings);
        else
            buildVideoPlayerPage(page, &providedSettings);
    } else if (path == QLatin1String("/embed-player")) {
        buildEmbedPlayerPage(page);
    } else if (path == QLatin1String("/library/settings/home-customization")) {
        buildHomeCustomizationPage(page, &providedBloc);
    } else if (isSettingsRoute(path)) {
        buildSettingsRoutePage(page, &providedBloc, {metadataLocaleTargets(), &savedDownloads});
    } else if (path == QLatin1String("/onboarding")) {
        buildOnboardingPage(page, &providedBloc, {metadataLocaleTargets(), homeRowsSink()});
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
    } else if (path == QLatin1String("/person/:id")) {
        buildPersonPage(page);
    } else if (path == QLatin1String("/collection/:id")) {
        buildCollectionPage(page);
    } else if (path == QLatin1String("/downloads")) {
        buildDownloadsPage(page, &providedBloc);
    } else {
        buildDiscoveryRoutePage(page);
    }
}

// The players' source lookups a chooser starts before the pick.
std::shared_ptr<BlocBase> startPlayerLookup(const QString &route, const QVariantMap &startEvent)
{
    if (route == QLatin1String("/moviebox-player"))
        return startMovieBoxLookup(startEvent);
    if (route == QLatin1String("/player"))
        return startVideoPlayerLookup(startEvent);
    if (route == QLatin1String("/varavir-player"))
        return startVaravirLookup(startEvent);
    return nullptr;
}

void installRoutePages(AppRouter &router)
{
    router.setPageBuilder(&buildRoutePage);
    EarlyLookups::setStarter(&startPlayerLookup);
    router.setAudioPreferencesReader(&currentAudioPreferences);
    // The four tabs' first pages were made with the router: made again, with their screens.
    router.reset();
}

} // namespace velmora
