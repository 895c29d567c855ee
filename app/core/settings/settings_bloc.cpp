#include "core/settings/settings_bloc.h"

#include "core/theme/palette.h"

#include <QDebug>

namespace velmora {

namespace {

// One guarded read: a value of the wrong kind (or a closed box) gives that setting's fallback
// and leaves every other setting alone.
template <typename T, typename Read>
T guarded(const char *key, Read read, T fallback)
{
    try {
        return read();
    } catch (const std::exception &error) {
        qWarning("settings: %s could not be read (%s); using its default", key, error.what());
        return fallback;
    }
}

QString errorText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

QColor accentColorFor(const QString &name) { return accentColorByName(name); }

SettingsBloc::SettingsBloc(std::shared_ptr<SettingsRepository> repository, QObject *parent)
    : Bloc(SettingsState::initial(), parent), m_repository(std::move(repository))
{
    on<LoadSettings>(&SettingsBloc::_onLoadSettings);
    on<CompleteOnboarding>(&SettingsBloc::_onCompleteOnboarding);
    on<ChangeAccentColor>(&SettingsBloc::_onChangeAccentColor);
    on<ChangeTheme>(&SettingsBloc::_onChangeTheme);
    on<ChangeAutoDelete>(&SettingsBloc::_onChangeAutoDelete);
    on<ToggleAiRecommendations>(&SettingsBloc::_onToggleAiRecommendations);
    on<ToggleExternalServers>(&SettingsBloc::_onToggleExternalServers);
    on<ToggleMobileDataForDownloads>(&SettingsBloc::_onToggleMobileDataForDownloads);
    on<ToggleDownloadSubtitles>(&SettingsBloc::_onToggleDownloadSubtitles);
    on<ToggleAutomaticUpdateChecks>(&SettingsBloc::_onToggleAutomaticUpdateChecks);
    on<ChangePreferredServer>(&SettingsBloc::_onChangePreferredServer);
    on<ChangePreferredAudioLanguage>(&SettingsBloc::_onChangePreferredAudioLanguage);
    on<SetLastSelectedAudioLanguage>(&SettingsBloc::_onSetLastSelectedAudioLanguage);
    on<TogglePauseOnFocusLoss>(&SettingsBloc::_onTogglePauseOnFocusLoss);
    on<ChangeAppLocale>(&SettingsBloc::_onChangeAppLocale);
    on<ChangeMetadataLocale>(&SettingsBloc::_onChangeMetadataLocale);
    on<UpdateHomeListConfig>(&SettingsBloc::_onUpdateHomeListConfig);
}

bool SettingsBloc::isDarkTheme(bool platformIsDark) const
{
    const QString &theme = state().theme;
    if (theme == QLatin1String("Dark"))
        return true;
    if (theme == QLatin1String("System Default"))
        return platformIsDark;
    return false;
}

void SettingsBloc::updateHomeListConfig(const QVariantMap &config, const QVariant &customPreset)
{
    UpdateHomeListConfig event{HomeListConfig::fromMap(BoxValue::fromVariant(config))};
    if (customPreset.isValid() && !customPreset.isNull())
        event.customPreset = HomeListConfig::fromMap(BoxValue::fromVariant(customPreset));
    add(std::move(event));
}

QCoro::Task<bool> SettingsBloc::_save(const char *key, QCoro::Task<> write,
                                      std::function<void(SettingsState &)> apply, Emitter &emit)
{
    std::exception_ptr failure;
    try {
        co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const QString message = errorText(failure);
        qWarning("settings: %s was not saved: %s", key, qPrintable(message));
        if (!emit.isDone())
            Q_EMIT saveFailed(QString::fromLatin1(key), message);
        co_return false;
    }
    // Built from the state current now, so concurrent handlers keep each other's changes.
    SettingsState next = state();
    apply(next);
    emit(std::move(next));
    co_return true;
}

template <typename Arg, typename Value>
QCoro::Task<> SettingsBloc::_saveField(const char *key, QCoro::Task<> (SettingsRepository::*saver)(Arg) const,
                                       Value value, Value SettingsState::*field, Emitter &emit)
{
    auto write = ((*m_repository).*saver)(value);
    auto saving = _save(key, std::move(write), [field, value](SettingsState &s) { s.*field = value; }, emit);
    co_await std::move(saving);
}

QCoro::Task<> SettingsBloc::_onLoadSettings(LoadSettings, Emitter &emit)
{
    const SettingsRepository &r = *m_repository;
    SettingsState next = state();
    next.theme = guarded(SettingsKeys::theme, [&] { return r.getTheme(); }, QString::fromLatin1(SettingsDefaults::theme));
    next.accentColorName = guarded(SettingsKeys::accentName, [&] { return r.getAccentColorName(); },
                                   QString::fromLatin1(SettingsDefaults::accentName));
    next.accentColorValue = accentColorFor(next.accentColorName);
    next.defaultQuality = guarded(SettingsKeys::quality, [&] { return r.getDefaultQuality(); },
                                  QString::fromLatin1(SettingsDefaults::quality));
    next.seekDuration = guarded(SettingsKeys::seek, [&] { return r.getSeekDuration(); },
                                QString::fromLatin1(SettingsDefaults::seek));
    next.autoDelete = guarded(SettingsKeys::autoDelete, [&] { return r.getAutoDelete(); },
                              QString::fromLatin1(SettingsDefaults::autoDelete));
    next.aiRecommendationsEnabled = guarded(SettingsKeys::aiRecommendations, [&] { return r.getAiRecommendations(); },
                                            SettingsDefaults::aiRecommendations);
    next.externalServersEnabled = guarded(SettingsKeys::externalServers, [&] { return r.getExternalServers(); },
                                          SettingsDefaults::externalServers);
    next.mobileDataForDownloadsEnabled = guarded(SettingsKeys::mobileDataDownloads,
                                                 [&] { return r.getMobileDataForDownloads(); },
                                                 SettingsDefaults::mobileDataDownloads);
    next.downloadSubtitlesEnabled = guarded(SettingsKeys::downloadSubtitles, [&] { return r.getDownloadSubtitles(); },
                                            SettingsDefaults::downloadSubtitles);
    next.automaticUpdateChecksEnabled = guarded(SettingsKeys::automaticUpdateChecks,
                                                [&] { return r.getAutomaticUpdateChecks(); },
                                                SettingsDefaults::automaticUpdateChecks);
    next.preferredServer = guarded(SettingsKeys::preferredServer, [&] { return r.getPreferredServer(); },
                                   QString::fromLatin1(SettingsDefaults::preferredServer));
    next.preferredAudioLanguage = guarded(SettingsKeys::preferredAudioLanguage,
                                          [&] { return r.getPreferredAudioLanguage(); },
                                          QString::fromLatin1(SettingsDefaults::preferredAudioLanguage));
    next.lastSelectedAudioLanguage = guarded(SettingsKeys::lastSelectedAudioLanguage,
                                             [&] { return r.getLastSelectedAudioLanguage(); }, QString());
    next.pauseOnFocusLossEnabled = guarded(SettingsKeys::pauseOnFocusLoss, [&] { return r.getPauseOnFocusLoss(); },
                                           SettingsDefaults::pauseOnFocusLoss);
    // The map getters fall back on their own and never fail.
    next.localeSettings = r.getLocaleSettings();
    next.homeListConfig = r.getHomeListConfig();
    next.homeCustomPreset = r.getHomeCustomPreset();
    next.onboardingCompleted = guarded(SettingsKeys::onboardingCompleted, [&] { return r.hasCompletedOnboarding(); },
                                       SettingsDefaults::onboardingCompleted);
    emit(std::move(next));
    co_return;
}

QCoro::Task<> SettingsBloc::_onCompleteOnboarding(CompleteOnboarding, Emitter &emit)
{
    // Completion is only ever recorded as true, whatever the payload says.
    auto write = m_repository->saveOnboardingCompleted();
    auto saving = _save(SettingsKeys::onboardingCompleted, std::move(write),
                        [](SettingsState &s) { s.onboardingCompleted = true; }, emit);
    co_await std::move(saving);
}

QCoro::Task<> SettingsBloc::_onChangeAccentColor(ChangeAccentColor event, Emitter &emit)
{
    auto write = m_repository->saveAccentColorName(event.name);
    auto saving = _save(SettingsKeys::accentName, std::move(write),
                        [name = event.name, color = event.color](SettingsState &s) {
                            s.accentColorName = name;
                            s.accentColorValue = color;
                        },
                        emit);
    co_await std::move(saving);
}

QCoro::Task<> SettingsBloc::_onChangeTheme(ChangeTheme event, Emitter &emit)
{
    return _saveField(SettingsKeys::theme, &SettingsRepository::saveTheme, event.theme,
                      &SettingsState::theme, emit);
}

QCoro::Task<> SettingsBloc::_onChangeAutoDelete(ChangeAutoDelete event, Emitter &emit)
{
    return _saveField(SettingsKeys::autoDelete, &SettingsRepository::saveAutoDelete, event.option,
                      &SettingsState::autoDelete, emit);
}

QCoro::Task<> SettingsBloc::_onToggleAiRecommendations(ToggleAiRecommendations event, Emitter &emit)
{
    return _saveField(SettingsKeys::aiRecommendations, &SettingsRepository::saveAiRecommendations, event.enabled,
                      &SettingsState::aiRecommendationsEnabled, emit);
}

QCoro::Task<> SettingsBloc::_onToggleExternalServers(ToggleExternalServers event, Emitter &emit)
{
    return _saveField(SettingsKeys::externalServers, &SettingsRepository::saveExternalServers, event.enabled,
                      &SettingsState::externalServersEnabled, emit);
}

QCoro::Task<> SettingsBloc::_onToggleMobileDataForDownloads(ToggleMobileDataForDownloads event, Emitter &emit)
{
    return _saveField(SettingsKeys::mobileDataDownloads, &SettingsRepository::saveMobileDataForDownloads, event.enabled,
                      &SettingsState::mobileDataForDownloadsEnabled, emit);
}

QCoro::Task<> SettingsBloc::_onToggleDownloadSubtitles(ToggleDownloadSubtitles event, Emitter &emit)
{
    return _saveField(SettingsKeys::downloadSubtitles, &SettingsRepository::saveDownloadSubtitles, event.enabled,
                      &SettingsState::downloadSubtitlesEnabled, emit);
}

QCoro::Task<> SettingsBloc::_onToggleAutomaticUpdateChecks(ToggleAutomaticUpdateChecks event, Emitter &emit)
{
    return _saveField(SettingsKeys::automaticUpdateChecks, &SettingsRepository::saveAutomaticUpdateChecks, event.enabled,
                      &SettingsState::automaticUpdateChecksEnabled, emit);
}

QCoro::Task<> SettingsBloc::_onChangePreferredServer(ChangePreferredServer event, Emitter &emit)
{
    return _saveField(SettingsKeys::preferredServer, &SettingsRepository::savePreferredServer, event.server,
                      &SettingsState::preferredServer, emit);
}

QCoro::Task<> SettingsBloc::_onChangePreferredAudioLanguage(ChangePreferredAudioLanguage event, Emitter &emit)
{
    return _saveField(SettingsKeys::preferredAudioLanguage, &SettingsRepository::savePreferredAudioLanguage, event.language,
                      &SettingsState::preferredAudioLanguage, emit);
}

QCoro::Task<> SettingsBloc::_onSetLastSelectedAudioLanguage(SetLastSelectedAudioLanguage event, Emitter &emit)
{
    const QString language = event.language.trimmed();
    if (language.isEmpty())
        co_return;
    auto write = m_repository->saveLastSelectedAudioLanguage(language);
    auto saving = _save(SettingsKeys::lastSelectedAudioLanguage, std::move(write),
                        [language](SettingsState &s) { s.lastSelectedAudioLanguage = language; }, emit);
    co_await std::move(saving);
}

QCoro::Task<> SettingsBloc::_onTogglePauseOnFocusLoss(TogglePauseOnFocusLoss event, Emitter &emit)
{
    return _saveField(SettingsKeys::pauseOnFocusLoss, &SettingsRepository::savePauseOnFocusLoss, event.enabled,
                      &SettingsState::pauseOnFocusLossEnabled, emit);
}

QCoro::Task<> SettingsBloc::_changeLocale(std::optional<SupportedLocale> app, std::optional<SupportedLocale> metadata,
                                          Emitter &emit)
{
    // The pair starts from what the box holds now (a change still being written included), so
    // an interface and a metadata change sent together both survive.
    const LocaleSettings pair = m_repository->getLocaleSettings().copyWith(app, metadata);
    auto write = m_repository->saveLocaleSettings(pair);
    auto saving = _save(SettingsKeys::locale, std::move(write),
                        [repository = m_repository](SettingsState &s) { s.localeSettings = repository->getLocaleSettings(); },
                        emit);
    co_await std::move(saving);
}

QCoro::Task<> SettingsBloc::_onChangeAppLocale(ChangeAppLocale event, Emitter &emit)
{
    auto change = _changeLocale(SupportedLocale::fromCode(event.code), std::nullopt, emit);
    co_await std::move(change);
}

QCoro::Task<> SettingsBloc::_onChangeMetadataLocale(ChangeMetadataLocale event, Emitter &emit)
{
    auto change = _changeLocale(std::nullopt, SupportedLocale::fromCode(event.code), emit);
    co_await std::move(change);
}

QCoro::Task<> SettingsBloc::_onUpdateHomeListConfig(UpdateHomeListConfig event, Emitter &emit)
{
    const HomeListConfig config = event.config.normalized();
    std::optional<HomeListConfig> custom;
    if (event.customPreset)
        custom = event.customPreset->normalized().copyWith({.preset = HomeListPreset::custom});

    // Each write on its own: the state takes only what its box key now holds.
    bool configSaved = false;
    try {
        auto write = m_repository->saveHomeListConfig(config);
        co_await std::move(write);
        configSaved = true;
    } catch (const std::exception &error) {
        if (!emit.isDone())
            Q_EMIT saveFailed(QString::fromLatin1(SettingsKeys::homeListCustomization), QString::fromUtf8(error.what()));
    }
    bool customSaved = false;
    if (custom) {
        try {
            auto write = m_repository->saveHomeCustomPreset(*custom);
            co_await std::move(write);
            customSaved = true;
        } catch (const std::exception &error) {
            if (!emit.isDone())
                Q_EMIT saveFailed(QString::fromLatin1(SettingsKeys::homeCustomPreset), QString::fromUtf8(error.what()));
        }
    }
    if (!configSaved && !customSaved)
        co_return;
    SettingsState next = state();
    if (configSaved)
        next.homeListConfig = config;
    if (customSaved)
        next.homeCustomPreset = *custom;
    emit(std::move(next));
}

} // namespace velmora
