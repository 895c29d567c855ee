#pragma once

// A section that is one store's list of records (the history, the watchlist, the playlists):
// the store describes itself in a BackupRecordStore and the section does the rest.

#include "core/backup/backup_section.h"
#include "l10n/app_localizations.h"

namespace velmora {

template <typename Record>
struct BackupRecordStore {
    QString name;
    QString boxName;
    QString (AppLocalizations::*label)() const;
    QList<Record> AppBackupData::*records;
    int BackupRestoreResult::*count;
    QCoro::Task<BoxPtr> (*openBox)();
    QCoro::Task<QList<Record>> (*fetch)();
    QCoro::Task<int> (*restore)(const QList<Record> &records, bool overwrite);
    // The record a file's map holds, throwing for one of the wrong shape; parts of it left out
    // are added to skipped.
    Record (*read)(const QJsonObject &json, int &skipped);
    // What the box cannot hold of the record, as errors name it; empty when it can.
    QString (*unfit)(const Record &record);
};

template <typename Record>
class RecordsBackupSection : public BackupSection {
public:
    explicit RecordsBackupSection(BackupRecordStore<Record> store) : m_store(std::move(store)) {}

    QString name() const override { return m_store.name; }
    QString label(const AppLocalizations &messages) const override { return (messages.*m_store.label)(); }
    QString boxName() const override { return m_store.boxName; }
    QCoro::Task<BoxPtr> openBox() const override { return m_store.openBox(); }

    QCoro::Task<BoxValue> exportSection() const override
    {
        auto reading = m_store.fetch();
        co_return backupRecordList(co_await std::move(reading));
    }

    void parse(const QJsonValue &section, AppBackupData &data) const override
    {
        int &skipped = data.skipped;
        data.*m_store.records = readBackupRecords<Record>(backupRecordsSection(section, name()), data.skipped,
                                                          [this, &skipped](const QJsonObject &json) {
            // Parts left out count only when the record itself is kept.
            int partsSkipped = 0;
            Record record = m_store.read(json, partsSkipped);
            if (!m_store.unfit(record).isEmpty())
                throw std::runtime_error("a record the box cannot hold");
            skipped += partsSkipped;
            return record;
        });
    }

    void validate(const AppBackupData &data) const override
    {
        for (const Record &record : data.*m_store.records)
            if (const QString unfit = m_store.unfit(record); !unfit.isEmpty())
                throw BackupFormatError(BackupFormatError::Kind::unusable, BackupMessages::badRecord(unfit));
    }

    QCoro::Task<> restore(const AppBackupData &data, bool overwrite, BackupRestoreResult &result) const override
    {
        auto restoring = m_store.restore(data.*m_store.records, overwrite);
        result.*m_store.count = co_await std::move(restoring);
    }

private:
    BackupRecordStore<Record> m_store;
};

} // namespace velmora
