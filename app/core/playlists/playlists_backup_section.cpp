#include "core/playlists/playlists_backup_section.h"

#include "core/backup/records_backup_section.h"
#include "core/playlists/playlist_repository.h"

namespace velmora {

namespace {

QCoro::Task<BoxPtr> openBox() { co_return PlaylistRepository::openedBox(); }

QCoro::Task<QList<PlaylistModel>> fetch()
{
    const PlaylistRepository repository;
    auto reading = repository.fetchPlaylists();
    co_return co_await std::move(reading);
}

QCoro::Task<int> restore(const QList<PlaylistModel> &playlists, bool overwrite)
{
    const PlaylistRepository repository;
    auto restoring = repository.restorePlaylists(playlists, overwrite);
    co_return co_await std::move(restoring);
}

PlaylistModel read(const QJsonObject &json, int &skippedItems) { return PlaylistModel::fromJson(json, &skippedItems); }

QString unfit(const PlaylistModel &playlist)
{
    return !playlist.id.isEmpty() && playlist.id.toUtf8().size() <= 255
        ? QString()
        : QStringLiteral("playlist id \"%1\"").arg(playlist.id.left(40));
}

} // namespace

std::unique_ptr<BackupSection> playlistsBackupSection()
{
    return std::make_unique<RecordsBackupSection<PlaylistModel>>(BackupRecordStore<PlaylistModel>{
        QStringLiteral("playlists"), QString::fromLatin1(PlaylistRepository::boxName), &AppLocalizations::playlistsTitle,
        &AppBackupData::playlists, &BackupRestoreResult::playlists, openBox, fetch, restore, read, unfit});
}

} // namespace velmora
