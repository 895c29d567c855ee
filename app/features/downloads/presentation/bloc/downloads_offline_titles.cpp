#include "features/downloads/presentation/bloc/downloads_offline_titles.h"

#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QFileInfo>

namespace velmora {

namespace {

QList<DownloadModel> recordsOf(const DownloadsBloc *bloc)
{
    const auto *loaded = bloc ? bloc->stateAs<DownloadsLoaded>() : nullptr;
    return loaded ? loaded->items : QList<DownloadModel>{};
}

bool listed(const QList<DownloadModel> &records, const DownloadModel &record)
{
    for (const DownloadModel &other : records)
        if (other.storageKey() == record.storageKey())
            return true;
    return false;
}

bool anyListed(const QList<DownloadModel> &records, const QList<DownloadModel> &deleted)
{
    for (const DownloadModel &record : deleted)
        if (listed(records, record))
            return true;
    return false;
}

} // namespace

DownloadsOfflineTitles::DownloadsOfflineTitles(DownloadsBloc *bloc, QObject *parent)
    : OfflineTitles(parent), m_bloc(bloc)
{
    if (bloc)
        connect(bloc, &BlocBase::stateChanged, this, &OfflineTitles::changed);
}

int DownloadsOfflineTitles::count() const { return int(recordsOf(m_bloc).size()); }

QCoro::Task<bool> DownloadsOfflineTitles::deleteAll(std::chrono::milliseconds wait)
{
    const QPointer<DownloadsBloc> bloc = m_bloc;
    const QList<DownloadModel> records = recordsOf(bloc);
    for (const DownloadModel &record : records)
        bloc->add(DownloadItemDeleted{record.id, record.quality, record.seasonNumber, record.episodeNumber});
    // Each deletion reloads the list when it is done; waited for until none of them is listed.
    const QDeadlineTimer deadline(wait);
    while (bloc && !bloc->isClosed() && anyListed(recordsOf(bloc), records) && !deadline.hasExpired()) {
        auto changed = qCoro(bloc.data(), &BlocBase::stateChanged, std::chrono::milliseconds(deadline.remainingTime()));
        co_await std::move(changed);
    }
    bool ok = !bloc || !anyListed(recordsOf(bloc), records);
    for (const DownloadModel &record : records)
        ok = ok && !QFileInfo::exists(record.filePath);
    co_return ok;
}

void DownloadsOfflineTitles::reload()
{
    if (m_bloc && !m_bloc->isClosed())
        m_bloc->add(DownloadsLoadRequested{});
}

} // namespace velmora
