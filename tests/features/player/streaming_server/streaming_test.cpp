#include "features/player/data/streaming_repository.h"
#include "features/player/streaming_server/data/streaming_server_repository.h"
#include "features/player/streaming_server/presentation/streaming_server_bloc.h"

#include "core/api/app_directory.h"
#include "core/api/response_cache.h"
#include "core/playback/subtitle_cache_service.h"

#include "support/test_support.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace velmora;
using namespace std::chrono_literals;

namespace {

class StreamingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_home = new test::TemporaryHome;
        s_backend = new test::StandInBackend;
    }
    static void TearDownTestSuite()
    {
        delete s_backend;
        delete s_home;
    }
    void SetUp() override
    {
        s_backend->loadEnv();
        s_backend->clearRequests();
        s_backend->clearFaults();
        AppDirectory::init(s_home->path() + "/tmp", s_home->path() + "/cache");
        ApiClient::resetCacheOptions();
        ApiClient::cacheOptions().store->clear();
    }
    int requestsTo(const QString &prefix) const
    {
        int n = 0;
        for (const auto &r : s_backend->requests())
            n += r.toObject().value("path").toString().startsWith(prefix);
        return n;
    }
    static test::TemporaryHome *s_home;
    static test::StandInBackend *s_backend;
};
test::TemporaryHome *StreamingTest::s_home = nullptr;
test::StandInBackend *StreamingTest::s_backend = nullptr;

auto noWait()
{
    return [](std::chrono::milliseconds) -> QCoro::Task<> { co_return; };
}

} // namespace

TEST_F(StreamingTest, ServersAndSourcesOfTheScraper)
{
    StreamingRepository repository(ApiClient::create(), std::make_shared<SubtitleCacheService>());
    const auto servers = test::await(repository.getServers());
    ASSERT_EQ(servers.size(), 4);
    EXPECT_EQ(servers[0], (ScraperServer{1, "Server Nimbus", "nimbus", "1080p", true}));
    EXPECT_FALSE(servers[2].isActive);

    const auto sources = test::await(repository.getSources(1, 550, "movie", std::nullopt, std::nullopt));
    ASSERT_EQ(sources.size(), 2);
    EXPECT_TRUE(sources[0].isHls());
    EXPECT_EQ(sources[0].url, s_backend->baseUrl() + "/media/hls/master.m3u8");
    EXPECT_EQ(sources[0].label, "Original Audio");
    ASSERT_EQ(sources[0].headers.size(), 1u);
    EXPECT_EQ(sources[0].headers[0].first, "Referer");
    EXPECT_FALSE(sources[1].isHls());

    EXPECT_TRUE(test::await(repository.getSources(4, 550, "movie", std::nullopt, std::nullopt)).isEmpty());
    EXPECT_THROW(test::await(repository.getSources(99, 550, "movie", std::nullopt, std::nullopt)), ApiError);

    // Episodes carry their season and episode; source lists are never cached.
    s_backend->clearRequests();
    test::await(repository.getSources(2, 1399, "tv", 1, 3));
    test::await(repository.getSources(2, 1399, "tv", 1, 3));
    EXPECT_EQ(requestsTo("/qorbi/sources/2"), 2);
    const auto last = s_backend->requests().last().toObject().value("query").toObject();
    EXPECT_EQ(last.value("season").toString(), "1");
    EXPECT_EQ(last.value("episode").toString(), "3");
}

