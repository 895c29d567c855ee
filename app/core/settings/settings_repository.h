#pragma once

// Typed access to settings_box (opened, encrypted, at start-up): one getter per setting that
// gives the stored value or the setting's default, and the savers. No state of its own: every
// call looks the open box up by name, so any number of instances behave as one. This header is
// also the one list of every key of settings_box, including those other features keep there.

#include "core/models/locale_settings.h"
#include "core/playback/audio_language_utils.h"
#include "core/storage/box.h"
#include "core/settings/home_list_config.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace velmora {

// A text or truth-value key holds a value of another kind.
class SettingsTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace SettingsKeys {
inline constexpr const char *boxName = "settings_box";

inline constexpr const char *theme = "settings_theme";
inline constexpr const char *accentName = "settings_accent_name";
inline constexpr const char *quality = "settings_quality";
inline constexpr const char *seek = "settings_seek";
inline constexpr const char *autoDelete = "settings_auto_delete";
inline constexpr const char *aiRecommendations = "settings_ai_recommendations";
inline constexpr const char *externalServers = "settings_external_servers";
inline constexpr const char *mobileDataDownloads = "settings_mobile_data_downloads";
inline constexpr const char *automaticUpdateChecks = "settings_automatic_update_checks";
inline constexpr const char *preferredServer = "settings_preferred_server";
inline constexpr const char *homeListCustomization = "settings_home_list_customization";
inline constexpr const char *homeCustomPreset = "settings_home_custom_preset";
inline constexpr const char *downloadSubtitles = "settings_download_subtitles";
inline constexpr const char *preferredAudioLanguage = "settings_preferred_audio_language";
inline constexpr const char *lastSelectedAudioLanguage = "settings_last_selected_audio_language";
inline constexpr const char *pauseOnFocusLoss = "settings_pause_on_focus_loss";
inline constexpr const char *locale = "settings_locale";
inline constexpr const char *onboardingCompleted = "settings_onboarding_completed";

// Kept here by other features (never backed up): the home feed's cached recommendation
// answers ({cachedAt, response}), the remembered subtitle choice, the episode list order.
inline constexpr const char *homeCachedMovieRecommendations = "home_cached_movie_recommendations";
inline constexpr const char *homeCachedTvRecommendations = "home_cached_tv_recommendations";
inline constexpr const char *lastSubtitleSelection = "settings_last_subtitle_selection";
inline constexpr const char *episodesOrderDesc = "episodes_order_desc";

// The twelve keys a backup carries, in the file's order.
const QStringList &backedUp();
} // namespace SettingsKeys

namespace SettingsDefaults {
inline constexpr const char *theme = "Dark";
inline constexpr const char *accentName = "Neon Green";
inline constexpr const char *quality = "Auto (Adaptive)";
inline constexpr const char *seek = "10 seconds";
inline constexpr const char *autoDelete = "Never";
inline constexpr const char *preferredServer = "Ask every time";
inline constexpr const char *preferredAudioLanguage = AudioLanguageUtils::originalLanguage;
inline constexpr bool aiRecommendations = true;
inline constexpr bool externalServers = false;
inline constexpr bool mobileDataDownloads = true;
inline constexpr bool automaticUpdateChecks = true;
inline constexpr bool downloadSubtitles = false;
inline constexpr bool pauseOnFocusLoss = true;
inline constexpr bool onboardingCompleted = false;
} // namespace SettingsDefaults

// The values the screens offer, in their order.
namespace SettingsChoices {
const QStringList &themes();              // "Dark", "Light", "System Default"
const QStringList &autoDelete();          // "Never", "After 30 Days", "After 90 Days"
const QStringList &preferredServers();    // "Ask every time", "Native Player", "Server 2", "Server 3"
const QStringList &audioLanguages();      // "Original Language", "Same as last", then nine languages
} // namespace SettingsChoices

class SettingsRepository {
public:
    // Text and truth-value getters: the default when the key is absent; SettingsTypeError when
    // it holds another kind (or null); BoxError when the box is not open.
    QString getTheme() const;
    QString getAccentColorName() const;
    QString getDefaultQuality() const;
    QString getSeekDuration() const;
    QString getAutoDelete() const;
    QString getPreferredServer() const;
    QString getPreferredAudioLanguage() const;
    QString getLastSelectedAudioLanguage() const;
    bool getAiRecommendations() const;
    bool getExternalServers() const;
    bool getMobileDataForDownloads() const;
    bool getDownloadSubtitles() const;
    bool getAutomaticUpdateChecks() const;
    bool getPauseOnFocusLoss() const;
    bool hasCompletedOnboarding() const;

    // Map getters never fail: anything unusable gives the fallback.
    LocaleSettings getLocaleSettings() const;
    HomeListConfig getHomeListConfig() const;
    // The stored custom arrangement, else the current one; either way with preset custom.
    HomeListConfig getHomeCustomPreset() const;

    // Savers store the value unchanged and complete once the box has written it; a failed
    // write (or a closed box) is rethrown as BoxError.
    QCoro::Task<> saveTheme(const QString &value) const;
    QCoro::Task<> saveAccentColorName(const QString &value) const;
    QCoro::Task<> saveAutoDelete(const QString &value) const;
    QCoro::Task<> savePreferredServer(const QString &value) const;
    QCoro::Task<> savePreferredAudioLanguage(const QString &value) const;
    QCoro::Task<> saveLastSelectedAudioLanguage(const QString &value) const;
    QCoro::Task<> saveAiRecommendations(bool value) const;
    QCoro::Task<> saveExternalServers(bool value) const;
    QCoro::Task<> saveMobileDataForDownloads(bool value) const;
    QCoro::Task<> saveDownloadSubtitles(bool value) const;
    QCoro::Task<> saveAutomaticUpdateChecks(bool value) const;
    QCoro::Task<> savePauseOnFocusLoss(bool value) const;
    QCoro::Task<> saveOnboardingCompleted() const;
    QCoro::Task<> saveLocaleSettings(const LocaleSettings &value) const;
    QCoro::Task<> saveHomeListConfig(const HomeListConfig &value) const;
    QCoro::Task<> saveHomeCustomPreset(const HomeListConfig &value) const;

    // The home feed's cached recommendation answers, under homeCachedMovieRecommendations or
    // homeCachedTvRecommendations: the stored entry as it is (null when absent); a write that
    // completes once the box has it; a delete the box's memory shows at once. BoxError when the
    // box is not open.
    BoxValue getCachedRecommendations(const char *key) const;
    QCoro::Task<> saveCachedRecommendations(const char *key, BoxValue entry) const;
    void deleteCachedRecommendations(const char *key) const;

    // The open settings_box; BoxError when it is not open (this store never opens it).
    static BoxPtr openedBox();
};

} // namespace velmora
