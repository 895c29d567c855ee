// TMDB's REST API under /tmdb/3: details with appended credits and videos, seasons with
// episodes, people with combined credits, collections, trending, discover and multi search.
//
// Fixtures (fixtures/tmdb/*.json) are TMDB details answers plus stand-in keys starting with "_":
// "_translations" (language code -> replaced fields, for ?language=), "_watch_providers"
// (discover's with_watch_providers) and "_episodes" (season number -> overrides of the
// generated episodes). Those keys never reach an answer. Every request must be signed.

#include "stand_in.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using standin::Context;
using standin::Request;
using standin::Response;

// Used both to cut the slice and to count the pages in page(), so changing it moves every page
// boundary and total_pages together.
constexpr int kPageSize = 10;

// All fixtures in memory, in file order. Handlers hold pointers and references into these
// containers, so nothing may be added or removed once loading is done. File order matters too: it
// breaks ties in the stable sorts.
struct Catalogue {
    std::vector<QJsonObject> movies;
    std::vector<QJsonObject> series;
    std::vector<QJsonObject> people;       // people with a fixture of their own
    std::vector<QJsonObject> collections;
    std::map<int, QJsonObject> creditPeople;  // everyone else named in credits
};

// Reads a fixture whose root must be an array. Broken JSON and a root of another kind both throw
// with the file's name, so a bad fixture shows up as an error and not as an empty catalogue.
QJsonArray parseArray(Context &context, const std::string &name)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(context.fixture(name)), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw std::runtime_error("fixture " + name + " is not a JSON array: " + error.errorString().toStdString());
    return document.array();
}

std::vector<QJsonObject> objects(const QJsonArray &array)
{
    std::vector<QJsonObject> out;
    // An element that is not an object becomes an empty object, so the result keeps the array's
    // length.
    for (const auto &value : array)
        out.push_back(value.toObject());
    return out;
}

int idOf(const QJsonObject &object)
{
    // A missing or non-numeric id reads as 0.
    return object.value("id").toInt();
}

// Loads the titles first, then derives creditPeople from their credits, so anyone named in a cast
// or crew can be looked up without a fixture. The two extra film runs are skipped when their files
// are absent.
Catalogue loadCatalogue(Context &context)
{
    Catalogue catalogue;
    catalogue.movies = objects(parseArray(context, "tmdb/movies.json"));
    // Long runs of low-rated westerns and musicals, so discover grids have several pages (every
    // musical has a poster, so their grid's first page is a full one).
    for (const char *run : {"tmdb/movies_westerns.json", "tmdb/movies_musicals.json"})
        if (context.hasFixture(run))
            for (const auto &movie : objects(parseArray(context, run)))
                catalogue.movies.push_back(movie);
    catalogue.series = objects(parseArray(context, "tmdb/series.json"));
    catalogue.people = objects(parseArray(context, "tmdb/people.json"));
    catalogue.collections = objects(parseArray(context, "tmdb/collections.json"));
    // Ids with a fixture of their own. They must be gathered before collect() runs, so that a full
    // biography is never shadowed by the thin record made from a credit.
    std::set<int> known;
    for (const auto &person : catalogue.people)
        known.insert(idOf(person));
    auto collect = [&](const std::vector<QJsonObject> &titles) {
        for (const auto &title : titles) {
            const QJsonObject credits = title.value("credits").toObject();
            for (const char *list : {"cast", "crew"}) {
                for (const auto &value : credits.value(list).toArray()) {
                    const QJsonObject credit = value.toObject();
                    const int id = idOf(credit);
                    // The first credit seen for an id wins. Films are collected before series, so
                    // someone named in both takes name, gender and popularity from the film.
                    if (known.count(id) || catalogue.creditPeople.count(id))
                        continue;
                    // A person record in the shape of a details answer, filled from the credit
                    // where it has the field and with empty or null values elsewhere. A field the
                    // credit lacks is left out, because inserting an undefined JSON value drops
                    // the key.
                    catalogue.creditPeople[id] = QJsonObject{
                        {"adult", false},
                        {"also_known_as", QJsonArray()},
                        {"biography", ""},
                        {"birthday", QJsonValue::Null},
                        {"deathday", QJsonValue::Null},
                        {"gender", credit.value("gender")},
                        {"homepage", QJsonValue::Null},
                        {"id", id},
                        {"imdb_id", QJsonValue::Null},
                        {"known_for_department", credit.value("known_for_department")},
                        {"name", credit.value("name")},
                        {"place_of_birth", QJsonValue::Null},
                        {"popularity", credit.value("popularity")},
                        {"profile_path", credit.value("profile_path")},
                    };
                }
            }
        }
    };
    collect(catalogue.movies);
    collect(catalogue.series);
    return catalogue;
}

