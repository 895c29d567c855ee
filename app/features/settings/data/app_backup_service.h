#pragma once

// The backup file: the watch history, the watchlist, the playlists and twelve settings in one
// JSON document, written to the temporary folder, copied into Downloads, read back, checked and
// restored by merging (adds what is missing) or overwriting (the library becomes the file's).
// A restore checks the whole document before it writes anything, and a restore that fails
// part-way puts every box back as it was.

#include "core/models/media_list_model.h"
#include "core/storage/box_value.h"
#include "features/playlist/data/playlist_model.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <stdexcept>
#include <utility>

namespace velmora {

// A file that is no usable backup; the message is meant for the user as it is.
class BackupFormatError : public std::runtime_error {
public:
    explicit BackupFormatError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

namespace BackupMessages {
inline constexpr const char *notJson = "Couldn't read the file — it isn't valid JSON.";
inline constexpr const char *notABackup = "This file isn't a Velmora backup.";
inline constexpr const char *unsupportedVersion = "Unsupported backup file version.";
// "...(v" + version + "). Update..."
QString newerVersion(qint64 version);
// A backed-up setting of the wrong kind or outside its allowed values.
QString badSetting(const QString &key);
// A record whose key the boxes cannot hold (a negative id, an empty or over-long playlist id).
QString badRecord(const QString &what);
} // namespace BackupMessages

struct AppBackupData {
    std::optional<QDateTime> exportedAt;   // local time
    QString appVersion;
    QList<MediaListModel> history;
    QList<MediaListModel> watchlist;
    QList<PlaylistModel> playlists;
    BoxMap settings;                       // backed-up keys found in the file, file order
};

enum class BackupRestoreMode { merge, overwrite };

struct BackupRestoreResult {
    int history = 0;
    int watchlist = 0;
    int playlists = 0;
    int settings = 0;
    int items() const { return history + watchlist + playlists; }
};

class AppBackupService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The backup last read by parseFile, for the preview.
    Q_PROPERTY(bool hasBackup READ hasBackup NOTIFY backupChanged)
    Q_PROPERTY(int historyCount READ historyCount NOTIFY backupChanged)
    Q_PROPERTY(int watchlistCount READ watchlistCount NOTIFY backupChanged)
    Q_PROPERTY(int playlistCount READ playlistCount NOTIFY backupChanged)
    Q_PROPERTY(QDateTime exportedAt READ exportedAtValue NOTIFY backupChanged)
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY backupChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    explicit AppBackupService(QObject *parent = nullptr);

    static constexpr int schemaVersion = 1;
    static constexpr const char *appName = "velmora";

    // "velmora_backup_YYYYMMDD_HHMM.json" for that local time.
    static QString fileNameFor(const QDateTime &localTime);
    // The first of name, name_2, name_3, ... not present in any of the folders.
    static QString freeFileName(const QString &fileName, const QStringList &folders);
    // "2025-03-09T14:05:07.123" (local, no zone).
    static QString exportedAtText(const QDateTime &localTime);

    // Writes the document into the temporary folder; its path. The name never repeats one
    // already in the temporary or the Downloads folder (two exports in one minute keep both).
    QCoro::Task<QString> buildExportFile() const;
    // Copies the file into Downloads (created when missing): (that copy's path, true). Without
    // a usable Downloads folder the file is handed to the share layer: (the path, false).
    QCoro::Task<std::pair<QString, bool>> deliverExport(const QString &path) const;

    // Decodes a document's text. BackupFormatError with the messages above for a non-JSON
    // text, a foreign document and an unsupported version; other errors (a schemaVersion that
    // is no number, a record of the wrong shape) pass as they are.
    static AppBackupData parseBackup(const QString &text);
    static AppBackupData parseBackup(const QByteArray &utf8);
    // Reads and decodes the file the user picked; nothing for an empty path (no file chosen).
    QCoro::Task<std::optional<AppBackupData>> pickAndParseBackup(const QString &path) const;

    // Checks every record key and every setting (kind and allowed values); BackupFormatError
    // for the first that does not fit.
    static void validate(const AppBackupData &data);
    QCoro::Task<BackupRestoreResult> restore(AppBackupData data, BackupRestoreMode mode) const;

    // For the sheet: each runs one operation and reports with a signal.
    Q_INVOKABLE void exportBackup();
    // A local file URL or path from the file dialog; an empty one means no file was chosen.
    Q_INVOKABLE void parseFile(const QVariant &fileUrl);
    Q_INVOKABLE void restoreBackup(bool overwrite);
    Q_INVOKABLE void forgetBackup();

    bool hasBackup() const { return m_data.has_value(); }
    int historyCount() const { return m_data ? int(m_data->history.size()) : 0; }
    int watchlistCount() const { return m_data ? int(m_data->watchlist.size()) : 0; }
    int playlistCount() const { return m_data ? int(m_data->playlists.size()) : 0; }
    QDateTime exportedAtValue() const { return m_data && m_data->exportedAt ? *m_data->exportedAt : QDateTime(); }
    QString appVersion() const { return m_data ? m_data->appVersion : QString(); }
    bool busy() const { return m_busy; }

Q_SIGNALS:
    void exported(const QString &path, bool savedToDownloads);
    void exportFailed();
    void noFileChosen();
    // formatMessage is the file's problem for the user; empty for any other failure.
    void parseFailed(const QString &formatMessage);
    void restored(int history, int watchlist, int playlists, int settings);
    void restoreFailed(const QString &formatMessage);
    void backupChanged();
    void busyChanged();

private:
    // The document as written: ordered members, two-space indentation, UTF-8.
    QCoro::Task<QByteArray> _buildBackupJson() const;
    QCoro::Task<> runExport();
    QCoro::Task<> runParse(QString path);
    QCoro::Task<> runRestore(AppBackupData data, BackupRestoreMode mode);
    void setBusy(bool busy);

    std::optional<AppBackupData> m_data;
    bool m_busy = false;
};

} // namespace velmora
