#pragma once

// The "/player" page: its state machine and skip-segment state machine from the registry (the
// start event added), the libmpv engine, and the shared player core over the scraper's
// stream source, handed to VideoPlayerScreen (or the screen given).

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace velmora {

class PlayerBloc;
class PlayerCore;
class RoutePage;
class SettingsBloc;

// The player's source lookup: its state machine from the registry with the route's start
// event added. The page takes the one its chooser started when there is one.
std::shared_ptr<PlayerBloc> startVideoPlayerLookup(const QVariantMap &startEvent);

// `settings` finds the root's settings state machine (none on TV); without `screenUrl` the
// page shows the main player's screen.
PlayerCore *buildVideoPlayerPage(RoutePage &page, std::function<SettingsBloc *()> settings,
                                 const QString &screenUrl = {});
// The route's start event plays a downloaded file.
bool isOfflinePlay(const RoutePage &page);

} // namespace velmora