// Loads on the first call and hands out the same object for the rest of the process, so edits to
// the catalogue fixtures need a restart. Only the first successful call uses the context for
// loading.
const Catalogue &catalogue(Context &context)
{
    static std::once_flag once;
    static Catalogue loaded;
    // If loading throws, the flag stays unset and the next request tries again, so each request
    // reports the broken fixture. Concurrent first requests wait here for one load.
    std::call_once(once, [&] { loaded = loadCatalogue(context); });
    return loaded;
}

// Linear search; the first match wins when an id occurs twice. The pointer aims into the vector
// passed in and is valid as long as that vector is not changed.
const QJsonObject *findById(const std::vector<QJsonObject> &list, int id)
{
    for (const auto &object : list) {
        if (idOf(object) == id)
            return &object;
    }
    return nullptr;
}

std::optional<int> parseId(const std::string &text)
{
    // Nine digits at most keep std::stoi within int. "007" gives 7, while "-1", "+5", "12a" and a
    // ten-digit text give nullopt, which the details handlers turn into not found and page() into
    // a refused page.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(text);
}

Response json(const QJsonObject &object)
{
    return Response::json(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString());
}

// The code argument is TMDB's own status_code in the body; the HTTP status is 400 whatever the
// code.
Response badRequest(int code, const char *message)
{
    Response response = json(QJsonObject{{"success", false}, {"status_code", code}, {"status_message", message}});
    response.status = 400;
    return response;
}

// ---- Language ---------------------------------------------------------------------------------

QString languageOf(const Request &request)
{
    // Lower case makes "pt-BR" match a "pt-br" key, so the language keys in the fixtures have to
    // be written in lower case.
    return QString::fromStdString(request.queryValue("language")).trimmed().toLower();
}

// The fixture's translation for "de" or "pt-br" (falling back to "pt"); empty when it has none.
QJsonObject translationOf(const QJsonObject &item, const QString &language)
{
    if (language.isEmpty())
        return {};
    const QJsonObject translations = item.value("_translations").toObject();
    // An exact entry wins outright and is not merged with the base language: with both "pt-br" and
    // "pt" present, a field found only under "pt" stays untranslated for "pt-br".
    if (translations.contains(language))
        return translations.value(language).toObject();
    const QString base = language.section(u'-', 0, 0);
    return translations.value(base).toObject();
}

// Lays the translation over a copy, so the catalogue itself stays in its original language. The
// overlay is one level deep: a translated array or object replaces the whole original value.
// "_translations" is still in the result, so publicView has to follow when the item itself is
// sent.
QJsonObject localized(QJsonObject item, const QString &language)
{
    const QJsonObject translation = translationOf(item, language);
    for (auto it = translation.begin(); it != translation.end(); ++it)
        item.insert(it.key(), it.value());
    return item;
}

QJsonObject publicView(QJsonObject item)
{
    // keys() returns a separate list, which is why removing entries inside the loop is fine. Only
    // top-level keys are checked; an underscore key inside a nested object would stay.
    for (const QString &key : item.keys()) {
        if (key.startsWith(u'_'))
            item.remove(key);
    }
    return item;
}

// Generic season and episode names as TMDB words them in a few languages.
QString seasonWord(const QString &language)
{
    static const std::map<QString, QString> words = {
        {"de", "Staffel"}, {"es", "Temporada"}, {"fr", "Saison"}, {"hi", "सीज़न"}, {"pt", "Temporada"}};
    // Only the part before the hyphen counts, so "pt-br" and "pt" share a word. An empty or
    // unlisted language falls back to English.
    const auto it = words.find(language.section(u'-', 0, 0));
    return it == words.end() ? QStringLiteral("Season") : it->second;
}

QString episodeWord(const QString &language)
{
    static const std::map<QString, QString> words = {
        {"de", "Folge"}, {"es", "Episodio"}, {"fr", "Épisode"}, {"hi", "एपिसोड"}, {"pt", "Episódio"}};
    const auto it = words.find(language.section(u'-', 0, 0));
    return it == words.end() ? QStringLiteral("Episode") : it->second;
}

// Translates only a name that is exactly "Season N" with the season's own number: for "de-de",
// "Season 2" becomes "Staffel 2". A season with a title of its own keeps it.
QJsonObject localizedSeason(QJsonObject season, const QString &language)
{
    const int number = season.value("season_number").toInt();
    if (season.value("name").toString() == QStringLiteral("Season %1").arg(number))
        season.insert("name", QStringLiteral("%1 %2").arg(seasonWord(language)).arg(number));
    return season;
}

// ---- List entries -----------------------------------------------------------------------------

QJsonArray genreIds(const QJsonObject &title)
{
    // Lists carry bare genre ids where details carry {id, name} objects, so the names are dropped
    // and the order kept.
    QJsonArray ids;
    for (const auto &genre : title.value("genres").toArray())
        ids.append(genre.toObject().value("id"));
    return ids;
}

