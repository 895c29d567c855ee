#pragma once

// A section of the backup file and the store behind it: each store that is backed up brings
// one, the composition root registers them at start-up in the file's order, and the backup
// service reads, checks and restores the stores only through them. Also the file's errors and
// its decoded form, which the sections fill.

#include "core/models/media_list_model.h"
#include "core/storage/box.h"
#include "core/storage/box_value.h"
#include "core/playlists/playlist_model.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace velmora {

class AppLocalizations;

// A file that is no usable backup. what() is the English text (for logs); userMessage() is
// the text for the user in the interface language.
class BackupFormatError : public std::runtime_error {
public:
    // damaged: a section that is not of its kind (named to the user); unusableSetting: a
    // backed-up setting of the wrong kind or outside its values (named to the user); notAFile:
    // a folder, a pipe or a device; noPermission and missing: the file cannot be opened.
    enum class Kind {
        notJson, notABackup, unsupportedVersion, newerVersion, tooLarge, unusable, damaged, unusableSetting,
        notAFile, noPermission, missing
    };

    BackupFormatError(Kind kind, const QString &message, qint64 version = 0)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_version(version) {}
    BackupFormatError(Kind kind, const QString &message, const QString &subject)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_subject(subject) {}
    Kind kind() const { return m_kind; }
    // The settings key of an unusableSetting, the section of a damaged file.
    QString subject() const { return m_subject; }
    QString message() const { return QString::fromUtf8(what()); }
    QString userMessage(const AppLocalizations &messages) const;

private:
    Kind m_kind;
    qint64 m_version = 0;
    QString m_subject;
};

// An export that could not read one of its stores (a box that is not open or cannot be
// opened); nothing is written then. store() is the box's name.
class BackupStoreError : public std::runtime_error {
public:
    BackupStoreError(const QString &store, const QString &reason);
    QString store() const { return m_store; }

private:
    QString m_store;
};

namespace BackupMessages {
inline constexpr const char *notJson = "Couldn't read the file — it isn't valid JSON.";
inline constexpr const char *notABackup = "This file isn't a Velmora backup.";
inline constexpr const char *unsupportedVersion = "Unsupported backup file version.";
inline constexpr const char *tooLarge = "This file is too large to be a Velmora backup.";
inline constexpr const char *notAFile = "This isn't a regular file, so it can't be a Velmora backup.";
inline constexpr const char *noPermission = "Velmora isn't allowed to read this file.";
inline constexpr const char *missing = "This file can't be found.";
// "...(v" + version + "). Update..."
QString newerVersion(qint64 version);
// A backed-up setting of the wrong kind or outside its allowed values.
QString badSetting(const QString &key);
// A record whose key the boxes cannot hold (a negative id, an empty or over-long playlist id).
QString badRecord(const QString &what);
// A section that is present but not of its kind.
QString badSection(const QString &section);
} // namespace BackupMessages

struct AppBackupData {
    std::optional<QDateTime> exportedAt;   // local time
    QString appVersion;
    QList<MediaListModel> history;
    QList<MediaListModel> watchlist;
    QList<PlaylistModel> playlists;
    BoxMap settings;                       // backed-up keys found in the file, file order
    int skipped = 0;                       // records (and playlist items) of the wrong shape, left out
};

enum class BackupRestoreMode { merge, overwrite };

struct BackupRestoreResult {
    int history = 0;
    int watchlist = 0;
    int playlists = 0;
    int settings = 0;
    int items() const { return history + watchlist + playlists; }
};

class BackupSection {
public:
    virtual ~BackupSection() = default;

    // The section's member in the file; also how a damaged section is named in errors.
    virtual QString name() const = 0;
    // The section's name as the library and settings pages give it.
    virtual QString label(const AppLocalizations &messages) const = 0;
    // The user's name for one entry of the section (a setting); empty when it has none.
    virtual QString entryLabel(const QString &, const AppLocalizations &) const { return {}; }
    // The box the section saves.
    virtual QString boxName() const = 0;
    // The open box; throws when it is not open and cannot be opened.
    virtual QCoro::Task<BoxPtr> openBox() const = 0;
    // Whether a restore that fails later puts this box back. The settings are written last and
    // never put back: a put-back would undo settings saved meanwhile (they have no write queue).
    virtual bool putBackOnFailure() const { return true; }

    // The section as the file holds it.
    virtual QCoro::Task<BoxValue> exportSection() const = 0;
    // Reads the file's member (undefined when the file has none) into data. BackupFormatError
    // for a section that is not of its kind or an entry the application cannot use; a record of
    // the wrong shape is left out and counted in data.skipped.
    virtual void parse(const QJsonValue &section, AppBackupData &data) const = 0;
    // BackupFormatError for the first entry of data the box cannot hold.
    virtual void validate(const AppBackupData &data) const = 0;
    // Writes the section's part of data (merge adds what is missing) and counts it in result.
    virtual QCoro::Task<> restore(const AppBackupData &data, bool overwrite, BackupRestoreResult &result) const = 0;
};

// Filled once at start-up, before any backup runs; read only afterwards (also on the worker
// thread that parses a file).
namespace BackupSections {
void add(std::unique_ptr<BackupSection> section);
const std::vector<std::unique_ptr<BackupSection>> &all();
} // namespace BackupSections

// A records section: a list when present (null or anything else would read as empty, and an
// overwrite would then empty its store); empty when absent.
QJsonArray backupRecordsSection(const QJsonValue &section, const QString &name);

// A record of the wrong shape is left out and counted, as the stores do with their own.
template <typename Record, typename Read>
QList<Record> readBackupRecords(const QJsonArray &section, int &skipped, Read read)
{
    QList<Record> records;
    for (const QJsonValue element : section) {
        try {
            if (!element.isObject())
                throw std::runtime_error("a record is not an object");
            records.append(read(element.toObject()));
        } catch (const std::exception &) {
            ++skipped;
        }
    }
    return records;
}

// The records as the file's list of their JSON maps.
template <typename Record>
BoxValue backupRecordList(const QList<Record> &records)
{
    BoxList items;
    for (const Record &record : records)
        items.append(record.toJson());
    return BoxValue::list(items);
}

} // namespace velmora