TEST_F(StreamingTest, SubtitlesAreFetchedWithRetriesAndCachedForAnHour)
{
    auto cache = std::make_shared<SubtitleCacheService>();
    StreamingRepository repository(ApiClient::create(), cache);
    repository.setRetrySleeper(noWait());

    const auto movie = test::await(repository.getSubtitles(550, "movie", std::nullopt, std::nullopt));
    ASSERT_EQ(movie.size(), 4);
    EXPECT_EQ(movie[1].id, "en-1");
    EXPECT_EQ(movie[1].fileId, "9000");
    EXPECT_EQ(movie[0].hearingImpaired, true);
    EXPECT_EQ(movie[2].url, s_backend->baseUrl() + "/subtitles/files/es.vtt");
    EXPECT_EQ(requestsTo("/subtitles/movie/550"), 1);
    test::await(repository.getSubtitles(550, "movie", std::nullopt, std::nullopt));
    EXPECT_EQ(requestsTo("/subtitles/movie/550"), 1); // from the cache

    const auto episode = test::await(repository.getSubtitles(1399, "tv", 2, 5));
    EXPECT_EQ(episode.size(), 4);
    EXPECT_EQ(requestsTo("/subtitles/tv/1399/2/5"), 1);

    // Answers without a list give empty lists after the ten attempts; nothing is cached.
    struct Case { int id; };
    for (const Case c : {Case{404}, Case{500}, Case{204}}) {
        SCOPED_TRACE(c.id);
        s_backend->clearRequests();
        EXPECT_TRUE(test::await(repository.getSubtitles(c.id, "movie", std::nullopt, std::nullopt)).isEmpty());
        EXPECT_EQ(requestsTo(QStringLiteral("/subtitles/movie/%1").arg(c.id)), 10);
        EXPECT_FALSE(cache->get(c.id, "movie", std::nullopt, std::nullopt).has_value());
    }

    // A transient failure is retried.
    s_backend->clearRequests();
    s_backend->setFault("/subtitles/movie/680", 0, 0, true);
    auto retried = repository.getSubtitles(680, "movie", std::nullopt, std::nullopt);
    EXPECT_TRUE(test::await(std::move(retried)).isEmpty()); // junk every time
    s_backend->clearFaults();
    EXPECT_EQ(test::await(repository.getSubtitles(680, "movie", std::nullopt, std::nullopt)).size(), 4);
}

TEST_F(StreamingTest, CancellingAbortsTheRunningSubtitleRequest)
{
    StreamingRepository repository(ApiClient::create(), std::make_shared<SubtitleCacheService>());
    s_backend->setFault("/subtitles/movie/551", 0, 5000);
    CancelToken token;
    QElapsedTimer clock;
    clock.start();
    auto running = repository.getSubtitles(551, "movie", std::nullopt, std::nullopt, token);
    // Cancelled once the backend holds the request, however long sending it took.
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo("/subtitles/movie/551") == 1; }));
    token.cancel();
    const auto list = test::await(std::move(running));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_LT(clock.elapsed(), 2500); // did not wait for the slow answer nor retry
    EXPECT_EQ(requestsTo("/subtitles/movie/551"), 1);
}

TEST_F(StreamingTest, WebPlayersOfTheBackend)
{
    auto repository = std::make_shared<StreamingServerRepository>(ApiClient::create());
    const auto players = test::await(repository->getWebPlayers());
    ASSERT_EQ(players.size(), 2); // the disabled one is left out
    EXPECT_EQ(players[0].name, "Aurora Web");
    EXPECT_EQ(players[0].embedUrl("movie", 550), s_backend->baseUrl() + "/embed/movie/550");
    EXPECT_EQ(players[1].embedUrl("tv", 1399, 2, 7), s_backend->baseUrl() + "/embed2/tv?tmdb=1399&s=2&e=7");

    BlocPtr<StreamingServerBloc> bloc(new StreamingServerBloc(repository));
    int changes = 0;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] { ++changes; });
    bloc->add(FetchStreamingServers{});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->stateIs<StreamingServerLoaded>(); }));
    EXPECT_EQ(changes, 2); // loading, then loaded (here from the response cache)
    EXPECT_EQ(bloc->playerList().size(), 2);
    EXPECT_EQ(bloc->embedUrl("cinder", "movie", 550, 0, 0), s_backend->baseUrl() + "/embed2/movie?tmdb=550");

    // A failing backend with nothing stored: an error state, not a crash.
    ApiClient::cacheOptions().store->clear();
    s_backend->setFault("/backend/api/app/web-players", 500);
    auto failing = std::make_shared<StreamingServerRepository>(ApiClient::create());
    BlocPtr<StreamingServerBloc> failed(new StreamingServerBloc(failing));
    failed->add(FetchStreamingServers{});
    ASSERT_TRUE(test::waitUntil([&] { return failed->stateIs<StreamingServerError>(); }));
    EXPECT_TRUE(failed->playerList().isEmpty());
}
