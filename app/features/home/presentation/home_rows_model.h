#pragma once

// The rows of the home feed as the three home layouts draw them: one list view over this
// model, one delegate per row, picked by the row's kind. Rows update in place.

#include "core/models/keyed_list_model.h"
#include "core/models/media_list_model_list.h"
#include "core/settings/home_list_config.h"

#include <QHash>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace velmora {

struct HomeRow {
    HomeListId id = HomeListId::trending;
    // A recommendation row still waiting for its titles: the layouts show its placeholder.
    bool loading = false;

    bool operator==(const HomeRow &) const = default;
    // "continueWatching", "recommendations" or "catalogue".
    QString kind() const;
};

class HomeRowsModel : public KeyedListModel<HomeRow> {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { RowIdRole = Qt::UserRole + 1, TitleRole, ItemsRole, KindRole, LoadingRole };

    // `itemsOf` gives the titles of a row as a list model that lives as long as this one.
    HomeRowsModel(std::function<MediaListModelList *(HomeListId)> itemsOf, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows().size()); }
    void setRows(const QList<HomeRow> &rows);

Q_SIGNALS:
    void countChanged();

private:
    std::function<MediaListModelList *(HomeListId)> m_itemsOf;
};

} // namespace velmora
