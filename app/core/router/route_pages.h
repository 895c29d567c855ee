#pragma once

// Per-route page builders: which screen each route loads and which state machines it takes
// from `sl` (with their first events). A route whose screen is not built yet keeps the
// placeholder page that shows the route's name.

#include "core/router/route_arguments.h"

namespace velmora {

class RoutePage;

void buildRoutePage(RoutePage &page);

// The audio preferences of the settings state machine; the defaults where there is none (TV).
AudioPreferences currentAudioPreferences();

} // namespace velmora
