#include "features/onboarding/presentation/onboarding_cubit.h"

#include <QPointer>

namespace velmora {

namespace {

template <typename T, typename Read>
T orDefault(Read read, T fallback)
{
    try {
        return read();
    } catch (const std::exception &) {
        return fallback;
    }
}

} // namespace

OnboardingState OnboardingCubit::seed(const SettingsRepository &repository)
{
    OnboardingState state;
    const LocaleSettings locales = repository.getLocaleSettings();
    state.appLocale = locales.appLocale;
    state.metadataLocale = locales.metadataLocale;
    state.homeConfig = repository.getHomeListConfig().normalized();
    // A wrongly typed stored value starts the flow from that setting's default.
    state.preferredAudioLanguage = orDefault([&] { return repository.getPreferredAudioLanguage(); },
                                             QString::fromLatin1(SettingsDefaults::preferredAudioLanguage));
    // Recognised from the rows themselves; the preset name stored with them is not trusted.
    state.homePreset = HomeListPresets::inferFrom(state.homeConfig);
    state.aiRecommendationsEnabled = orDefault([&] { return repository.getAiRecommendations(); },
                                               SettingsDefaults::aiRecommendations);
    return state;
}

OnboardingCubit::OnboardingCubit(std::shared_ptr<SettingsRepository> repository, QObject *parent)
    : Cubit(seed(*repository), parent), m_repository(std::move(repository))
{
}

void OnboardingCubit::next()
{
    if (state().step == OnboardingStep::recommendations)
        return;
    OnboardingState next = state();
    next.step = OnboardingStep(int(next.step) + 1);
    emit(std::move(next));
}

void OnboardingCubit::previous()
{
    if (state().step == OnboardingStep::welcome)
        return;
    OnboardingState next = state();
    next.step = OnboardingStep(int(next.step) - 1);
    emit(std::move(next));
}

void OnboardingCubit::selectHomePreset(HomeListPreset preset)
{
    if (preset == state().homePreset)
        return;
    const HomeListConfig base =
        preset == HomeListPreset::custom ? m_repository->getHomeCustomPreset() : HomeListPresets::config(preset);
    OnboardingState next = state();
    next.homePreset = preset;
    next.homeConfig = base.normalized().copyWith({.preset = preset});
    emit(std::move(next));
}

void OnboardingCubit::selectHomePreset(const QString &presetName)
{
    if (const auto preset = HomeListPresets::fromName(presetName))
        selectHomePreset(*preset);
}

void OnboardingCubit::setAiRecommendations(bool enabled)
{
    if (enabled == state().aiRecommendationsEnabled)
        return;
    OnboardingState next = state();
    next.aiRecommendationsEnabled = enabled;
    emit(std::move(next));
}

void OnboardingCubit::syncFromSettings(bool aiRecommendations, SupportedLocale appLocale,
                                       SupportedLocale metadataLocale, const QString &audioLanguage)
{
    const OnboardingState &now = state();
    if (now.appLocale == appLocale && now.metadataLocale == metadataLocale
        && now.preferredAudioLanguage == audioLanguage && now.aiRecommendationsEnabled == aiRecommendations)
        return;
    OnboardingState next = now;
    next.aiRecommendationsEnabled = aiRecommendations;
    next.appLocale = appLocale;
    next.metadataLocale = metadataLocale;
    next.preferredAudioLanguage = audioLanguage;
    emit(std::move(next));
}

void OnboardingCubit::syncFromSettings(bool aiRecommendations, const QString &appLocale,
                                       const QString &metadataLocale, const QString &audioLanguage)
{
    syncFromSettings(aiRecommendations, SupportedLocale::fromCode(appLocale), SupportedLocale::fromCode(metadataLocale),
                     audioLanguage);
}

QCoro::Task<bool> OnboardingCubit::complete()
{
    if (state().isCompleting || state().isCompleted || isClosed())
        co_return false;
    OnboardingState completing = state();
    completing.isCompleting = true;
    emit(std::move(completing));

    // Tracked, so a page that closes meanwhile cannot delete the machine under the write.
    auto stored = std::make_shared<bool>(false);
    auto running = track(_complete(stored));
    co_await std::move(running);
    co_return bool(*stored);
}

QCoro::Task<> OnboardingCubit::_complete(std::shared_ptr<bool> stored)
{
    bool ok = false;
    try {
        auto write = m_repository->saveOnboardingCompleted();
        co_await std::move(write);
        ok = true;
    } catch (const std::exception &error) {
        qWarning("onboarding: the completion flag was not saved: %s", error.what());
    }
    if (isClosed())
        co_return;
    OnboardingState next = state();
    next.isCompleting = false;
    next.isCompleted = ok;
    emit(std::move(next));
    *stored = ok;
    if (ok)
        Q_EMIT completed();
    else
        Q_EMIT completionFailed();
}

void OnboardingCubit::requestComplete()
{
    complete();
}

} // namespace velmora
