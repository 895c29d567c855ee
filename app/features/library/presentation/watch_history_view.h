#pragma once

// The view state of the watch history page, shared by its three layouts: the type filter
// with its counts over the whole history, the selection mode with the picked ids (in the
// order they were picked, kept across filter changes), the record the TV info strip shows,
// and the events the page sends to the library.

#include "core/library/library_bloc.h"
#include "core/models/media_list_model_list.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class WatchHistoryView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(velmora::LibraryBloc *bloc READ bloc WRITE setBloc NOTIFY blocChanged)
    // "all", "movies" (anything that is not "tv") or "series".
    Q_PROPERTY(QString filter READ filter NOTIFY filterChanged)
    Q_PROPERTY(QAbstractListModel *items READ items CONSTANT)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY countsChanged)
    Q_PROPERTY(int allCount READ allCount NOTIFY countsChanged)
    Q_PROPERTY(int movieCount READ movieCount NOTIFY countsChanged)
    Q_PROPERTY(int seriesCount READ seriesCount NOTIFY countsChanged)
    // Loaded with at least one record: the header actions and the chips are offered.
    Q_PROPERTY(bool hasRecords READ hasRecords NOTIFY countsChanged)
    Q_PROPERTY(bool selectionMode READ selectionMode NOTIFY selectionChanged)
    Q_PROPERTY(QVariantList selectedIds READ selectedIds NOTIFY selectionChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    // As many ids picked as the whole history holds records.
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY selectionChanged)
    // The TV info strip's record in its JSON form; empty for none.
    Q_PROPERTY(QVariantMap remembered READ remembered NOTIFY rememberedChanged)
public:
    enum class Filter { All, Movies, Series };

    explicit WatchHistoryView(QObject *parent = nullptr);

    static QList<MediaListModel> applyFilter(Filter filter, const QList<MediaListModel> &history);
    static QString filterName(Filter filter);

    LibraryBloc *bloc() const { return m_bloc; }
    void setBloc(LibraryBloc *bloc);
    QString filter() const { return filterName(m_filter); }
    MediaListModelList *items() const { return m_items; }
    int shownCount() const { return m_items->count(); }
    int allCount() const { return int(history().size()); }
    int movieCount() const;
    int seriesCount() const { return allCount() - movieCount(); }
    bool hasRecords() const;
    bool selectionMode() const { return m_selectionMode; }
    QVariantList selectedIds() const;
    int selectedCount() const { return int(m_selected.size()); }
    bool allSelected() const { return selectedCount() == allCount(); }
    QVariantMap remembered() const { return m_remembered; }

    // False when it is already the filter (nothing happens then).
    Q_INVOKABLE bool selectFilter(const QString &filter);
    // Selection mode on with nothing picked (TV, desktop), or with that record picked (mobile).
    Q_INVOKABLE void enterSelection();
    Q_INVOKABLE void enterSelectionWith(int id);
    Q_INVOKABLE void toggleSelection(int id);
    Q_INVOKABLE bool isSelected(int id) const { return m_selected.contains(id); }
    // Mode off and nothing picked, in one change.
    Q_INVOKABLE void exitSelection();
    // Mobile: every record of the whole history (the filter does not narrow it), or none when
    // all were picked; selection mode stays on.
    Q_INVOKABLE void toggleSelectAll();
    // Leaves selection mode, then sends the picked ids in their order; false with none picked.
    Q_INVOKABLE bool deleteSelected();
    Q_INVOKABLE void remove(int id);
    Q_INVOKABLE void clearHistory();
    Q_INVOKABLE void remember(const QVariantMap &record);

Q_SIGNALS:
    void blocChanged();
    void filterChanged();
    void countsChanged();
    void selectionChanged();
    void rememberedChanged();

private:
    const QList<MediaListModel> &history() const;
    void refresh();
    void stateChanged();
    void setRemembered(const QVariantMap &record);

    QPointer<LibraryBloc> m_bloc;
    Filter m_filter = Filter::All;
    MediaListModelList *m_items;
    bool m_selectionMode = false;
    QList<int> m_selected;
    QVariantMap m_remembered;
};

} // namespace velmora
