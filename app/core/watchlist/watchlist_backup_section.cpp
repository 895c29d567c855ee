#include "core/watchlist/watchlist_backup_section.h"

#include "core/watchlist/watchlist_repository.h"
#include "l10n/app_localizations.h"

namespace velmora {

namespace {

bool keyFits(const MediaListModel &item) { return item.id >= 0 || item.mediaType == QLatin1String("collection"); }

} // namespace

QString WatchlistBackupSection::label(const AppLocalizations &messages) const { return messages.watchlist(); }

QString WatchlistBackupSection::boxName() const { return QString::fromLatin1(WatchlistRepository::boxName); }

QCoro::Task<BoxPtr> WatchlistBackupSection::openBox() const
{
    auto opening = WatchlistRepository::openBox();
    co_return co_await std::move(opening);
}

QCoro::Task<BoxValue> WatchlistBackupSection::exportSection() const
{
    auto reading = WatchlistRepository().fetchWatchlist();
    co_return backupRecordList(co_await std::move(reading));
}

void WatchlistBackupSection::parse(const QJsonValue &section, AppBackupData &data) const
{
    data.watchlist = readBackupRecords<MediaListModel>(backupRecordsSection(section, name()), data.skipped,
                                                       [](const QJsonObject &record) {
        MediaListModel item = MediaListModel::fromJson(record);
        if (!keyFits(item))
            throw std::runtime_error("a watchlist id the box cannot hold");
        return item;
    });
}

void WatchlistBackupSection::validate(const AppBackupData &data) const
{
    for (const MediaListModel &item : data.watchlist)
        if (!keyFits(item))
            throw BackupFormatError(BackupFormatError::Kind::unusable,
                                    BackupMessages::badRecord(QStringLiteral("watchlist id %1").arg(item.id)));
}

QCoro::Task<> WatchlistBackupSection::restore(const AppBackupData &data, bool overwrite, BackupRestoreResult &result) const
{
    auto restoring = WatchlistRepository().restoreWatchlist(data.watchlist, overwrite);
    result.watchlist = co_await std::move(restoring);
}

} // namespace velmora
