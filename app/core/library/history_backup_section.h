#pragma once

// The watch history's section of the backup file: library_box's records, in the store's order.

#include "core/backup/backup_section.h"

namespace velmora {

class HistoryBackupSection : public BackupSection {
public:
    QString name() const override { return QStringLiteral("history"); }
    QString label(const AppLocalizations &messages) const override;
    QString boxName() const override;
    QCoro::Task<BoxPtr> openBox() const override;
    QCoro::Task<BoxValue> exportSection() const override;
    void parse(const QJsonValue &section, AppBackupData &data) const override;
    void validate(const AppBackupData &data) const override;
    QCoro::Task<> restore(const AppBackupData &data, bool overwrite, BackupRestoreResult &result) const override;
};

} // namespace velmora