// A title as TMDB lists it (discover, trending, search, credits, collection parts).
QJsonObject listItem(const QJsonObject &title, const QString &language, bool isSeries, bool withType)
{
    static const char *const movieKeys[] = {"adult", "backdrop_path", "id", "original_language", "original_title",
                                            "overview", "popularity", "poster_path", "release_date", "title",
                                            "video", "vote_average", "vote_count"};
    static const char *const seriesKeys[] = {"adult", "backdrop_path", "first_air_date", "id", "name",
                                             "origin_country", "original_language", "original_name", "overview",
                                             "popularity", "poster_path", "vote_average", "vote_count"};
    // Localized before the fields are copied, so title, overview and poster can all come from the
    // translation.
    const QJsonObject localizedTitle = localized(title, language);
    QJsonObject item{{"genre_ids", genreIds(localizedTitle)}};
    for (const char *key : isSeries ? seriesKeys : movieKeys)
        item.insert(key, localizedTitle.value(key));
    // Needed where films and series share a list and a reader could not tell them apart; lists of
    // a single kind leave it out.
    if (withType)
        item.insert("media_type", isSeries ? "tv" : "movie");
    return item;
}

// One page of a list answer; nullopt for a page TMDB would refuse.
std::optional<QJsonObject> page(const std::vector<QJsonObject> &items, const Request &request)
{
    const std::string text = request.queryValue("page", "1");
    // Zero, negative, non-numeric and above-500 values all end in nullopt, which pageAnswer turns
    // into a 400.
    const auto number = parseId(text);
    if (!number || *number < 1 || *number > 500)
        return std::nullopt;
    QJsonArray results;
    const size_t from = static_cast<size_t>(*number - 1) * kPageSize;
    // A page past the end is not an error: with 23 items, page 3 starts at index 20 and holds
    // three, and page 4 holds none but still reports the same totals.
    for (size_t i = from; i < items.size() && i < from + kPageSize; ++i)
        results.append(items[i]);
    // Rounds up: 23 items give (23 + 9) / 10 = 3 pages. An empty list still counts as one page, so
    // page 1 stays within total_pages.
    const int totalPages = std::max<int>(1, static_cast<int>((items.size() + kPageSize - 1) / kPageSize));
    return QJsonObject{{"page", *number},
                       {"results", results},
                       {"total_pages", totalPages},
                       {"total_results", static_cast<int>(items.size())}};
}

// The common end of discover, trending and search. They pass the full sorted list, so the totals
// count every match and not just the slice that is sent.
Response pageAnswer(const std::vector<QJsonObject> &items, const Request &request)
{
    const auto answer = page(items, request);
    if (!answer)
        return badRequest(22, "Invalid page: Pages start at 1 and max at 500. They are expected to be an integer.");
    return json(*answer);
}

// ---- Details ----------------------------------------------------------------------------------

