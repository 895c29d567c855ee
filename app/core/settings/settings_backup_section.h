#pragma once

// The settings' section of the backup file: the twelve backed-up keys of settings_box that
// hold a value. Each is checked for its kind and allowed values before anything is written; a
// restore writes only the keys the file carries and never puts them back.

#include "core/backup/backup_section.h"

namespace velmora {

class SettingsBackupSection : public BackupSection {
public:
    QString name() const override { return QStringLiteral("settings"); }
    QString label(const AppLocalizations &messages) const override;
    // The name the settings screen gives a backed-up key.
    QString entryLabel(const QString &key, const AppLocalizations &messages) const override;
    QString boxName() const override;
    QCoro::Task<BoxPtr> openBox() const override;
    bool putBackOnFailure() const override { return false; }
    QCoro::Task<BoxValue> exportSection() const override;
    void parse(const QJsonValue &section, AppBackupData &data) const override;
    void validate(const AppBackupData &data) const override;
    QCoro::Task<> restore(const AppBackupData &data, bool overwrite, BackupRestoreResult &result) const override;
};

} // namespace velmora
