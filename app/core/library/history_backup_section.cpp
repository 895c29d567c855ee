#include "core/library/history_backup_section.h"

#include "core/backup/records_backup_section.h"
#include "core/library/library_repository.h"

namespace velmora {

namespace {

QCoro::Task<BoxPtr> openBox() { co_return LibraryRepository::openedBox(); }

QCoro::Task<QList<MediaListModel>> fetch()
{
    const LibraryRepository repository;
    auto reading = repository.fetchLibraryItems();
    co_return co_await std::move(reading);
}

QCoro::Task<int> restore(const QList<MediaListModel> &records, bool overwrite)
{
    const LibraryRepository repository;
    auto restoring = repository.restoreHistory(records, overwrite);
    co_return co_await std::move(restoring);
}

MediaListModel read(const QJsonObject &json, int &) { return MediaListModel::fromJson(json); }

QString unfit(const MediaListModel &record)
{
    return record.id >= 0 ? QString() : QStringLiteral("history id %1").arg(record.id);
}

} // namespace

std::unique_ptr<BackupSection> historyBackupSection()
{
    return std::make_unique<RecordsBackupSection<MediaListModel>>(BackupRecordStore<MediaListModel>{
        QStringLiteral("history"), QString::fromLatin1(LibraryRepository::boxName), &AppLocalizations::watchHistoryTitle,
        &AppBackupData::history, &BackupRestoreResult::history, openBox, fetch, restore, read, unfit});
}

} // namespace velmora
