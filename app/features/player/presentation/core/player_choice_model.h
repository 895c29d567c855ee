#pragma once

// One list the player's controls offer (sources, qualities, subtitle tracks): a label per
// entry and which entry is in use. Updated in place, so an open list keeps its scroll and
// focus when the lookup brings more entries.

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <qqmlregistration.h>

namespace velmora {

struct PlayerChoice {
    QString label;
    bool current = false;
    friend bool operator==(const PlayerChoice &, const PlayerChoice &) = default;
};

class PlayerChoiceModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a player")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
public:
    enum Role { LabelRole = Qt::UserRole + 1, CurrentRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<PlayerChoice> &items() const { return m_items; }
    void setItems(const QList<PlayerChoice> &items);
    int currentIndex() const; // -1 when none is current
    Q_INVOKABLE QString labelAt(int index) const;

Q_SIGNALS:
    void countChanged();
    void currentIndexChanged();

private:
    QList<PlayerChoice> m_items;
};

} // namespace velmora
