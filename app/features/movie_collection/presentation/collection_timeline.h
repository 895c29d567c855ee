#pragma once

// The collection page's watch-order timeline: one row per released film with its marks (you
// are here, watched, up next), how the rail joins the rows, the chips it shows and its meta
// line, as a list model that follows the collection page's state in place.

#include "core/models/keyed_list_model.h"
#include "core/models/media_list_model.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

namespace velmora {

struct TimelineRow {
    MediaListModel movie;
    int number = 0;
    bool isFirst = false;
    bool isLast = false;
    bool isHighlighted = false;
    bool isWatched = false;
    bool isNextUp = false;
    bool previousWatched = false;

    // Status chips in the order shown: "youAreHere", "watched", "upNext"; "notWatched" alone
    // when none of these applies.
    QStringList chips() const;
    // The year and the rating with one decimal, joined by a bullet; either left out when empty
    // or zero.
    QString meta() const;

    bool operator==(const TimelineRow &other) const = default;
};

// The first unwatched part after the highlighted one (from the first part when there is none
// or it is no part).
std::optional<int> nextUpId(const QList<MediaListModel> &parts, std::optional<int> highlighted, const QSet<int> &watched);

// Rows for the parts in order, with the up-next film of nextUpId. The up-next film is the first unwatched part after the
// highlighted one (from the first part when none, or none matches).
QList<TimelineRow> timelineRows(const QList<MediaListModel> &parts, std::optional<int> highlighted,
                                const QSet<int> &watched);

class CollectionTimelineModel : public KeyedListModel<TimelineRow> {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        PosterUrlRole,
        MetaRole,
        NumberRole,
        IsFirstRole,
        IsLastRole,
        IsHighlightedRole,
        IsWatchedRole,
        IsNextUpRole,
        PreviousWatchedRole,
        ChipsRole,
        RecordRole,
    };

    using KeyedListModel::KeyedListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(rows().size()); }
    const QList<TimelineRow> &items() const { return rows(); }
    void setItems(const QList<TimelineRow> &items);

Q_SIGNALS:
    void countChanged();
};

} // namespace velmora
