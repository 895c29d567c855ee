#include "core/library/history_backup_section.h"

#include "core/library/library_repository.h"
#include "l10n/app_localizations.h"

namespace velmora {

namespace {

bool keyFits(const MediaListModel &record) { return record.id >= 0; }

} // namespace

QString HistoryBackupSection::label(const AppLocalizations &messages) const { return messages.watchHistoryTitle(); }

QString HistoryBackupSection::boxName() const { return QString::fromLatin1(LibraryRepository::boxName); }

QCoro::Task<BoxPtr> HistoryBackupSection::openBox() const { co_return LibraryRepository::openedBox(); }

QCoro::Task<BoxValue> HistoryBackupSection::exportSection() const
{
    auto reading = LibraryRepository().fetchLibraryItems();
    co_return backupRecordList(co_await std::move(reading));
}

void HistoryBackupSection::parse(const QJsonValue &section, AppBackupData &data) const
{
    data.history = readBackupRecords<MediaListModel>(backupRecordsSection(section, name()), data.skipped,
                                                     [](const QJsonObject &record) {
        MediaListModel item = MediaListModel::fromJson(record);
        if (!keyFits(item))
            throw std::runtime_error("a history id the box cannot hold");
        return item;
    });
}

void HistoryBackupSection::validate(const AppBackupData &data) const
{
    for (const MediaListModel &record : data.history)
        if (!keyFits(record))
            throw BackupFormatError(BackupFormatError::Kind::unusable,
                                    BackupMessages::badRecord(QStringLiteral("history id %1").arg(record.id)));
}

QCoro::Task<> HistoryBackupSection::restore(const AppBackupData &data, bool overwrite, BackupRestoreResult &result) const
{
    auto restoring = LibraryRepository().restoreHistory(data.history, overwrite);
    result.history = co_await std::move(restoring);
}

} // namespace velmora
