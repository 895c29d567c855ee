#include "core/settings/settings_backup_section.h"

#include "core/settings/settings_repository.h"
#include "core/theme/palette.h"
#include "l10n/app_localizations.h"

namespace velmora {

namespace {

bool isTextList(const BoxValue &value)
{
    if (!value.isList())
        return false;
    for (const BoxValue &item : value.toList())
        if (!item.isString())
            return false;
    return true;
}

bool isHomeConfigMap(const BoxValue &value)
{
    if (!value.isMap())
        return false;
    const BoxMap &map = value.toMap();
    for (const char *list : {"enabled", "order"})
        if (map.contains(QString::fromLatin1(list)) && !isTextList(map.value(QString::fromLatin1(list))))
            return false;
    for (const char *text : {"featured", "preset"})
        if (map.contains(QString::fromLatin1(text)) && !map.value(QString::fromLatin1(text)).isString())
            return false;
    const QString chips = QStringLiteral("showGenreChips");
    return !map.contains(chips) || map.value(chips).isBool();
}

bool isOneOf(const BoxValue &value, const QStringList &allowed)
{
    return value.isString() && allowed.contains(value.toString());
}

QStringList accentNames()
{
    QStringList names;
    for (const AccentColor &accent : accentColors())
        names << accent.name;
    return names;
}

bool settingFits(const QString &key, const BoxValue &value)
{
    using namespace SettingsKeys;
    if (key == QLatin1String(theme))
        return isOneOf(value, SettingsChoices::themes());
    if (key == QLatin1String(accentName))
        return isOneOf(value, accentNames());
    if (key == QLatin1String(quality) || key == QLatin1String(seek))
        return value.isString();
    if (key == QLatin1String(autoDelete))
        return isOneOf(value, SettingsChoices::autoDelete());
    if (key == QLatin1String(preferredServer))
        return isOneOf(value, SettingsChoices::preferredServers());
    if (key == QLatin1String(aiRecommendations) || key == QLatin1String(externalServers)
        || key == QLatin1String(mobileDataDownloads) || key == QLatin1String(automaticUpdateChecks))
        return value.isBool();
    if (key == QLatin1String(homeListCustomization) || key == QLatin1String(homeCustomPreset))
        return isHomeConfigMap(value);
    return false;   // not a backed-up key
}

BackupFormatError unusable(const QString &key)
{
    return BackupFormatError(BackupFormatError::Kind::unusableSetting, BackupMessages::badSetting(key), key);
}

} // namespace

QString SettingsBackupSection::label(const AppLocalizations &messages) const { return messages.settingsTitle(); }

QString SettingsBackupSection::entryLabel(const QString &key, const AppLocalizations &messages) const
{
    using namespace SettingsKeys;
    const struct {
        const char *key;
        QString (AppLocalizations::*label)() const;
    } labels[] = {
        {theme, &AppLocalizations::theme},
        {accentName, &AppLocalizations::accentColor},
        {quality, &AppLocalizations::qualityLabel},
        {seek, &AppLocalizations::backupSeekSetting},
        {autoDelete, &AppLocalizations::autoDeleteHistory},
        {aiRecommendations, &AppLocalizations::aiRecommendations},
        {externalServers, &AppLocalizations::externalWebServers},
        {mobileDataDownloads, &AppLocalizations::useMobileDataForDownloads},
        {automaticUpdateChecks, &AppLocalizations::automaticUpdates},
        {preferredServer, &AppLocalizations::preferredServer},
        {homeListCustomization, &AppLocalizations::homeCustomization},
        {homeCustomPreset, &AppLocalizations::homeCustomization},
    };
    for (const auto &entry : labels)
        if (key == QLatin1String(entry.key))
            return (messages.*entry.label)();
    return {};
}

QString SettingsBackupSection::boxName() const { return QString::fromLatin1(SettingsKeys::boxName); }

QCoro::Task<BoxPtr> SettingsBackupSection::openBox() const { co_return SettingsRepository::openedBox(); }

QCoro::Task<BoxValue> SettingsBackupSection::exportSection() const
{
    BoxMap settings;
    const BoxPtr box = SettingsRepository::openedBox();
    for (const QString &key : SettingsKeys::backedUp()) {
        const BoxValue value = box->get(key);
        if (!value.isNull())
            settings.append(key, value);
    }
    co_return BoxValue(std::move(settings));
}

void SettingsBackupSection::parse(const QJsonValue &section, AppBackupData &data) const
{
    if (!section.isUndefined() && !section.isObject())
        throw BackupFormatError(BackupFormatError::Kind::damaged, BackupMessages::badSection(name()), name());
    for (const QString &key : SettingsKeys::backedUp()) {
        const QJsonValue value = section.toObject().value(key);
        if (value.isUndefined() || value.isNull())
            continue;
        BoxValue setting = BoxValue::fromJson(value);
        if (!settingFits(key, setting))
            throw unusable(key);
        data.settings.append(key, std::move(setting));
    }
}

void SettingsBackupSection::validate(const AppBackupData &data) const
{
    for (const auto &[key, value] : data.settings)
        if (!settingFits(key.toString(), value))
            throw unusable(key.toString());
}

QCoro::Task<> SettingsBackupSection::restore(const AppBackupData &data, bool overwrite, BackupRestoreResult &result) const
{
    // Only the keys the file carries are written, in both modes: a setting the file lacks
    // keeps the user's choice.
    const BoxPtr box = SettingsRepository::openedBox();
    QList<std::pair<BoxKey, BoxValue>> writes;
    for (const auto &[key, value] : data.settings) {
        if (!overwrite && box->containsKey(key.toString()))
            continue;
        writes.append({key.toString(), value});
    }
    if (!writes.isEmpty()) {
        auto writing = box->putAll(writes);
        co_await std::move(writing);
    }
    result.settings = int(writes.size());
}

} // namespace velmora
