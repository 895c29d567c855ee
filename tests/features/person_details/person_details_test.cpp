// The person record from combined credits, and the person page's state machine against the
// stand-in TMDB (a fresh client of its own, as the registry builds it).

#include "features/media_details/details_test_env.h"
#include "core/models/tmdb_json.h"
#include "features/person_details/presentation/person_details_bloc.h"

#include <QJsonArray>

using namespace velmora;
using namespace velmora::test;

namespace {

QStringList keysOf(const QList<MediaListModel> &items)
{
    QStringList keys;
    for (const auto &item : items)
        keys << item.mediaType + u'_' + QString::number(item.id);
    return keys;
}

QJsonObject credit(int id, const char *type, const QJsonValue &poster, double vote, const QJsonValue &date)
{
    const bool tv = QLatin1String(type) == QLatin1String("tv");
    return QJsonObject{{"id", id},
                       {"media_type", type},
                       {tv ? "name" : "title", QStringLiteral("T%1").arg(id)},
                       {"poster_path", poster},
                       {"vote_average", vote},
                       {tv ? "first_air_date" : "release_date", date}};
}

QJsonObject personWith(const QJsonArray &cast)
{
    return QJsonObject{{"id", 7}, {"name", "P"}, {"combined_credits", QJsonObject{{"cast", cast}}}};
}

class PersonDetailsTest : public DetailsTestBase {};

} // namespace

TEST(PersonDetailsRecord, CreditsAreFilteredDeduplicatedAndOrdered)
{
    const QJsonArray cast{
        credit(1, "movie", "/1.jpg", 6.0, "2001-01-01"),
        credit(2, "movie", QJsonValue(), 9.9, "2020-01-01"),     // no poster: in no list
        credit(1, "tv", "/1tv.jpg", 9.0, "2019-01-01"),          // same id as the film: dropped
        credit(3, "tv", "", 7.0, "2015-05-05"),                  // an empty poster text is listed
        QJsonValue(5),                                            // not a map
        QJsonObject{{"id", 4}, {"media_type", "movie"}, {"title", 12}, {"poster_path", "/4.jpg"}}, // wrong title type
        credit(4, "movie", "/4b.jpg", 8.0, "2010-01-01"),        // blocked by the dropped one above
        QJsonObject{{"id", 5}, {"poster_path", "/5.jpg"}},       // no type, no title, no date
        credit(6, "movie", "/6.jpg", 8.5, QJsonValue()),         // undated
        credit(7, "movie", "/7.jpg", 7.5, "2012-06-01"),
    };
    const PersonDetailsModel person = PersonDetailsModel::fromJson(personWith(cast));
    EXPECT_EQ(keysOf(person.knownFor), (QStringList{"movie_6", "movie_7", "tv_3", "movie_1", "movie_5"}));
    const QStringList movies = keysOf(person.movies);
    EXPECT_EQ(movies.mid(0, 2), (QStringList{"movie_7", "movie_1"})) << "newest first";
    EXPECT_EQ(QSet<QString>(movies.begin() + 2, movies.end()), (QSet<QString>{"movie_5", "movie_6"})) << "undated last";
    EXPECT_EQ(keysOf(person.tv), QStringList{"tv_3"});
    const MediaListModel untitled = person.movies.at(int(movies.indexOf("movie_5")));
    EXPECT_EQ(untitled.title, QStringLiteral("Untitled"));
    EXPECT_EQ(untitled.overview, QString());
    EXPECT_FALSE(untitled.releaseDate.has_value());
    EXPECT_EQ(untitled.voteAverage, 0);
    EXPECT_EQ(person.tv.first().posterPath, QString());

    // Person fields and their defaults.
    struct Case {
        const char *name;
        QJsonObject json;
        QString expectName, department, profile;
    };
    const Case cases[] = {
        {"defaults", QJsonObject{{"id", 1}}, "Unknown", "Acting", ""},
        {"nulls", QJsonObject{{"id", 1}, {"name", QJsonValue()}, {"known_for_department", QJsonValue()}}, "Unknown", "Acting", ""},
        {"an empty department stays empty", QJsonObject{{"name", "A"}, {"known_for_department", ""}, {"profile_path", "/a.jpg"}},
         "A", "", "https://image.tmdb.org/t/p/w500/a.jpg"},
    };
    for (const Case &c : cases) {
        const PersonDetailsModel p = PersonDetailsModel::fromJson(c.json);
        EXPECT_EQ(p.name, c.expectName) << c.name;
        EXPECT_EQ(p.knownForDepartment, c.department) << c.name;
        EXPECT_EQ(p.profileUrl, c.profile) << c.name;
        EXPECT_TRUE(p.knownFor.isEmpty() && p.movies.isEmpty() && p.tv.isEmpty()) << c.name;
    }
    const QJsonObject broken[] = {
        QJsonObject{{"id", "7"}},
        QJsonObject{{"combined_credits", QJsonArray{}}},
        QJsonObject{{"combined_credits", QJsonObject{{"cast", QJsonObject{}}}}},
        QJsonObject{{"biography", 3}},
        personWith(QJsonArray{QJsonObject{{"id", "9"}, {"poster_path", "/9.jpg"}}}),
        personWith(QJsonArray{QJsonObject{{"id", 9.5}, {"poster_path", "/9.jpg"}}}),
    };
    for (const QJsonObject &json : broken)
        EXPECT_THROW(PersonDetailsModel::fromJson(json), tmdb::TmdbReadError) << QJsonDocument(json).toJson().constData();
}

