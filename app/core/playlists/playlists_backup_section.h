#pragma once

// The playlists' section of the backup file: playlists_box's playlists with their items.

#include "core/backup/backup_section.h"

#include <memory>

namespace velmora {

std::unique_ptr<BackupSection> playlistsBackupSection();

} // namespace velmora
