/*
 * Compares what ApiConstants builds with literal texts, so a changed parameter, order or separator
 * makes a test fail. Two inputs feed the addresses: the base addresses held by DotEnv and the date
 * given by the today provider. The fixture sets both before a test body runs and undoes them
 * afterwards, because they are static and would leak into later tests. A test that needs another
 * date or environment calls the same setters again in its own body.
 */
#include "core/constants/api_constants.h"
#include "core/constants/dot_env.h"

#include <gtest/gtest.h>

using velmora::ApiConstants;
using velmora::DotEnv;

namespace {

// Must stay equal to the TMDB_BASE_URL that SetUp loads, since the expected addresses are built on
// it.
const QString B = QStringLiteral("https://tmdb.test/3");

class ApiConstantsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The image base ends with a slash and the other two do not. The code adds to them
        // accordingly: w500 follows the image base directly, while paths bring their own slash.
        DotEnv::loadFromText(QStringLiteral("TMDB_BASE_URL=https://tmdb.test/3\n"
                                            "TMDB_IMAGE_BASE_URL=https://img.test/t/p/\n"
                                            "SPORTS_BASE_URL=https://sports.test\n"));
        // A fixed day keeps the date limits in the addresses predictable, and its one-digit month
        // and day make missing zero padding visible.
        ApiConstants::setTodayProvider([] { return QDate(2025, 3, 7); });
    }
    void TearDown() override
    {
        ApiConstants::setTodayProvider({});
        DotEnv::reset();
    }
};

