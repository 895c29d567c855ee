#pragma once

// The "/player" page: its state machine and skip-segment state machine from the registry (the
// start event added), the libmpv engine, and the shared player core over the scraper's
// stream source, handed to VideoPlayerScreen.

#include <functional>

namespace velmora {

class RoutePage;
class SettingsBloc;

// `settings` finds the root's settings state machine (none on TV).
void buildVideoPlayerPage(RoutePage &page, std::function<SettingsBloc *()> settings);

} // namespace velmora
