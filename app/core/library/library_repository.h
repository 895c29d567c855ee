#pragma once

// The watch history over library_box (opened, encrypted, at start-up): one record per media
// id, the title's MediaListModel map with its resume point. No state of its own: every call
// looks the open box up by name. Reads and progress writes absorb their failures (an empty
// list, a dropped write); removals, clearing and the restore used by the backup report them,
// so a screen can say that nothing was removed. Writes go through the box's
// one write queue, so a progress tick, a final report and a restore never overwrite each
// other's fields.

#include "core/models/media_list_model.h"
#include "core/storage/box.h"

#include <QCoroTask>
#include <QList>
#include <QSet>

#include <optional>

namespace velmora {

struct LibraryRead {
    QList<MediaListModel> items;   // newest last_watched_at first, undated records last
    int skipped = 0;               // stored records that could not be read and were left out
};

class LibraryRepository {
public:
    static constexpr const char *boxName = "library_box";

    // Every history record, newest first; empty when the box cannot be read.
    QCoro::Task<QList<MediaListModel>> fetchLibraryItems() const;
    QCoro::Task<LibraryRead> readLibrary() const;

    // Rewrites the progress keys of an existing record; never creates one.
    QCoro::Task<> updateProgressById(int id, double progress, qint64 positionMs, qint64 durationMs,
                                     std::optional<int> seasonNumber, std::optional<int> episodeNumber) const;
    // Stores the item when its id has no record; true only when it did.
    QCoro::Task<bool> ensureProgressRecord(const MediaListModel &item) const;
    // These three throw BoxError when the box cannot be changed; the history is then as it was.
    QCoro::Task<> removeFromLibrary(int id) const;
    QCoro::Task<> removeFromLibraryByIds(const QList<int> &ids) const;
    QCoro::Task<> clearLibrary() const;

    // Films in progress (0.01 < progress < 0.95), newest first, at most 10.
    QCoro::Task<QList<int>> fetchContinueWatchingMovieIds() const;
    // Everything but series with progress at least 0.95.
    QCoro::Task<QSet<int>> fetchWatchedMovieIds() const;

    // Backup restore: merge adds the records whose key is absent; overwrite makes the box hold
    // exactly these; a key met twice keeps its first. Returns how many were written; a failure
    // reaches the caller. The caller holds the box's write turn (BoxWriteQueue), from its
    // snapshot to its roll-back.
    QCoro::Task<int> restoreHistory(const QList<MediaListModel> &records, bool overwrite) const;

    // The open box; throws BoxError when it is not open (this store never opens it).
    static BoxPtr openedBox();
};

} // namespace velmora
