#include "features/movie_collection/data/movie_collection_model.h"

#include "core/models/tmdb_json.h"

#include <algorithm>

namespace velmora {

using namespace tmdb;

namespace {

// An ISO-8601 date, optionally with a time and zone; invalid when the text is none.
QDateTime parseIsoMoment(QString text)
{
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        return date.isValid() ? date.startOfDay() : QDateTime();
    }
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

} // namespace

bool MovieCollectionModel::_isReleased(const MediaListModel &part, const QDateTime &now)
{
    const QString date = part.releaseDate.value_or(QString()).trimmed();
    if (date.isEmpty())
        return !part.posterPath.value_or(QString()).trimmed().isEmpty();
    const QDateTime moment = parseIsoMoment(date);
    if (moment.isValid())
        return moment <= now;
    if (date.size() != 4)
        return true; // "TBA", "soon": announced without a date
    bool isYear = false;
    const int year = date.toInt(&isYear);
    if (!isYear)
        return true;
    return now.date().year() >= year;
}

MovieCollectionModel MovieCollectionModel::fromJson(const QJsonObject &json, const QDateTime &now)
{
    MovieCollectionModel collection;
    for (const QJsonValue &value : list(json, "parts")) {
        if (!value.isObject())
            continue;
        MediaListModel part = MediaListModel::fromJson(value.toObject(), QStringLiteral("movie"));
        if (_isReleased(part, now))
            collection.parts << std::move(part);
    }
    auto sortKey = [](const MediaListModel &part) {
        const QString date = part.releaseDate.value_or(QString());
        return date.isEmpty() ? QStringLiteral("9999-12-31") : date;
    };
    std::stable_sort(collection.parts.begin(), collection.parts.end(),
                     [&](const MediaListModel &a, const MediaListModel &b) { return sortKey(a) < sortKey(b); });
    collection.id = int(integer(json, "id"));
    collection.name = text(json, "name");
    collection.overview = text(json, "overview");
    collection.posterPath = optionalText(json, "poster_path");
    collection.backdropPath = optionalText(json, "backdrop_path");
    return collection;
}

MediaListModel MovieCollectionModel::toSavedItem() const
{
    MediaListModel item;
    item.id = id;
    item.mediaType = QStringLiteral("collection");
    item.title = name;
    item.originalTitle = name;
    item.overview = overview;
    item.posterPath = posterPath;
    item.backdropPath = backdropPath;
    item.popularity = double(parts.size()); // the watchlist orders saved collections by their size
    return item;
}

QString MovieCollectionModel::posterUrl() const { return imageUrl(posterPath, "w500"); }
QString MovieCollectionModel::backdropUrl() const { return imageUrl(backdropPath, "original"); }

} // namespace velmora
