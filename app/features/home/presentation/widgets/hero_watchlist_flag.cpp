#include "features/home/presentation/widgets/hero_watchlist_flag.h"

#include "core/di/service_locator.h"
#include "core/models/media_list_model_list.h"
#include "l10n/current_catalogue.h"

namespace velmora {

HeroWatchlistFlag::HeroWatchlistFlag(QObject *parent) : QObject(parent) {}

HeroWatchlistFlag::~HeroWatchlistFlag() = default;

void HeroWatchlistFlag::setItem(const QVariant &item)
{
    m_itemVariant = item;
    m_item = MediaListModelList::fromVariant(item);
    Q_EMIT itemChanged();
    if (m_complete && !m_asked)
        askStore();
}

void HeroWatchlistFlag::setWatchlistBloc(WatchlistBloc *bloc)
{
    if (bloc == m_bloc)
        return;
    if (m_bloc)
        disconnect(m_bloc, nullptr, this, nullptr);
    m_bloc = bloc;
    if (bloc)
        connect(bloc, &BlocBase::stateChanged, this, &HeroWatchlistFlag::blocStateChanged);
    Q_EMIT watchlistBlocChanged();
}

void HeroWatchlistFlag::componentComplete()
{
    m_complete = true;
    if (!m_asked)
        askStore();
}

QCoro::Task<> HeroWatchlistFlag::askStore()
{
    if (!m_item)
        co_return;
    m_asked = true;
    if (!m_repository && sl.isRegistered<WatchlistRepository>())
        m_repository = sl.get<WatchlistRepository>();
    if (!m_repository)
        co_return;
    const std::shared_ptr<WatchlistRepository> repository = m_repository;
    QPointer<HeroWatchlistFlag> self(this);
    bool answer = false;
    try {
        answer = co_await repository->isInWatchlist(m_item->id);
    } catch (const std::exception &) {
        answer = false; // a query that fails leaves the mark off
    }
    if (self && !m_settled)
        setInWatchlist(answer);
}

void HeroWatchlistFlag::toggle()
{
    if (!m_item || !m_bloc || m_bloc->isClosed())
        return;
    // Flipped first: the state machine may answer before add() returns.
    m_settled = true;
    ++m_pendingToggles;
    setInWatchlist(!m_inWatchlist);
    m_bloc->add(WatchlistToggleItem{*m_item});
}

void HeroWatchlistFlag::blocStateChanged()
{
    if (!m_bloc || !m_item)
        return;
    if (m_bloc->hasError()) {
        if (m_pendingToggles == 0)
            return;
        // The write did not happen: the mark goes back to where the store still is.
        --m_pendingToggles;
        setInWatchlist(!m_inWatchlist);
        Q_EMIT failed(CurrentCatalogue::instance().messages().failedToUpdateWatchlist());
        return;
    }
    if (!m_bloc->loaded())
        return;
    if (m_pendingToggles > 0 && --m_pendingToggles > 0)
        return; // more answers to come; the last one tells where the store ends
    m_settled = true;
    setInWatchlist(m_bloc->contains(m_itemVariant));
}

void HeroWatchlistFlag::setInWatchlist(bool value)
{
    if (value == m_inWatchlist)
        return;
    m_inWatchlist = value;
    Q_EMIT inWatchlistChanged();
}

} // namespace velmora
