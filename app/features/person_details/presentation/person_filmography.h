#pragma once

// The person page's filmography filter (All, Movies, TV): the credits the chosen filter shows,
// as one list that follows the filter and the person in place, and the three counts. All is
// the films followed by the series, newest first, undated credits last.

#include "core/models/media_list_model_list.h"
#include "features/person_details/presentation/person_details_bloc.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class PersonFilmography : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(velmora::PersonDetailsBloc *bloc READ bloc WRITE setBloc NOTIFY blocChanged)
    // "all", "movies" or "tv"; anything else counts as "all".
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(velmora::MediaListModelList *items READ items CONSTANT)
    Q_PROPERTY(int allCount READ allCount NOTIFY countsChanged)
    Q_PROPERTY(int moviesCount READ moviesCount NOTIFY countsChanged)
    Q_PROPERTY(int tvCount READ tvCount NOTIFY countsChanged)
public:
    explicit PersonFilmography(QObject *parent = nullptr);

    PersonDetailsBloc *bloc() const { return m_bloc; }
    void setBloc(PersonDetailsBloc *bloc);
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    MediaListModelList *items() const { return m_items; }
    int allCount() const { return int(m_movies.size() + m_tv.size()); }
    int moviesCount() const { return int(m_movies.size()); }
    int tvCount() const { return int(m_tv.size()); }

    // The All list.
    static QList<MediaListModel> merged(const QList<MediaListModel> &movies, const QList<MediaListModel> &tv);
    // The list one filter shows.
    static QList<MediaListModel> shown(const QString &filter, const QList<MediaListModel> &movies,
                                       const QList<MediaListModel> &tv);

Q_SIGNALS:
    void blocChanged();
    void filterChanged();
    void countsChanged();

private:
    void refresh();

    QPointer<PersonDetailsBloc> m_bloc;
    QMetaObject::Connection m_stateConnection;
    QString m_filter = QStringLiteral("all");
    QList<MediaListModel> m_movies;
    QList<MediaListModel> m_tv;
    MediaListModelList *m_items;
};

} // namespace velmora
