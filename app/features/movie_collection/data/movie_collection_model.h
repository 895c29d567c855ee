#pragma once

// A TMDB film collection with its released films in release order, and its saved form for
// the watchlist and playlists.

#include "core/models/media_list_model.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace velmora {

struct MovieCollectionModel {
    int id = 0;
    QString name;
    QString overview;
    std::optional<QString> posterPath;
    std::optional<QString> backdropPath;
    QList<MediaListModel> parts; // released films only, oldest first, undated ones last

    // `now` decides which parts are out yet (local time). Throws for a wrongly typed field.
    static MovieCollectionModel fromJson(const QJsonObject &json, const QDateTime &now = QDateTime::currentDateTime());
    MediaListModel toSavedItem() const;
    QString posterUrl() const;
    QString backdropUrl() const;

private:
    static bool _isReleased(const MediaListModel &part, const QDateTime &now);
};

} // namespace velmora
