// The MovieBox streams lookup against the stand-in's MovieBox, subtitle and TMDB services.

#include "features/moviebox_player/data/moviebox_streaming_repository.h"
#include "core/playback/source_player_support.h"

#include "features/moviebox_player/source_player_test_env.h"

using namespace velmora;
using namespace std::chrono_literals;

namespace {

class MovieBoxRepositoryTest : public test::SourcePlayerTest {
protected:
    void SetUp() override
    {
        SourcePlayerTest::SetUp();
        repository = std::make_unique<MovieBoxStreamingRepository>(ApiClient::create(), std::make_shared<SubtitleCacheService>());
    }
    std::unique_ptr<MovieBoxStreamingRepository> repository;
    // Expected addresses are built from this value, because the backend's address is read while
    // the test runs.
    QString base() const { return backend->baseUrl(); }
};

const QString streamsPath = QStringLiteral("/moviebox/api/moviebox/streams");

} // namespace

TEST_F(MovieBoxRepositoryTest, StreamsAndEmbeddedSubtitlesOfAnAnswer)
{
    // Season 2 and episode 3 are passed with a film on purpose. The checks at the end show that
    // they are left out of the query.
    const auto result = test::await(repository->getStreams(550, "movie", "Fight", "1999", 2, 3));

    // The blank address and the entry that is not an object are dropped; order is kept.
    ASSERT_EQ(result.streams.size(), 3);
    // Hindi comes first here because the repository keeps the order of the answer. Sorting by
    // preference is the bloc's work.
    const MovieBoxSource &hindi = result.streams[0];
    EXPECT_EQ(hindi.url, base() + "/media/sample.mp4?title=550-0-0&q=720");
    EXPECT_EQ(hindi.provider, "Hindi");
    EXPECT_EQ(hindi.format, "mp4");
    EXPECT_EQ(hindi.headers.value("Referer"), base() + "/moviebox/");
    EXPECT_EQ(hindi.headers.value("X-Stand-In"), "1"); // a number header becomes its text
    // The label joins provider and quality, while the language label below gives the provider
    // alone.
    EXPECT_EQ(hindi.label(), QString::fromUtf8("Hindi \u2022 720p"));
    EXPECT_EQ(hindi.languageLabel(), "Hindi");
    EXPECT_EQ(result.streams[1].languageLabel(), "Original Audio");
    const MovieBoxSource &english = result.streams[2];
    EXPECT_EQ(english.quality, "480");          // a number quality becomes its text
    EXPECT_TRUE(english.headers.isEmpty());     // headers given as a list
    EXPECT_EQ(english.format, "mkv");

    ASSERT_EQ(result.subtitles.size(), 2);
    const SubtitleSource &en = result.subtitles[0];
    EXPECT_EQ(en.id, "moviebox_en_7001");
    // The id is made of provider, language and file id, so the same track gets the same id in each
    // answer.
    EXPECT_EQ(en.provider, "moviebox");
    EXPECT_EQ(en.providerId, "subject-550");
    EXPECT_EQ(en.fileId, "7001");
    EXPECT_EQ(en.url, base() + "/subtitles/files/moviebox_en.srt"); // trimmed
    EXPECT_EQ(en.format, "srt");
    EXPECT_EQ(en.languageName, "English");
    EXPECT_EQ(en.size, 2048);
    EXPECT_TRUE(en.trusted);
    const SubtitleSource &unnamed = result.subtitles[1];
    const QString unnamedUrl = base() + "/subtitles/files/es.vtt?sig=1";
    // Without a language the id says "unknown", and without a file id a hash of the address takes
    // its place. Two unnamed tracks with different addresses can thus be told apart.
    EXPECT_EQ(unnamed.id, "moviebox_unknown_" + QString::number(MovieBoxStreamingRepository::stableHash(unnamedUrl)));
    EXPECT_EQ(unnamed.format, "vtt");
    EXPECT_EQ(unnamed.size, 12);
    EXPECT_TRUE(unnamed.fileId.isEmpty());

    // A film never sends season or episode, even when given.
    const QJsonArray sent = requestsTo(streamsPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(queryValue(sent[0], "tmdbId"), "550");
    EXPECT_EQ(queryValue(sent[0], "type"), "movie");
    // An empty value here means that the query has no such entry. The fixture's helper gives one
    // text for both.
    EXPECT_TRUE(queryValue(sent[0], "season").isEmpty());
    EXPECT_TRUE(queryValue(sent[0], "episode").isEmpty());
}

// For a series, a season without an episode is a valid question: the first request sends season 2
// alone, and the second adds episode 5.
TEST_F(MovieBoxRepositoryTest, EpisodeQueryCarriesOnlyWhatIsGiven)
{
    test::await(repository->getStreams(1399, "tv", "", "", 2, std::nullopt));
    test::await(repository->getStreams(1399, "tv", "", "", 2, 5));
    const QJsonArray sent = requestsTo(streamsPath);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(queryValue(sent[0], "season"), "2");
    EXPECT_TRUE(queryValue(sent[0], "episode").isEmpty());
    EXPECT_EQ(queryValue(sent[1], "season"), "2");
    EXPECT_EQ(queryValue(sent[1], "episode"), "5");
}

// The caller gets an empty result, not an exception, when the service fails or answers in the
// wrong shape. The two parts are read apart from each other, so title 901 loses its streams but
// keeps its one subtitle.
TEST_F(MovieBoxRepositoryTest, AnswersWithoutStreamsNeverFail)
{
    struct Case {
        const char *what;
        int tmdbId;
        int faultStatus;
        int streams;
        int subtitles;
    };
    const Case cases[] = {
        {"streams not a list, subtitles kept", 901, 0, 0, 1},
        {"every stream without an address", 902, 0, 0, 0},
        {"the body is a list", 903, 0, 0, 0},
        {"status 500", 550, 500, 0, 0},
        {"status 404", 550, 404, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Faults and stored responses are cleared before each case. Title 550 is used twice, and
        // an answer or a fault left from one case would decide the next.
        backend->clearFaults();
        ApiClient::cacheOptions().store->clear();
        // A status of 0 marks the cases where the odd body itself is the test and no fault is set.
        if (c.faultStatus)
            faultFor(streamsPath, c.faultStatus, 0);
        const auto result = test::await(repository->getStreams(c.tmdbId, "movie", "", "", std::nullopt, std::nullopt));
        EXPECT_EQ(result.streams.size(), c.streams);
        EXPECT_EQ(result.subtitles.size(), c.subtitles);
    }
}

TEST_F(MovieBoxRepositoryTest, MissingBaseAddressSendsNothingAndIsReadAgainLater)
{
    // An empty optional removes the variable from the environment, so the repository has no
    // address to ask and must return without sending a request.
    useEnv({{"MOVIE_URL", std::nullopt}});
    const auto empty = test::await(repository->getStreams(550, "movie", "", "", std::nullopt, std::nullopt));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(requestsTo(streamsPath).size(), 0);

    // The strict lookup is tried again on the next use.
    useEnv({});
    // The same repository object is used again, so this shows that the failed lookup of the
    // address was not remembered.
    const auto later = test::await(repository->getStreams(550, "movie", "", "", std::nullopt, std::nullopt));
    EXPECT_EQ(later.streams.size(), 3);
}

// The extension is looked for in the path, without regard to case and in a fixed order. For
// "film.srt.vtt" both match and srt wins, being tried first. An address with no known extension
// gives srt, and text that is no address is still searched.
TEST_F(MovieBoxRepositoryTest, SubtitleFormatFromTheAddressPath)
{
    const std::pair<const char *, const char *> cases[] = {
        {"https://cdn.example/subs/film.vtt?token=abc.srt", "vtt"}, // the query is not the path
        {"https://cdn.example/subs/film.srt.vtt", "srt"},           // srt is tried first
        {"https://cdn.example/subs/film.ASS", "ass"},
        {"https://cdn.example/subs/track.ssa/download", "ssa"},     // anywhere in the path
        {"https://cdn.example/subs/file.sub", "sub"},
        {"https://cdn.example/subs/plain", "srt"},
        {"not a url at all.vtt", "vtt"},
    };
    for (const auto &[url, format] : cases)
        EXPECT_EQ(MovieBoxStreamingRepository::subtitleFormatFromUrl(QString::fromLatin1(url)), format) << url;
}

TEST_F(MovieBoxRepositoryTest, EmbeddedSubtitleIdsAreStableAcrossRuns)
{
    // FNV-1a of known texts: a seeded or per-run hash would differ.
    EXPECT_EQ(MovieBoxStreamingRepository::stableHash("a"), 0xe40c292cu);
    // With no bytes to mix in, 32-bit FNV-1a returns its starting value, 2166136261. A change to
    // the function would change the ids of all tracks that have no file id.
    EXPECT_EQ(MovieBoxStreamingRepository::stableHash(""), 2166136261u);
    // The first entry has an address and nothing else, so its id is "unknown" plus the hash of
    // "a". The second has a language with spaces, which are trimmed, and a size that is no number,
    // which leaves the size empty.
    const auto list = MovieBoxStreamingRepository::parseEmbeddedSubtitles(
        QJsonArray{QJsonObject{{"url", "a"}}, QJsonObject{{"url", "b"}, {"language", " de "}, {"size", "n/a"}}});
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].id, "moviebox_unknown_" + QString::number(0xe40c292cu));
    EXPECT_EQ(list[1].language, "de");
    EXPECT_EQ(list[1].name, "de"); // no name: the language
    EXPECT_FALSE(list[1].size.has_value());
    // Subtitles must come as a list. A single object, even one with a valid address, gives no
    // tracks.
    EXPECT_TRUE(MovieBoxStreamingRepository::parseEmbeddedSubtitles(QJsonObject{{"url", "a"}}).isEmpty());
}

