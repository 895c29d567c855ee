#pragma once

namespace velmora {

// Registers the stores' sections of the backup file, in the file's order: the history, the
// watchlist, the playlists, the settings. Once: a second call changes nothing.
void registerBackupSections();

} // namespace velmora
