#include "features/player/presentation/core/player_choice_model.h"

namespace velmora {

int PlayerChoiceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant PlayerChoiceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const PlayerChoice &item = m_items.at(index.row());
    switch (role) {
    case LabelRole:
    case Qt::DisplayRole:
        return item.label;
    case CurrentRole:
        return item.current;
    default:
        return {};
    }
}

QHash<int, QByteArray> PlayerChoiceModel::roleNames() const
{
    return {{LabelRole, "label"}, {CurrentRole, "current"}};
}

void PlayerChoiceModel::setItems(const QList<PlayerChoice> &items)
{
    const int before = currentIndex();
    const qsizetype kept = std::min(items.size(), m_items.size());
    for (qsizetype row = 0; row < kept; ++row) {
        if (m_items.at(row) == items.at(row))
            continue;
        m_items[row] = items.at(row);
        const QModelIndex at = index(int(row));
        Q_EMIT dataChanged(at, at);
    }
    if (items.size() > m_items.size()) {
        beginInsertRows({}, int(m_items.size()), int(items.size()) - 1);
        m_items.append(items.mid(m_items.size()));
        endInsertRows();
        Q_EMIT countChanged();
    } else if (items.size() < m_items.size()) {
        beginRemoveRows({}, int(items.size()), int(m_items.size()) - 1);
        m_items.resize(items.size());
        endRemoveRows();
        Q_EMIT countChanged();
    }
    if (currentIndex() != before)
        Q_EMIT currentIndexChanged();
}

int PlayerChoiceModel::currentIndex() const
{
    for (qsizetype row = 0; row < m_items.size(); ++row)
        if (m_items.at(row).current)
            return int(row);
    return -1;
}

QString PlayerChoiceModel::labelAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).label : QString();
}

} // namespace velmora
