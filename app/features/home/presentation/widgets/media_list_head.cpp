#include "features/home/presentation/widgets/media_list_head.h"

#include "core/models/switch_source.h"

namespace velmora {

MediaListHead::MediaListHead(QObject *parent) : MediaListModelList(parent) {}

void MediaListHead::setSource(QAbstractListModel *source)
{
    if (!switchSource(m_source, qobject_cast<MediaListModelList *>(source), this))
        return;
    if (m_source) {
        // Every kind of change of the source ends in the same place: its first rows again.
        connect(m_source, &QAbstractItemModel::rowsInserted, this, &MediaListHead::follow);
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, &MediaListHead::follow);
        connect(m_source, &QAbstractItemModel::rowsMoved, this, &MediaListHead::follow);
        connect(m_source, &QAbstractItemModel::dataChanged, this, &MediaListHead::follow);
        connect(m_source, &QAbstractItemModel::modelReset, this, &MediaListHead::follow);
    }
    follow();
    Q_EMIT sourceChanged();
}

void MediaListHead::setLimit(int limit)
{
    limit = std::max(0, limit);
    if (limit == m_limit)
        return;
    m_limit = limit;
    follow();
    Q_EMIT limitChanged();
}

void MediaListHead::follow()
{
    setItems(m_source ? m_source->items().mid(0, m_limit) : QList<MediaListModel>());
}

} // namespace velmora
