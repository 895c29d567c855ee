#include "core/models/media_list_model_list.h"

#include <QHash>
#include <QMetaType>
#include <QSet>

namespace velmora {

namespace {
QVariant orNull(const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant(); }
QVariant orNull(const std::optional<int> &number) { return number ? QVariant(*number) : QVariant(); }
} // namespace

MediaListModelList::MediaListModelList(QObject *parent) : QAbstractListModel(parent) {}

int MediaListModelList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant MediaListModelList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_items.size())
        return {};
    const MediaListModel &item = m_items.at(index.row());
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
    const qsizetype countBefore = m_items.size();
    const QList<QString> wanted = rowKeys(items);
    QList<QString> shown = rowKeys(m_items);
    const QSet<QString> wantedSet(wanted.begin(), wanted.end());
    const QSet<QString> shownSet(shown.begin(), shown.end());

    if (!m_items.isEmpty() && !items.isEmpty() && !wantedSet.intersects(shownSet)) {
        beginResetModel();
        m_items = items;
        endResetModel();
    } else {
        // Runs of rows that go, from the bottom up so the indexes above stay put.
        for (qsizetype last = m_items.size() - 1; last >= 0; --last) {
            if (wantedSet.contains(shown.at(last)))
                continue;
            qsizetype first = last;
            while (first > 0 && !wantedSet.contains(shown.at(first - 1)))
                --first;
            beginRemoveRows({}, int(first), int(last));
            m_items.remove(first, last - first + 1);
            shown.remove(first, last - first + 1);
            endRemoveRows();
            last = first;
        }
        // Then top down: each row is in place, moved up from further down, or one of a run of
        // new rows (a next page arrives as one insertion).
        for (qsizetype row = 0; row < items.size(); ++row) {
            if (!shownSet.contains(wanted.at(row))) {
                qsizetype end = row + 1;
                while (end < items.size() && !shownSet.contains(wanted.at(end)))
                    ++end;
                beginInsertRows({}, int(row), int(end - 1));
                for (qsizetype added = row; added < end; ++added) {
                    m_items.insert(added, items.at(added));
                    shown.insert(added, wanted.at(added));
                }
                endInsertRows();
                row = end - 1;
                continue;
            }
            const qsizetype found = shown.indexOf(wanted.at(row), row);
            if (found != row) {
                beginMoveRows({}, int(found), int(found), {}, int(row));
                m_items.move(found, row);
                shown.move(found, row);
                endMoveRows();
            }
            if (!(m_items.at(row) == items.at(row))) {
                m_items[row] = items.at(row);
                Q_EMIT dataChanged(index(int(row)), index(int(row)));
            }
        }
    }
    if (m_items.size() != countBefore)
        Q_EMIT countChanged();
}

QVariantMap MediaListModelList::get(int row) const
{
    if (row < 0 || row >= m_items.size())
        return {};
    return m_items.at(row).toJsonObject().toVariantMap();
}

std::optional<MediaListModel> MediaListModelList::fromVariant(const QVariant &value)
{
    if (value.metaType().name() && qstrcmp(value.metaType().name(), "velmora::MediaListModel") == 0)
        return *static_cast<const MediaListModel *>(value.constData());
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
