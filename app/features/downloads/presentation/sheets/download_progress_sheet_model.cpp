/*
 * Narrows the running downloads of the loaded state to one title and gives them the sheet's own
 * texts. A new bloc, a new title id and each state change all go through _onState, which rebuilds
 * the rows and then emits changed. Its flag tells a state change from a property being set, and
 * only a state change may emit finished.
 */
#include "features/downloads/presentation/sheets/download_progress_sheet_model.h"

#include "core/models/switch_source.h"
#include "features/downloads/presentation/download_labels.h"
#include "l10n/current_catalogue.h"

namespace velmora {

DownloadProgressSheetModel::DownloadProgressSheetModel(QObject *parent) : QObject(parent) {}

void DownloadProgressSheetModel::setBloc(DownloadsBloc *bloc)
{
    if (!switchSource(m_bloc, bloc, this))
        return;
    if (m_bloc)
        connect(m_bloc, &BlocBase::stateChanged, this, [this] { _onState(true); });
    // Passing false keeps the sheet open when the title has no running download yet; a null bloc
    // just empties the rows.
    _onState(false);
}

void DownloadProgressSheetModel::setMediaId(int id)
{
    if (id == m_mediaId)
        return;
    m_mediaId = id;
    _onState(false);
}

bool DownloadProgressSheetModel::belongsTo(const QString &storageKey, int mediaId)
{
    // The underscore ends the number: id 12 gives "12_", which "12_x" begins with and "123_x" does
    // not.
    return storageKey.startsWith(QString::number(mediaId) + QLatin1Char('_'));
}

QString DownloadProgressSheetModel::progressText(const ActiveDownload &download)
{
    // Written as a negation so that NaN, like zero and negative values, gives the start text.
    if (!(download.progress > 0))
        return CurrentCatalogue::instance().messages().startingDownload();
    return downloadPercentText(download.progress);
}

QString DownloadProgressSheetModel::sizeLine(const ActiveDownload &download)
{
    if (download.expectedFileSize < 1 || download.downloadedBytes() < 0)
        return {};
    return DownloadFormatUtils::bytes(download.downloadedBytes()) + QStringLiteral(" of ")
        + DownloadFormatUtils::bytes(download.expectedFileSize);
}

void DownloadProgressSheetModel::_onState(bool fromBloc)
{
    const auto *loaded = m_bloc ? m_bloc->stateAs<DownloadsLoaded>() : nullptr;
    QList<ActiveDownloadRow> rows;
    if (loaded) {
        const AppLocalizations &messages = CurrentCatalogue::instance().messages();
        for (const auto &[key, download] : loaded->activeDownloads.entries()) {
            if (!belongsTo(key, m_mediaId))
                continue;
            ActiveDownloadRow row = DownloadsView::activeRow(key, download, messages);
            // The sheet's own lines: the start text and the sizes alone.
            row.percentText = progressText(download);
            row.progressLabel = sizeLine(download);
            row.animate = false;
            rows.append(row);
        }
    }
    m_rows.update(rows);
    Q_EMIT changed();
    // Only states that arrive after the sheet opened close it.
    if (fromBloc && loaded && rows.isEmpty() && !m_closed) {
        // Set before the signal, so a state change caused by a handler of finished cannot emit it
        // again.
        m_closed = true;
        Q_EMIT finished();
    }
}

void DownloadProgressSheetModel::cancel(const QString &storageKey)
{
    if (m_bloc && !m_bloc->isClosed())
        m_bloc->cancelDownload(storageKey);
}

} // namespace velmora
