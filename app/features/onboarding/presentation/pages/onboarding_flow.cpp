#include "features/onboarding/presentation/pages/onboarding_flow.h"

#include "core/widgets/haptics.h"
#include "features/onboarding/presentation/onboarding_cubit.h"
#include "core/settings/setting_labels.h"
#include "core/settings/settings_bloc.h"
#include "l10n/current_catalogue.h"

namespace velmora {

namespace {

const AppLocalizations &messages() { return CurrentCatalogue::instance().messages(); }

QString presetIcon(HomeListPreset preset)
{
    switch (preset) {
    case HomeListPreset::allMixed: return QStringLiteral("apps");
    case HomeListPreset::minimal: return QStringLiteral("view_agenda");
    case HomeListPreset::hollywoodGlobal: return QStringLiteral("public");
    case HomeListPreset::bollywood: return QStringLiteral("movie");
    case HomeListPreset::southIndian: return QStringLiteral("star");
    case HomeListPreset::animeKDrama: return QStringLiteral("wand_stars");
    case HomeListPreset::custom: break;
    }
    return QStringLiteral("tune");
}

} // namespace

OnboardingFlow::OnboardingFlow(OnboardingCubit *cubit, SettingsBloc *settings, HomeSink home, Navigation navigation,
                               bool replay, QObject *parent)
    : QObject(parent), m_cubit(cubit), m_settings(settings), m_home(std::move(home)),
      m_navigation(std::move(navigation)), m_replay(replay)
{
    if (cubit)
        connect(cubit, &BlocBase::stateChanged, this, &OnboardingFlow::choicesChanged);
    if (settings)
        connect(settings, &BlocBase::stateChanged, this, &OnboardingFlow::settingsChanged);
    connect(&CurrentCatalogue::instance(), &CurrentCatalogue::languageChanged, this, &OnboardingFlow::choicesChanged);
}

QString OnboardingFlow::presetSummary(HomeListPreset preset, const HomeListConfig &current,
                                      const AppLocalizations &catalogue)
{
    const HomeListConfig config = preset == HomeListPreset::custom ? current : HomeListPresets::config(preset);
    QStringList titles;
    for (const HomeListId id : config.visibleIds()) {
        if (HomeListIds::isPersonal(id))
            continue;
        titles << HomeListIds::title(id, catalogue);
        if (titles.size() == 3)
            break;
    }
    return titles.join(QStringLiteral(" \u2022 "));
}

QVariantList OnboardingFlow::layoutChoices() const
{
    QVariantList out;
    if (!m_cubit)
        return out;
    const OnboardingState &state = m_cubit->state();
    for (const HomeListPreset preset : HomeListPresets::values()) {
        if (preset == HomeListPreset::custom && state.homePreset != HomeListPreset::custom)
            continue;
        out.append(QVariantMap{{QStringLiteral("id"), HomeListPresets::name(preset)},
                               {QStringLiteral("title"), HomeListPresets::title(preset, messages())},
                               {QStringLiteral("summary"), presetSummary(preset, state.homeConfig, messages())},
                               {QStringLiteral("icon"), presetIcon(preset)}});
    }
    return out;
}

QString OnboardingFlow::audioLanguageLabel() const
{
    return m_cubit ? settingValueLabel(m_cubit->state().preferredAudioLanguage, messages()) : QString();
}

QString OnboardingFlow::mainButtonLabel() const
{
    const OnboardingStep step = m_cubit ? m_cubit->state().step : OnboardingStep::welcome;
    if (step == OnboardingStep::welcome)
        return messages().getStarted();
    if (step == OnboardingStep::recommendations)
        return messages().startWatching();
    return messages().onboardingContinue();
}

QVariantList OnboardingFlow::audioChoices() const
{
    QVariantList out;
    for (const QString &value : SettingsChoices::audioLanguages())
        out.append(QVariantMap{{QStringLiteral("value"), value},
                               {QStringLiteral("label"), settingValueLabel(value, messages())}});
    return out;
}

void OnboardingFlow::next()
{
    if (!m_cubit)
        return;
    if (m_cubit->state().step == OnboardingStep::recommendations) {
        finish();
        return;
    }
    Haptics::instance().selectionClick();
    m_forward = true;
    Q_EMIT directionChanged();
    m_cubit->next();
}

void OnboardingFlow::back()
{
    if (!m_cubit)
        return;
    if (m_cubit->state().step == OnboardingStep::welcome) {
        if (m_replay) {
            Haptics::instance().selectionClick();
            if (m_navigation.pop)
                m_navigation.pop();
        }
        return;
    }
    Haptics::instance().selectionClick();
    m_forward = false;
    Q_EMIT directionChanged();
    m_cubit->previous();
}

void OnboardingFlow::finish() { (void)finished(); }

QCoro::Task<> OnboardingFlow::finished()
{
    QPointer<OnboardingFlow> self(this);
    const QPointer<OnboardingCubit> cubit = m_cubit;
    if (!cubit || cubit->state().isCompleting || cubit->state().isCompleted)
        co_return;
    Haptics::instance().mediumImpact();
    auto completing = cubit->complete();
    const bool stored = co_await std::move(completing);
    if (!self || !stored)
        co_return;
    if (m_settings && !m_settings->isClosed())
        m_settings->add(CompleteOnboarding{true});
    if (m_replay) {
        if (!(m_navigation.pop && m_navigation.pop()) && m_navigation.go)
            m_navigation.go(QStringLiteral("/library/settings"));
    } else if (m_navigation.go) {
        m_navigation.go(QStringLiteral("/"));
    }
}

void OnboardingFlow::selectPreset(const QString &presetName)
{
    const std::optional<HomeListPreset> preset = HomeListPresets::fromName(presetName);
    if (!m_cubit || !preset || *preset == m_cubit->state().homePreset)
        return;
    Haptics::instance().selectionClick();
    m_cubit->selectHomePreset(*preset);
    const HomeListConfig config = m_cubit->state().homeConfig;
    if (m_settings && !m_settings->isClosed())
        m_settings->add(UpdateHomeListConfig{
            config, *preset == HomeListPreset::custom ? std::optional<HomeListConfig>(config) : std::nullopt});
    if (m_home)
        m_home(config);
}

void OnboardingFlow::selectAi(bool enabled)
{
    if (!m_cubit || enabled == m_cubit->state().aiRecommendationsEnabled)
        return;
    Haptics::instance().selectionClick();
    m_cubit->setAiRecommendations(enabled);
    if (m_settings && !m_settings->isClosed())
        m_settings->add(ToggleAiRecommendations{enabled});
}

void OnboardingFlow::settingsChanged()
{
    if (!m_cubit || !m_settings)
        return;
    const SettingsState &state = m_settings->state();
    m_cubit->syncFromSettings(state.aiRecommendationsEnabled, state.localeSettings.appLocale,
                              state.localeSettings.metadataLocale, state.preferredAudioLanguage);
}

} // namespace velmora