std::set<std::string> appends(const Request &request)
{
    std::set<std::string> names;
    const std::string list = request.queryValue("append_to_response");
    size_t start = 0;
    while (start <= list.size()) {
        // With no further comma the end of the text closes the last name, and start then moves
        // past the size and ends the loop. For "credits,,videos" the empty piece between the
        // commas is skipped. Names are not trimmed, so " videos" would not match.
        const size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start)
            names.insert(list.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

// Fixtures hold credits and videos inline, so both are taken out first and put back only when
// asked for. They come from source, the untranslated title, and each gets the title's id. A title
// without credits yields an object holding just that id.
QJsonObject withAppends(QJsonObject details, const QJsonObject &source, const std::set<std::string> &wanted)
{
    details.remove("credits");
    details.remove("videos");
    if (wanted.count("credits")) {
        QJsonObject credits = source.value("credits").toObject();
        credits.insert("id", source.value("id"));
        details.insert("credits", credits);
    }
    if (wanted.count("videos")) {
        QJsonObject videos = source.value("videos").toObject();
        videos.insert("id", source.value("id"));
        details.insert("videos", videos);
    }
    return details;
}

Response titleDetails(const Request &request, Context &context, bool isSeries)
{
    const auto &all = catalogue(context);
    const auto id = parseId(request.params.at("id"));
    // An id that does not parse skips the lookup and ends in the same not-found answer as an
    // unknown one.
    const QJsonObject *title = id ? findById(isSeries ? all.series : all.movies, *id) : nullptr;
    if (!title)
        return Response::tmdbNotFound();
    const QString language = languageOf(request);
    // The order matters: publicView removes "_translations", which localized still has to read.
    QJsonObject details = publicView(localized(*title, language));
    if (isSeries) {
        // Rebuilt from the stored title, so this list replaces any seasons a translation brought
        // along. A series with no seasons answers an empty array.
        QJsonArray seasons;
        for (const auto &season : title->value("seasons").toArray())
            seasons.append(localizedSeason(season.toObject(), language));
        details.insert("seasons", seasons);
    } else if (const QJsonObject ref = title->value("belongs_to_collection").toObject(); !ref.isEmpty()) {
        // The film stores only a short reference, so the translated name is taken from the
        // collection's own fixture. When that collection is not in the catalogue, the reference
        // stays as the film has it.
        if (const QJsonObject *collection = findById(all.collections, idOf(ref))) {
            QJsonObject localizedRef = ref;
            localizedRef.insert("name", localized(*collection, language).value("name"));
            details.insert("belongs_to_collection", localizedRef);
        }
    }
    // Takes the stored title as the source, because credits and videos are to come from there and
    // not from the localized copy.
    return json(withAppends(details, *title, appends(request)));
}

// Makes up one episode from its season's date and count, then applies the fixture's overrides.
// Nothing is random, so the same request gives the same episode.
QJsonObject episode(const QJsonObject &series, const QJsonObject &season, int number, const QString &language)
{
    const int showId = idOf(series);
    const int seasonNumber = season.value("season_number").toInt();
    const int count = season.value("episode_count").toInt();
    // Show 1399, season 2, episode 3 gives 1399000 + 200 + 3 = 1399203. The vote average below is
    // derived from it: 1399203 * 7 % 30 is 21, so 6.5 + 2.1 = 8.6.
    const int id = showId * 1000 + seasonNumber * 100 + number;
    const QDate first = QDate::fromString(season.value("air_date").toString(), Qt::ISODate);
    // One episode a week from the season's own date: with 2026-01-05, episode 3 airs 14 days
    // later, on 2026-01-19. A season without a valid date gives null for all its episodes.
    const QJsonValue airDate = first.isValid() ? QJsonValue(first.addDays(7 * (number - 1)).toString(Qt::ISODate))
                                               : QJsonValue(QJsonValue::Null);
    QJsonObject item{
        {"air_date", airDate},
        {"crew", QJsonArray()},
        {"episode_number", number},
        {"episode_type", number == count ? "finale" : "standard"},
        {"guest_stars", QJsonArray()},
        {"id", id},
        {"name", QStringLiteral("%1 %2").arg(episodeWord(language)).arg(number)},
        {"overview", QStringLiteral("Episode %1 of %2, season %3.")
                         .arg(number)
                         .arg(series.value("name").toString())
                         .arg(seasonNumber)},
        {"production_code", ""},
        {"runtime", series.value("episode_run_time").toArray().at(0)},
        {"season_number", seasonNumber},
        {"show_id", showId},
        {"still_path", QStringLiteral("/still_%1_%2_%3.jpg").arg(showId).arg(seasonNumber).arg(number)},
        {"vote_average", 6.5 + (id * 7 % 30) / 10.0},
        {"vote_count", 10 + number},
    };
    // Overrides are keyed by the season number as text, and their position in the array is the
    // episode: index 0 is episode 1.
    const QJsonArray overrides =
        series.value("_episodes").toObject().value(QString::number(seasonNumber)).toArray();
    // Past the end of the array, at() gives an undefined value and toObject() an empty object, so
    // a short list leaves the later episodes as generated. An empty object in the array skips one
    // episode.
    const QJsonObject override = overrides.at(number - 1).toObject();
    // Applied last, so an override can replace any field, the computed id, date and type included,
    // or add new ones.
    for (auto it = override.begin(); it != override.end(); ++it)
        item.insert(it.key(), it.value());
    return item;
}

Response seasonDetails(const Request &request, Context &context)
{
    const auto &all = catalogue(context);
    const auto id = parseId(request.params.at("id"));
    const auto number = parseId(request.params.at("season"));
    // Both path values must parse; either failure gives the same not-found answer as an unknown
    // series.
    const QJsonObject *series = id ? findById(all.series, *id) : nullptr;
    if (!series || !number)
        return Response::tmdbNotFound();
    const QString language = languageOf(request);
    for (const auto &value : series->value("seasons").toArray()) {
        // Localizing changes only the name, so matching on season_number afterwards gives the same
        // result.
        const QJsonObject season = localizedSeason(value.toObject(), language);
        if (season.value("season_number").toInt() != *number)
            continue;
        QJsonArray episodes;
        // The season's episode_count decides how many there are; if it is missing or 0 the season
        // is still found, with an empty episode list.
        for (int e = 1; e <= season.value("episode_count").toInt(); ++e)
            episodes.append(episode(*series, season, e, language));
        return json(QJsonObject{
            {"_id", QStringLiteral("%1s%2").arg(*id).arg(*number)},
            {"air_date", season.value("air_date")},
            {"episodes", episodes},
            {"id", season.value("id")},
            {"name", season.value("name")},
            {"overview", season.value("overview")},
            {"poster_path", season.value("poster_path")},
            {"season_number", *number},
            {"vote_average", season.value("vote_average")},
        });
    }
    // Reached when the series exists but has no season of that number.
    return Response::tmdbNotFound();
}

// Looks at people with a fixture first, then at those known only from credits. loadCatalogue keeps
// the two apart, so an id is in one of them at most.
const QJsonObject *findPerson(const Catalogue &all, int id)
{
    if (const QJsonObject *person = findById(all.people, id))
        return person;
    const auto it = all.creditPeople.find(id);
    return it == all.creditPeople.end() ? nullptr : &it->second;
}

int episodeTotal(const QJsonObject &series)
{
    // The series' own total, 0 when the fixture has none.
    return series.value("number_of_episodes").toInt();
}

// Credits of a person across the catalogue, as TMDB's combined_credits lists them.
QJsonObject combinedCredits(const Catalogue &all, int personId, const QString &language)
{
    QJsonArray cast;
    QJsonArray crew;
    // Walks the whole catalogue on each call and adds one entry per credit, not per title: someone
    // who acts in a film and also directs it appears once in cast and once in crew, and two crew
    // jobs make two crew entries.
    auto scan = [&](const std::vector<QJsonObject> &titles, bool isSeries) {
        for (const auto &title : titles) {
            const QJsonObject credits = title.value("credits").toObject();
            for (const char *list : {"cast", "crew"}) {
                for (const auto &value : credits.value(list).toArray()) {
                    const QJsonObject credit = value.toObject();
                    if (idOf(credit) != personId)
                        continue;
                    QJsonObject entry = listItem(title, language, isSeries, true);
                    entry.insert("credit_id", credit.value("credit_id"));
                    // The length of the whole series, since the credits do not go through an
                    // episode-by-episode check here.
                    if (isSeries)
                        entry.insert("episode_count", episodeTotal(title));
                    // Compares the text; comparing the two char pointers directly would compare
                    // addresses.
                    if (QLatin1String(list) == QLatin1String("cast")) {
                        entry.insert("character", credit.value("character"));
                        entry.insert("order", credit.value("order"));
                        cast.append(entry);
                    } else {
                        entry.insert("department", credit.value("department"));
                        entry.insert("job", credit.value("job"));
                        crew.append(entry);
                    }
                }
            }
        }
    };
    // Films before series, each in catalogue order. personListItem depends on this order when it
    // takes the first three cast entries.
    scan(all.movies, false);
    scan(all.series, true);
    return QJsonObject{{"cast", cast}, {"crew", crew}, {"id", personId}};
}

Response personDetails(const Request &request, Context &context)
{
    const auto &all = catalogue(context);
    const auto id = parseId(request.params.at("id"));
    const QJsonObject *person = id ? findPerson(all, *id) : nullptr;
    if (!person)
        return Response::tmdbNotFound();
    const QString language = languageOf(request);
    QJsonObject details = publicView(localized(*person, language));
    // Built only on request, because it scans every title in the catalogue.
    if (appends(request).count("combined_credits"))
        details.insert("combined_credits", combinedCredits(all, *id, language));
    return json(details);
}

Response collectionDetails(const Request &request, Context &context)
{
    const auto &all = catalogue(context);
    const auto id = parseId(request.params.at("id"));
    const QJsonObject *collection = id ? findById(all.collections, *id) : nullptr;
    if (!collection)
        return Response::tmdbNotFound();
    const QString language = languageOf(request);
    std::vector<QJsonObject> parts;
    for (const auto &movie : all.movies) {
        // Membership is read from the films, so adding a film to a collection means setting its
        // belongs_to_collection; the collection's fixture need not list it.
        if (idOf(movie.value("belongs_to_collection").toObject()) == *id)
            parts.push_back(movie);
    }
    // TMDB does not promise release order; popularity order makes readers sort for themselves.
    std::stable_sort(parts.begin(), parts.end(), [](const QJsonObject &a, const QJsonObject &b) {
        // Sorted on the stored films before listItem turns them into entries; equal popularity
        // keeps catalogue order.
        return a.value("popularity").toDouble() > b.value("popularity").toDouble();
    });
    QJsonArray partItems;
    for (const auto &movie : parts)
        partItems.append(listItem(movie, language, false, true));
    QJsonObject details = publicView(localized(*collection, language));
    // Inserted after the public view is made, so a "parts" value in the fixture would be replaced
    // by this list.
    details.insert("parts", partItems);
    return json(details);
}

// ---- Lists ------------------------------------------------------------------------------------

QStringList splitAny(const QString &text, const QString &separators)
{
    // Each character of separators splits on its own: "28, 12|16" with ",|" gives 28, 12 and 16,
    // with the spaces trimmed.
    QStringList parts;
    QString current;
    for (const QChar c : text) {
        if (separators.contains(c)) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // The last piece has no separator after it, so it is added here.
    parts << current.trimmed();
    // Drops the blanks left by doubled or trailing separators, and makes an empty text give an
    // empty list, which the filters rely on.
    parts.removeAll(QString());
    return parts;
}

// Turns ids into text so they compare directly with query values: 28 becomes "28", and strings
// such as country codes stay as they are. With a key the id is read from each object; without one
// the array elements are the ids.
std::set<QString> idTexts(const QJsonArray &array, const char *key = nullptr)
{
    std::set<QString> ids;
    for (const auto &value : array) {
        const QJsonValue id = key ? value.toObject().value(key) : value;
        ids.insert(id.isString() ? id.toString() : QString::number(id.toInteger()));
    }
    return ids;
}

// "a,b" needs both, "a|b" either (TMDB's AND and OR); an empty filter passes everything.
bool matchesIds(const QString &filter, const std::set<QString> &ids)
{
    // "28,12|16" against {28, 16} passes: 28 is there and 16 satisfies the second group. Against
    // {28} alone it fails on the second group.
    for (const QString &group : splitAny(filter, ",")) {
        const QStringList alternatives = splitAny(group, "|");
        if (!std::any_of(alternatives.begin(), alternatives.end(), [&](const QString &id) { return ids.count(id); }))
            return false;
    }
    return true;
}

QString query(const Request &request, const char *key)
{
    // An empty result means no filter to the checks below, so a parameter holding only spaces
    // counts as not given.
    return QString::fromStdString(request.queryValue(key)).trimmed();
}

// Both bounds are inclusive and either may be empty. Dates are compared as text, which matches
// calendar order only for the yyyy-mm-dd form.
bool dateWithin(const QJsonObject &title, const char *field, const QString &from, const QString &to)
{
    if (from.isEmpty() && to.isEmpty())
        return true;
    const QString date = title.value(field).toString();
    // As soon as one bound is given, a title without a date is out, even when only an upper bound
    // was set.
    if (date.isEmpty())
        return false;
    return (from.isEmpty() || date >= from) && (to.isEmpty() || date <= to);
}

bool numberWithin(const QJsonObject &title, const char *field, const QString &min, const QString &max)
{
    // Unlike a missing date, a missing number counts as 0: it fails a minimum of 1 but passes any
    // maximum from 0 up. A bound that is not a number is read as 0 too.
    const double value = title.value(field).toDouble();
    return (min.isEmpty() || value >= min.toDouble()) && (max.isEmpty() || value <= max.toDouble());
}

// Runs on the stored title, because the list entry no longer has genres, networks, credits or
// "_watch_providers". Each filter has to pass, and one that was not given passes everything.
bool passesDiscover(const QJsonObject &title, const Request &request, bool isSeries)
{
    const std::set<QString> genres = idTexts(title.value("genres").toArray(), "id");
    if (!matchesIds(query(request, "with_genres"), genres))
        return false;
    // Comma and bar mean the same here: a single excluded genre is enough to drop the title.
    for (const QString &excluded : splitAny(query(request, "without_genres"), ",|")) {
        if (genres.count(excluded))
            return false;
    }
    // A title has one original language, so comma and bar both mean "one of these". The comparison
    // is case-sensitive.
    if (const QString languages = query(request, "with_original_language"); !languages.isEmpty()) {
        if (!splitAny(languages, "|,").contains(title.value("original_language").toString()))
            return false;
    }
    if (const QString countries = query(request, "with_origin_country"); !countries.isEmpty()) {
        const std::set<QString> origin = idTexts(title.value("origin_country").toArray());
        const QStringList wanted = splitAny(countries, "|,");
        // One shared country is enough, whichever separator was used.
        if (!std::any_of(wanted.begin(), wanted.end(), [&](const QString &c) { return origin.count(c); }))
            return false;
    }
    if (!matchesIds(query(request, "with_watch_providers"), idTexts(title.value("_watch_providers").toArray())))
        return false;
    if (isSeries) {
        if (!matchesIds(query(request, "with_networks"), idTexts(title.value("networks").toArray(), "id")))
            return false;
        // Both pairs of parameters test first_air_date; when both are given, the date has to lie
        // within both ranges.
        if (!dateWithin(title, "first_air_date", query(request, "first_air_date.gte"), query(request, "first_air_date.lte"))
            || !dateWithin(title, "first_air_date", query(request, "air_date.gte"), query(request, "air_date.lte")))
            return false;
    } else {
        // TMDB's discover/tv has no cast filter; only films honour it.
        const QJsonArray cast = title.value("credits").toObject().value("cast").toArray();
        if (!matchesIds(query(request, "with_cast"), idTexts(cast, "id")))
            return false;
        // The primary and plain release date parameters also read one field, and both ranges apply
        // together.
        if (!dateWithin(title, "release_date", query(request, "primary_release_date.gte"),
                        query(request, "primary_release_date.lte"))
            || !dateWithin(title, "release_date", query(request, "release_date.gte"), query(request, "release_date.lte")))
            return false;
    }
    return numberWithin(title, "vote_count", query(request, "vote_count.gte"), query(request, "vote_count.lte"))
        && numberWithin(title, "vote_average", query(request, "vote_average.gte"), query(request, "vote_average.lte"));
}

void sortTitles(std::vector<QJsonObject> &titles, const QString &sortBy, bool isSeries)
{
    // Everything before the last dot is the field: "vote_average.desc" gives vote_average. An
    // empty text, or one without a dot, gives nothing and falls back to popularity.
    QString field = sortBy.section(u'.', 0, -2);
    // Anything that does not end in ".asc" sorts downwards, so the default is the most popular
    // first.
    const bool ascending = sortBy.endsWith(QLatin1String(".asc"));
    if (field.isEmpty())
        field = QStringLiteral("popularity");
    // Films and series store their date under different keys, so each spelling is mapped to the
    // one this kind has. Without that, a series sorted by release_date would compare empty texts
    // and keep its old order.
    if (field == u"primary_release_date" || field == u"release_date" || field == u"first_air_date")
        field = isSeries ? QStringLiteral("first_air_date") : QStringLiteral("release_date");
    // The original titles are mapped as well, so they sort by the stored title or name.
    if (field == u"title" || field == u"name" || field == u"original_title" || field == u"original_name")
        field = isSeries ? QStringLiteral("name") : QStringLiteral("title");
    const bool textual = field == u"release_date" || field == u"first_air_date" || field == u"title" || field == u"name";
    // Stable, so ties keep catalogue order and pages asked for one after another neither repeat
    // nor skip a title. The comparisons must stay strict, as the sort requires.
    std::stable_sort(titles.begin(), titles.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        if (textual) {
            const QString x = a.value(field).toString();
            const QString y = b.value(field).toString();
            return ascending ? x < y : x > y;
        }
        // A field the title lacks is 0, so sorting by a key that none of them has leaves the order
        // unchanged.
        const double x = a.value(field).toDouble();
        const double y = b.value(field).toDouble();
        return ascending ? x < y : x > y;
    });
}

// Filters and sorts the stored titles and localizes afterwards, so the language changes the words
// in the answer but not which titles are listed or their order.
Response discover(const Request &request, Context &context, bool isSeries)
{
    const auto &all = catalogue(context);
    std::vector<QJsonObject> titles;
    for (const auto &title : isSeries ? all.series : all.movies) {
        if (passesDiscover(title, request, isSeries))
            titles.push_back(title);
    }
    sortTitles(titles, query(request, "sort_by"), isSeries);
    const QString language = languageOf(request);
    std::vector<QJsonObject> items;
    for (const auto &title : titles)
        items.push_back(listItem(title, language, isSeries, false));
    return pageAnswer(items, request);
}

Response trending(const Request &request, Context &context)
{
    const auto &all = catalogue(context);
    const std::string type = request.params.at("type");
    const std::string window = request.params.at("window");
    // An unknown type or window is not found rather than an empty list, and it is checked before
    // any list is built.
    if ((type != "movie" && type != "tv" && type != "all") || (window != "day" && window != "week"))
        return Response::tmdbNotFound();
    // Today's list follows popularity, the week's the vote count, so the two rows differ.
    const char *key = window == "day" ? "popularity" : "vote_count";
    const QString language = languageOf(request);
    std::vector<std::pair<double, QJsonObject>> ranked;
    // Type "all" passes both this test and the one for series, so the two kinds end up in one
    // ranking.
    if (type != "tv") {
        for (const auto &movie : all.movies)
            ranked.emplace_back(movie.value(key).toDouble(), listItem(movie, language, false, true));
    }
    if (type != "movie") {
        for (const auto &series : all.series)
            ranked.emplace_back(series.value(key).toDouble(), listItem(series, language, true, true));
    }
    // Compares only the scores, since JSON objects have no order of their own. On a tie, films
    // stay ahead of series.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<QJsonObject> items;
    for (const auto &entry : ranked)
        items.push_back(entry.second);
    return pageAnswer(items, request);
}

// ---- Search -----------------------------------------------------------------------------------

bool textMatches(const QJsonObject &item, const QString &needle, std::initializer_list<const char *> fields)
{
    // The needle must arrive case-folded, as only the field is folded here. An empty needle would
    // match everything, so search() filters that out beforehand.
    auto hit = [&](const QJsonObject &object) {
        for (const char *field : fields) {
            if (object.value(field).toString().toCaseFolded().contains(needle))
                return true;
        }
        return false;
    };
    if (hit(item))
        return true;
    // Looks through every translation, not just the requested language, so a German title finds
    // the film in an English search too; the entry is still shown in the requested language.
    const QJsonObject translations = item.value("_translations").toObject();
    for (auto it = translations.begin(); it != translations.end(); ++it) {
        if (hit(it.value().toObject()))
            return true;
    }
    return false;
}

QJsonObject personListItem(const Catalogue &all, const QJsonObject &person, const QString &language)
{
    QJsonArray knownFor;
    // Only acting credits count, so someone with crew credits alone gets an empty known_for. The
    // first three in catalogue order are taken, not the most popular three.
    const QJsonArray cast = combinedCredits(all, idOf(person), language).value("cast").toArray();
    for (qsizetype i = 0; i < cast.size() && i < 3; ++i)
        knownFor.append(cast.at(i));
    return QJsonObject{
        {"adult", false},
        {"gender", person.value("gender")},
        {"id", person.value("id")},
        {"known_for", knownFor},
        {"known_for_department", person.value("known_for_department")},
        {"media_type", "person"},
        {"name", person.value("name")},
        {"original_name", person.value("name")},
        {"popularity", person.value("popularity")},
        {"profile_path", person.value("profile_path")},
    };
}

// Collects matches of the requested kinds with their popularity, then ranks them together.
// Popularity is kept beside each entry so that the sort need not read it back from the JSON.
Response search(const Request &request, Context &context)
{
    const auto &all = catalogue(context);
    const std::string kind = request.params.at("kind");
    if (kind != "multi" && kind != "movie" && kind != "tv" && kind != "person")
        return Response::tmdbNotFound();
    const QString needle = query(request, "query").toCaseFolded();
    const QString language = languageOf(request);
    // Only the multi search mixes kinds, so only there do films and series get a media_type.
    // Person entries carry theirs in every search.
    const bool tagged = kind == "multi";
    std::vector<std::pair<double, QJsonObject>> found;
    // An empty query answers a normal first page with no results instead of an error.
    if (!needle.isEmpty()) {
        if (kind == "multi" || kind == "movie") {
            for (const auto &movie : all.movies) {
                if (textMatches(movie, needle, {"title", "original_title"}))
                    found.emplace_back(movie.value("popularity").toDouble(), listItem(movie, language, false, tagged));
            }
        }
        if (kind == "multi" || kind == "tv") {
            for (const auto &series : all.series) {
                if (textMatches(series, needle, {"name", "original_name"}))
                    found.emplace_back(series.value("popularity").toDouble(), listItem(series, language, true, tagged));
            }
        }
        if (kind == "multi" || kind == "person") {
            // Serves both groups of people. Their ids do not overlap, so the same person cannot be
            // found twice.
            auto consider = [&](const QJsonObject &person) {
                if (textMatches(person, needle, {"name"}))
                    found.emplace_back(person.value("popularity").toDouble(), personListItem(all, person, language));
            };
            for (const auto &person : all.people)
                consider(person);
            for (const auto &[id, person] : all.creditPeople)
                consider(person);
        }
    }
    // On equal popularity the order of collection remains: films, series, people with a fixture,
    // then people from credits by ascending id.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<QJsonObject> items;
    for (const auto &entry : found)
        items.push_back(entry.second);
    return pageAnswer(items, request);
}

// Every TMDB request is signed by the application; anything else is refused as the real proxy does.
standin::Handler signedOnly(std::function<Response(const Request &, Context &)> handler)
{
    // The handler is moved into the returned closure, which owns it for as long as the route
    // exists. The signature check comes first, so an unsigned request never loads or searches the
    // catalogue.
    return [handler = std::move(handler)](const Request &request, Context &context) {
        if (!standin::hasValidSignature(request, context))
            return standin::unauthorized();
        return handler(request, context);
    };
}

} // namespace

STAND_IN_SERVICE(tmdb)
{
    routes.env("TMDB_BASE_URL", "{base}/tmdb/3");
    // The lambdas fix isSeries, so films and series share one handler; handlers that need no such
    // flag are passed by name.
    routes.get("/tmdb/3/movie/:id", signedOnly([](const Request &r, Context &c) { return titleDetails(r, c, false); }));
    routes.get("/tmdb/3/tv/:id", signedOnly([](const Request &r, Context &c) { return titleDetails(r, c, true); }));
    routes.get("/tmdb/3/tv/:id/season/:season", signedOnly(seasonDetails));
    routes.get("/tmdb/3/person/:id", signedOnly(personDetails));
    routes.get("/tmdb/3/collection/:id", signedOnly(collectionDetails));
    routes.get("/tmdb/3/search/:kind", signedOnly(search));
    routes.get("/tmdb/3/trending/:type/:window", signedOnly(trending));
    routes.get("/tmdb/3/discover/movie", signedOnly([](const Request &r, Context &c) { return discover(r, c, false); }));
    routes.get("/tmdb/3/discover/tv", signedOnly([](const Request &r, Context &c) { return discover(r, c, true); }));
    // The catch-all is wrapped as well, so an unsigned request to an unknown path gets the
    // unauthorized answer and only a signed one learns that nothing is there.
    routes.get("/tmdb/3/*", signedOnly([](const Request &, Context &) { return Response::tmdbNotFound(); }));
}
