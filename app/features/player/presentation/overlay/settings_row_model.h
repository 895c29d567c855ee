#pragma once

// The rows of the settings drawer's main page: one per list the player offers with enough
// entries, then subtitles and speed, each with the value in use. Updated in place.

#include "core/models/keyed_list_model.h"

#include <QString>
#include <qqmlregistration.h>

namespace velmora {

struct SettingsRow {
    QString page;  // the page the row opens
    QString icon;
    QString title;
    QString value;
    friend bool operator==(const SettingsRow &, const SettingsRow &) = default;
};

class SettingsRowModel : public KeyedListModel<SettingsRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player overlay")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role { PageRole = Qt::UserRole + 1, IconRole, TitleRole, ValueRole };

    using KeyedListModel::KeyedListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(const QList<SettingsRow> &rows);
    const QList<SettingsRow> &items() const { return rows(); }

Q_SIGNALS:
    void countChanged();
};

} // namespace velmora
