#pragma once

// The live sports screen's state machine: the last good event list, filtered by sport.

#include "core/bloc/bloc.h"
#include "features/live_sports/data/live_sports_repository.h"
#include "features/live_sports/presentation/live_event_list_model.h"
#include "features/live_sports/presentation/live_sports_sections.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <variant>

namespace velmora {

struct LiveSportsLoadRequested {};
struct LiveSportsRefreshRequested {};
struct LiveSportsSportSelected { QString sport; };  // empty: all sports
using LiveSportsEvent = std::variant<LiveSportsLoadRequested, LiveSportsRefreshRequested, LiveSportsSportSelected>;

struct LiveSportsInitial {};
struct LiveSportsLoading { QList<LiveEventModel> events; };
struct LiveSportsLoaded { QList<LiveEventModel> events; std::optional<QString> selectedSport; };
struct LiveSportsError { QList<LiveEventModel> events; };
using LiveSportsState = std::variant<LiveSportsInitial, LiveSportsLoading, LiveSportsLoaded, LiveSportsError>;

class LiveSportsBloc : public Bloc<LiveSportsEvent, LiveSportsState> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the live sports route")
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString selectedSport READ selectedSport NOTIFY stateChanged)
    Q_PROPERTY(QString contentKind READ contentKind NOTIFY stateChanged)
    Q_PROPERTY(int eventCount READ eventCount NOTIFY stateChanged)
    Q_PROPERTY(QAbstractListModel *events READ events CONSTANT)
    Q_PROPERTY(QAbstractListModel *sections READ sections CONSTANT)
public:
    explicit LiveSportsBloc(std::shared_ptr<LiveSportsRepository> repository, QObject *parent = nullptr);

    bool loading() const { return stateIs<LiveSportsLoading>(); }
    bool loaded() const { return stateIs<LiveSportsLoaded>(); }
    bool hasError() const { return stateIs<LiveSportsError>(); }
    // "" when all sports are shown.
    QString selectedSport() const;
    // What the screen's content shows: "progress" (a first load runs), "empty" (no events),
    // "grid" (one sport chosen) or "sections" (all sports).
    QString contentKind() const;
    static QString contentKindOf(const LiveSportsState &state);
    // The number of events the state holds (the chosen sport's when one is chosen).
    int eventCount() const { return m_events->count(); }
    // The events of the current state.
    LiveEventListModel *events() const { return m_events; }
    // Those events by section, for the all-sports view.
    LiveSportsSectionModel *sections() const { return m_sections; }
    const QList<LiveEventModel> &cachedEvents() const { return m_cached; }

    Q_INVOKABLE void loadRequested() { add(LiveSportsLoadRequested{}); }
    Q_INVOKABLE void refreshRequested() { add(LiveSportsRefreshRequested{}); }
    Q_INVOKABLE void sportSelected(const QString &sport) { add(LiveSportsSportSelected{sport}); }

    static QList<LiveEventModel> filterBySport(const QList<LiveEventModel> &events, const QString &sport);

private:
    QCoro::Task<> _onLoadRequested(LiveSportsLoadRequested event, Emitter &emit);
    QCoro::Task<> _onRefreshRequested(LiveSportsRefreshRequested event, Emitter &emit);
    QCoro::Task<> _onSportSelected(LiveSportsSportSelected event, Emitter &emit);
    // Asks for the events and keeps them; false (after the error state) when the request
    // failed, and false without a state when a newer request overtook it.
    QCoro::Task<bool> fetchIntoCache(quint64 generation, Emitter &emit);
    void syncModel();
    void stateApplied() override { syncModel(); }

    std::shared_ptr<LiveSportsRepository> m_repository;
    QList<LiveEventModel> m_cached;   // the last successful list, whole
    quint64 m_generation = 0;         // loads and refreshes started; an overtaken answer is dropped
    LiveEventListModel *m_events;
    LiveSportsSectionModel *m_sections;
};

} // namespace velmora
