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
    BackupSections::add(historyBackupSection());
    BackupSections::add(watchlistBackupSection());
    BackupSections::add(playlistsBackupSection());
    BackupSections::add(std::make_unique<SettingsBackupSection>());
}

} // namespace velmora
