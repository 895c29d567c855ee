// The Varavir player's state machine over the real repository and the stand-in's Varavir
// service, with per-provider delays and failures set through its controls.

#include "features/varavir_player/presentation/varavir_player_bloc.h"

#include "features/moviebox_player/source_player_test_env.h"

using namespace velmora;
using namespace std::chrono_literals;

namespace {

VaravirPlayerInitializeRequested start(int id, const char *type = "movie", std::optional<int> season = std::nullopt,
                                       std::optional<int> episode = std::nullopt)
{
    VaravirPlayerInitializeRequested event;
    event.mediaId = id;
    event.mediaType = QString::fromLatin1(type);
    event.title = QStringLiteral("Title %1").arg(id);
    event.seasonNumber = season;
    event.episodeNumber = episode;
    event.startPositionMs = 1000;
    return event;
}

class VaravirPlayerBlocTest : public test::SourcePlayerTest {
protected:
    void SetUp() override
    {
        SourcePlayerTest::SetUp();
        repository = std::make_shared<VaravirStreamingRepository>(ApiClient::create());
        bloc = makeBloc<VaravirPlayerBloc>(repository);
        log = std::make_unique<test::StateLog<VaravirPlayerBloc>>(*bloc);
    }
    void TearDown() override
    {
        log.reset();
        bloc.reset();
        SourcePlayerTest::TearDown();
    }
    static void providers(const QJsonObject &settings) { control("POST", "/varavir-control/providers", settings); }
    const VaravirPlayerStreamReady *ready() const { return bloc->stateAs<VaravirPlayerStreamReady>(); }
    const VaravirPlayerStreamError *error() const { return bloc->stateAs<VaravirPlayerStreamError>(); }
    QStringList serverKeys() const
    {
        QStringList keys;
        for (const varavir::ScraperServer &server : bloc->base().servers)
            keys << server.scraper;
        return keys;
    }
    QString current() const
    {
        const auto &b = bloc->base();
        return b.currentServer && b.currentSource ? b.currentServer->scraper + "/" + b.currentSource->id : QString();
    }
    // Every provider of the start has been asked.
    bool allAsked(int count) const
    {
        return requestsTo("/varavir/api/varavir/sources/").size() >= count;
    }

    std::shared_ptr<VaravirStreamingRepository> repository;
    std::shared_ptr<VaravirPlayerBloc> bloc;
    std::unique_ptr<test::StateLog<VaravirPlayerBloc>> log;
};

} // namespace

TEST_F(VaravirPlayerBlocTest, FastStartWithTheFirstProviderThatAnswersThenTheOthersInTheBackground)
{
    providers(QJsonObject{{"orion", QJsonObject{{"empty", true}}}, {"titan", QJsonObject{{"delayMs", 600}}},
                          {"atlas", QJsonObject{{"status", 502}}}});
    bloc->add(start(550));
    ASSERT_TRUE(log->waitForCount(1));
    const auto *resolving = std::get_if<VaravirPlayerResolvingStream>(&log->states().front());
    ASSERT_NE(resolving, nullptr);
    EXPECT_EQ(resolving->statusKey, PlayerStatusKey::loadingAllStreams);

    ASSERT_TRUE(test::waitUntil([&] { return ready() != nullptr; }));
    EXPECT_EQ(serverKeys(), QStringList{"vela"});
    EXPECT_EQ(current(), "vela/vela-0");
    EXPECT_EQ(ready()->url, backend->baseUrl() + "/media/hls/master.m3u8?title=550-1-1&p=vela&i=0");
    EXPECT_EQ(ready()->title, "Title 550");
    EXPECT_EQ(ready()->startPositionMs, 1000);
    const int reloads = ready()->reloadCount;

    // Titan answers later and joins the list without touching the stream; atlas fails quietly.
    ASSERT_TRUE(test::waitUntil([&] { return serverKeys().size() == 3; }));
    EXPECT_EQ(serverKeys(), (QStringList{"vela", "titan", "lyra"}));
    EXPECT_EQ(current(), "vela/vela-0");
    EXPECT_EQ(ready()->reloadCount, reloads);
    EXPECT_EQ(bloc->serverList().size(), 3);
    EXPECT_EQ(bloc->currentServerMap().value("name").toString(), "Vela");
    for (const auto &state : log->states())
        EXPECT_FALSE(std::holds_alternative<VaravirPlayerStreamError>(state));
    EXPECT_EQ(requestsTo("/tmdb/3/tv").size(), 0); // a film asks for no season counts
}

