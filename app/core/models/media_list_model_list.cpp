#include "core/models/media_list_model_list.h"

#include <QHash>
#include <QJSValue>
#include <QMetaType>

namespace velmora {

namespace {
QVariant orNull(const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant(); }
QVariant orNull(const std::optional<int> &number) { return number ? QVariant(*number) : QVariant(); }
} // namespace

MediaListModelList::MediaListModelList(QObject *parent) : KeyedListModel(parent) {}

QVariant MediaListModelList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rows().size())
        return {};
    const MediaListModel &item = rows().at(index.row());
    switch (role) {
    case IdRole: return item.id;
    case Qt::DisplayRole:
    case TitleRole: return orNull(item.title);
    case MediaTypeRole: return item.mediaType;
    case OverviewRole: return item.overview;
    case PosterUrlRole: return orNull(item.posterUrl());
    case BackdropUrlRole: return orNull(item.backdropUrl());
    case YearRole: return item.year();
    case RatingRole: return item.rating();
    case VoteAverageRole: return item.voteAverage;
    case ProgressRole: return item.progress;
    case LastPositionMsRole: return item.lastPositionMs;
    case DurationMsRole: return item.durationMs;
    case SeasonNumberRole: return orNull(item.seasonNumber);
    case EpisodeNumberRole: return orNull(item.episodeNumber);
    case LastWatchedAtRole: return item.lastWatchedAt ? QVariant(*item.lastWatchedAt) : QVariant();
    case RecordRole: return item.toJsonObject().toVariantMap();
    default: return {};
    }
}

QHash<int, QByteArray> MediaListModelList::roleNames() const
{
    return {
        {IdRole, "mediaId"},
        {TitleRole, "title"},
        {MediaTypeRole, "mediaType"},
        {OverviewRole, "overview"},
        {PosterUrlRole, "posterUrl"},
        {BackdropUrlRole, "backdropUrl"},
        {YearRole, "year"},
        {RatingRole, "rating"},
        {VoteAverageRole, "voteAverage"},
        {ProgressRole, "progress"},
        {LastPositionMsRole, "lastPositionMs"},
        {DurationMsRole, "durationMs"},
        {SeasonNumberRole, "seasonNumber"},
        {EpisodeNumberRole, "episodeNumber"},
        {LastWatchedAtRole, "lastWatchedAt"},
        {RecordRole, "record"},
    };
}

namespace {

// A row's identity: the title, and which of its repeats in the list it is.
QList<QString> rowKeys(const QList<MediaListModel> &items)
{
    QHash<QString, int> seen;
    QList<QString> keys;
    keys.reserve(items.size());
    for (const MediaListModel &item : items) {
        const QString title = item.mediaType + u':' + QString::number(item.id);
        keys.append(title + u'#' + QString::number(seen[title]++));
    }
    return keys;
}

} // namespace

void MediaListModelList::setItems(const QList<MediaListModel> &items)
{
    const qsizetype countBefore = rows().size();
    updateRows(items, rowKeys(items));
    if (rows().size() != countBefore)
        Q_EMIT countChanged();
    Q_EMIT updated();
}

QVariantMap MediaListModelList::get(int row) const
{
    if (row < 0 || row >= rows().size())
        return {};
    return rows().at(row).toJsonObject().toVariantMap();
}

std::optional<MediaListModel> MediaListModelList::fromVariant(const QVariant &value)
{
    if (value.metaType().name() && qstrcmp(value.metaType().name(), "velmora::MediaListModel") == 0)
        return *static_cast<const MediaListModel *>(value.constData());
    // A record written or kept in QML (a `var` property) arrives as a script value.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return fromVariant(value.value<QJSValue>().toVariant());
    if (!value.canConvert<QVariantMap>())
        return std::nullopt;
    const QVariantMap map = value.toMap();
    if (map.isEmpty())
        return std::nullopt;
    try {
        return MediaListModel::fromJson(BoxValue::fromVariant(map));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace velmora
