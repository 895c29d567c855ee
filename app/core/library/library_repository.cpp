#include "core/library/library_repository.h"

#include "core/storage/box_write_queue.h"

#include <QDateTime>
#include <QDebug>

#include <algorithm>

namespace velmora {

namespace {
const QString &box()
{
    static const QString name = QString::fromLatin1(LibraryRepository::boxName);
    return name;
}

// Writes a history record under its id; a negative id is no key and fails the write.
BoxKey historyKey(int id) { return BoxKey(id); }
} // namespace

BoxPtr LibraryRepository::openedBox()
{
    BoxPtr open = BoxStore::box(box());
    if (!open)
        throw BoxError(QStringLiteral("The box \"%1\" is not open.").arg(box()));
    return open;
}

QCoro::Task<LibraryRead> LibraryRepository::readLibrary() const
{
    LibraryRead read;
    try {
        BoxPtr history = openedBox();
        for (const BoxValue &value : history->values()) {
            try {
                if (!value.isMap())
                    throw MediaListModelTypeError("a history record is not a map");
                read.items.append(MediaListModel::fromJson(value));
            } catch (const std::exception &) {
                // One unreadable record must not empty the history (nor a backup of it).
                ++read.skipped;
            }
        }
    } catch (const std::exception &) {
        co_return LibraryRead{};
    }
    if (read.skipped > 0)
        qWarning("%s: %d stored records could not be read and were left out", boxName, read.skipped);
    std::stable_sort(read.items.begin(), read.items.end(), [](const MediaListModel &a, const MediaListModel &b) {
        if (!a.lastWatchedAt || !b.lastWatchedAt)
            return a.lastWatchedAt.has_value() && !b.lastWatchedAt.has_value();
        return *a.lastWatchedAt > *b.lastWatchedAt;
    });
    co_return read;
}

QCoro::Task<QList<MediaListModel>> LibraryRepository::fetchLibraryItems() const
{
    LibraryRead read = co_await readLibrary();
    co_return read.items;
}

QCoro::Task<> LibraryRepository::updateProgressById(int id, double progress, qint64 positionMs, qint64 durationMs,
                                                    std::optional<int> seasonNumber,
                                                    std::optional<int> episodeNumber) const
{
    try {
        BoxWriteQueue::Turn turn(box());
        co_await turn.ready();
        BoxPtr history = openedBox();
        const BoxKey key = historyKey(id);
        const BoxValue stored = history->get(key);
        if (!stored.isMap())
            co_return; // progress reports never create records
        BoxMap map = stored.toMap();
        map.insert(QStringLiteral("progress"), progress);
        map.insert(QStringLiteral("last_position_ms"), positionMs);
        map.insert(QStringLiteral("last_watched_at"), MediaListModel::formatDateTime(QDateTime::currentDateTime()));
        if (durationMs > 0)
            map.insert(QStringLiteral("duration_ms"), durationMs);
        if (seasonNumber)
            map.insert(QStringLiteral("season_number"), *seasonNumber);
        if (episodeNumber)
            map.insert(QStringLiteral("episode_number"), *episodeNumber);
        const BoxValue value(std::move(map));
        co_await history->put(key, value);
    } catch (const std::exception &) {
    }
}

QCoro::Task<bool> LibraryRepository::ensureProgressRecord(const MediaListModel &item) const
{
    const MediaListModel record = item;
    try {
        BoxWriteQueue::Turn turn(box());
        co_await turn.ready();
        BoxPtr history = openedBox();
        const BoxKey key = historyKey(record.id);
        if (history->containsKey(key))
            co_return false;
        const BoxValue value = record.toJson();
        co_await history->put(key, value);
        co_return true;
    } catch (const std::exception &) {
        co_return false;
    }
}

QCoro::Task<> LibraryRepository::removeFromLibrary(int id) const
{
    const QList<int> ids{id};
    co_await removeFromLibraryByIds(ids);
}

QCoro::Task<> LibraryRepository::removeFromLibraryByIds(const QList<int> &ids) const
{
    QList<BoxKey> keys;
    for (int id : ids)
        if (id >= 0)
            keys.append(historyKey(id));
    BoxWriteQueue::Turn turn(box());
    co_await turn.ready();
    BoxPtr history = openedBox();
    co_await history->deleteAll(keys);
}

QCoro::Task<> LibraryRepository::clearLibrary() const
{
    BoxWriteQueue::Turn turn(box());
    co_await turn.ready();
    BoxPtr history = openedBox();
    co_await history->clear();
}

QCoro::Task<QList<int>> LibraryRepository::fetchContinueWatchingMovieIds() const
{
    QList<int> ids;
    const QList<MediaListModel> items = co_await fetchLibraryItems();
    for (const MediaListModel &item : items) {
        if (ids.size() == 10)
            break;
        if (item.mediaType == QLatin1String("movie") && item.progress > 0.01 && item.progress < 0.95)
            ids.append(item.id);
    }
    co_return ids;
}

QCoro::Task<QSet<int>> LibraryRepository::fetchWatchedMovieIds() const
{
    QSet<int> ids;
    const LibraryRead read = co_await readLibrary();
    for (const MediaListModel &item : read.items)
        if (item.mediaType != QLatin1String("tv") && item.progress >= 0.95)
            ids.insert(item.id);
    co_return ids;
}

QCoro::Task<int> LibraryRepository::restoreHistory(const QList<MediaListModel> &records, bool overwrite) const
{
    QList<std::pair<BoxKey, BoxValue>> entries;
    for (const MediaListModel &record : records)
        entries.append({historyKey(record.id), record.toJson()});
    BoxPtr target = openedBox();
    co_return co_await restoreEntries(target, std::move(entries), overwrite);
}

} // namespace velmora
