#pragma once

// A list model whose rows are replaced by a new list in place: rows are matched by key, so the
// new list arrives as removals, moves, insertions and changes, and views keep their scroll
// position and focus. Only a list with no key in common with the shown one (both non-empty)
// resets the model. Keys must be unique within one list.

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

namespace velmora {

template <typename Row>
class KeyedListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

protected:
    const QList<Row> &rows() const { return m_rows; }

    // Rows compare with ==; `keys` holds one key per row of `rows`.
    void updateRows(const QList<Row> &rows, const QList<QString> &keys)
    {
        const QSet<QString> wanted(keys.begin(), keys.end());
        const QSet<QString> shownSet(m_keys.begin(), m_keys.end());
        if (!m_rows.isEmpty() && !rows.isEmpty() && !wanted.intersects(shownSet)) {
            beginResetModel();
            m_rows = rows;
            m_keys = keys;
            endResetModel();
            return;
        }
        removeRowsNotIn(wanted);
        // Top down: each row is in place, moved up from further down, or one of a run of new
        // rows (a next page arrives as one insertion).
        for (qsizetype row = 0; row < rows.size(); ++row) {
            if (!shownSet.contains(keys.at(row))) {
                qsizetype end = row + 1;
                while (end < rows.size() && !shownSet.contains(keys.at(end)))
                    ++end;
                beginInsertRows({}, int(row), int(end - 1));
                for (qsizetype added = row; added < end; ++added) {
                    m_rows.insert(added, rows.at(added));
                    m_keys.insert(added, keys.at(added));
                }
                endInsertRows();
                row = end - 1;
                continue;
            }
            const qsizetype found = m_keys.indexOf(keys.at(row), row);
            if (found != row) {
                beginMoveRows({}, int(found), int(found), {}, int(row));
                m_rows.move(found, row);
                m_keys.move(found, row);
                endMoveRows();
            }
            if (!(m_rows.at(row) == rows.at(row))) {
                m_rows[row] = rows.at(row);
                Q_EMIT dataChanged(index(int(row)), index(int(row)));
            }
        }
    }

private:
    // Runs of rows whose key is not wanted, from the bottom up so the indexes above stay put.
    void removeRowsNotIn(const QSet<QString> &wanted)
    {
        for (qsizetype last = m_rows.size() - 1; last >= 0; --last) {
            if (wanted.contains(m_keys.at(last)))
                continue;
            qsizetype first = last;
            while (first > 0 && !wanted.contains(m_keys.at(first - 1)))
                --first;
            beginRemoveRows({}, int(first), int(last));
            m_rows.remove(first, last - first + 1);
            m_keys.remove(first, last - first + 1);
            endRemoveRows();
            last = first;
        }
    }

    QList<Row> m_rows;
    QList<QString> m_keys;
};

} // namespace velmora
