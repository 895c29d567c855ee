#pragma once

// What every player route's page builder does besides its own state machine: the route's
// skip-segment state machine, a hold on the library, the libmpv engine, the settings and the
// remembered subtitle choice, and the core over the player's stream source, started and
// handed to the screen as "core" and "introSkip".

#include "features/player/presentation/core/player_rules.h"
#include "features/player/presentation/core/stream_source.h"

#include <QString>

#include <functional>
#include <memory>

namespace velmora {

class PlayerCore;
class RoutePage;
class SettingsBloc;

// `settings` finds the root's settings state machine (none on TV); `screenUrl` is the qrc:
// address of the player's screen.
PlayerCore *buildPlayerPage(RoutePage &page, std::unique_ptr<StreamSource> source, PlayerRules rules,
                            std::function<SettingsBloc *()> settings, const QString &screenUrl);

} // namespace velmora
