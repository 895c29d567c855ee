#include "core/playlists/playlist_list_model.h"

namespace velmora {

PlaylistListModel::PlaylistListModel(QObject *parent) : KeyedListModel(parent) { registerPlaylistMetaType(); }

QVariant PlaylistListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rows().size())
        return {};
    const PlaylistModel &playlist = rows().at(index.row());
    switch (role) {
    case IdRole: return playlist.id;
    case Qt::DisplayRole:
    case TitleRole: return playlist.title;
    case IconNameRole: return playlist.iconName;
    case IconSymbolRole: return PlaylistModel::iconSymbol(playlist.iconName);
    case ItemCountRole: return int(playlist.mediaItems.size());
    case PosterUrlsRole: {
        QStringList posters;
        for (const MediaListModel &item : playlist.mediaItems) {
            if (posters.size() == 4)
                break;
            if (const auto url = item.posterUrl())
                posters << *url;
        }
        return posters;
    }
    case PlaylistRole: return QVariant::fromValue(playlist);
    default: return {};
    }
}

QHash<int, QByteArray> PlaylistListModel::roleNames() const
{
    return {
        {IdRole, "playlistId"},  {TitleRole, "title"},         {IconNameRole, "iconName"},
        {IconSymbolRole, "iconSymbol"}, {ItemCountRole, "itemCount"}, {PosterUrlsRole, "posterUrls"},
        {PlaylistRole, "playlist"},
    };
}

void PlaylistListModel::setPlaylists(const QList<PlaylistModel> &playlists)
{
    // In place, by id: a toggled folder changes its row, so a focused row keeps its focus.
    QList<QString> keys;
    keys.reserve(playlists.size());
    for (const PlaylistModel &playlist : playlists)
        keys.append(playlist.id);
    const qsizetype countBefore = rows().size();
    updateRows(playlists, keys);
    if (rows().size() != countBefore)
        Q_EMIT countChanged();
    Q_EMIT updated();
}

QVariant PlaylistListModel::byId(const QString &id) const
{
    for (const PlaylistModel &playlist : rows())
        if (playlist.id == id)
            return QVariant::fromValue(playlist);
    return {};
}

} // namespace velmora
