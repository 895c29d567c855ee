#include "core/playlists/playlist_repository.h"

#include "core/storage/box_write_queue.h"

#include <QDateTime>
#include <QDebug>

namespace velmora {

namespace {
const QString &box()
{
    static const QString name = QString::fromLatin1(PlaylistRepository::boxName);
    return name;
}

// Seeding is a write: it takes the box's turn, and only fills an empty box.
QCoro::Task<> seedWhenEmpty()
{
    BoxWriteQueue::Turn turn(box());
    co_await turn.ready();
    BoxPtr playlists = PlaylistRepository::openedBox();
    if (!playlists->isEmpty())
        co_return;
    for (const PlaylistModel &starter : PlaylistRepository::starterPlaylists()) {
        const BoxKey key(starter.id);
        const BoxValue value = starter.toJson();
        co_await playlists->put(key, value);
    }
}
} // namespace

PlaylistRepository::PlaylistRepository() { registerPlaylistMetaType(); }

BoxPtr PlaylistRepository::openedBox()
{
    BoxPtr open = BoxStore::box(box());
    if (!open)
        throw BoxError(QStringLiteral("The box \"%1\" is not open.").arg(box()));
    return open;
}

const QList<PlaylistModel> &PlaylistRepository::starterPlaylists()
{
    static const QList<PlaylistModel> starters{
        {QStringLiteral("1"), QStringLiteral("Weekend Binge"), QStringLiteral("local_activity"), {}},
        {QStringLiteral("2"), QStringLiteral("Sci-Fi Masterpieces"), QStringLiteral("rocket_launch"), {}},
        {QStringLiteral("3"), QStringLiteral("Blockbuster Action"), QStringLiteral("flash_on"), {}},
    };
    return starters;
}

QCoro::Task<PlaylistRead> PlaylistRepository::readPlaylists() const
{
    PlaylistRead read;
    try {
        co_await seedWhenEmpty();
        BoxPtr playlists = openedBox();
        for (const BoxValue &value : playlists->values()) {
            try {
                read.playlists.append(PlaylistModel::fromJson(value, &read.skipped));
            } catch (const std::exception &) {
                // One unreadable playlist must not hide the others (nor empty a backup).
                ++read.skipped;
            }
        }
    } catch (const std::exception &) {
        co_return PlaylistRead{};
    }
    if (read.skipped > 0)
        qWarning("%s: %d stored entries could not be read and were left out", boxName, read.skipped);
    co_return read;
}

QCoro::Task<QList<PlaylistModel>> PlaylistRepository::fetchPlaylists() const
{
    PlaylistRead read = co_await readPlaylists();
    co_return read.playlists;
}

QCoro::Task<> PlaylistRepository::createPlaylist(const QString &title, const QString &iconName) const
{
    const QString name = title;
    const QString icon = iconName;
    try {
        BoxWriteQueue::Turn turn(box());
        co_await turn.ready();
        BoxPtr playlists = openedBox();
        // Two creations within one millisecond must not share an id.
        qint64 stamp = QDateTime::currentMSecsSinceEpoch();
        while (playlists->containsKey(BoxKey(QString::number(stamp))))
            ++stamp;
        const PlaylistModel created{QString::number(stamp), name, icon, {}};
        const BoxKey key(created.id);
        const BoxValue value = created.toJson();
        co_await playlists->put(key, value);
    } catch (const std::exception &) {
    }
}

QCoro::Task<> PlaylistRepository::toggleMediaInPlaylist(const QString &playlistId, const MediaListModel &item) const
{
    const QString id = playlistId;
    const MediaListModel toggled = item;
    BoxWriteQueue::Turn turn(box());
    co_await turn.ready();
    BoxPtr playlists = openedBox();
    const BoxKey key(id);
    const BoxValue stored = playlists->get(key);
    if (stored.isNull())
        co_return;
    int unreadable = 0;
    const PlaylistModel playlist = PlaylistModel::fromJson(stored, &unreadable);
    // Work on the stored items so that one that cannot be read is kept, not dropped.
    BoxList items = stored.value(QStringLiteral("mediaItems")).toList();
    qsizetype found = -1;
    for (qsizetype i = 0; i < items.size() && found < 0; ++i) {
        try {
            if (items.at(i).isMap() && MediaListModel::fromJson(items.at(i)).isSameSavedItem(toggled))
                found = i;
        } catch (const std::exception &) {
        }
    }
    if (found < 0)
        items.append(toggled.toJson());
    else
        items.removeAt(found);
    BoxMap map;
    map.append(QStringLiteral("id"), playlist.id);
    map.append(QStringLiteral("title"), playlist.title);
    map.append(QStringLiteral("iconName"), playlist.iconName);
    map.append(QStringLiteral("mediaItems"), BoxValue::list(items));
    const BoxValue value(std::move(map));
    co_await playlists->put(key, value);
}

QCoro::Task<> PlaylistRepository::deletePlaylist(const QString &playlistId) const
{
    const BoxKey key(playlistId);
    BoxWriteQueue::Turn turn(box());
    co_await turn.ready();
    BoxPtr playlists = openedBox();
    co_await playlists->deleteKey(key);
}

QCoro::Task<int> PlaylistRepository::restorePlaylists(const QList<PlaylistModel> &incoming, bool overwrite) const
{
    QList<std::pair<BoxKey, BoxValue>> entries;
    for (const PlaylistModel &playlist : incoming)
        entries.append({BoxKey(playlist.id), playlist.toJson()});
    BoxPtr target = openedBox();
    co_return co_await restoreEntries(target, std::move(entries), overwrite);
}

} // namespace velmora
