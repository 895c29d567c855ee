#pragma once

// The watchlist over watchlist_box: not encrypted, opened by its first user. A collection is
// kept under "collection_" + id, anything else under its integer id, so a film and a series
// with the same id share one entry (stored boxes and backups rely on the rule). No state of
// its own; reads absorb their failures, a toggle and the restore used by the backup report
// them. Writes go through the box's one write queue.

#include "core/models/media_list_model.h"
#include "core/storage/box.h"

#include <QCoroTask>
#include <QList>

namespace velmora {

struct WatchlistRead {
    QList<MediaListModel> items;   // most popular first
    int skipped = 0;               // stored entries that could not be read and were left out
};

class WatchlistRepository {
public:
    static constexpr const char *boxName = "watchlist_box";

    static BoxKey keyFor(const MediaListModel &item);

    // The open box, opened without encryption when it is not open yet.
    static QCoro::Task<BoxPtr> openBox();

    QCoro::Task<QList<MediaListModel>> fetchWatchlist() const;
    QCoro::Task<WatchlistRead> readWatchlist() const;
    // Deletes the item's key when present, else stores the item as handed in. A write that
    // fails (or a box that cannot be opened) reaches the caller, so a mark shown ahead of it
    // can go back.
    QCoro::Task<> toggleWatchlist(const MediaListModel &item) const;
    QCoro::Task<bool> isItemInWatchlist(const MediaListModel &item) const;
    // A saved film or series with that id; never a collection.
    QCoro::Task<bool> isInWatchlist(int id) const;

    // Backup restore: merge adds the items whose key is absent; overwrite makes the box hold
    // exactly these; a key met twice keeps its first. Returns how many were written; a failure
    // reaches the caller. The caller holds the box's write turn (BoxWriteQueue), from its
    // snapshot to its roll-back.
    QCoro::Task<int> restoreWatchlist(const QList<MediaListModel> &items, bool overwrite) const;
};

} // namespace velmora
