#include "features/movie_collection/presentation/collection_timeline.h"

#include "core/models/media_list_model_list.h"

namespace velmora {

QStringList TimelineRow::chips() const
{
    QStringList shown;
    if (isHighlighted)
        shown << QStringLiteral("youAreHere");
    if (isWatched)
        shown << QStringLiteral("watched");
    if (isNextUp)
        shown << QStringLiteral("upNext");
    if (shown.isEmpty())
        shown << QStringLiteral("notWatched");
    return shown;
}

QString TimelineRow::meta() const
{
    QStringList parts;
    const QString year = movie.year();
    if (!year.isEmpty())
        parts << year;
    const QString rating = QString::number(movie.voteAverage, 'f', 1);
    if (rating != u"0.0")
        parts << rating;
    return parts.join(QStringLiteral("  \u2022  "));
}

std::optional<int> nextUpId(const QList<MediaListModel> &parts, std::optional<int> highlighted, const QSet<int> &watched)
{
    qsizetype start = 0;
    if (highlighted) {
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (parts[i].id == *highlighted) {
                start = i + 1;
                break;
            }
        }
    }
    for (qsizetype i = start; i < parts.size(); ++i) {
        if (!watched.contains(parts[i].id))
            return parts[i].id;
    }
    return std::nullopt;
}

QList<TimelineRow> timelineRows(const QList<MediaListModel> &parts, std::optional<int> highlighted,
                                const QSet<int> &watched)
{
    const std::optional<int> nextUp = nextUpId(parts, highlighted, watched);
    QList<TimelineRow> rows;
    rows.reserve(parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const MediaListModel &part = parts[i];
        TimelineRow row;
        row.movie = part;
        row.number = int(i + 1);
        row.isFirst = i == 0;
        row.isLast = i == parts.size() - 1;
        row.isHighlighted = highlighted && part.id == *highlighted;
        row.isWatched = watched.contains(part.id);
        row.isNextUp = nextUp && part.id == *nextUp;
        row.previousWatched = i > 0 && watched.contains(parts[i - 1].id);
        rows << row;
    }
    return rows;
}

QVariant CollectionTimelineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows().size())
        return {};
    const TimelineRow &row = rows().at(index.row());
    switch (role) {
    case IdRole: return row.movie.id;
    case TitleRole: return row.movie.title.value_or(QString());
    case PosterUrlRole: return row.movie.posterUrl().value_or(QString());
    case MetaRole: return row.meta();
    case NumberRole: return row.number;
    case IsFirstRole: return row.isFirst;
    case IsLastRole: return row.isLast;
    case IsHighlightedRole: return row.isHighlighted;
    case IsWatchedRole: return row.isWatched;
    case IsNextUpRole: return row.isNextUp;
    case PreviousWatchedRole: return row.previousWatched;
    case ChipsRole: return row.chips();
    case RecordRole: return row.movie.toJsonObject().toVariantMap();
    default: return {};
    }
}

QHash<int, QByteArray> CollectionTimelineModel::roleNames() const
{
    return {{IdRole, "movieId"},
            {TitleRole, "title"},
            {PosterUrlRole, "posterUrl"},
            {MetaRole, "meta"},
            {NumberRole, "number"},
            {IsFirstRole, "isFirst"},
            {IsLastRole, "isLast"},
            {IsHighlightedRole, "isHighlighted"},
            {IsWatchedRole, "isWatched"},
            {IsNextUpRole, "isNextUp"},
            {PreviousWatchedRole, "previousWatched"},
            {ChipsRole, "chips"},
            {RecordRole, "record"}};
}

void CollectionTimelineModel::setItems(const QList<TimelineRow> &items)
{
    const int before = count();
    QList<QString> keys;
    QSet<QString> seen;
    keys.reserve(items.size());
    for (const TimelineRow &row : items) {
        QString key = QString::number(row.movie.id);
        if (seen.contains(key))
            key += u'#' + QString::number(row.number); // keys must be unique
        seen.insert(key);
        keys << key;
    }
    updateRows(items, keys);
    if (count() != before)
        Q_EMIT countChanged();
}

} // namespace velmora
