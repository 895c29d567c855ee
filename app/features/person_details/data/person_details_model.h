#pragma once

// One TMDB person with their acting credits (combined credits, cast only) as title records:
// the best-rated as "known for", and films and series newest first.

#include "core/models/media_list_model.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace velmora {

struct PersonDetailsModel {
    static constexpr int knownForLimit = 15;

    int id = 0;
    QString name;
    QString biography;
    QString profileUrl;
    QString birthday;
    QString placeOfBirth;
    QString knownForDepartment;
    QList<MediaListModel> knownFor;
    QList<MediaListModel> movies;
    QList<MediaListModel> tv;

    // Throws tmdb::TmdbReadError for a wrongly typed person field or credit id; any other
    // wrongly typed credit field only drops that credit.
    static PersonDetailsModel fromJson(const QJsonObject &json);
    // Newest release date first; credits without a date last; equal dates keep their order.
    static void sortNewestFirst(QList<MediaListModel> &items);
};

} // namespace velmora
