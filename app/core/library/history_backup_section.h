#pragma once

// The watch history's section of the backup file: library_box's records, in the store's order.

#include "core/backup/backup_section.h"

#include <memory>

namespace velmora {

std::unique_ptr<BackupSection> historyBackupSection();

} // namespace velmora
