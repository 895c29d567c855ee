#pragma once

// Live events as a model for the sports screen's rows and grid.

#include "features/live_sports/data/live_event_model.h"

#include <QAbstractListModel>
#include <QList>

namespace velmora {

class LiveEventListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        SportRole,
        TitleRole,
        DisplayTitleRole,
        StatusRole,        // "upcoming", "live" or "finished"
        StartTimeRole,     // local time
        LeagueRole,        // the league's name, "" without a league
        HasLeagueRole,
        HomeTeamRole,
        HomeTeamLogoRole,
        AwayTeamRole,
        AwayTeamLogoRole,
        PosterRole,
        StreamCountRole,
        StreamsRole,       // [{provider, label, quality, language, url}] with url only when it may be opened
    };

    explicit LiveEventListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_events.size()); }
    const QList<LiveEventModel> &events() const { return m_events; }
    void setEvents(const QList<LiveEventModel> &events);

Q_SIGNALS:
    void countChanged();

private:
    QList<LiveEventModel> m_events;
};

} // namespace velmora
