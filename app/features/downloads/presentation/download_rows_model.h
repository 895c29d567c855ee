#pragma once

// The list models of the downloads screens: rows with a `key`, replaced in place.

#include "core/models/keyed_list_model.h"

namespace velmora {

template <typename Row>
class DownloadRowsModel : public KeyedListModel<Row> {
public:
    using KeyedListModel<Row>::KeyedListModel;

    void update(const QList<Row> &rows)
    {
        QList<QString> keys;
        for (const Row &row : rows)
            keys.append(row.key);
        this->updateRows(rows, keys);
    }
};

} // namespace velmora
