#pragma once

// The backup file: the registered stores' sections (the watch history, the watchlist, the
// playlists and twelve settings) in one JSON document after its header, written to the
// temporary folder, copied into Downloads, read back, checked and restored by merging (adds
// what is missing) or overwriting (the library becomes the file's). The stores are reached only
// through their sections.
// An export fails when a store cannot be read. A file is checked whole when it is read: a
// section of the wrong kind or a setting the application cannot use refuses it, a record of the
// wrong shape is left out and counted. A restore that fails part-way puts every box back as it was.

#include "core/backup/backup_section.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <utility>

namespace velmora {

// Stateless: the backup sheet makes one and runs its operations.
class AppBackupService {
public:
    static constexpr int schemaVersion = 1;
    static constexpr const char *appName = "velmora";
    // Files above this are refused before they are read.
    static constexpr qint64 maxFileBytes = 32ll * 1024 * 1024;
    // A read that takes longer (a stalled network folder) is given up.
    static constexpr std::chrono::seconds readTimeLimit{20};

    // "velmora_backup_YYYYMMDD_HHMM.json" for that local time.
    static QString fileNameFor(const QDateTime &localTime);
    // The first of name, name_2, name_3, ... not present in any of the folders.
    static QString freeFileName(const QString &fileName, const QStringList &folders);
    // "2025-03-09T14:05:07.123" (local, no zone).
    static QString exportedAtText(const QDateTime &localTime);

    // Where deliverExport saves copies: Downloads, else the application's temporary folder.
    static QString exportFolder();
    // Writes the document into the application's own temporary folder; its path. The name never
    // repeats one already there or in the Downloads folder (two exports in one minute keep both).
    QCoro::Task<QString> buildExportFile() const;
    // Copies the file into Downloads (created when missing): (that copy's path, true). Without
    // a usable Downloads folder the file is handed to the share layer: (the path, false).
    QCoro::Task<std::pair<QString, bool>> deliverExport(const QString &path) const;

    // Decodes a document's text. BackupFormatError for a non-JSON text, a foreign document (also
    // bytes that are no UTF-8 text), an unsupported version (also a schemaVersion that is no
    // number), a section that is present but not of its kind (damaged) and a setting that does
    // not fit (unusableSetting).
    // Records of the wrong shape and records the boxes cannot hold are left out and counted.
    static AppBackupData parseBackup(const QString &text);
    static AppBackupData parseBackup(const QByteArray &utf8);
    // Reads and decodes the file the user picked; nothing for an empty path (no file chosen).
    // Only a regular file is read (a pipe or a device fails at once with notAFile), within
    // readTimeLimit; one above maxFileBytes is refused (tooLarge) before it is read. A file that
    // cannot be opened fails with noPermission or missing when that is why.
    QCoro::Task<std::optional<AppBackupData>> pickAndParseBackup(const QString &path) const;

    // Checks every record key and every setting (kind and allowed values); BackupFormatError
    // for the first that does not fit.
    static void validate(const AppBackupData &data);
    // Merge adds what is missing. Overwrite makes the library boxes hold exactly the file's
    // records and writes, key by key, the settings the file carries; every other setting keeps
    // its value.
    QCoro::Task<BackupRestoreResult> restore(AppBackupData data, BackupRestoreMode mode) const;

private:
    // The document as written: ordered members, two-space indentation, UTF-8. BackupStoreError
    // when a store cannot be read.
    QCoro::Task<QByteArray> _buildBackupJson() const;
};

} // namespace velmora
