#include "core/settings/settings_repository.h"

namespace velmora {

namespace {

QString keyText(const char *key) { return QString::fromLatin1(key); }

BoxValue lookUp(const char *key) { return SettingsRepository::openedBox()->get(keyText(key)); }

bool present(const char *key) { return SettingsRepository::openedBox()->containsKey(keyText(key)); }

QString readText(const char *key, const char *fallback)
{
    if (!present(key))
        return QString::fromLatin1(fallback);
    const BoxValue value = lookUp(key);
    if (!value.isString())
        throw SettingsTypeError(QStringLiteral("%1 holds a %2, not a text")
                                    .arg(keyText(key), QString::fromLatin1(BoxValue::typeName(value.type())))
                                    .toStdString());
    return value.toString();
}

bool readBool(const char *key, bool fallback)
{
    if (!present(key))
        return fallback;
    const BoxValue value = lookUp(key);
    if (!value.isBool())
        throw SettingsTypeError(QStringLiteral("%1 holds a %2, not a truth value")
                                    .arg(keyText(key), QString::fromLatin1(BoxValue::typeName(value.type())))
                                    .toStdString());
    return value.toBool();
}

// The stored map, or nothing when the key is absent, holds no map or the box cannot be read.
std::optional<BoxValue> readMap(const char *key)
{
    try {
        const BoxValue value = lookUp(key);
        if (value.isMap())
            return value;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

QCoro::Task<> store(const char *key, BoxValue value)
{
    BoxPtr box = SettingsRepository::openedBox();
    auto write = box->put(keyText(key), value);
    co_await std::move(write);
}

HomeListConfig markedCustom(const HomeListConfig &config)
{
    return config.copyWith({.preset = HomeListPreset::custom});
}

} // namespace

const QStringList &SettingsKeys::backedUp()
{
    static const QStringList keys = {
        keyText(theme), keyText(accentName), keyText(quality), keyText(seek),
        keyText(autoDelete), keyText(aiRecommendations), keyText(externalServers), keyText(mobileDataDownloads),
        keyText(automaticUpdateChecks), keyText(preferredServer), keyText(homeListCustomization),
        keyText(homeCustomPreset)};
    return keys;
}

const QStringList &SettingsChoices::themes()
{
    static const QStringList values = {"Dark", "Light", "System Default"};
    return values;
}

const QStringList &SettingsChoices::autoDelete()
{
    static const QStringList values = {"Never", "After 30 Days", "After 90 Days"};
    return values;
}

const QStringList &SettingsChoices::preferredServers()
{
    static const QStringList values = {"Ask every time", "Native Player", "Server 2", "Server 3"};
    return values;
}

const QStringList &SettingsChoices::audioLanguages()
{
    static const QStringList values = {AudioLanguageUtils::originalLanguage, "Same as last", "English", "Hindi",
                                       "Tamil", "Telugu", "Kannada", "Malayalam", "Urdu", "Spanish", "Portuguese"};
    return values;
}

BoxPtr SettingsRepository::openedBox()
{
    BoxPtr box = BoxStore::box(keyText(SettingsKeys::boxName));
    if (!box)
        throw BoxError(QStringLiteral("The box \"settings_box\" is not open."));
    return box;
}

QString SettingsRepository::getTheme() const { return readText(SettingsKeys::theme, SettingsDefaults::theme); }
QString SettingsRepository::getAccentColorName() const
{
    return readText(SettingsKeys::accentName, SettingsDefaults::accentName);
}
QString SettingsRepository::getDefaultQuality() const { return readText(SettingsKeys::quality, SettingsDefaults::quality); }
QString SettingsRepository::getSeekDuration() const { return readText(SettingsKeys::seek, SettingsDefaults::seek); }
QString SettingsRepository::getAutoDelete() const
{
    return readText(SettingsKeys::autoDelete, SettingsDefaults::autoDelete);
}
QString SettingsRepository::getPreferredServer() const
{
    return readText(SettingsKeys::preferredServer, SettingsDefaults::preferredServer);
}
QString SettingsRepository::getPreferredAudioLanguage() const
{
    return readText(SettingsKeys::preferredAudioLanguage, SettingsDefaults::preferredAudioLanguage);
}
QString SettingsRepository::getLastSelectedAudioLanguage() const
{
    return readText(SettingsKeys::lastSelectedAudioLanguage, "");
}
bool SettingsRepository::getAiRecommendations() const
{
    return readBool(SettingsKeys::aiRecommendations, SettingsDefaults::aiRecommendations);
}
bool SettingsRepository::getExternalServers() const
{
    return readBool(SettingsKeys::externalServers, SettingsDefaults::externalServers);
}
bool SettingsRepository::getMobileDataForDownloads() const
{
    return readBool(SettingsKeys::mobileDataDownloads, SettingsDefaults::mobileDataDownloads);
}
bool SettingsRepository::getDownloadSubtitles() const
{
    return readBool(SettingsKeys::downloadSubtitles, SettingsDefaults::downloadSubtitles);
}
bool SettingsRepository::getAutomaticUpdateChecks() const
{
    return readBool(SettingsKeys::automaticUpdateChecks, SettingsDefaults::automaticUpdateChecks);
}
bool SettingsRepository::getPauseOnFocusLoss() const
{
    return readBool(SettingsKeys::pauseOnFocusLoss, SettingsDefaults::pauseOnFocusLoss);
}
bool SettingsRepository::hasCompletedOnboarding() const
{
    return readBool(SettingsKeys::onboardingCompleted, SettingsDefaults::onboardingCompleted);
}

LocaleSettings SettingsRepository::getLocaleSettings() const
{
    if (const auto map = readMap(SettingsKeys::locale)) {
        try {
            return LocaleSettings::fromJson(*map);
        } catch (const std::exception &) {
        }
    }
    return {};
}

HomeListConfig SettingsRepository::getHomeListConfig() const
{
    if (const auto map = readMap(SettingsKeys::homeListCustomization)) {
        try {
            return HomeListConfig::fromMap(*map);
        } catch (const std::exception &) {
        }
    }
    return HomeListConfig::defaults();
}

HomeListConfig SettingsRepository::getHomeCustomPreset() const
{
    if (const auto map = readMap(SettingsKeys::homeCustomPreset)) {
        try {
            return markedCustom(HomeListConfig::fromMap(*map));
        } catch (const std::exception &) {
        }
    }
    return markedCustom(getHomeListConfig());
}

BoxValue SettingsRepository::getCachedRecommendations(const char *key) const { return lookUp(key); }

QCoro::Task<> SettingsRepository::saveCachedRecommendations(const char *key, BoxValue entry) const
{
    return store(key, std::move(entry));
}

void SettingsRepository::deleteCachedRecommendations(const char *key) const
{
    (void)openedBox()->deleteKey(keyText(key));
}

QCoro::Task<> SettingsRepository::saveTheme(const QString &value) const { return store(SettingsKeys::theme, value); }
QCoro::Task<> SettingsRepository::saveAccentColorName(const QString &value) const
{
    return store(SettingsKeys::accentName, value);
}
QCoro::Task<> SettingsRepository::saveAutoDelete(const QString &value) const
{
    return store(SettingsKeys::autoDelete, value);
}
QCoro::Task<> SettingsRepository::savePreferredServer(const QString &value) const
{
    return store(SettingsKeys::preferredServer, value);
}
QCoro::Task<> SettingsRepository::savePreferredAudioLanguage(const QString &value) const
{
    return store(SettingsKeys::preferredAudioLanguage, value);
}
QCoro::Task<> SettingsRepository::saveLastSelectedAudioLanguage(const QString &value) const
{
    return store(SettingsKeys::lastSelectedAudioLanguage, value);
}
QCoro::Task<> SettingsRepository::saveAiRecommendations(bool value) const
{
    return store(SettingsKeys::aiRecommendations, value);
}
QCoro::Task<> SettingsRepository::saveExternalServers(bool value) const
{
    return store(SettingsKeys::externalServers, value);
}
QCoro::Task<> SettingsRepository::saveMobileDataForDownloads(bool value) const
{
    return store(SettingsKeys::mobileDataDownloads, value);
}
QCoro::Task<> SettingsRepository::saveDownloadSubtitles(bool value) const
{
    return store(SettingsKeys::downloadSubtitles, value);
}
QCoro::Task<> SettingsRepository::saveAutomaticUpdateChecks(bool value) const
{
    return store(SettingsKeys::automaticUpdateChecks, value);
}
QCoro::Task<> SettingsRepository::savePauseOnFocusLoss(bool value) const
{
    return store(SettingsKeys::pauseOnFocusLoss, value);
}
QCoro::Task<> SettingsRepository::saveOnboardingCompleted() const
{
    return store(SettingsKeys::onboardingCompleted, true);
}
QCoro::Task<> SettingsRepository::saveLocaleSettings(const LocaleSettings &value) const
{
    return store(SettingsKeys::locale, value.toJson());
}
QCoro::Task<> SettingsRepository::saveHomeListConfig(const HomeListConfig &value) const
{
    return store(SettingsKeys::homeListCustomization, value.toMap());
}
QCoro::Task<> SettingsRepository::saveHomeCustomPreset(const HomeListConfig &value) const
{
    return store(SettingsKeys::homeCustomPreset, markedCustom(value).toMap());
}

} // namespace velmora
