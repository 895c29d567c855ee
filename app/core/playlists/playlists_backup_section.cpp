#include "core/playlists/playlists_backup_section.h"

#include "core/playlists/playlist_repository.h"
#include "l10n/app_localizations.h"

namespace velmora {

namespace {

bool keyFits(const PlaylistModel &playlist) { return !playlist.id.isEmpty() && playlist.id.toUtf8().size() <= 255; }

} // namespace

QString PlaylistsBackupSection::label(const AppLocalizations &messages) const { return messages.playlistsTitle(); }

QString PlaylistsBackupSection::boxName() const { return QString::fromLatin1(PlaylistRepository::boxName); }

QCoro::Task<BoxPtr> PlaylistsBackupSection::openBox() const { co_return PlaylistRepository::openedBox(); }

QCoro::Task<BoxValue> PlaylistsBackupSection::exportSection() const
{
    auto reading = PlaylistRepository().fetchPlaylists();
    co_return backupRecordList(co_await std::move(reading));
}

void PlaylistsBackupSection::parse(const QJsonValue &section, AppBackupData &data) const
{
    int &skipped = data.skipped;
    data.playlists = readBackupRecords<PlaylistModel>(backupRecordsSection(section, name()), data.skipped,
                                                      [&skipped](const QJsonObject &record) {
        int skippedItems = 0;
        PlaylistModel playlist = PlaylistModel::fromJson(record, &skippedItems);
        if (!keyFits(playlist))
            throw std::runtime_error("a playlist id the box cannot hold");
        skipped += skippedItems;
        return playlist;
    });
}

void PlaylistsBackupSection::validate(const AppBackupData &data) const
{
    for (const PlaylistModel &playlist : data.playlists)
        if (!keyFits(playlist))
            throw BackupFormatError(BackupFormatError::Kind::unusable,
                                    BackupMessages::badRecord(QStringLiteral("playlist id \"%1\"").arg(playlist.id.left(40))));
}

QCoro::Task<> PlaylistsBackupSection::restore(const AppBackupData &data, bool overwrite, BackupRestoreResult &result) const
{
    auto restoring = PlaylistRepository().restorePlaylists(data.playlists, overwrite);
    result.playlists = co_await std::move(restoring);
}

} // namespace velmora
