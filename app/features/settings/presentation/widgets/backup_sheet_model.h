#pragma once

// The backup and restore sheet's state: its phase (the two actions, or the preview of a
// chosen file), the operation running, the restore mode, and the texts it shows. It runs
// AppBackupService, reports every outcome as one message, and after a restore has the
// library, watchlist, settings and home rows reload. Made by the sheet and gone with it: an
// operation still running then finishes without any further effect.

#include "core/library/library_bloc.h"
#include "core/backup/app_backup_service.h"
#include "core/settings/settings_bloc.h"
#include "core/watchlist/watchlist_bloc.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmora {

class BackupSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "idle" (the two actions) or "preview" (a chosen backup).
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    // "none", "exporting", "parsing" or "restoring".
    Q_PROPERTY(QString busy READ busy NOTIFY changed)
    // "merge", "overwrite", or "" without a backup.
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString busyText READ busyText NOTIFY changed)
    Q_PROPERTY(QString countsLine READ countsLine NOTIFY changed)
    Q_PROPERTY(QString detailsLine READ detailsLine NOTIFY changed)
    Q_PROPERTY(QString restoreLabel READ restoreLabel NOTIFY changed)
    // Where exports are saved: the file dialog opens there.
    Q_PROPERTY(QUrl exportFolder READ exportFolder CONSTANT)
    // The records the file holds of the wrong shape; empty when there are none.
    Q_PROPERTY(QString skippedLine READ skippedLine NOTIFY changed)
    // What an overwrite does, naming each store the file would leave empty.
    Q_PROPERTY(QString overwriteQuestion READ overwriteQuestion NOTIFY changed)
    // Reloaded after a restore, in this order.
    Q_PROPERTY(velmora::LibraryBloc *libraryBloc READ libraryBloc WRITE setLibraryBloc NOTIFY targetsChanged)
    Q_PROPERTY(velmora::WatchlistBloc *watchlistBloc READ watchlistBloc WRITE setWatchlistBloc NOTIFY targetsChanged)
    Q_PROPERTY(velmora::SettingsBloc *settingsBloc READ settingsBloc WRITE setSettingsBloc NOTIFY targetsChanged)
public:
    enum class Phase { idle, preview };
    enum class Busy { none, exporting, parsing, restoring };

    explicit BackupSheetModel(QObject *parent = nullptr);
    ~BackupSheetModel() override;

    // "Mar 9, 2025 · 14:05": the abbreviated month in that language, the day, the year and the
    // 24-hour time as the language writes them.
    static QString formatExportDate(const QDateTime &localTime, const QString &languageCode);

    QString phase() const;
    QString busy() const;
    QString mode() const;
    QString title() const;
    QString busyText() const;
    QString countsLine() const;
    QString detailsLine() const;
    QString restoreLabel() const;
    static QUrl exportFolder();
    QString skippedLine() const;
    QString overwriteQuestion() const;
    const std::optional<AppBackupData> &backup() const { return m_data; }
    LibraryBloc *libraryBloc() const { return m_library; }
    void setLibraryBloc(LibraryBloc *bloc) { m_library = bloc; Q_EMIT targetsChanged(); }
    WatchlistBloc *watchlistBloc() const { return m_watchlist; }
    void setWatchlistBloc(WatchlistBloc *bloc) { m_watchlist = bloc; Q_EMIT targetsChanged(); }
    SettingsBloc *settingsBloc() const { return m_settings; }
    void setSettingsBloc(SettingsBloc *bloc) { m_settings = bloc; Q_EMIT targetsChanged(); }

    Q_INVOKABLE void exportBackup();
    // The file dialog is about to open: the busy view shows meanwhile.
    Q_INVOKABLE void beginPick();
    // The dialog's answer: a local file URL or path; empty when no file was chosen.
    Q_INVOKABLE void filePicked(const QVariant &fileUrl);
    Q_INVOKABLE void selectMode(const QString &mode);
    // Back to the two actions; the backup and the mode are forgotten.
    Q_INVOKABLE void chooseAnotherFile();
    // Merge restores at once; overwrite first asks (overwriteConfirmationRequested).
    Q_INVOKABLE void restore();
    // The user answered yes to the overwrite question.
    Q_INVOKABLE void confirmOverwrite();

Q_SIGNALS:
    void changed();
    void targetsChanged();
    // A message for the bottom of the screen.
    void toast(const QString &message);
    // The operation succeeded and the sheet closes.
    void closeRequested();
    void overwriteConfirmationRequested();

private:
    QCoro::Task<> runExport();
    QCoro::Task<> runParse(QString path);
    QCoro::Task<> runRestore(BackupRestoreMode mode);
    void setBusy(Busy busy);
    void reloadAfterRestore();

    AppBackupService m_service;
    Phase m_phase = Phase::idle;
    Busy m_busy = Busy::none;
    std::optional<BackupRestoreMode> m_mode;
    std::optional<AppBackupData> m_data;
    QPointer<LibraryBloc> m_library;
    QPointer<WatchlistBloc> m_watchlist;
    QPointer<SettingsBloc> m_settings;
};

} // namespace velmora
