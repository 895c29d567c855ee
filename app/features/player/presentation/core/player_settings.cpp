#include "features/player/presentation/core/player_settings.h"

#include "core/settings/settings_repository.h"
#include "core/settings/settings_bloc.h"

namespace velmora {

AppPlayerSettings::AppPlayerSettings(SettingsLookup settings, std::shared_ptr<SettingsRepository> repository)
    : m_settings(std::move(settings)), m_repository(std::move(repository))
{
}

AudioPreferences AppPlayerSettings::audioPreferences() const
{
    SettingsBloc *bloc = m_settings ? m_settings() : nullptr;
    if (!bloc || bloc->isClosed())
        return {};
    return {bloc->preferredAudioLanguage(), bloc->lastSelectedAudioLanguage()};
}

void AppPlayerSettings::rememberAudioLanguage(const QString &language)
{
    if (SettingsBloc *bloc = m_settings ? m_settings() : nullptr; bloc && !bloc->isClosed())
        bloc->add(SetLastSelectedAudioLanguage{language});
}

bool AppPlayerSettings::pauseOnFocusLoss() const
{
    try {
        return m_repository ? m_repository->getPauseOnFocusLoss() : true;
    } catch (const std::exception &) {
        return true;
    }
}

} // namespace velmora
