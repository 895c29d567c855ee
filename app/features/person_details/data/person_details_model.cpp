#include "features/person_details/data/person_details_model.h"

#include "core/models/tmdb_json.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace velmora {

using namespace tmdb;

namespace {

// A credit's id: nullopt when missing or null; a number that is not whole fails the reading.
std::optional<int> creditId(const QJsonObject &credit)
{
    const QJsonValue value = credit.value(QLatin1String("id"));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const double number = value.toDouble();
    if (!value.isDouble() || std::trunc(number) != number || std::abs(number) > 2147483647.0)
        throw TmdbReadError("TMDB: a credit's 'id' is not an integer");
    return int(number);
}

MediaListModel creditItem(int id, const QJsonObject &credit)
{
    const bool series = credit.value(QLatin1String("media_type")) == QJsonValue(QStringLiteral("tv"));
    MediaListModel item;
    item.id = id;
    item.mediaType = series ? QStringLiteral("tv") : QStringLiteral("movie");
    item.title = optionalText(credit, series ? "name" : "title").value_or(QStringLiteral("Untitled"));
    item.posterPath = optionalText(credit, "poster_path");
    item.backdropPath = optionalText(credit, "backdrop_path");
    item.overview = text(credit, "overview");
    item.releaseDate = optionalText(credit, series ? "first_air_date" : "release_date");
    item.voteAverage = real(credit, "vote_average");
    return item;
}

} // namespace

PersonDetailsModel PersonDetailsModel::fromJson(const QJsonObject &json)
{
    PersonDetailsModel person;
    person.id = int(integer(json, "id"));
    person.name = optionalText(json, "name").value_or(QStringLiteral("Unknown"));
    person.biography = text(json, "biography");
    person.profileUrl = imageUrl(optionalText(json, "profile_path"), "w500");
    person.birthday = text(json, "birthday");
    person.placeOfBirth = text(json, "place_of_birth");
    person.knownForDepartment = optionalText(json, "known_for_department").value_or(QStringLiteral("Acting"));

    QJsonArray cast;
    if (const auto credits = optionalObject(json, "combined_credits"))
        cast = list(*credits, "cast");

    QList<MediaListModel> kept;
    QSet<int> seen;
    for (const QJsonValue &value : cast) {
        if (!value.isObject())
            continue;
        const QJsonObject credit = value.toObject();
        const QJsonValue poster = credit.value(QLatin1String("poster_path"));
        if (poster.isUndefined() || poster.isNull())
            continue;
        const std::optional<int> id = creditId(credit);
        if (!id || seen.contains(*id))
            continue;
        seen.insert(*id); // the first listing of an id wins, whatever becomes of it
        try {
            kept << creditItem(*id, credit);
        } catch (const TmdbReadError &) {
            continue;
        }
    }

    person.knownFor = kept;
    std::stable_sort(person.knownFor.begin(), person.knownFor.end(),
                     [](const MediaListModel &a, const MediaListModel &b) { return a.voteAverage > b.voteAverage; });
    if (person.knownFor.size() > knownForLimit)
        person.knownFor.resize(knownForLimit);
    for (const MediaListModel &item : kept)
        (item.mediaType == u"tv" ? person.tv : person.movies) << item;
    sortNewestFirst(person.movies);
    sortNewestFirst(person.tv);
    return person;
}

void PersonDetailsModel::sortNewestFirst(QList<MediaListModel> &items)
{
    // Year-month-day texts compare as dates; undated credits ("") end up last.
    std::stable_sort(items.begin(), items.end(), [](const MediaListModel &a, const MediaListModel &b) {
        return a.releaseDate.value_or(QString()) > b.releaseDate.value_or(QString());
    });
}

} // namespace velmora
