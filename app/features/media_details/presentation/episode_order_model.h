#pragma once

// The episodes of the selected season as the picker lists them: the state machine's order
// (TMDB's), or reversed for newest first, plus the runtime as a label in the interface
// language ("" without a runtime).

#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class EpisodeOrderModel : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *source READ sourceModel WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool descending READ descending WRITE setDescending NOTIFY descendingChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit EpisodeOrderModel(QObject *parent = nullptr);

    void setSource(QAbstractItemModel *source);
    bool descending() const { return m_descending; }
    void setDescending(bool descending);
    int count() const { return rowCount(); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The row's fields as a map.
    Q_INVOKABLE QVariantMap get(int row) const;

Q_SIGNALS:
    void sourceChanged();
    void descendingChanged();
    void countChanged();

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    int durationRole() const;
    bool m_descending = false;
};

} // namespace velmora
