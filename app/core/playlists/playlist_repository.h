#pragma once

// The playlist store over playlists_box (opened, encrypted, at start-up). It has no state:
// every call looks the open box up by name, so any number of instances behave as one.
// Reads and creation absorb their failures (an empty list, a dropped change); toggling an
// item, deleting a playlist and the restore used by the backup report them, so a screen can
// say that nothing changed. Changes go through the box's one write queue.

#include "core/models/media_list_model.h"
#include "core/storage/box.h"
#include "core/playlists/playlist_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace velmora {

struct PlaylistRead {
    QList<PlaylistModel> playlists;
    int skipped = 0;   // stored playlists and items that could not be read and were left out
};

class PlaylistRepository {
public:
    static constexpr const char *boxName = "playlists_box";

    PlaylistRepository();

    // Seeds an empty box with the starter playlists, then every playlist in key order.
    QCoro::Task<QList<PlaylistModel>> fetchPlaylists() const;
    // The same, with the count of what could not be read.
    QCoro::Task<PlaylistRead> readPlaylists() const;
    // A new empty playlist under a fresh id (the creation time in milliseconds).
    QCoro::Task<> createPlaylist(const QString &title, const QString &iconName) const;
    // Removes the first saved item that is the same title, or appends the item; nothing for a
    // playlist that does not exist. Throws when the box cannot be read or changed (a stored
    // playlist that cannot be read included); the playlist is then as it was.
    QCoro::Task<> toggleMediaInPlaylist(const QString &playlistId, const MediaListModel &item) const;
    // Throws BoxError when the box cannot be changed.
    QCoro::Task<> deletePlaylist(const QString &playlistId) const;

    // Backup restore: merge adds the playlists whose key is absent; overwrite makes the box hold
    // exactly these; a key met twice keeps its first. Returns how many were written; a failure
    // reaches the caller. The caller holds the box's write turn (BoxWriteQueue), from its
    // snapshot to its roll-back.
    QCoro::Task<int> restorePlaylists(const QList<PlaylistModel> &playlists, bool overwrite) const;

    static const QList<PlaylistModel> &starterPlaylists();

    // The open box; throws BoxError when it is not open.
    static BoxPtr openedBox();
};

} // namespace velmora
