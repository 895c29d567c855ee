#pragma once

// The watchlist's section of the backup file: watchlist_box's titles and collections.

#include "core/backup/backup_section.h"

namespace velmora {

class WatchlistBackupSection : public BackupSection {
public:
    QString name() const override { return QStringLiteral("watchlist"); }
    QString label(const AppLocalizations &messages) const override;
    QString boxName() const override;
    QCoro::Task<BoxPtr> openBox() const override;
    QCoro::Task<BoxValue> exportSection() const override;
    void parse(const QJsonValue &section, AppBackupData &data) const override;
    void validate(const AppBackupData &data) const override;
    QCoro::Task<> restore(const AppBackupData &data, bool overwrite, BackupRestoreResult &result) const override;
};

} // namespace velmora
