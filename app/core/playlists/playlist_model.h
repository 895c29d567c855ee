#pragma once

// A playlist (a "folder" on screen): its id, name, icon and saved titles in the order added.
// Stored in playlists_box under its id as {id, title, iconName, mediaItems}.

#include "core/models/media_list_model.h"
#include "core/storage/box_value.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace velmora {

// A stored playlist that cannot be read: not a map, or an id or title that is not text.
class PlaylistFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlaylistModel {
    QString id;
    QString title;
    QString iconName = QString::fromLatin1(defaultIconName);
    QList<MediaListModel> mediaItems;

    static constexpr const char *defaultIconName = "folder_rounded";

    // Throws PlaylistFormatError when the map is not a playlist. A media item that cannot be
    // read fails the whole read too, unless skippedItems is given: then it is left out and
    // counted there.
    static PlaylistModel fromJson(const BoxValue &json, int *skippedItems = nullptr);
    static PlaylistModel fromJson(const QJsonObject &json, int *skippedItems = nullptr);
    // All four keys, always; items through MediaListModel::toJson.
    BoxValue toJson() const;
    QJsonObject toJsonObject() const;

    // Whether the playlist holds that saved title (MediaListModel::isSameSavedItem).
    bool contains(const MediaListModel &item) const;

    // The symbol drawn for an icon name: ticket, rocket, bolt, heart, bookmark, else folder.
    static QString iconSymbol(const QString &iconName);
    // The names the create-playlist sheet offers, in its order.
    static const QStringList &offeredIconNames();

    bool operator==(const PlaylistModel &other) const = default;
};

// Makes the record known by name to QVariant users (the playlist route's argument).
void registerPlaylistMetaType();

} // namespace velmora

Q_DECLARE_METATYPE(velmora::PlaylistModel)
