#pragma once

// The switches in force for this run: what the application root's FeatureFlagBloc has loaded.
// Readers elsewhere (the advertising gate, the player chooser) ask here, each with a default of
// its own; until the switches are loaded every reader gets its default.

#include <QHash>
#include <QString>

#include <optional>

namespace velmora {

class AppFeatureFlags {
public:
    // The loaded switches; nothing while they are not loaded or their state machine is gone.
    static void publish(std::optional<QHash<QString, bool>> flags);
    // The loaded value of the key, if any.
    static std::optional<bool> value(const QString &key);
};

// The loaded value of the key; defaultValue while nothing is loaded or the key is absent.
bool isFeatureEnabled(const QString &key, bool defaultValue = false);

} // namespace velmora
