#include "core/widgets/saved_media.h"

#include "core/models/switch_source.h"
#include "core/widgets/media_tiles.h"
#include "core/widgets/shell_navigation.h"

namespace velmora {

namespace {
bool isCollection(const QVariantMap &item)
{
    return item.value(QStringLiteral("media_type")).toString() == QLatin1String("collection");
}
} // namespace

QString SavedMedia::location(const QVariantMap &item)
{
    if (isCollection(item))
        return QStringLiteral("/collection/") + QString::number(item.value(QStringLiteral("id")).toInt());
    return MediaTiles::detailsLocation(item);
}

QVariant SavedMedia::argument(const QVariantMap &item)
{
    if (!isCollection(item))
        return item;
    return QVariantMap{{QStringLiteral("name"), item.value(QStringLiteral("title"))},
                       {QStringLiteral("posterPath"), item.value(QStringLiteral("poster_path"))},
                       {QStringLiteral("backdropPath"), item.value(QStringLiteral("backdrop_path"))}};
}

void SavedMedia::open(const QVariantMap &item)
{
    ShellNavigation::instance().push(location(item), argument(item));
}

SavedMediaFilter::SavedMediaFilter(QObject *parent) : QObject(parent), m_items(new MediaListModelList(this)) {}

void SavedMediaFilter::setSource(QAbstractListModel *source)
{
    if (!switchSource(m_source, qobject_cast<MediaListModelList *>(source), this))
        return;
    if (m_source)
        connect(m_source, &MediaListModelList::updated, this, &SavedMediaFilter::refresh);
    refresh();
    Q_EMIT sourceChanged();
}

void SavedMediaFilter::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    refresh();
    Q_EMIT filterChanged();
}

QStringList SavedMediaFilter::filters()
{
    return {QString::fromLatin1(all), QStringLiteral("movie"), QStringLiteral("tv"), QStringLiteral("collection")};
}

int SavedMediaFilter::totalCount() const { return m_source ? m_source->count() : 0; }

QList<MediaListModel> SavedMediaFilter::apply(const QList<MediaListModel> &items, const QString &filter)
{
    if (filter == QLatin1String(all))
        return items;
    QList<MediaListModel> kept;
    for (const MediaListModel &item : items)
        if (item.mediaType == filter)
            kept.append(item);
    return kept;
}

void SavedMediaFilter::refresh()
{
    m_items->setItems(m_source ? apply(m_source->items(), m_filter) : QList<MediaListModel>{});
    Q_EMIT countsChanged();
}

} // namespace velmora
