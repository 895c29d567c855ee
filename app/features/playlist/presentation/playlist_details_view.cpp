#include "features/playlist/presentation/playlist_details_view.h"

namespace velmora {

PlaylistDetailsView::PlaylistDetailsView(QObject *parent) : QObject(parent), m_items(new MediaListModelList(this)) {}

void PlaylistDetailsView::setPlaylists(QAbstractListModel *playlists)
{
    auto *list = qobject_cast<PlaylistListModel *>(playlists);
    if (list == m_playlists)
        return;
    if (m_playlists)
        disconnect(m_playlists, nullptr, this, nullptr);
    m_playlists = list;
    if (m_playlists)
        connect(m_playlists, &PlaylistListModel::updated, this, &PlaylistDetailsView::refresh);
    refresh();
    Q_EMIT playlistsChanged();
}

void PlaylistDetailsView::setPlaylist(const QVariant &playlist)
{
    m_route = playlist.canConvert<PlaylistModel>() ? playlist.value<PlaylistModel>() : PlaylistModel{};
    refresh();
    Q_EMIT playlistChanged();
}

PlaylistModel PlaylistDetailsView::current(const PlaylistModel &route, const QList<PlaylistModel> &playlists)
{
    for (const PlaylistModel &playlist : playlists)
        if (playlist.id == route.id)
            return playlist;
    return route;
}

void PlaylistDetailsView::refresh()
{
    const PlaylistModel shown = current(m_route, m_playlists ? m_playlists->playlists() : QList<PlaylistModel>{});
    const bool changed = !(shown == m_current);
    m_current = shown;
    m_items->setItems(m_current.mediaItems);
    if (changed)
        Q_EMIT currentChanged();
}

} // namespace velmora
