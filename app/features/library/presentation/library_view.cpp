#include "features/library/presentation/library_view.h"

#include "core/library/library_bloc.h"

namespace velmora {

namespace {
QList<MediaListModel> firstOf(const QList<MediaListModel> &items, std::optional<int> limit)
{
    return limit ? items.first(std::min<qsizetype>(*limit, items.size())) : items;
}
} // namespace

LibraryView::Limits LibraryView::limitsFor(const QString &layout)
{
    if (layout == u"tv")
        return {10, 20};
    if (layout == u"desktop")
        return {std::nullopt, 6};
    return {1, 5};
}

LibraryView::LibraryView(QObject *parent)
    : QObject(parent), m_resume(new MediaListModelList(this)), m_history(new MediaListModelList(this))
{
}

void LibraryView::setBloc(LibraryBloc *bloc)
{
    if (bloc == m_bloc)
        return;
    if (m_bloc)
        disconnect(m_bloc->items(), nullptr, this, nullptr);
    m_bloc = bloc;
    if (m_bloc)
        connect(m_bloc->items(), &MediaListModelList::updated, this, &LibraryView::refresh);
    refresh();
    Q_EMIT blocChanged();
}

void LibraryView::setLayout(const QString &layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    refresh();
    Q_EMIT layoutChanged();
}

void LibraryView::refresh()
{
    const QList<MediaListModel> history = m_bloc ? m_bloc->items()->items() : QList<MediaListModel>{};
    const Limits limits = limitsFor(m_layout);
    m_resume->setItems(firstOf(history, limits.resume));
    m_history->setItems(firstOf(history, limits.history));
}

} // namespace velmora
