#pragma once

// The app-wide settings snapshot and every change of a setting: each handler writes through
// SettingsRepository first and emits a state carrying the new value only once the box holds
// it. A failed write leaves the state as it was and is told through saveFailed.

#include "core/bloc/bloc.h"
#include "core/models/locale_settings.h"
#include "core/settings/home_list_config.h"
#include "core/settings/settings_repository.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace velmora {

struct SettingsState {
    QString theme = QString::fromLatin1(SettingsDefaults::theme);
    QString accentColorName = QString::fromLatin1(SettingsDefaults::accentName);
    QColor accentColorValue = QColor::fromRgba(0xFF69F0AE);
    QString defaultQuality = QString::fromLatin1(SettingsDefaults::quality);
    QString seekDuration = QString::fromLatin1(SettingsDefaults::seek);
    QString autoDelete = QString::fromLatin1(SettingsDefaults::autoDelete);
    bool aiRecommendationsEnabled = SettingsDefaults::aiRecommendations;
    bool externalServersEnabled = SettingsDefaults::externalServers;
    bool mobileDataForDownloadsEnabled = SettingsDefaults::mobileDataDownloads;
    bool downloadSubtitlesEnabled = SettingsDefaults::downloadSubtitles;
    bool automaticUpdateChecksEnabled = SettingsDefaults::automaticUpdateChecks;
    QString preferredServer = QString::fromLatin1(SettingsDefaults::preferredServer);
    QString preferredAudioLanguage = QString::fromLatin1(SettingsDefaults::preferredAudioLanguage);
    QString lastSelectedAudioLanguage;
    bool pauseOnFocusLossEnabled = SettingsDefaults::pauseOnFocusLoss;
    LocaleSettings localeSettings;
    HomeListConfig homeListConfig = HomeListConfig::defaults();
    HomeListConfig homeCustomPreset = HomeListConfig::defaults().copyWith({.preset = HomeListPreset::custom});
    bool onboardingCompleted = SettingsDefaults::onboardingCompleted;

    static SettingsState initial() { return {}; }
};

// The colour of an accent name; Neon Green's for a name outside the table.
QColor accentColorFor(const QString &name);

struct LoadSettings {};
struct CompleteOnboarding { bool completed = true; };
struct ChangeAccentColor { QString name; QColor color; };
struct ChangeTheme { QString theme; };
struct ChangeAutoDelete { QString option; };
struct ToggleAiRecommendations { bool enabled; };
struct ToggleExternalServers { bool enabled; };
struct ToggleMobileDataForDownloads { bool enabled; };
struct ToggleDownloadSubtitles { bool enabled; };
struct ToggleAutomaticUpdateChecks { bool enabled; };
struct ChangePreferredServer { QString server; };
struct ChangePreferredAudioLanguage { QString language; };
struct SetLastSelectedAudioLanguage { QString language; };
struct TogglePauseOnFocusLoss { bool enabled; };
struct ChangeAppLocale { QString code; };
struct ChangeMetadataLocale { QString code; };
struct UpdateHomeListConfig {
    HomeListConfig config;
    std::optional<HomeListConfig> customPreset = std::nullopt;
};
using SettingsEvent = std::variant<LoadSettings, CompleteOnboarding, ChangeAccentColor, ChangeTheme, ChangeAutoDelete,
                                   ToggleAiRecommendations, ToggleExternalServers, ToggleMobileDataForDownloads,
                                   ToggleDownloadSubtitles, ToggleAutomaticUpdateChecks, ChangePreferredServer,
                                   ChangePreferredAudioLanguage, SetLastSelectedAudioLanguage, TogglePauseOnFocusLoss,
                                   ChangeAppLocale, ChangeMetadataLocale, UpdateHomeListConfig>;

