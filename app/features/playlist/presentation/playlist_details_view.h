#pragma once

// The playlist page's playlist: the route's record until the library's playlists hold one with
// its id, then that one, so a removal shows at once; a playlist deleted meanwhile keeps showing
// as the route gave it. Its titles as a list that follows it in place.

#include "core/models/media_list_model_list.h"
#include "core/playlists/playlist_model.h"
#include "core/playlists/playlist_list_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class PlaylistDetailsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The library's playlists (LibraryBloc.playlists).
    Q_PROPERTY(QAbstractListModel *playlists READ playlists WRITE setPlaylists NOTIFY playlistsChanged)
    // The route's PlaylistModel.
    Q_PROPERTY(QVariant playlist READ playlist WRITE setPlaylist NOTIFY playlistChanged)
    Q_PROPERTY(QString playlistId READ playlistId NOTIFY currentChanged)
    Q_PROPERTY(QString title READ title NOTIFY currentChanged)
    Q_PROPERTY(QAbstractListModel *items READ items CONSTANT)
public:
    explicit PlaylistDetailsView(QObject *parent = nullptr);

    QAbstractListModel *playlists() const { return m_playlists; }
    void setPlaylists(QAbstractListModel *playlists);
    QVariant playlist() const { return QVariant::fromValue(m_route); }
    void setPlaylist(const QVariant &playlist);
    QString playlistId() const { return m_current.id; }
    QString title() const { return m_current.title; }
    MediaListModelList *items() const { return m_items; }

    // The shown playlist: the one of `playlists` with the route's id, else the route's.
    static PlaylistModel current(const PlaylistModel &route, const QList<PlaylistModel> &playlists);

Q_SIGNALS:
    void playlistsChanged();
    void playlistChanged();
    void currentChanged();

private:
    void refresh();

    QPointer<PlaylistListModel> m_playlists;
    PlaylistModel m_route;
    PlaylistModel m_current;
    MediaListModelList *m_items;
};

} // namespace velmora
