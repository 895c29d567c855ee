/*
 * Serves the rows of the settings drawer's main page to QML by role, and replaces them through the
 * keyed base class with each row's page as its identity.
 */
#include "features/player/presentation/overlay/settings_row_model.h"

namespace velmora {

QVariant SettingsRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows().size())
        return {};
    const SettingsRow &row = rows().at(index.row());
    switch (role) {
    case PageRole: return row.page;
    case IconRole: return row.icon;
    case TitleRole: return row.title;
    case ValueRole: return row.value;
    default: return {};
    }
}

QHash<int, QByteArray> SettingsRowModel::roleNames() const
{
    return {{PageRole, "page"}, {IconRole, "icon"}, {TitleRole, "title"}, {ValueRole, "value"}};
}

void SettingsRowModel::setRows(const QList<SettingsRow> &list)
{
    // Taken before the update, so that countChanged goes out only when the number of rows differs,
    // not when a value alone changes.
    const qsizetype before = rows().size();
    QList<QString> keys;
    for (const SettingsRow &row : list)
        keys << row.page;
    updateRows(list, keys);
    if (rows().size() != before)
        Q_EMIT countChanged();
}

} // namespace velmora
