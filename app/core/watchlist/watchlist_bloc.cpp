#include "core/watchlist/watchlist_bloc.h"

namespace velmora {

WatchlistBloc::WatchlistBloc(std::shared_ptr<WatchlistRepository> repository, QObject *parent)
    : Bloc(WatchlistInitial{}, parent), m_repository(std::move(repository)), m_items(new MediaListModelList(this))
{
    on<WatchlistLoadRequested>(&WatchlistBloc::_onLoadRequested);
    on<WatchlistToggleItem>(&WatchlistBloc::_onToggleItem);
    // Connected first, so the model is current when any other listener hears the change.
}

WatchlistBloc::~WatchlistBloc() = default;

QString WatchlistBloc::errorMessage() const
{
    const auto *error = stateAs<WatchlistError>();
    return error ? error->message : QString();
}

QString WatchlistBloc::errorKey() const
{
    const QString message = errorMessage();
    if (message == u"Failed to load watchlist.")
        return QStringLiteral("failedToLoadWatchlist");
    if (message == u"Failed to update watchlist.")
        return QStringLiteral("failedToUpdateWatchlist");
    return {};
}

bool WatchlistBloc::changeFailed() const
{
    const auto *error = stateAs<WatchlistError>();
    return error && error->afterChange;
}

void WatchlistBloc::stateApplied()
{
    syncModel();
    if (changeFailed())
        ++m_failedChanges;
}

void WatchlistBloc::syncModel()
{
    if (const auto *loadedState = stateAs<WatchlistLoaded>())
        m_items->setItems(loadedState->items);
}

void WatchlistBloc::toggleItem(const QVariant &item)
{
    if (auto record = MediaListModelList::fromVariant(item))
        add(WatchlistToggleItem{*record});
}

bool WatchlistBloc::contains(const QVariant &item) const
{
    const auto record = MediaListModelList::fromVariant(item);
    if (!record)
        return false;
    const BoxKey key = WatchlistRepository::keyFor(*record);
    for (const MediaListModel &saved : m_items->items())
        if (WatchlistRepository::keyFor(saved) == key)
            return true;
    return false;
}

QCoro::Task<> WatchlistBloc::_onLoadRequested(WatchlistLoadRequested, Emitter &emit)
{
    emit(WatchlistLoading{});
    try {
        const WatchlistRead read = co_await m_repository->readWatchlist();
        emit(WatchlistLoaded{read.items, read.skipped});
    } catch (const std::exception &) {
        emit(WatchlistError{QStringLiteral("Failed to load watchlist.")});
    }
}

QCoro::Task<> WatchlistBloc::_onToggleItem(WatchlistToggleItem event, Emitter &emit)
{
    try {
        co_await m_repository->toggleWatchlist(event.item);
        const WatchlistRead read = co_await m_repository->readWatchlist();
        emit(WatchlistLoaded{read.items, read.skipped});
    } catch (const std::exception &) {
        emit(WatchlistError{QStringLiteral("Failed to update watchlist."), true});
    }
}

} // namespace velmora