class SettingsBloc : public Bloc<SettingsEvent, SettingsState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("provided by the desktop and mobile root")
    Q_PROPERTY(QString theme READ theme NOTIFY stateChanged)
    Q_PROPERTY(QString accentColorName READ accentColorName NOTIFY stateChanged)
    Q_PROPERTY(QColor accentColorValue READ accentColorValue NOTIFY stateChanged)
    Q_PROPERTY(QString defaultQuality READ defaultQuality NOTIFY stateChanged)
    Q_PROPERTY(QString seekDuration READ seekDuration NOTIFY stateChanged)
    Q_PROPERTY(QString autoDelete READ autoDelete NOTIFY stateChanged)
    Q_PROPERTY(bool aiRecommendationsEnabled READ aiRecommendationsEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool externalServersEnabled READ externalServersEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool mobileDataForDownloadsEnabled READ mobileDataForDownloadsEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool downloadSubtitlesEnabled READ downloadSubtitlesEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool automaticUpdateChecksEnabled READ automaticUpdateChecksEnabled NOTIFY stateChanged)
    Q_PROPERTY(QString preferredServer READ preferredServer NOTIFY stateChanged)
    Q_PROPERTY(QString preferredAudioLanguage READ preferredAudioLanguage NOTIFY stateChanged)
    Q_PROPERTY(QString lastSelectedAudioLanguage READ lastSelectedAudioLanguage NOTIFY stateChanged)
    Q_PROPERTY(bool pauseOnFocusLossEnabled READ pauseOnFocusLossEnabled NOTIFY stateChanged)
    // Language codes of localeSettings.
    Q_PROPERTY(QString appLocale READ appLocale NOTIFY stateChanged)
    Q_PROPERTY(QString metadataLocale READ metadataLocale NOTIFY stateChanged)
    // HomeListConfig::toMap of the two arrangements.
    Q_PROPERTY(QVariantMap homeListConfig READ homeListConfig NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap homeCustomPreset READ homeCustomPreset NOTIFY stateChanged)
    Q_PROPERTY(bool onboardingCompleted READ onboardingCompleted NOTIFY stateChanged)
public:
    explicit SettingsBloc(std::shared_ptr<SettingsRepository> repository, QObject *parent = nullptr);

    QString theme() const { return state().theme; }
    QString accentColorName() const { return state().accentColorName; }
    QColor accentColorValue() const { return state().accentColorValue; }
    QString defaultQuality() const { return state().defaultQuality; }
    QString seekDuration() const { return state().seekDuration; }
    QString autoDelete() const { return state().autoDelete; }
    bool aiRecommendationsEnabled() const { return state().aiRecommendationsEnabled; }
    bool externalServersEnabled() const { return state().externalServersEnabled; }
    bool mobileDataForDownloadsEnabled() const { return state().mobileDataForDownloadsEnabled; }
    bool downloadSubtitlesEnabled() const { return state().downloadSubtitlesEnabled; }
    bool automaticUpdateChecksEnabled() const { return state().automaticUpdateChecksEnabled; }
    QString preferredServer() const { return state().preferredServer; }
    QString preferredAudioLanguage() const { return state().preferredAudioLanguage; }
    QString lastSelectedAudioLanguage() const { return state().lastSelectedAudioLanguage; }
    bool pauseOnFocusLossEnabled() const { return state().pauseOnFocusLossEnabled; }
    QString appLocale() const { return state().localeSettings.appLocale.code(); }
    QString metadataLocale() const { return state().localeSettings.metadataLocale.code(); }
    QVariantMap homeListConfig() const { return state().homeListConfig.toMap().toVariant().toMap(); }
    QVariantMap homeCustomPreset() const { return state().homeCustomPreset.toMap().toVariant().toMap(); }
    bool onboardingCompleted() const { return state().onboardingCompleted; }

    // The theme setting as the root applies it: "Dark" dark, "System Default" the platform's
    // brightness, anything else light.
    Q_INVOKABLE bool isDarkTheme(bool platformIsDark) const;

    Q_INVOKABLE void loadSettings() { add(LoadSettings{}); }
    Q_INVOKABLE void completeOnboarding() { add(CompleteOnboarding{true}); }
    Q_INVOKABLE void changeAccentColor(const QString &name) { add(ChangeAccentColor{name, accentColorFor(name)}); }
    Q_INVOKABLE void changeTheme(const QString &theme) { add(ChangeTheme{theme}); }
    Q_INVOKABLE void changeAutoDelete(const QString &option) { add(ChangeAutoDelete{option}); }
    Q_INVOKABLE void toggleAiRecommendations(bool enabled) { add(ToggleAiRecommendations{enabled}); }
    Q_INVOKABLE void toggleExternalServers(bool enabled) { add(ToggleExternalServers{enabled}); }
    Q_INVOKABLE void toggleMobileDataForDownloads(bool enabled) { add(ToggleMobileDataForDownloads{enabled}); }
    Q_INVOKABLE void toggleDownloadSubtitles(bool enabled) { add(ToggleDownloadSubtitles{enabled}); }
    Q_INVOKABLE void toggleAutomaticUpdateChecks(bool enabled) { add(ToggleAutomaticUpdateChecks{enabled}); }
    Q_INVOKABLE void changePreferredServer(const QString &server) { add(ChangePreferredServer{server}); }
    Q_INVOKABLE void changePreferredAudioLanguage(const QString &language) { add(ChangePreferredAudioLanguage{language}); }
    Q_INVOKABLE void setLastSelectedAudioLanguage(const QString &language) { add(SetLastSelectedAudioLanguage{language}); }
    Q_INVOKABLE void togglePauseOnFocusLoss(bool enabled) { add(TogglePauseOnFocusLoss{enabled}); }
    Q_INVOKABLE void changeAppLocale(const QString &code) { add(ChangeAppLocale{code}); }
    Q_INVOKABLE void changeMetadataLocale(const QString &code) { add(ChangeMetadataLocale{code}); }
    // A configuration map (HomeListConfig::toMap form); a custom preset map, or nothing.
    Q_INVOKABLE void updateHomeListConfig(const QVariantMap &config, const QVariant &customPreset = {});

