/*
 * Presents a source model's rows in their own order or exactly reversed; sorting looks at row
 * numbers and never at episode data. One computed role, the runtime label, is added on top of the
 * source's roles. Setting the source or the direction sorts again, and inserted rows, removed rows
 * and resets are announced as count changes.
 */
#include "features/media_details/presentation/episode_order_model.h"

#include "l10n/current_catalogue.h"

namespace velmora {

EpisodeOrderModel::EpisodeOrderModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, signal, this, &EpisodeOrderModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &EpisodeOrderModel::countChanged);
}

void EpisodeOrderModel::setSource(QAbstractItemModel *source)
{
    if (source == sourceModel())
        return;
    setSourceModel(source);
    // The proxy sorts nothing until sort names a column, so this call is needed for descending to
    // take effect on a new source.
    sort(0, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    Q_EMIT sourceChanged();
    Q_EMIT countChanged();
}

void EpisodeOrderModel::setDescending(bool descending)
{
    if (descending == m_descending)
        return;
    m_descending = descending;
    sort(0, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    Q_EMIT descendingChanged();
}

bool EpisodeOrderModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Both indexes belong to the source, so ascending repeats its order; four rows in descending
    // order come out as 3, 2, 1, 0.
    return left.row() < right.row();
}

// Must differ from the source's role numbers, because data answers this role before asking the
// source.
int EpisodeOrderModel::durationRole() const { return Qt::UserRole + 1000; }

QHash<int, QByteArray> EpisodeOrderModel::roleNames() const
{
    QHash<int, QByteArray> names = QSortFilterProxyModel::roleNames();
    names.insert(durationRole(), "durationLabel");
    return names;
}

QVariant EpisodeOrderModel::data(const QModelIndex &index, int role) const
{
    if (role != durationRole())
        return QSortFilterProxyModel::data(index, role);
    // Found by name; a source without "runtime" gives -1, hence 0 minutes and an empty label.
    const int runtimeRole = QSortFilterProxyModel::roleNames().key("runtime", -1);
    const int minutes = runtimeRole < 0 ? 0 : QSortFilterProxyModel::data(index, runtimeRole).toInt();
    return minutes > 0 ? CurrentCatalogue::instance().messages().runtimeMinutes(minutes) : QString();
}

QVariantMap EpisodeOrderModel::get(int row) const
{
    QVariantMap map;
    // A row out of range gives an invalid index and so an empty map.
    const QModelIndex at = index(row, 0);
    if (!at.isValid())
        return map;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        map.insert(QString::fromLatin1(it.value()), data(at, it.key()));
    return map;
}

} // namespace velmora
