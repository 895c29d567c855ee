#pragma once

// Per-route page builders: which screen each route loads and which state machines it takes
// from `sl` (with their first events). A route whose screen is not built yet keeps the
// placeholder page that shows the route's name.

#include "core/router/route_arguments.h"

#include <QString>

namespace velmora {

class AppRouter;
class RoutePage;
class StreamingServerBloc;

void buildRoutePage(RoutePage &page);

// A screen argument holding the root's app-wide state machine of that type, read when the
// screen is made (the tabs' first pages are built before the root exists).
void provide(RoutePage &page, const QString &argument, const QString &type);

// The audio preferences of the root's settings state machine; the defaults where the root
// provides none (TV) or it cannot be read.
AudioPreferences currentAudioPreferences();

// The root's list of web players; null before a root provides one.
StreamingServerBloc *providedWebPlayers();

// Gives the router the builders above and the audio preferences' reader, and starts it afresh
// at "/" so the tabs' first pages are built by them too.
void installRoutePages(AppRouter &router);

} // namespace velmora
