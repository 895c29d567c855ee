#pragma once

// The live sports screen's sections when all sports are shown: "Popular Live Now" with the
// live events first (when there are any), then one section per sport value in the order of
// its first event, each with its events in list order. Sections and their event lists update
// in place.

#include "core/models/keyed_list_model.h"
#include "features/live_sports/presentation/live_event_list_model.h"

#include <QHash>
#include <QList>
#include <QString>

namespace velmora {

struct LiveSportsSection {
    QString key;     // "live" for the popular section, else "sport:" and the sport value
    bool popular = false;
    QString title;   // the sport value in capitals; "" for the popular section
    QList<LiveEventModel> events;
    bool operator==(const LiveSportsSection &) const = default;

    static QList<LiveSportsSection> of(const QList<LiveEventModel> &events);
};

class LiveSportsSectionModel : public KeyedListModel<LiveSportsSection> {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { KeyRole = Qt::UserRole + 1, PopularRole, TitleRole, EventCountRole, EventsRole };

    explicit LiveSportsSectionModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows().size()); }
    const QList<LiveSportsSection> &sections() const { return rows(); }
    void setEvents(const QList<LiveEventModel> &events);

Q_SIGNALS:
    void countChanged();

private:
    // One event list per section key, kept while the section is shown.
    QHash<QString, LiveEventListModel *> m_events;
};

} // namespace velmora
