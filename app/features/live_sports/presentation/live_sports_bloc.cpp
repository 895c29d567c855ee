#include "features/live_sports/presentation/live_sports_bloc.h"

namespace velmora {

LiveSportsBloc::LiveSportsBloc(std::shared_ptr<LiveSportsRepository> repository, QObject *parent)
    : Bloc(LiveSportsInitial{}, parent), m_repository(std::move(repository)),
      m_events(new LiveEventListModel(this)), m_sections(new LiveSportsSectionModel(this))
{
    on<LiveSportsLoadRequested>(&LiveSportsBloc::_onLoadRequested);
    on<LiveSportsRefreshRequested>(&LiveSportsBloc::_onRefreshRequested);
    on<LiveSportsSportSelected>(&LiveSportsBloc::_onSportSelected);
}

QString LiveSportsBloc::selectedSport() const
{
    const auto *state = stateAs<LiveSportsLoaded>();
    return state && state->selectedSport ? *state->selectedSport : QString();
}

QString LiveSportsBloc::contentKind() const { return contentKindOf(state()); }

QString LiveSportsBloc::contentKindOf(const LiveSportsState &state)
{
    if (const auto *loading = std::get_if<LiveSportsLoading>(&state); loading && loading->events.isEmpty())
        return QStringLiteral("progress");
    const auto *loaded = std::get_if<LiveSportsLoaded>(&state);
    const bool empty = std::visit([](const auto &s) {
        if constexpr (requires { s.events; })
            return s.events.isEmpty();
        else
            return true;
    }, state);
    if (empty)
        return QStringLiteral("empty");
    if (loaded && loaded->selectedSport && !loaded->selectedSport->isEmpty())
        return QStringLiteral("grid");
    return QStringLiteral("sections");
}

void LiveSportsBloc::syncModel()
{
    const QList<LiveEventModel> shown =
        std::visit([](const auto &s) -> QList<LiveEventModel> {
            if constexpr (requires { s.events; })
                return s.events;
            else
                return {};
        }, state());
    m_events->setEvents(shown);
    m_sections->setEvents(contentKind() == u"sections" ? shown : QList<LiveEventModel>());
}

QList<LiveEventModel> LiveSportsBloc::filterBySport(const QList<LiveEventModel> &events, const QString &sport)
{
    QList<LiveEventModel> out;
    const QString wanted = sport.toLower();
    for (const LiveEventModel &event : events)
        if (event.sport.toLower() == wanted)
            out.append(event);
    return out;
}

QCoro::Task<bool> LiveSportsBloc::fetchIntoCache(quint64 generation, Emitter &emit)
{
    std::optional<QList<LiveEventModel>> events;
    try {
        events = co_await m_repository->getEvents(requestContext());
    } catch (...) {
    }
    // Overtaken by a newer load or refresh: that one sets the state.
    if (generation != m_generation)
        co_return false;
    if (!events) {
        emit(LiveSportsError{m_cached});
        co_return false;
    }
    m_cached = *events;
    co_return true;
}

QCoro::Task<> LiveSportsBloc::_onLoadRequested(LiveSportsLoadRequested, Emitter &emit)
{
    const quint64 generation = ++m_generation;
    emit(LiveSportsLoading{m_cached});
    if (co_await fetchIntoCache(generation, emit))
        emit(LiveSportsLoaded{m_cached, std::nullopt}); // a new load always shows all sports
}

QCoro::Task<> LiveSportsBloc::_onRefreshRequested(LiveSportsRefreshRequested, Emitter &emit)
{
    const quint64 generation = ++m_generation;
    if (!co_await fetchIntoCache(generation, emit))
        co_return;
    const auto *current = stateAs<LiveSportsLoaded>();
    const std::optional<QString> sport = current ? current->selectedSport : std::nullopt;
    if (sport && !sport->isEmpty())
        emit(LiveSportsLoaded{filterBySport(m_cached, *sport), sport});
    else
        emit(LiveSportsLoaded{m_cached, sport});
}

QCoro::Task<> LiveSportsBloc::_onSportSelected(LiveSportsSportSelected event, Emitter &emit)
{
    if (event.sport.isEmpty())
        emit(LiveSportsLoaded{m_cached, std::nullopt});
    else
        emit(LiveSportsLoaded{filterBySport(m_cached, event.sport), event.sport});
    co_return;
}

} // namespace velmora
