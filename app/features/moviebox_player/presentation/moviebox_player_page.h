#pragma once

// The "/moviebox-player" page: its state machine and skip-segment state machine from the
// registry (the start event added), the libmpv engine, and the shared player core over the
// MovieBox stream source with its overlay, handed to MovieBoxPlayerScreen.

#include <functional>

namespace velmora {

class RoutePage;
class SettingsBloc;

// `settings` finds the root's settings state machine (none on TV).
void buildMovieBoxPlayerPage(RoutePage &page, std::function<SettingsBloc *()> settings);

} // namespace velmora
