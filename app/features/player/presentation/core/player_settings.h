#pragma once

// What a player reads and tells of the settings: the audio languages of the app-wide settings
// state machine (there is none on TV: the defaults then, and the choice is not recorded) and
// the pause-on-focus-loss switch of the settings store.

#include "core/router/route_arguments.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace velmora {

class SettingsBloc;
class SettingsRepository;

class PlayerSettings {
public:
    virtual ~PlayerSettings() = default;
    virtual AudioPreferences audioPreferences() const = 0;
    virtual void rememberAudioLanguage(const QString &language) = 0;
    virtual bool pauseOnFocusLoss() const = 0;
};

// Over the app-wide SettingsBloc (found when asked, as the root may make it later) and the
// settings store.
class AppPlayerSettings : public PlayerSettings {
public:
    using SettingsLookup = std::function<SettingsBloc *()>;

    AppPlayerSettings(SettingsLookup settings, std::shared_ptr<SettingsRepository> repository);

    AudioPreferences audioPreferences() const override;
    void rememberAudioLanguage(const QString &language) override;
    bool pauseOnFocusLoss() const override;

private:
    SettingsLookup m_settings;
    std::shared_ptr<SettingsRepository> m_repository;
};

} // namespace velmora