TEST_F(VaravirPlayerBlocTest, FailuresWalkThroughSourcesThenServersThenGiveUp)
{
    // A and B on orion, C alone on titan.
    providers(QJsonObject{{"vela", QJsonObject{{"empty", true}}},
                          {"atlas", QJsonObject{{"empty", true}}},
                          {"lyra", QJsonObject{{"empty", true}}}});
    bloc->add(start(550));
    ASSERT_TRUE(test::waitUntil([&] { return allAsked(5); }));
    ASSERT_TRUE(test::waitUntil([&] { return serverKeys().size() == 2; }));
    EXPECT_EQ(current(), "orion/orion-0");

    bloc->playbackFailedRequested();
    EXPECT_EQ(current(), "orion/orion-1");
    bloc->playbackFailedRequested();
    EXPECT_EQ(current(), "titan/titan-0");
    const int reloads = ready()->reloadCount;
    bloc->playbackFailedRequested();
    ASSERT_NE(error(), nullptr);
    EXPECT_EQ(error()->statusKey, PlayerStatusKey::playbackFailedAllStreams);
    EXPECT_EQ(current(), "titan/titan-0"); // the failed source stays current
    EXPECT_EQ(error()->servers.size(), 2);

    // A second report for the same source counts once.
    const auto seen = log->states().size();
    bloc->playbackFailedRequested();
    EXPECT_EQ(log->states().size(), seen);

    // Picked by hand, a failed source plays again, and failing again gives up again (no stall).
    bloc->changeSourceRequested(0);
    ASSERT_NE(ready(), nullptr);
    EXPECT_EQ(current(), "titan/titan-0");
    EXPECT_GT(ready()->reloadCount, reloads);
    bloc->playbackFailedRequested();
    ASSERT_NE(error(), nullptr);
    EXPECT_EQ(error()->statusKey, PlayerStatusKey::playbackFailedAllStreams);
}

TEST_F(VaravirPlayerBlocTest, AfterAManualPickTheWalkGoesForwardOnly)
{
    providers(QJsonObject{{"vela", QJsonObject{{"empty", true}}},
                          {"atlas", QJsonObject{{"empty", true}}},
                          {"lyra", QJsonObject{{"empty", true}}}});
    bloc->add(start(550));
    ASSERT_TRUE(test::waitUntil([&] { return allAsked(5) && serverKeys().size() == 2; }));
    bloc->changeSourceRequested(1); // B, while A never failed
    EXPECT_EQ(current(), "orion/orion-1");
    bloc->playbackFailedRequested();
    EXPECT_EQ(current(), "titan/titan-0");

    // Server changes: a loaded server at once, its first source.
    bloc->changeServerRequested("orion");
    EXPECT_EQ(current(), "orion/orion-0");
}

TEST_F(VaravirPlayerBlocTest, ChangingToAServerNotYetLoaded)
{
    // Lyra is asked last; slow everything after orion so it is not loaded yet.
    providers(QJsonObject{{"vela", QJsonObject{{"delayMs", 1500}}}});
    bloc->add(start(550));
    ASSERT_TRUE(test::waitUntil([&] { return ready() != nullptr; }));
    bloc->changeServerRequested("lyra");
    const auto *loading = bloc->stateAs<VaravirPlayerResolvingStream>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->statusKey, PlayerStatusKey::loadingServer);
    EXPECT_EQ(loading->serverName, "Lyra");
    EXPECT_EQ(loading->currentServer->scraper, "lyra");
    EXPECT_EQ(current(), "lyra/orion-0"); // the old sources stay shown while it loads

    ASSERT_TRUE(test::waitUntil([&] { return ready() != nullptr; }));
    EXPECT_EQ(current(), "lyra/lyra-1");
    // Vela answered meanwhile: it is part of the next ready state.
    ASSERT_TRUE(test::waitUntil([&] { return serverKeys().contains("vela"); }, 5s));

    // A provider that has nothing.
    bloc->changeServerRequested("comet");
    ASSERT_TRUE(test::waitUntil([&] { return error() != nullptr; }));
    EXPECT_EQ(error()->statusKey, PlayerStatusKey::noSourcesFromServer);
    EXPECT_EQ(error()->serverName, "Comet");
    EXPECT_TRUE(error()->sources.isEmpty());
    EXPECT_EQ(bloc->serverName(), "Comet");
    EXPECT_FALSE(bloc->statusText().isEmpty());
}

