#include "features/library/presentation/watch_history_view.h"

#include "core/library/library_bloc.h"

#include <algorithm>

namespace velmora {

namespace {
bool isSeries(const MediaListModel &item) { return item.mediaType == u"tv"; }
const QList<MediaListModel> noHistory;
} // namespace

WatchHistoryView::WatchHistoryView(QObject *parent) : QObject(parent), m_items(new MediaListModelList(this)) {}

QList<MediaListModel> WatchHistoryView::applyFilter(Filter filter, const QList<MediaListModel> &history)
{
    if (filter == Filter::All)
        return history;
    QList<MediaListModel> kept;
    for (const MediaListModel &item : history)
        if (isSeries(item) == (filter == Filter::Series))
            kept.append(item);
    return kept;
}

QString WatchHistoryView::filterName(Filter filter)
{
    switch (filter) {
    case Filter::Movies: return QStringLiteral("movies");
    case Filter::Series: return QStringLiteral("series");
    case Filter::All: break;
    }
    return QStringLiteral("all");
}

void WatchHistoryView::setBloc(LibraryBloc *bloc)
{
    if (bloc == m_bloc)
        return;
    if (m_bloc) {
        disconnect(m_bloc, nullptr, this, nullptr);
        disconnect(m_bloc->items(), nullptr, this, nullptr);
    }
    m_bloc = bloc;
    if (m_bloc) {
        connect(m_bloc->items(), &MediaListModelList::updated, this, &WatchHistoryView::refresh);
        connect(m_bloc, &LibraryBloc::stateChanged, this, &WatchHistoryView::stateChanged);
    }
    refresh();
    stateChanged();
    Q_EMIT blocChanged();
}

const QList<MediaListModel> &WatchHistoryView::history() const
{
    return m_bloc ? m_bloc->items()->items() : noHistory;
}

int WatchHistoryView::movieCount() const
{
    return int(std::count_if(history().begin(), history().end(), [](const MediaListModel &item) { return !isSeries(item); }));
}

bool WatchHistoryView::hasRecords() const { return m_bloc && m_bloc->loaded() && !history().isEmpty(); }

QVariantList WatchHistoryView::selectedIds() const
{
    QVariantList ids;
    for (int id : m_selected)
        ids << id;
    return ids;
}

bool WatchHistoryView::selectFilter(const QString &filter)
{
    Filter wanted = Filter::All;
    if (filter == u"movies")
        wanted = Filter::Movies;
    else if (filter == u"series")
        wanted = Filter::Series;
    if (wanted == m_filter)
        return false;
    m_filter = wanted;
    refresh();
    Q_EMIT filterChanged();
    return true;
}

void WatchHistoryView::enterSelection()
{
    if (m_selectionMode)
        return;
    m_selectionMode = true;
    Q_EMIT selectionChanged();
}

void WatchHistoryView::enterSelectionWith(int id)
{
    m_selectionMode = true;
    if (!m_selected.contains(id))
        m_selected.append(id);
    Q_EMIT selectionChanged();
}

void WatchHistoryView::toggleSelection(int id)
{
    if (!m_selected.removeOne(id))
        m_selected.append(id);
    Q_EMIT selectionChanged();
}

void WatchHistoryView::exitSelection()
{
    m_selectionMode = false;
    m_selected.clear();
    Q_EMIT selectionChanged();
}

void WatchHistoryView::toggleSelectAll()
{
    const bool everything = allSelected();
    m_selected.clear();
    if (!everything)
        for (const MediaListModel &item : history())
            if (!m_selected.contains(item.id))
                m_selected.append(item.id);
    Q_EMIT selectionChanged();
}

bool WatchHistoryView::deleteSelected()
{
    if (m_selected.isEmpty())
        return false;
    const QList<int> ids = m_selected;
    exitSelection();
    if (m_bloc)
        m_bloc->add(LibraryItemsRemoved{ids});
    return true;
}

void WatchHistoryView::remove(int id)
{
    if (m_bloc)
        m_bloc->add(LibraryItemRemoved{id});
}

void WatchHistoryView::clearHistory()
{
    if (m_bloc)
        m_bloc->add(LibraryHistoryCleared{});
}

void WatchHistoryView::remember(const QVariantMap &record) { setRemembered(record); }

void WatchHistoryView::setRemembered(const QVariantMap &record)
{
    if (record == m_remembered)
        return;
    m_remembered = record;
    Q_EMIT rememberedChanged();
}

void WatchHistoryView::refresh()
{
    m_items->setItems(applyFilter(m_filter, history()));
    Q_EMIT countsChanged();
}

void WatchHistoryView::stateChanged()
{
    Q_EMIT countsChanged();
    // Every load builds new records, so each new loaded state shows the newest record again
    // until a tile takes the focus.
    if (m_bloc && m_bloc->loaded())
        setRemembered(history().isEmpty() ? QVariantMap{} : m_bloc->items()->get(0));
}

} // namespace velmora
