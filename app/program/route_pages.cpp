#include "program/route_pages.h"

#include "core/router/app_router.h"
#include "features/settings/presentation/settings_bloc.h"
#include "program/app_providers.h"

namespace velmora {

AudioPreferences currentAudioPreferences()
{
    AppProviders *providers = AppProviders::current();
    const auto *settings =
        providers ? qobject_cast<SettingsBloc *>(providers->read(QStringLiteral("SettingsBloc"))) : nullptr;
    if (!settings || settings->isClosed())
        return {};
    return {settings->preferredAudioLanguage(), settings->lastSelectedAudioLanguage()};
}

void buildRoutePage(RoutePage &page)
{
    // Each route gets its screen here as its feature lands: page.setScreen(qrc URL), its
    // state machines from sl through page.own(sl.get<...>()), and the first event from
    // page.startEvent(). Until then every route shows the placeholder page with its name.
    (void)page;
}

void installRoutePages(AppRouter &router)
{
    router.setPageBuilder(&buildRoutePage);
    router.setAudioPreferencesReader(&currentAudioPreferences);
}

} // namespace velmora
