#include "features/home/presentation/widgets/media_list_head.h"

namespace velmora {

MediaListHead::MediaListHead(QObject *parent) : MediaListModelList(parent) {}

void MediaListHead::setSource(QAbstractListModel *source)
{
    auto *list = qobject_cast<MediaListModelList *>(source);
    if (list == m_source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = list;
    if (list) {
        // Every kind of change of the source ends in the same place: its first rows again.
        connect(list, &QAbstractItemModel::rowsInserted, this, &MediaListHead::follow);
        connect(list, &QAbstractItemModel::rowsRemoved, this, &MediaListHead::follow);
        connect(list, &QAbstractItemModel::rowsMoved, this, &MediaListHead::follow);
        connect(list, &QAbstractItemModel::dataChanged, this, &MediaListHead::follow);
        connect(list, &QAbstractItemModel::modelReset, this, &MediaListHead::follow);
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