TEST_F(ApiConstantsTest, WithLanguage)
{
    // The code is trimmed and lowercased first, so " EN " counts as en, which like an empty code
    // adds nothing. The separator is ? for a plain address and & when a query is already there.
    struct Case {
        QString url, code, expected;
    } cases[] = {
        {"https://a/x", " EN ", "https://a/x"},
        {"https://a/x", "", "https://a/x"},
        {"https://a/x?page=1", "hi", "https://a/x?page=1&language=hi"},
        {"https://a/x", "Ta", "https://a/x?language=ta"},
        // A code from a restored backup cannot add parameters.
        {"https://a/x", "fr&api_key=1", "https://a/x?language=fr%26api_key%3D1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ApiConstants::withLanguage(c.url, c.code), c.expected) << c.code.toStdString();
}

TEST_F(ApiConstantsTest, TodayIsZeroPadded)
{
    EXPECT_EQ(ApiConstants::today(), "2025-03-07");
    ApiConstants::setTodayProvider([] { return QDate(2024, 11, 23); });
    EXPECT_EQ(ApiConstants::today(), "2024-11-23");
}

TEST_F(ApiConstantsTest, SimilarTitlesQuery)
{
    // Both tails start with &, so the full address has ?& after the path. The comparison is exact,
    // so this must be kept. The upper date limit is the fixture's today.
    const QString movieTail = "&primary_release_date.gte=2010-01-01&primary_release_date.lte=2025-03-07"
                              "&with_release_type=2|3|4|5|6&vote_count.gte=5";
    const QString tvTail = "&with_networks=213|1024|3919|2739|3559|3543|3662|6185|3186|2486"
                           "&without_genres=10764,10767,10766,10763,10759&vote_count.gte=5"
                           "&first_air_date.lte=2025-03-07";
    // In these cases two neighbouring genres are taken, starting at the seed's absolute value
    // modulo the genre count less one: with five genres, 7 % 4 = 3 gives 35|80 and 8 % 4 = 0 gives
    // 28|12. For -3 and three genres, 3 % 2 = 1 gives 12|16. The page is the absolute value modulo
    // 3, plus one: 7 gives 2, 8 gives 3.
    struct Case {
        QList<int> genres;
        int seed;
        // A cast id adds with_cast and holds the page at 1: seed 8 gives page 3 without it and
        // page 1 with it. A value of 0 counts as no cast, as the last case shows.
        std::optional<int> cast;
        QString type, expected;
    } cases[] = {
        {{28, 12, 16, 35, 80}, 7, std::nullopt, "movie",
         B + "/discover/movie?" + movieTail + "&with_genres=35|80&sort_by=vote_average.desc&page=2"},
        {{28, 12, 16, 35, 80}, 8, std::nullopt, "tv",
         B + "/discover/tv?" + tvTail + "&with_genres=28|12&sort_by=popularity.desc&page=3"},
        {{28, 12, 16, 35, 80}, 8, 5, "tv",
         B + "/discover/tv?" + tvTail + "&with_genres=28|12&with_cast=5&sort_by=popularity.desc&page=1"},
        {{18, 53}, 0, std::nullopt, "movie",
         B + "/discover/movie?" + movieTail + "&with_genres=18|53&sort_by=vote_average.desc&page=1"},
        {{28, 12, 16}, -3, std::nullopt, "tv",
         B + "/discover/tv?" + tvTail + "&with_genres=12|16&sort_by=vote_average.desc&page=1"},
        {{}, 5, 0, "tv", B + "/discover/tv?" + tvTail + "&sort_by=vote_average.desc&page=3"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ApiConstants::customHistoryRecommendations(c.genres, c.seed, c.cast, c.type), c.expected)
            << "seed " << c.seed;
    }
}

TEST_F(ApiConstantsTest, DiscoverByGenreMapsSeriesGenres)
{
    // The & at the end of the expected text closes the number, so with_genres=35& is not satisfied
    // by a longer id or a list. Film genres pass unchanged; for series 878 becomes 10765 and 28
    // becomes 10759.
    struct Case {
        int genre;
        QString type, expectedGenre;
    } cases[] = {{878, "tv", "with_genres=10765&"}, {28, "tv", "with_genres=10759&"}, {35, "tv", "with_genres=35&"},
                 {878, "movie", "with_genres=878&"}, {28, "movie", "with_genres=28&"}};
    for (const auto &c : cases)
        EXPECT_TRUE(ApiConstants::discoverByGenre(c.genre, 2, c.type).contains(c.expectedGenre));

    // Unlike in the similar-titles query, 10759 is not among the excluded genres: genre 28 maps to
    // it for series, and the address would ask for and exclude the same genre.
    EXPECT_EQ(ApiConstants::discoverByGenre(878, 2, "tv"),
              B + "/discover/tv?&with_networks=213|1024|3919|2739|3559|3543|3662|6185|3186|2486"
                  "&without_genres=10764,10767,10766,10763&with_genres=10765&first_air_date.gte=2015-01-01"
                  "&first_air_date.lte=2025-03-07&sort_by=popularity.desc&vote_count.gte=3&page=2");
    EXPECT_EQ(ApiConstants::discoverByGenre(878, 1, "movie"),
              B + "/discover/movie?&with_genres=878&primary_release_date.lte=2025-03-07"
                  "&with_release_type=2|3|4|5|6&sort_by=popularity.desc&vote_count.gte=3&page=1");
}

TEST_F(ApiConstantsTest, StreamingPlatforms)
{
    // Titles match without regard to case, and one title has different ids by type: Netflix is 213
    // for series and 8 for films. An unknown title gives an empty text.
    EXPECT_EQ(ApiConstants::networkIdFromTitle("netflix", "tv"), "213");
    EXPECT_EQ(ApiConstants::networkIdFromTitle("Netflix", "movie"), "8");
    EXPECT_EQ(ApiConstants::networkIdFromTitle("ULLU", "movie"), "1765");
    EXPECT_EQ(ApiConstants::networkIdFromTitle("Nowhere", "tv"), "");
    // An empty id still gives a complete address, with with_networks left blank.
    EXPECT_EQ(ApiConstants::discoverByNetwork("", 1, "tv"),
              B + "/discover/tv?with_networks=&first_air_date.lte=2025-03-07&sort_by=popularity.desc&page=1");
    EXPECT_EQ(ApiConstants::streamingPlatforms().size(), 8);
    EXPECT_EQ(ApiConstants::streamingPlatforms().front(), "Netflix");
}

TEST_F(ApiConstantsTest, TitleAndListAddresses)
{
    // The calls sit in the initialiser and so run after SetUp, when the base addresses and the
    // date are in place.
    struct Case {
        QString actual, expected;
    } cases[] = {
        {ApiConstants::movieDetails(550), B + "/movie/550?append_to_response=credits,videos"},
        {ApiConstants::seriesDetails(42), B + "/tv/42?append_to_response=credits,videos"},
        {ApiConstants::tvSeasonDetails(42, 3), B + "/tv/42/season/3"},
        {ApiConstants::seriesSeasons(42), B + "/tv/42?append_to_response=seasons"},
        {ApiConstants::personDetails(7), B + "/person/7?append_to_response=combined_credits"},
        {ApiConstants::collectionDetails(10), B + "/collection/10"},
        {ApiConstants::searchMulti("tom & jerry", 2), B + "/search/multi?query=tom%20%26%20jerry&page=2&include_adult=false"},
        {ApiConstants::trending(), B + "/trending/movie/day"},
        {ApiConstants::upcomingMovies(), B + "/discover/movie?sort_by=popularity.desc&primary_release_date.gte=2025-03-07&page=1"},
        {ApiConstants::horrorContent(), B + "/discover/movie?&with_genres=27&sort_by=popularity.desc"
                                            "&primary_release_date.lte=2025-03-07&with_release_type=2|3|4|5|6"
                                            "&vote_count.gte=10&page=1"},
        {ApiConstants::popularAnime(), B + "/discover/tv?with_original_language=ja&with_genres=16"
                                           "&sort_by=popularity.desc&without_genres=10751"
                                           "&first_air_date.lte=2025-03-07&vote_count.gte=20&page=1"},
        {ApiConstants::posterBaseUrl(), "https://img.test/t/p/w500"},
        {ApiConstants::liveSportsEvents(), "https://sports.test/api/live/events"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST_F(ApiConstantsTest, MissingKeysGiveEmptyTexts)
{
    // The new text replaces the earlier values and does not add to them: with TMDB_BASE_URL gone,
    // just the path remains.
    DotEnv::loadFromText(QStringLiteral("OTHER=1\n"));
    EXPECT_EQ(ApiConstants::backendUrl(), "");
    EXPECT_EQ(ApiConstants::trending(), "/trending/movie/day");
}

} // namespace