TEST_F(VaravirPlayerBlocTest, NextEpisodeNeverShowsThePreviousStartsSources)
{
    // Every provider answers slowly, so the first start is still asking when the next begins.
    providers(QJsonObject{{"orion", QJsonObject{{"delayMs", 700}}}, {"vela", QJsonObject{{"delayMs", 300}}}});
    bloc->add(start(1399, "tv", 1, 1));
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo("/varavir/api/varavir/sources/").size() == 1; }));
    bloc->add(start(1399, "tv", 1, 2));

    ASSERT_TRUE(test::waitUntil([&] { return ready() && serverKeys().size() == 5; }, 15s));
    test::waitUntil([] { return false; }, 1000ms); // anything late of the first start arrives now
    for (const auto &r : log->all<VaravirPlayerStreamReady>()) {
        EXPECT_TRUE(r.url.contains("title=1399-1-2")) << r.url.toStdString();
        for (const varavir::ScraperSource &s : r.sources)
            EXPECT_TRUE(s.url.contains("title=1399-1-2")) << s.url.toStdString();
        EXPECT_EQ(r.episodeNumber, 2);
    }
    EXPECT_EQ(serverKeys(), (QStringList{"orion", "vela", "titan", "atlas", "lyra"}));
    // The first start stopped after its one lookup in flight.
    const QJsonArray made = QJsonDocument::fromJson(control("GET", "/varavir-control/sessions")).array();
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(requestsTo("/varavir/api/varavir/sources/" + made[0].toObject().value("sessionId").toString()).size(), 1);

    // A series waits for its counts before the session is made.
    EXPECT_EQ(ready()->seasonEpisodeCounts, (QMap<int, int>{{1, 10}, {2, 10}, {3, 10}}));
    const QJsonArray all = backend->requests();
    int counts = -1, session = -1;
    for (int i = 0; i < all.size(); ++i) {
        const QString path = all[i].toObject().value("path").toString();
        if (counts < 0 && path == "/tmdb/3/tv/1399")
            counts = i;
        if (session < 0 && path == "/varavir/api/varavir/session")
            session = i;
    }
    EXPECT_GE(counts, 0);
    EXPECT_LT(counts, session);
}

TEST_F(VaravirPlayerBlocTest, TwoPlayersOverOneRepositoryKeepTheirOwnSessions)
{
    providers(QJsonObject{{"titan", QJsonObject{{"delayMs", 600}}}});
    bloc->add(start(550));
    ASSERT_TRUE(test::waitUntil([&] { return ready() != nullptr; }));
    // A second player makes its session while the first is still asking titan.
    auto other = makeBloc<VaravirPlayerBloc>(repository);
    other->add(start(1399, "tv", 1, 2));
    ASSERT_TRUE(test::waitUntil([&] { return other->stateIs<VaravirPlayerStreamReady>(); }));
    ASSERT_TRUE(test::waitUntil([&] { return serverKeys().size() == 5; }, 15s));
    for (const auto &r : log->all<VaravirPlayerStreamReady>())
        for (const varavir::ScraperSource &s : r.sources)
            EXPECT_TRUE(s.url.contains("title=550-1-1")) << s.url.toStdString();
    bloc->changeServerRequested("lyra");
    EXPECT_TRUE(ready()->url.contains("title=550-1-1"));
}

