#include "features/home/presentation/home_rows_model.h"

#include "l10n/current_catalogue.h"

namespace velmora {

QString HomeRow::kind() const
{
    switch (id) {
    case HomeListId::continueWatching: return QStringLiteral("continueWatching");
    case HomeListId::movieRecommendations:
    case HomeListId::tvRecommendations: return QStringLiteral("recommendations");
    default: return QStringLiteral("catalogue");
    }
}

HomeRowsModel::HomeRowsModel(std::function<MediaListModelList *(HomeListId)> itemsOf, QObject *parent)
    : KeyedListModel(parent), m_itemsOf(std::move(itemsOf))
{
    // The headings follow the interface language.
    connect(&CurrentCatalogue::instance(), &CurrentCatalogue::languageChanged, this, [this] {
        if (count() > 0)
            Q_EMIT dataChanged(index(0), index(count() - 1), {TitleRole});
    });
}

QVariant HomeRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const HomeRow &row = rows().at(index.row());
    switch (role) {
    case RowIdRole: return HomeListIds::name(row.id);
    case Qt::DisplayRole:
    case TitleRole: return HomeListIds::title(row.id, CurrentCatalogue::instance().messages());
    case ItemsRole: return QVariant::fromValue<QObject *>(m_itemsOf(row.id));
    case KindRole: return row.kind();
    case LoadingRole: return row.loading;
    default: return {};
    }
}

QHash<int, QByteArray> HomeRowsModel::roleNames() const
{
    return {{RowIdRole, "rowId"}, {TitleRole, "title"}, {ItemsRole, "items"}, {KindRole, "kind"}, {LoadingRole, "loading"}};
}

void HomeRowsModel::setRows(const QList<HomeRow> &rows)
{
    const int before = count();
    QList<QString> keys;
    for (const HomeRow &row : rows)
        keys << HomeListIds::name(row.id);
    updateRows(rows, keys);
    if (count() != before)
        Q_EMIT countChanged();
}

} // namespace velmora
