#include "core/watchlist/watchlist_repository.h"

#include "core/storage/box_write_queue.h"

#include <QDebug>

#include <algorithm>

namespace velmora {

namespace {
const QString &box()
{
    static const QString name = QString::fromLatin1(WatchlistRepository::boxName);
    return name;
}
} // namespace

BoxKey WatchlistRepository::keyFor(const MediaListModel &item)
{
    if (item.mediaType == QLatin1String("collection"))
        return BoxKey(QStringLiteral("collection_") + QString::number(item.id));
    return BoxKey(item.id);
}

QCoro::Task<BoxPtr> WatchlistRepository::openBox()
{
    if (BoxPtr open = BoxStore::box(box()))
        co_return open;
    co_return co_await BoxStore::openBox(box());
}

QCoro::Task<WatchlistRead> WatchlistRepository::readWatchlist() const
{
    WatchlistRead read;
    try {
        BoxPtr watchlist = co_await openBox();
        for (const BoxValue &value : watchlist->values()) {
            try {
                if (!value.isMap())
                    throw MediaListModelTypeError("a watchlist entry is not a map");
                read.items.append(MediaListModel::fromJson(value));
            } catch (const std::exception &) {
                // One unreadable entry must not empty the watchlist (nor a backup of it).
                ++read.skipped;
            }
        }
    } catch (const std::exception &) {
        co_return WatchlistRead{};
    }
    if (read.skipped > 0)
        qWarning("%s: %d stored entries could not be read and were left out", boxName, read.skipped);
    std::stable_sort(read.items.begin(), read.items.end(),
                     [](const MediaListModel &a, const MediaListModel &b) { return a.popularity > b.popularity; });
    co_return read;
}

QCoro::Task<QList<MediaListModel>> WatchlistRepository::fetchWatchlist() const
{
    WatchlistRead read = co_await readWatchlist();
    co_return read.items;
}

QCoro::Task<> WatchlistRepository::toggleWatchlist(const MediaListModel &item) const
{
    const MediaListModel record = item;
    const BoxKey key = keyFor(record);
    BoxWriteQueue::Turn turn(box());
    co_await turn.ready();
    BoxPtr watchlist = co_await openBox();
    if (watchlist->containsKey(key)) {
        co_await watchlist->deleteKey(key);
    } else {
        const BoxValue value = record.toJson();
        co_await watchlist->put(key, value);
    }
}

QCoro::Task<bool> WatchlistRepository::isItemInWatchlist(const MediaListModel &item) const
{
    try {
        const BoxKey key = keyFor(item);
        BoxPtr watchlist = co_await openBox();
        co_return watchlist->containsKey(key);
    } catch (const std::exception &) {
        co_return false;
    }
}

QCoro::Task<bool> WatchlistRepository::isInWatchlist(int id) const
{
    MediaListModel placeholder;
    placeholder.id = id;
    placeholder.mediaType = QStringLiteral("movie");
    co_return co_await isItemInWatchlist(placeholder);
}

QCoro::Task<int> WatchlistRepository::restoreWatchlist(const QList<MediaListModel> &items, bool overwrite) const
{
    QList<std::pair<BoxKey, BoxValue>> entries;
    for (const MediaListModel &item : items)
        entries.append({keyFor(item), item.toJson()});
    BoxPtr target = co_await openBox();
    co_return co_await restoreEntries(target, std::move(entries), overwrite);
}

} // namespace velmora
