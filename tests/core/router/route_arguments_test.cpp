/*
 * Checks how a location and the caller's extra value become two maps: `screen`, which the page is
 * built from, and `startEvent`. The tests go through argumentsFor, which matches the location
 * first and then parses the match together with the extra. Missing or unusable optional values
 * fall back to defaults, while values a route cannot do without raise RouteArgumentError. The
 * player tests start from one valid map and change a key or two of it.
 */
#include "core/router/route_arguments.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

RouteArguments argumentsFor(const QString &location, const QVariant &extra = {})
{
    const auto match = matchLocation(location);
    // A plain std::logic_error does not satisfy an EXPECT_THROW for RouteArgumentError, so a
    // mistyped path in the rejection table fails the test instead of passing as a rejection.
    if (!match)
        throw std::logic_error("no route");
    return parseRouteArguments(*match, extra);
}

// Returned by value, so a test can edit its copy freely. The mediaId is a double on purpose: a
// whole double such as 550.0 is accepted, while 5.5 and the text "550" are refused further down.
QVariantMap playerMap()
{
    return {{"mediaId", 550.0}, {"mediaType", "movie"}, {"title", "Fight Club"}, {"year", "1999"}};
}

} // namespace

TEST(RouteArguments, DetailsWithoutARecordOpenWithThePlaceholder)
{
    // The extra is an ordinary map and not a media record, so its title must be ignored and the
    // placeholder shown.
    const RouteArguments args = argumentsFor("/media/tv/42", QVariantMap{{"title", "not a record"}});
    const QVariantMap item = args.screen.value("item").toMap();
    EXPECT_EQ(item.value("id").toInt(), 42);
    EXPECT_EQ(item.value("title").toString(), QString::fromUtf8("Loading\u2026"));
    EXPECT_EQ(item.value("mediaType").toString(), "tv");
    EXPECT_EQ(item.value("adult").toBool(), false);
    EXPECT_EQ(item.value("overview").toString(), "");
    // A missing key would also read back as an empty string, so absence has to be checked with
    // contains.
    EXPECT_FALSE(item.contains("releaseDate"));
    EXPECT_EQ(args.startEvent, (QVariantMap{{"id", 42LL}, {"type", "tv"}}));
    // An id that is not a number is 0, not an error.
    EXPECT_EQ(argumentsFor("/media/movie/abc").startEvent.value("id").toLongLong(), 0);
}

TEST(RouteArguments, OptionalMapsFallBackToTheirDefaults)
{
    struct Case { QString location; QVariant extra; QVariantMap screen; };
    // Whole screen maps are compared, so a stray key such as `other` would fail its row. A value
    // of the wrong type counts as missing: the genre title 5 gives "Genre". The network id stays
    // text, and the collection id "x" becomes 0 where a person or genre id of that kind is an
    // error.
    const std::vector<Case> cases = {
        {"/person/7", {}, {{"id", 7LL}, {"name", "Cast Member"}, {"profileUrl", QVariant()}}},
        {"/person/7", QVariantMap{{"name", "Ann"}, {"profileUrl", "http://p"}}, {{"id", 7LL}, {"name", "Ann"}, {"profileUrl", "http://p"}}},
        {"/genre/28", QVariantMap{{"title", 5}}, {{"id", 28LL}, {"title", "Genre"}}},
        {"/network/213", {}, {{"id", "213"}, {"title", "Network"}}},
        {"/collection/x", QVariantMap{{"name", "Saga"}, {"other", 1}}, {{"id", 0LL}, {"currentMovieId", 0LL}, {"name", "Saga"}}},
        {"/embed-player", "https://embed.example/1", {{"url", "https://embed.example/1"}}},
        {"/embed-player", {}, {{"url", ""}}}, // no address: the page shows its error
    };
    for (const Case &c : cases)
        EXPECT_EQ(argumentsFor(c.location, c.extra).screen, c.screen) << c.location.toStdString();
    // The screen map carries currentMovieId as 0 when the caller gave none, but the start event
    // leaves the key out.
    EXPECT_FALSE(argumentsFor("/collection/10").startEvent.contains("currentMovieId"));
    EXPECT_EQ(argumentsFor("/collection/10", QVariantMap{{"currentMovieId", 3}}).startEvent.value("currentMovieId").toLongLong(), 3);
}

