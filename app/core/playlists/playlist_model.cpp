#include "core/playlists/playlist_model.h"

namespace velmora {

PlaylistModel PlaylistModel::fromJson(const BoxValue &json, int *skippedItems)
{
    if (!json.isMap())
        throw PlaylistFormatError("a playlist record is not a map");
    const BoxValue id = json.value(QStringLiteral("id"));
    const BoxValue title = json.value(QStringLiteral("title"));
    if (!id.isString())
        throw PlaylistFormatError("a playlist's id is not text");
    if (!title.isString())
        throw PlaylistFormatError("a playlist's title is not text");

    PlaylistModel playlist;
    playlist.id = id.toString();
    playlist.title = title.toString();
    const BoxValue icon = json.value(QStringLiteral("iconName"));
    if (icon.isString())
        playlist.iconName = icon.toString();

    const BoxValue items = json.value(QStringLiteral("mediaItems"));
    if (items.isNull())
        return playlist;
    if (!items.isList())
        throw PlaylistFormatError("a playlist's mediaItems is not a list");
    for (const BoxValue &item : items.toList()) {
        try {
            if (!item.isMap())
                throw PlaylistFormatError("a playlist item is not a map");
            playlist.mediaItems.append(MediaListModel::fromJson(item));
        } catch (const std::exception &) {
            if (!skippedItems)
                throw;
            ++*skippedItems;
        }
    }
    return playlist;
}

PlaylistModel PlaylistModel::fromJson(const QJsonObject &json, int *skippedItems)
{
    return fromJson(BoxValue::fromJson(json), skippedItems);
}

BoxValue PlaylistModel::toJson() const
{
    BoxList items;
    items.reserve(mediaItems.size());
    for (const MediaListModel &item : mediaItems)
        items.append(item.toJson());
    BoxMap map;
    map.append(QStringLiteral("id"), id);
    map.append(QStringLiteral("title"), title);
    map.append(QStringLiteral("iconName"), iconName);
    map.append(QStringLiteral("mediaItems"), BoxValue::list(items));
    return BoxValue(std::move(map));
}

QJsonObject PlaylistModel::toJsonObject() const { return toJson().toJson().toObject(); }

bool PlaylistModel::contains(const MediaListModel &item) const
{
    for (const MediaListModel &saved : mediaItems)
        if (saved.isSameSavedItem(item))
            return true;
    return false;
}

QString PlaylistModel::iconSymbol(const QString &iconName)
{
    static const QHash<QString, QString> symbols{
        {QStringLiteral("local_activity"), QStringLiteral("local_activity")},
        {QStringLiteral("rocket_launch"), QStringLiteral("rocket_launch")},
        {QStringLiteral("flash_on"), QStringLiteral("bolt")},
        {QStringLiteral("favorite"), QStringLiteral("favorite")},
        {QStringLiteral("bookmark"), QStringLiteral("bookmark")},
    };
    return symbols.value(iconName, QStringLiteral("folder"));
}

const QStringList &PlaylistModel::offeredIconNames()
{
    static const QStringList names{
        QStringLiteral("folder_rounded"), QStringLiteral("local_activity"), QStringLiteral("rocket_launch"),
        QStringLiteral("flash_on"),       QStringLiteral("favorite"),       QStringLiteral("bookmark"),
    };
    return names;
}

void registerPlaylistMetaType()
{
    static const int id = qRegisterMetaType<PlaylistModel>();
    Q_UNUSED(id);
}

} // namespace velmora