// Follows one lookup through its three outcomes: found and cached, empty and retried, and
// cancelled before it starts. The request counts show which of them reached the server.
TEST_F(MovieBoxRepositoryTest, SubtitleServerTracksAreCachedAndRetried)
{
    const auto first = test::await(repository->getSubtitles(550, "movie", std::nullopt, std::nullopt));
    ASSERT_EQ(first.size(), 4);
    EXPECT_EQ(first[0].provider, "opensubs");
    EXPECT_EQ(requestsTo("/subtitles/movie/550").size(), 1);

    // The cache answers the same title without a request.
    const auto again = test::await(repository->getSubtitles(550, "movie", std::nullopt, std::nullopt));
    EXPECT_EQ(again, first);
    EXPECT_EQ(requestsTo("/subtitles/movie/550").size(), 1);

    // An empty answer is asked for ten times, with growing pauses, and is not cached.
    std::vector<qint64> pauses;
    // Takes the place of the real wait: it notes the pause and returns at once, so the test
    // doesn't spend nine seconds on each empty title. It writes to a local list by reference and
    // stays set for the later calls in this test.
    repository->setRetrySleeper([&pauses](std::chrono::milliseconds pause) -> QCoro::Task<> {
        pauses.push_back(pause.count());
        co_return;
    });
    EXPECT_TRUE(test::await(repository->getSubtitles(204, "movie", std::nullopt, std::nullopt)).isEmpty());
    EXPECT_EQ(requestsTo("/subtitles/movie/204").size(), 10);
    // Ten tries have nine pauses between them, each 200 ms longer than the last. There is no pause
    // after the tenth, since nothing follows it.
    EXPECT_EQ(pauses, (std::vector<qint64>{200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800}));
    EXPECT_TRUE(test::await(repository->getSubtitles(204, "movie", std::nullopt, std::nullopt)).isEmpty());
    // The second call makes ten more requests, 20 in total. A cached empty list would have left
    // the count at 10 and hidden subtitles that the server gets later.
    EXPECT_EQ(requestsTo("/subtitles/movie/204").size(), 20);

    // A cancelled token gives an empty list at once.
    CancelToken token;
    // Cancelled before the call, so the repository must look at the token before its first request
    // and not just between tries.
    token.cancel();
    EXPECT_TRUE(test::await(repository->getSubtitles(1399, "tv", 1, 1, token)).isEmpty());
    EXPECT_EQ(requestsTo("/subtitles/tv/1399").size(), 0);
}

