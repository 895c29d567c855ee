#include "features/settings/presentation/widgets/backup_sheet_model.h"

#include "core/backup/backup_restore_notice.h"
#include "core/library/library_bloc.h"
#include "core/settings/settings_bloc.h"
#include "core/watchlist/watchlist_bloc.h"
#include "l10n/current_catalogue.h"

#include <QUrl>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace velmora {

namespace {

const AppLocalizations &messages() { return CurrentCatalogue::instance().messages(); }

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

QString localPath(const QVariant &fileUrl)
{
    if (fileUrl.userType() == QMetaType::QUrl) {
        const QUrl url = fileUrl.toUrl();
        return url.isLocalFile() ? url.toLocalFile() : url.toString();
    }
    const QString text = fileUrl.toString();
    return text.startsWith(QLatin1String("file:")) ? QUrl(text).toLocalFile() : text;
}

} // namespace

BackupSheetModel::BackupSheetModel(QObject *parent) : QObject(parent)
{
    connect(&CurrentCatalogue::instance(), &CurrentCatalogue::languageChanged, this, &BackupSheetModel::changed);
}

BackupSheetModel::~BackupSheetModel() = default;

QString BackupSheetModel::formatExportDate(const QDateTime &localTime, const QString &languageCode)
{
    const icu::Locale locale(languageCode.toLatin1().constData());
    UErrorCode status = U_ZERO_ERROR;
    // The language's own 24-hour clock ("HH:mm", "H:mm", "HH.mm", ...).
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    icu::UnicodeString clock = U_SUCCESS(status) ? generator->getBestPattern(icu::UnicodeString(u"Hm"), status)
                                                 : icu::UnicodeString(u"HH:mm");
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        clock = icu::UnicodeString(u"HH:mm");
    }
    icu::SimpleDateFormat format(icu::UnicodeString(u"MMM d, y \u00b7 ") + clock, locale, status);
    if (U_FAILURE(status))
        return localTime.toString(QStringLiteral("MMM d, yyyy \u00b7 HH:mm"));
    // The wall-clock time as it is, whatever the process's time zone.
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString(u"GMT")));
    const QDateTime wall(localTime.date(), localTime.time(), Qt::UTC);
    icu::UnicodeString out;
    format.format(UDate(wall.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

QString BackupSheetModel::phase() const
{
    return m_phase == Phase::preview ? QStringLiteral("preview") : QStringLiteral("idle");
}

QString BackupSheetModel::busy() const
{
    switch (m_busy) {
    case Busy::exporting: return QStringLiteral("exporting");
    case Busy::parsing: return QStringLiteral("parsing");
    case Busy::restoring: return QStringLiteral("restoring");
    case Busy::none: break;
    }
    return QStringLiteral("none");
}

QString BackupSheetModel::mode() const
{
    if (!m_mode)
        return {};
    return *m_mode == BackupRestoreMode::overwrite ? QStringLiteral("overwrite") : QStringLiteral("merge");
}

QString BackupSheetModel::title() const
{
    return m_phase == Phase::preview ? messages().restoreBackupTitle() : messages().backupRestore();
}

QString BackupSheetModel::busyText() const
{
    switch (m_busy) {
    case Busy::exporting: return messages().creatingBackup();
    case Busy::parsing: return messages().readingBackupFile();
    case Busy::restoring: return messages().restoring();
    case Busy::none: break;
    }
    return {};
}

QString BackupSheetModel::countsLine() const
{
    if (!m_data)
        return {};
    return messages().historyWatchlistPlaylists(int(m_data->history.size()), int(m_data->watchlist.size()),
                                                int(m_data->playlists.size()));
}

QString BackupSheetModel::detailsLine() const
{
    if (!m_data)
        return {};
    QStringList parts;
    if (m_data->exportedAt)
        parts << messages().exportedOn(formatExportDate(*m_data->exportedAt, CurrentCatalogue::instance().language()));
    if (!m_data->appVersion.isEmpty())
        parts << messages().velmoraVersion(m_data->appVersion);
    return parts.join(QStringLiteral(" \u2022 "));
}

QString BackupSheetModel::restoreLabel() const
{
    return m_mode == BackupRestoreMode::overwrite ? messages().overwriteRestore() : messages().mergeRestore();
}

QUrl BackupSheetModel::exportFolder()
{
    return QUrl::fromLocalFile(AppBackupService::exportFolder());
}

QString BackupSheetModel::skippedLine() const
{
    return m_data && m_data->skipped > 0 ? messages().backupSkippedRecords(m_data->skipped) : QString();
}

QString BackupSheetModel::overwriteQuestion() const
{
    QStringList lines{messages().replaceDataMessage()};
    if (m_data && m_data->history.isEmpty())
        lines << messages().overwriteEmptiesHistory();
    if (m_data && m_data->watchlist.isEmpty())
        lines << messages().overwriteEmptiesWatchlist();
    if (m_data && m_data->playlists.isEmpty())
        lines << messages().overwriteEmptiesPlaylists();
    return lines.join(u'\n');
}

void BackupSheetModel::setBusy(Busy busy)
{
    m_busy = busy;
    Q_EMIT changed();
}

void BackupSheetModel::exportBackup()
{
    if (m_busy == Busy::none && m_phase == Phase::idle)
        (void)runExport();
}

void BackupSheetModel::beginPick()
{
    if (m_busy == Busy::none && m_phase == Phase::idle)
        setBusy(Busy::parsing);
}

void BackupSheetModel::filePicked(const QVariant &fileUrl)
{
    if (m_busy != Busy::parsing && m_busy != Busy::none)
        return;
    (void)runParse(localPath(fileUrl));
}

void BackupSheetModel::selectMode(const QString &mode)
{
    if (m_phase != Phase::preview || m_busy != Busy::none)
        return;
    m_mode = mode == QLatin1String("overwrite") ? BackupRestoreMode::overwrite : BackupRestoreMode::merge;
    Q_EMIT changed();
}

void BackupSheetModel::chooseAnotherFile()
{
    if (m_busy != Busy::none)
        return;
    m_phase = Phase::idle;
    m_data.reset();
    m_mode.reset();
    Q_EMIT changed();
}

void BackupSheetModel::restore()
{
    if (m_phase != Phase::preview || m_busy != Busy::none || !m_data || !m_mode)
        return;
    if (*m_mode == BackupRestoreMode::overwrite)
        Q_EMIT overwriteConfirmationRequested();
    else
        (void)runRestore(BackupRestoreMode::merge);
}

void BackupSheetModel::confirmOverwrite()
{
    if (m_phase == Phase::preview && m_busy == Busy::none && m_data && m_mode == BackupRestoreMode::overwrite)
        (void)runRestore(BackupRestoreMode::overwrite);
}

QCoro::Task<> BackupSheetModel::runExport()
{
    QPointer<BackupSheetModel> self(this);
    setBusy(Busy::exporting);
    std::pair<QString, bool> delivered;
    bool ok = false;
    try {
        auto building = m_service.buildExportFile();
        const QString path = co_await std::move(building);
        if (!self)
            co_return;
        auto delivering = m_service.deliverExport(path);
        delivered = co_await std::move(delivering);
        ok = true;
    } catch (const std::exception &error) {
        qWarning("backup: export failed: %s", error.what());
    }
    if (!self)
        co_return;
    setBusy(Busy::none);
    if (!ok) {
        Q_EMIT toast(messages().backupCreateFailed());
        co_return;
    }
    Q_EMIT toast(delivered.second ? messages().backupSavedToDownloads() : messages().backupExportedShare());
    Q_EMIT closeRequested();
}

QCoro::Task<> BackupSheetModel::runParse(QString path)
{
    QPointer<BackupSheetModel> self(this);
    setBusy(Busy::parsing);
    std::optional<AppBackupData> data;
    QString failure;
    bool failed = false;
    try {
        auto reading = m_service.pickAndParseBackup(path);
        data = co_await std::move(reading);
    } catch (const BackupFormatError &error) {
        failed = true;
        failure = error.userMessage(messages());
    } catch (const std::exception &error) {
        failed = true;
        failure = messages().backupReadFailed();
        qWarning("backup: the file could not be read: %s", error.what());
    }
    if (!self)
        co_return;
    if (failed) {
        setBusy(Busy::none);
        Q_EMIT toast(failure);
        co_return;
    }
    if (data) {
        m_data = std::move(data);
        m_mode = BackupRestoreMode::merge;
        m_phase = Phase::preview;
    }
    setBusy(Busy::none);
}

QCoro::Task<> BackupSheetModel::runRestore(BackupRestoreMode mode)
{
    QPointer<BackupSheetModel> self(this);
    setBusy(Busy::restoring);
    BackupRestoreResult result;
    QString failure;
    try {
        auto restoring = m_service.restore(*m_data, mode);
        result = co_await std::move(restoring);
    } catch (const BackupFormatError &error) {
        failure = error.userMessage(messages());
    } catch (const std::exception &error) {
        failure = messages().backupRestoreFailedMessage();
        qWarning("backup: restore failed: %s", error.what());
    }
    if (!self)
        co_return;   // the data stays restored; nothing is reloaded
    setBusy(Busy::none);
    if (!failure.isEmpty()) {
        Q_EMIT toast(failure);
        co_return;
    }
    reloadAfterRestore();
    Q_EMIT toast(result.settings == 0 ? messages().restoredItems(result.items())
                                      : messages().restoredItemsAndSettings(result.items(), result.settings));
    Q_EMIT closeRequested();
}

void BackupSheetModel::reloadAfterRestore()
{
    if (m_library && !m_library->isClosed())
        m_library->add(LibraryLoadRequested{});
    if (m_watchlist && !m_watchlist->isClosed())
        m_watchlist->add(WatchlistLoadRequested{});
    if (m_settings && !m_settings->isClosed())
        m_settings->add(LoadSettings{});
    Q_EMIT BackupRestoreNotice::instance().restored();
}

} // namespace velmora