TEST_F(VaravirPlayerBlocTest, StartFailures)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
        VaravirPlayerInitializeRequested event;
        PlayerStatusKey status;
        QStringList asked; // providers, in order
    };
    const QJsonObject none{{"empty", true}};
    const auto nothing = QJsonObject{{"orion", none}, {"anime", none}, {"animedub", none}, {"vela", none},
                                     {"titan", none}, {"atlas", none}, {"lyra", none}};
    VaravirPlayerInitializeRequested anime = start(31910, "tv", 1, 1);
    anime.genreNames = QStringList{"Action", "ANIME"};
    const Case cases[] = {
        {"no session", [] { control("POST", "/varavir-control/session", QJsonObject{{"status", 500}}); },
         start(550), PlayerStatusKey::failedToCreateSession, {}},
        {"no provider has sources", [&] { providers(nothing); }, start(550), PlayerStatusKey::noStreamSources,
         {"orion", "vela", "titan", "atlas", "lyra"}},
        {"anime title", [&] { providers(nothing); }, anime, PlayerStatusKey::noStreamSources,
         {"orion", "anime", "animedub", "vela", "titan", "atlas", "lyra"}},
        {"no service address", [] { useEnv({{"VARAVIR_URL", std::nullopt}}); }, start(550),
         PlayerStatusKey::noStreamSources, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        control("POST", "/varavir-control/reset");
        useEnv({});
        backend->clearRequests();
        c.arrange();
        auto player = makeBloc<VaravirPlayerBloc>(repository);
        player->add(c.event);
        ASSERT_TRUE(test::waitUntil([&] { return player->stateIs<VaravirPlayerStreamError>(); }));
        EXPECT_EQ(player->stateAs<VaravirPlayerStreamError>()->statusKey, c.status);
        QStringList asked;
        for (const QJsonValue &request : requestsTo("/varavir/api/varavir/sources/"))
            asked << request.toObject().value("path").toString().section('/', -1);
        EXPECT_EQ(asked, c.asked);
    }
    // Without an address not even the session is asked for (the token stays home).
    EXPECT_EQ(requestsTo("/varavir").size(), 0);
}

TEST_F(VaravirPlayerBlocTest, AnErrorWithNothingPlayingStartsAgain)
{
    control("POST", "/varavir-control/session", QJsonObject{{"status", 503}});
    bloc->add(start(550));
    ASSERT_TRUE(test::waitUntil([&] { return error() != nullptr; }));
    control("POST", "/varavir-control/session", QJsonObject{});
    bloc->playbackFailedRequested();
    ASSERT_TRUE(test::waitUntil([&] { return ready() != nullptr; }));
    EXPECT_EQ(current(), "orion/orion-0");
    EXPECT_EQ(log->all<VaravirPlayerResolvingStream>().size(), 2u);

    // Before any start, every request is ignored.
    auto idle = makeBloc<VaravirPlayerBloc>(repository);
    idle->playbackFailedRequested();
    idle->changeServerRequested("orion");
    idle->changeSourceRequested(0);
    EXPECT_TRUE(idle->stateIs<VaravirPlayerInitial>());
}

TEST(VaravirStartArguments, FromTheRouteMap)
{
    const QVariantMap arguments{{"mediaId", 42},
                                {"mediaType", "tv"},
                                {"title", "Show"},
                                {"seasonNumber", 2},
                                {"startPositionMs", 90000},
                                {"genreIds", QVariantList{16, "x", 3.5}},
                                {"genres", QVariantList{"Animation"}}};
    const auto event = VaravirPlayerInitializeRequested::fromMap(arguments);
    EXPECT_EQ(event.mediaId, 42);
    EXPECT_EQ(event.seasonNumber, 2);
    EXPECT_FALSE(event.episodeNumber.has_value());
    EXPECT_EQ(event.startPositionMs, 90000);
    EXPECT_EQ(event.genreIds, QList<int>{16});
    EXPECT_EQ(event.genreNames, QStringList{"Animation"});
    EXPECT_EQ(event.preferredAudioLanguage, "Original Language");
}
