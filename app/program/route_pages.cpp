#include "program/route_pages.h"

#include "core/router/app_router.h"
#include "features/moviebox_player/presentation/moviebox_player_page.h"
#include "features/settings/presentation/settings_bloc.h"
#include "program/app_providers.h"

namespace velmora {

namespace {

// The root's settings state machine; none on TV.
SettingsBloc *providedSettings()
{
    AppProviders *providers = AppProviders::current();
    return providers ? qobject_cast<SettingsBloc *>(providers->read(QStringLiteral("SettingsBloc"))) : nullptr;
}

// A screen argument holding the root's app-wide state machine of that type, read when the
// screen is made (the tabs' first pages are built before the root exists).
void provide(RoutePage &page, const QString &argument, const QString &type)
{
    page.setDeferredArgument(argument, [type] {
        AppProviders *providers = AppProviders::current();
        return QVariant::fromValue(providers ? providers->read(type) : nullptr);
    });
}

// The library's pages read the one LibraryBloc; the watchlist tab the root's WatchlistBloc.
void buildLibraryPage(RoutePage &page, const QString &screen)
{
    page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/Library/presentation/") + screen);
    provide(page, QStringLiteral("libraryBloc"), QStringLiteral("LibraryBloc"));
}

} // namespace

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
