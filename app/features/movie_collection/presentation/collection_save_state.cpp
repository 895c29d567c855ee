#include "features/movie_collection/presentation/collection_save_state.h"

namespace velmora {

CollectionSaveState::CollectionSaveState(QObject *parent) : QObject(parent) {}

void CollectionSaveState::setWatchlistBloc(WatchlistBloc *bloc)
{
    if (m_watchlist == bloc)
        return;
    disconnect(m_connection);
    m_watchlist = bloc;
    m_pending.reset();
    if (bloc) {
        m_connection = connect(bloc, &WatchlistBloc::stateChanged, this, &CollectionSaveState::watchlistChanged);
        // The page needs the stored list to know; nothing may have read it yet.
        if (!bloc->loaded() && !bloc->loading())
            bloc->loadRequested();
    }
    update();
    Q_EMIT watchlistBlocChanged();
}

void CollectionSaveState::setItem(const QVariantMap &item)
{
    if (m_item == item)
        return;
    m_item = item;
    m_pending.reset();
    update();
    Q_EMIT itemChanged();
}

void CollectionSaveState::toggle()
{
    if (m_item.isEmpty() || !m_watchlist)
        return;
    m_pending = !m_inWatchlist;
    m_watchlist->toggleItem(m_item);
    update();
}

void CollectionSaveState::watchlistChanged()
{
    // Any settled state answers the switch: the new list after a write, the old one after a
    // failed write.
    if (m_watchlist && !m_watchlist->loading())
        m_pending.reset();
    update();
}

void CollectionSaveState::update()
{
    const bool value = m_pending ? *m_pending : (m_watchlist && !m_item.isEmpty() && m_watchlist->contains(m_item));
    if (value == m_inWatchlist)
        return;
    m_inWatchlist = value;
    Q_EMIT inWatchlistChanged();
}

} // namespace velmora
