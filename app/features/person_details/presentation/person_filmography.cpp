/*
 * Keeps one visible list in step with a bloc and a filter. A new bloc, a state change and a new
 * filter all lead to refresh, which copies the bloc's two lists, applies the filter and refills
 * the model. The counts come from those copies, so the filter does not affect them.
 */
#include "features/person_details/presentation/person_filmography.h"

#include "features/person_details/data/person_details_model.h"

namespace velmora {

PersonFilmography::PersonFilmography(QObject *parent)
    : QObject(parent), m_items(new MediaListModelList(this))
{
}

void PersonFilmography::setBloc(PersonDetailsBloc *bloc)
{
    if (m_bloc == bloc)
        return;
    // Without this the former bloc would go on triggering refreshes.
    disconnect(m_stateConnection);
    m_bloc = bloc;
    // The bloc's lists are in step with its state by the time stateChanged is heard.
    if (bloc)
        m_stateConnection = connect(bloc, &PersonDetailsBloc::stateChanged, this, &PersonFilmography::refresh);
    // Runs for a null bloc too, which empties the list and the counts.
    refresh();
    Q_EMIT blocChanged();
}

void PersonFilmography::setFilter(const QString &filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    refresh();
    Q_EMIT filterChanged();
}

QList<MediaListModel> PersonFilmography::merged(const QList<MediaListModel> &movies, const QList<MediaListModel> &tv)
{
    // Films go first, so on equal dates the order-keeping sort leaves a film ahead of a series.
    QList<MediaListModel> all = movies + tv;
    PersonDetailsModel::sortNewestFirst(all);
    return all;
}

QList<MediaListModel> PersonFilmography::shown(const QString &filter, const QList<MediaListModel> &movies,
                                               const QList<MediaListModel> &tv)
{
    if (filter == u"movies")
        return movies;
    if (filter == u"tv")
        return tv;
    return merged(movies, tv);
}

void PersonFilmography::refresh()
{
    const QList<MediaListModel> movies = m_bloc ? m_bloc->moviesModel()->items() : QList<MediaListModel>();
    const QList<MediaListModel> tv = m_bloc ? m_bloc->tvModel()->items() : QList<MediaListModel>();
    // Compared before the copies are overwritten. Going from 3 films and 2 series to 2 and 3 keeps
    // the total at 5 but still signals.
    const bool countsMoved = movies.size() != m_movies.size() || tv.size() != m_tv.size();
    m_movies = movies;
    m_tv = tv;
    const QList<MediaListModel> next = shown(m_filter, m_movies, m_tv);
    if (next != m_items->items())
        m_items->setItems(next);
    if (countsMoved)
        Q_EMIT countsChanged();
}

} // namespace velmora
