#include "program/backup_sections.h"

#include "core/backup/backup_section.h"
#include "core/library/history_backup_section.h"
#include "core/playlists/playlists_backup_section.h"
#include "core/settings/settings_backup_section.h"
#include "core/watchlist/watchlist_backup_section.h"

namespace velmora {

void registerBackupSections()
{
    if (!BackupSections::all().empty())
        return;
    BackupSections::add(std::make_unique<HistoryBackupSection>());
    BackupSections::add(std::make_unique<WatchlistBackupSection>());
    BackupSections::add(std::make_unique<PlaylistsBackupSection>());
    BackupSections::add(std::make_unique<SettingsBackupSection>());
}

} // namespace velmora
