#pragma once

// The playlists as a model for the library's playlist rows and cards, and the icon table
// for QML.

#include "core/models/keyed_list_model.h"
#include "core/playlists/playlist_model.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class PlaylistListModel : public KeyedListModel<PlaylistModel> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("read from LibraryBloc")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        IconNameRole,
        IconSymbolRole,
        ItemCountRole,
        PosterUrlsRole,   // the first four items' poster addresses, for card collages
        PlaylistRole,     // the record itself, the argument of the playlist route
    };

    explicit PlaylistListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(rows().size()); }
    const QList<PlaylistModel> &playlists() const { return rows(); }
    void setPlaylists(const QList<PlaylistModel> &playlists);

    // The playlist with that id as the route's argument; an invalid value when there is none.
    Q_INVOKABLE QVariant byId(const QString &id) const;

Q_SIGNALS:
    void countChanged();
    // Once at the end of every setPlaylists, after its row changes.
    void updated();
};

class PlaylistIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList offeredNames READ offeredNames CONSTANT)
public:
    using QObject::QObject;
    QStringList offeredNames() const { return PlaylistModel::offeredIconNames(); }
    Q_INVOKABLE QString symbol(const QString &iconName) const { return PlaylistModel::iconSymbol(iconName); }
};

} // namespace velmora
