#include "core/router/route_pages.h"

#include "core/router/app_router.h"

namespace velmora {

AudioPreferences currentAudioPreferences()
{
    // The settings state machine is not built yet: the setting defaults apply.
    return {};
}

void buildRoutePage(RoutePage &page)
{
    // Each route gets its screen here as its feature lands: page.setScreen(qrc URL), its
    // state machine from sl through page.own(...), and the first event from page.startEvent().
    // Until then every route shows the placeholder page with its name.
    (void)page;
}

} // namespace velmora