TEST(RouteArguments, RejectsIdsAndPlayerMapsItCannotUse)
{
    // Both helpers edit a fresh valid map, so the one changed key is what causes the rejection.
    auto without = [](const QString &key) { QVariantMap map = playerMap(); map.remove(key); return map; };
    auto with = [](const QString &key, const QVariant &value) { QVariantMap map = playerMap(); map.insert(key, value); return map; };
    struct Case { QString location; QVariant extra; };
    // Present but mistyped values are refused even for keys that may be absent: isOffline must be
    // a boolean and genreNames a list. The year is required by the moviebox player, while the
    // plain player does without it, as the last check shows.
    const std::vector<Case> bad = {
        {"/person/abc", {}},
        {"/genre/1.5", {}},
        {"/player", {}},
        {"/player", "a text"},
        {"/player", without("mediaId")},
        {"/player", with("mediaId", "550")},
        {"/player", with("mediaId", 5.5)},
        {"/player", with("isOffline", "yes")},
        {"/moviebox-player", without("year")},
        {"/varavir-player", with("genreNames", "Anime")},
        {"/playlist-details", QVariantMap{}},
    };
    for (const Case &c : bad)
        EXPECT_THROW(argumentsFor(c.location, c.extra), RouteArgumentError) << c.location.toStdString();
    EXPECT_NO_THROW(argumentsFor("/player", without("year")));
}

TEST(RouteArguments, PlayerStartEventsCarryTheirFlagsAndAudioDefaults)
{
    QVariantMap map = playerMap();
    map.insert("seasonNumber", 2);
    // Entries that are not numbers are dropped and whole doubles become integers, so 18, "x", 53.0
    // ends as 18, 53.
    map.insert("genreIds", QVariantList{18, "x", 53.0});
    const RouteArguments main = argumentsFor("/player", map);
    EXPECT_EQ(main.startEvent.value("flag").toBool(), true);
    EXPECT_EQ(main.startEvent.value("preferredAudioLanguage").toString(), "Original Language");
    EXPECT_EQ(main.startEvent.value("lastSelectedAudioLanguage").toString(), "");
    // Optional values the caller did not give stay out of the start event, while the screen map
    // reads back as false and an empty list.
    EXPECT_FALSE(main.startEvent.contains("isOffline"));
    EXPECT_FALSE(main.startEvent.contains("subtitles"));
    EXPECT_EQ(main.screen.value("isOffline").toBool(), false);
    EXPECT_EQ(main.screen.value("subtitles").toList(), QVariantList());
    EXPECT_EQ(main.screen.value("genreIds").toList(), (QVariantList{18LL, 53LL}));
    EXPECT_EQ(main.startEvent.value("seasonNumber").toLongLong(), 2);

    const RouteArguments moviebox = argumentsFor("/moviebox-player", map);
    EXPECT_EQ(moviebox.startEvent.value("flag").toBool(), false);
    EXPECT_EQ(moviebox.startEvent.value("year").toString(), "1999");
    EXPECT_FALSE(moviebox.startEvent.contains("streamUrl"));
}

TEST(RouteArguments, VaravirAnimeMark)
{
    struct Case { QVariantMap keys; bool anime; QVariantList names; };
    // Genre id 16 or a name equal to "anime" in any letter case sets the mark. With both lists
    // given, genreNames supplies the names, so the fourth row yields "Drama" and not "Animation".
    const std::vector<Case> cases = {
        {{{"genreIds", QVariantList{16}}}, true, {}},
        {{{"genreNames", QVariantList{"Action", "Anime"}}}, true, {"Action", "Anime"}},
        {{{"genres", QVariantList{"ANIME"}}}, true, {"ANIME"}},
        {{{"genreNames", QVariantList{"Drama"}}, {"genres", QVariantList{"Animation"}}}, false, {"Drama"}},
        {{{"genreIds", QVariantList{28}}}, false, {}},
    };
    for (const Case &c : cases) {
        QVariantMap map = playerMap();
        // Inserting a map merges its keys into the player map, so the required player keys stay in
        // place.
        map.insert(c.keys);
        const RouteArguments args = argumentsFor("/varavir-player", map);
        EXPECT_EQ(args.startEvent.value("isAnime").toBool(), c.anime) << c.keys.keys().join(",").toStdString();
        EXPECT_EQ(args.startEvent.value("genreNames").toList(), c.names);
        EXPECT_EQ(args.startEvent.value("firstFlag").toBool(), false);
        EXPECT_EQ(args.startEvent.value("secondFlag").toBool(), true);
        EXPECT_EQ(args.screen.value("flag").toBool(), false);
    }
}
