#pragma once

// The watchlist's section of the backup file: watchlist_box's titles and collections.

#include "core/backup/backup_section.h"

#include <memory>

namespace velmora {

std::unique_ptr<BackupSection> watchlistBackupSection();

} // namespace velmora