Q_SIGNALS:
    // The write of that box key failed: the state kept the value the box still holds.
    void saveFailed(const QString &key, const QString &message);

private:
    QCoro::Task<> _onLoadSettings(LoadSettings event, Emitter &emit);
    QCoro::Task<> _onCompleteOnboarding(CompleteOnboarding event, Emitter &emit);
    QCoro::Task<> _onChangeAccentColor(ChangeAccentColor event, Emitter &emit);
    QCoro::Task<> _onChangeTheme(ChangeTheme event, Emitter &emit);
    QCoro::Task<> _onChangeAutoDelete(ChangeAutoDelete event, Emitter &emit);
    QCoro::Task<> _onToggleAiRecommendations(ToggleAiRecommendations event, Emitter &emit);
    QCoro::Task<> _onToggleExternalServers(ToggleExternalServers event, Emitter &emit);
    QCoro::Task<> _onToggleMobileDataForDownloads(ToggleMobileDataForDownloads event, Emitter &emit);
    QCoro::Task<> _onToggleDownloadSubtitles(ToggleDownloadSubtitles event, Emitter &emit);
    QCoro::Task<> _onToggleAutomaticUpdateChecks(ToggleAutomaticUpdateChecks event, Emitter &emit);
    QCoro::Task<> _onChangePreferredServer(ChangePreferredServer event, Emitter &emit);
    QCoro::Task<> _onChangePreferredAudioLanguage(ChangePreferredAudioLanguage event, Emitter &emit);
    QCoro::Task<> _onSetLastSelectedAudioLanguage(SetLastSelectedAudioLanguage event, Emitter &emit);
    QCoro::Task<> _onTogglePauseOnFocusLoss(TogglePauseOnFocusLoss event, Emitter &emit);
    QCoro::Task<> _onChangeAppLocale(ChangeAppLocale event, Emitter &emit);
    QCoro::Task<> _onChangeMetadataLocale(ChangeMetadataLocale event, Emitter &emit);
    QCoro::Task<> _onUpdateHomeListConfig(UpdateHomeListConfig event, Emitter &emit);

    // Awaits the write; on success emits the state current then with `apply` made to it.
    // False (and saveFailed) when the write failed.
    QCoro::Task<bool> _save(const char *key, QCoro::Task<> write, std::function<void(SettingsState &)> apply,
                            Emitter &emit);
    // One saver, one field of the state.
    template <typename Arg, typename Value>
    QCoro::Task<> _saveField(const char *key, QCoro::Task<> (SettingsRepository::*saver)(Arg) const, Value value,
                             Value SettingsState::*field, Emitter &emit);
    QCoro::Task<> _changeLocale(std::optional<SupportedLocale> app, std::optional<SupportedLocale> metadata,
                                Emitter &emit);

    std::shared_ptr<SettingsRepository> m_repository;
};

} // namespace velmora