TEST_F(PersonDetailsTest, AnActorWithALongFilmographyLoadsInTheMetadataLanguage)
{
    setMetadataLanguage(SupportedLocale::hi);
    auto repository = std::make_shared<PersonDetailsRepository>(ApiClient::create());
    BlocPtr<PersonDetailsBloc> bloc(new PersonDetailsBloc(repository));
    StateLog<PersonDetailsBloc> log(bloc.get());
    bloc->requestPerson(40001);
    ASSERT_TRUE(log.settle());
    ASSERT_EQ(log.states.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<PersonDetailsLoading>(log.states[0]));
    const PersonDetailsModel &person = std::get<PersonDetailsLoaded>(log.states[1]).person;

    EXPECT_EQ(person.name, "Rhea Castellan");
    EXPECT_EQ(person.placeOfBirth, "Lisbon, Portugal");
    EXPECT_EQ(idsOf(person.knownFor),
              (QList<int>{7201, 7213, 7221, 7205, 7217, 7209, 7215, 7203, 1450, 7211, 7207, 7219, 7216, 1451, 7208}))
        << "the 15 best rated, films and series mixed";
    EXPECT_EQ(idsOf(person.movies), (QList<int>{7203, 7222, 7219, 7218, 7217, 7216, 7215, 7214, 7213, 7212, 7204, 7211,
                                                7210, 7209, 7208, 7207, 7206, 7202, 7205, 7201, 7221}))
        << "every film with a poster once, newest first, the undated one last";
    EXPECT_EQ(keysOf(person.tv), (QStringList{"tv_1451", "tv_1450"})) << "the series sharing film 7205's id is left out";

    const auto seen = tmdbRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/person/40001");
    EXPECT_EQ(seen[0].query, (QJsonObject{{"append_to_response", "combined_credits"}, {"language", "hi"}}));

    EXPECT_EQ(bloc->status(), "loaded");
    EXPECT_EQ(bloc->knownForModel()->count(), 15);
    EXPECT_EQ(bloc->moviesModel()->count(), 21);
    EXPECT_EQ(bloc->tvModel()->count(), 2);
    EXPECT_EQ(bloc->profileUrl(), "https://image.tmdb.org/t/p/w500/profile_40001.jpg");

    // English asks without a language parameter.
    setMetadataLanguage(SupportedLocale::en);
    backend->clearRequests();
    ASSERT_TRUE(await(repository->getPersonDetails(819, "en")).has_value());
    EXPECT_EQ(tmdbRequests().at(0).query, (QJsonObject{{"append_to_response", "combined_credits"}}));
}

TEST_F(PersonDetailsTest, EveryFetchFailureEndsInTheErrorStateAndARetryStartsOver)
{
    auto repository = std::make_shared<PersonDetailsRepository>(ApiClient::create());
    BlocPtr<PersonDetailsBloc> bloc(new PersonDetailsBloc(repository));
    StateLog<PersonDetailsBloc> log(bloc.get());
    const FetchFailure cases[] = {
        {"not found", 999999, 0, false},
        {"server error", 819, 502, false},
        {"junk body", 819, 0, true},
    };
    for (const FetchFailure &c : cases) {
        failNext(QStringLiteral("/tmdb/3/person/%1").arg(c.id), c.status, c.junk);
        log.states.clear();
        bloc->requestPerson(c.id);
        ASSERT_TRUE(log.settle()) << c.name;
        ASSERT_EQ(log.states.size(), 2u) << c.name;
        EXPECT_TRUE(std::holds_alternative<PersonDetailsLoading>(log.states[0])) << c.name;
        EXPECT_EQ(std::get<PersonDetailsError>(log.states[1]).message, "Failed to load cast details.") << c.name;
        EXPECT_EQ(bloc->errorMessage(), "Failed to load cast details.") << c.name;
    }
    backend->clearFaults();
    log.states.clear();
    bloc->requestPerson(819);
    ASSERT_TRUE(log.settle());
    ASSERT_EQ(log.states.size(), 2u);
    EXPECT_EQ(std::get<PersonDetailsLoaded>(log.states[1]).person.name, "Eddie Marlow");
}