TEST_F(MovieBoxRepositoryTest, SeasonEpisodeCounts)
{
    // Season 0 (specials) is left out.
    EXPECT_EQ(test::await(repository->getSeasonEpisodeCounts(42)), (QMap<int, int>{{1, 8}, {2, 10}, {3, 6}}));
    // A failed request gives an empty map, so the player goes without season counts and doesn't
    // have to handle an error.
    faultFor("/tmdb/3/tv/1399", 500, 0);
    EXPECT_TRUE(test::await(repository->getSeasonEpisodeCounts(1399)).isEmpty());

    const QJsonObject record{{"seasons", QJsonArray{
        QJsonObject{{"season_number", 1}, {"episode_count", 4}},
        QJsonObject{{"season_number", 2}, {"episode_count", 0}},     // no episodes
        QJsonObject{{"season_number", "3"}, {"episode_count", 5}},   // not a number
        QJsonObject{{"season_number", 4.7}, {"episode_count", 6.9}}, // truncated
        QJsonObject{{"season_number", 1}, {"episode_count", 9}},     // replaces the first
        QJsonValue(7),
    }}};
    // Season 1 is listed twice and the later count, 9, replaces 4. The entry 4.7 with 6.9 episodes
    // becomes season 4 with 6. Season 2 without episodes, the text "3" and the bare 7 are left
    // out.
    EXPECT_EQ(SeasonEpisodeCounts::fromSeries(record), (QMap<int, int>{{1, 9}, {4, 6}}));
    // A series record must be an object, so a list gives no seasons.
    EXPECT_TRUE(SeasonEpisodeCounts::fromSeries(QJsonArray{}).isEmpty());
}
