#pragma once

// A list of titles as a model for the list and grid views: one row per record, the fields the
// cards draw as roles, and the record's JSON form for handing it on (routes, events). A new
// list is applied in place, row by row, so views keep their scroll position and focus.

#include "core/models/keyed_list_model.h"
#include "core/models/media_list_model.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace velmora {

class MediaListModelList : public KeyedListModel<MediaListModel> {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        MediaTypeRole,
        OverviewRole,
        PosterUrlRole,
        BackdropUrlRole,
        YearRole,
        RatingRole,
        VoteAverageRole,
        ProgressRole,
        LastPositionMsRole,
        DurationMsRole,
        SeasonNumberRole,
        EpisodeNumberRole,
        LastWatchedAtRole,
        RecordRole,
    };

    explicit MediaListModelList(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows().size()); }
    const QList<MediaListModel> &items() const { return rows(); }
    // Rows are matched by title (media type and id): new ones are inserted, gone ones removed,
    // changed ones updated and moved ones moved. Only a list with no title in common with the
    // shown one (both non-empty) resets the model.
    void setItems(const QList<MediaListModel> &items);

    // The row's record in its JSON form; an empty map out of range.
    Q_INVOKABLE QVariantMap get(int row) const;

    // A record handed in from QML: the registered record type itself, or its JSON form as a
    // map. Nothing for anything else, or for a map the record reader rejects.
    static std::optional<MediaListModel> fromVariant(const QVariant &value);

Q_SIGNALS:
    void countChanged();
    // Once at the end of every setItems, after its row changes (derived lists listen here).
    void updated();
};

} // namespace velmora
