#include "core/backup/backup_section.h"

#include "l10n/app_localizations.h"

namespace velmora {

BackupStoreError::BackupStoreError(const QString &store, const QString &reason)
    : std::runtime_error(QStringLiteral("The store %1 could not be read: %2").arg(store, reason).toStdString()),
      m_store(store)
{
}

namespace {

QString sectionLabel(const QString &section, const AppLocalizations &messages)
{
    for (const auto &registered : BackupSections::all())
        if (registered->name() == section)
            return registered->label(messages);
    return section;
}

QString entryLabel(const QString &entry, const AppLocalizations &messages)
{
    for (const auto &registered : BackupSections::all())
        if (const QString label = registered->entryLabel(entry, messages); !label.isEmpty())
            return label;
    return entry;
}

std::vector<std::unique_ptr<BackupSection>> &sections()
{
    static std::vector<std::unique_ptr<BackupSection>> registered;
    return registered;
}

} // namespace

QString BackupFormatError::userMessage(const AppLocalizations &messages) const
{
    switch (m_kind) {
    case Kind::notJson: return messages.backupInvalidJson();
    case Kind::notABackup: return messages.backupNotVelmora();
    case Kind::unsupportedVersion: return messages.backupUnsupportedVersion();
    case Kind::newerVersion: return messages.backupNewerVersion(int(m_version));
    case Kind::tooLarge: return messages.backupTooLarge();
    case Kind::unusable: return messages.backupUnusableData();
    case Kind::damaged: return messages.backupDamagedSection(sectionLabel(m_subject, messages));
    case Kind::unusableSetting: return messages.backupUnusableSetting(entryLabel(m_subject, messages));
    case Kind::notAFile: return messages.backupNotAFile();
    case Kind::noPermission: return messages.backupNoPermission();
    case Kind::missing: return messages.backupFileMissing();
    }
    return message();
}

QString BackupMessages::newerVersion(qint64 version)
{
    return QStringLiteral("This backup was created by a newer app version (v%1). Update Velmora and try again.")
        .arg(version);
}

QString BackupMessages::badSetting(const QString &key)
{
    return QStringLiteral("This backup holds a setting Velmora can't use (%1). Nothing was restored.").arg(key);
}

QString BackupMessages::badRecord(const QString &what)
{
    return QStringLiteral("This backup holds an item Velmora can't store (%1). Nothing was restored.").arg(what);
}

QString BackupMessages::badSection(const QString &section)
{
    return QStringLiteral("The backup's %1 is not of its kind.").arg(section);
}

void BackupSections::add(std::unique_ptr<BackupSection> section) { sections().push_back(std::move(section)); }

const std::vector<std::unique_ptr<BackupSection>> &BackupSections::all() { return sections(); }

QJsonArray backupRecordsSection(const QJsonValue &section, const QString &name)
{
    if (section.isUndefined())
        return {};
    if (!section.isArray())
        throw BackupFormatError(BackupFormatError::Kind::damaged, BackupMessages::badSection(name), name);
    return section.toArray();
}

} // namespace velmora
