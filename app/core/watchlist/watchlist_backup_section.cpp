#include "core/watchlist/watchlist_backup_section.h"

#include "core/backup/records_backup_section.h"
#include "core/watchlist/watchlist_repository.h"

namespace velmora {

namespace {

QCoro::Task<BoxPtr> openBox()
{
    auto opening = WatchlistRepository::openBox();
    co_return co_await std::move(opening);
}

QCoro::Task<QList<MediaListModel>> fetch()
{
    const WatchlistRepository repository;
    auto reading = repository.fetchWatchlist();
    co_return co_await std::move(reading);
}

QCoro::Task<int> restore(const QList<MediaListModel> &items, bool overwrite)
{
    const WatchlistRepository repository;
    auto restoring = repository.restoreWatchlist(items, overwrite);
    co_return co_await std::move(restoring);
}

MediaListModel read(const QJsonObject &json, int &) { return MediaListModel::fromJson(json); }

QString unfit(const MediaListModel &item)
{
    return item.id >= 0 || item.mediaType == QLatin1String("collection") ? QString()
                                                                         : QStringLiteral("watchlist id %1").arg(item.id);
}

} // namespace

std::unique_ptr<BackupSection> watchlistBackupSection()
{
    return std::make_unique<RecordsBackupSection<MediaListModel>>(BackupRecordStore<MediaListModel>{
        QStringLiteral("watchlist"), QString::fromLatin1(WatchlistRepository::boxName), &AppLocalizations::watchlist,
        &AppBackupData::watchlist, &BackupRestoreResult::watchlist, openBox, fetch, restore, read, unfit});
}

} // namespace velmora
