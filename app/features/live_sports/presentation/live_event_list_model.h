#pragma once

// Live events as a model for the sports screen's rows, grid and sheet. A new list is applied
// in place, event by event, so the rows keep their scroll position.

#include "core/models/keyed_list_model.h"
#include "features/live_sports/data/live_event_model.h"

#include <QList>

namespace velmora {

class LiveEventListModel : public KeyedListModel<LiveEventModel> {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        SportRole,
        TitleRole,
        DisplayTitleRole,
        StatusRole,        // "upcoming", "live" or "finished"
        IsLiveRole,
        StartTimeRole,     // local time
        LeagueRole,        // the league's name, "" without a league
        HasLeagueRole,
        HomeTeamRole,      // the team's name; undefined without the team
        HomeTeamLogoRole,
        AwayTeamRole,
        AwayTeamLogoRole,
        HasBothTeamsRole,
        PosterRole,
        StreamCountRole,   // the feeds that may be opened
        StreamsRole,       // those feeds: [{provider, label, quality, language, url}]
    };

    explicit LiveEventListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows().size()); }
    const QList<LiveEventModel> &events() const { return rows(); }
    void setEvents(const QList<LiveEventModel> &events);

Q_SIGNALS:
    void countChanged();
};

} // namespace velmora
