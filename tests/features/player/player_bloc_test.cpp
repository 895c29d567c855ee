// The main player's state machine over the real streaming repository, scripted through the
// stand-in backend's faults (slow, failing and odd answers per path): fast start on the first
// server that answers, fallback through the sources and servers, the status keys on the way,
// a handed-over address, offline play without a single request, and the late subtitles.

#include "core/api/app_directory.h"
#include "core/api/response_cache.h"
#include "core/constants/dot_env.h"
#include "core/playback/subtitle_cache_service.h"
#include "features/player/presentation/video_player/player_bloc.h"
#include "features/player/presentation/video_player/player_stream_source.h"
#include "l10n/current_catalogue.h"
#include "support/test_support.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::waitUntil;

namespace {

class PlayerBlocTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home = new test::TemporaryHome;
        backend = new test::StandInBackend;
    }
    static void TearDownTestSuite()
    {
        delete backend;
        delete home;
    }
    void SetUp() override
    {
        backend->loadEnv();
        backend->clearRequests();
        backend->clearFaults();
        AppDirectory::init(home->path() + "/tmp", home->path() + "/cache");
        ApiClient::resetCacheOptions();
        ApiClient::cacheOptions().store->clear();
        auto repository = std::make_shared<StreamingRepository>(ApiClient::create(), std::make_shared<SubtitleCacheService>());
        repository->setRetrySleeper([](std::chrono::milliseconds) -> QCoro::Task<> { co_return; });
        bloc.reset(new PlayerBloc(repository));
        QObject::connect(bloc.get(), &BlocBase::stateChanged, bloc.get(), [this] { states << bloc->state(); });
    }
    void TearDown() override
    {
        bloc.reset();
        AppDirectory::reset();
    }

    static PlayerInitializeRequested film()
    {
        PlayerInitializeRequested event;
        event.mediaId = 550;
        event.mediaType = QStringLiteral("movie");
        event.title = QStringLiteral("Fight Club");
        return event;
    }
    const PlayerReady *ready() const { return bloc->stateAs<PlayerReady>(); }
    bool waitReady(const QString &url)
    {
        return waitUntil([&] { return ready() && ready()->url == url; });
    }
    // The stand-in's addresses with the streaming service's replaced.
    static void useQorbiUrl(const QString &url)
    {
        QFile file(backend->envFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList lines;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n'))
            if (line.section(u'=', 0, 0).trimmed() != u"QORBI_URL")
                lines << line;
        lines << QStringLiteral("QORBI_URL=") + url;
        DotEnv::reset();
        DotEnv::loadFromText(lines.join(u'\n'));
    }
    QString media(const char *path) const { return backend->baseUrl() + QString::fromLatin1(path); }
    int requestsTo(const QString &prefix) const
    {
        int n = 0;
        for (const auto &r : backend->requests())
            n += r.toObject().value("path").toString().startsWith(prefix);
        return n;
    }
    // Both servers with sources have answered.
    bool answered() const
    {
        return ready() && ready()->servers.size() == 3
            && ready()->servers.at(0).answer != PlayerServerEntry::Answer::Pending
            && ready()->servers.at(1).answer != PlayerServerEntry::Answer::Pending;
    }
    bool sawStatus(PlayerStatusKey key, const QString &name = {}) const
    {
        for (const PlayerState &state : states)
            if (const auto *resolving = std::get_if<PlayerResolving>(&state))
                if (resolving->statusKey == key && (name.isEmpty() || resolving->serverName == name))
                    return true;
        return false;
    }

    static test::TemporaryHome *home;
    static test::StandInBackend *backend;
    BlocPtr<PlayerBloc> bloc;
    QList<PlayerState> states;
};
test::TemporaryHome *PlayerBlocTest::home = nullptr;
test::StandInBackend *PlayerBlocTest::backend = nullptr;

TEST_F(PlayerBlocTest, TheFirstServerToAnswerStartsAndTheOthersFillTheListsBehindIt)
{
    // Server 1 answers late: server 2's one source starts first.
    backend->setFault("/qorbi/sources/1", 0, 1500);
    bloc->add(film());
    ASSERT_TRUE(waitReady(media("/media/sample.mp4")));
    EXPECT_TRUE(sawStatus(PlayerStatusKey::loadingAllStreams));
    EXPECT_EQ(ready()->currentServer, 1);
    EXPECT_FALSE(ready()->hls);
    EXPECT_EQ(ready()->headers.value("Referer"), backend->baseUrl() + "/");
    const int reload = ready()->reloadCount;
    // The inactive server is never asked; the empty one answers with nothing.
    ASSERT_EQ(ready()->servers.size(), 3);
    EXPECT_EQ(requestsTo("/qorbi/sources/3"), 0);

    // Server 1 arrives: the lists grow, the stream is not opened again.
    ASSERT_TRUE(waitUntil([&] { return answered(); }, std::chrono::seconds(5)));
    EXPECT_EQ(ready()->servers.at(0).sources.size(), 2);
    EXPECT_EQ(ready()->url, media("/media/sample.mp4"));
    EXPECT_EQ(ready()->reloadCount, reload);
    // Late subtitles come the same way.
    ASSERT_TRUE(waitUntil([&] { return ready() && !ready()->subtitles.isEmpty(); }));
    EXPECT_EQ(ready()->reloadCount, reload);
    EXPECT_EQ(ready()->url, media("/media/sample.mp4"));
}

TEST_F(PlayerBlocTest, AFailingStreamGivesWayToTheNextSourceThenTheNextServerThenTheError)
{
    // Server 2 answers late: server 1 starts, with its original-audio HLS before its English MP4.
    backend->setFault("/qorbi/sources/2", 0, 1200);
    bloc->add(film());
    ASSERT_TRUE(waitReady(media("/media/hls/master.m3u8")));
    EXPECT_TRUE(ready()->hls);
    int reload = ready()->reloadCount;

    bloc->playbackFailed(); // the next source of the same server
    ASSERT_TRUE(waitReady(media("/media/sample.mp4")));
    EXPECT_EQ(ready()->currentServer, 0);
    EXPECT_EQ(ready()->currentSource, 1);
    EXPECT_GT(ready()->reloadCount, reload);
    reload = ready()->reloadCount;

    bloc->playbackFailed(); // server 1 is spent; server 2 has not answered yet
    ASSERT_TRUE(waitUntil([&] { return bloc->isResolving(); }));
    EXPECT_TRUE(sawStatus(PlayerStatusKey::loadingServer, "Cobalt"));
    EXPECT_EQ(bloc->statusText(), "Loading Cobalt…");
    ASSERT_TRUE(waitUntil([&] { return ready() && ready()->currentServer == 1; }, std::chrono::seconds(5)));
    EXPECT_EQ(ready()->url, media("/media/sample.mp4"));
    EXPECT_GT(ready()->reloadCount, reload); // the same address, opened again from the other server

    bloc->playbackFailed();
    ASSERT_TRUE(waitUntil([&] { return bloc->isFailed(); }));
    EXPECT_EQ(std::get<PlayerError>(bloc->state()).statusKey, PlayerStatusKey::playbackFailedAllStreams);
    EXPECT_EQ(bloc->statusText(), "Playback failed on all available streams.");

    // With every source spent, the error view's way on looks them up afresh.
    const qsizetype failedAt = states.size();
    bloc->playbackFailed();
    ASSERT_TRUE(waitUntil([&] { return ready() != nullptr; }, std::chrono::seconds(5)));
    ASSERT_GT(states.size(), failedAt);
    EXPECT_TRUE(std::holds_alternative<PlayerResolving>(states.at(failedAt)));
}

TEST_F(PlayerBlocTest, LookupsThatFindNothingEndInTheirStatusKeys)
{
    const AppLocalizations &messages = CurrentCatalogue::instance().messages();
    struct Case {
        const char *name;
        QString path;
        int status;
        QByteArray body;
        PlayerStatusKey key;
        QString shown; // empty: any text
        bool refused = false; // the streaming service is out of reach
    };
    const QList<Case> cases = {
        {"no active server", "/qorbi/servers", 200,
         R"({"servers":[{"id":3,"name":"Server Ember","scraper":"ember","active":false}]})", PlayerStatusKey::noActiveServers},
        // A failed lookup is told as the catalogue's sentence, never by the exception's text.
        {"server list fails", "/qorbi/servers", 500, {}, PlayerStatusKey::failedToInitialize,
         messages.failedToInitializePlayer(messages.streamServersBadAnswer())},
        {"server list refused", {}, 0, {}, PlayerStatusKey::failedToInitialize,
         messages.failedToInitializePlayer(messages.streamServersUnreachable()), true},
        {"every server fails", "/qorbi/sources/*", 502, {}, PlayerStatusKey::noStreamSources},
    };
    for (const Case &c : cases) {
        backend->clearFaults();
        backend->loadEnv();
        ApiClient::cacheOptions().store->clear();
        states.clear();
        if (c.refused)
            useQorbiUrl(QStringLiteral("http://127.0.0.1:1/qorbi"));
        else
            backend->setFault(c.path, c.status, 0, false, c.body);
        bloc->add(film());
        ASSERT_TRUE(waitUntil([&] { return bloc->isFailed(); }, std::chrono::seconds(20))) << c.name;
        EXPECT_EQ(std::get<PlayerError>(bloc->state()).statusKey, c.key) << c.name;
        EXPECT_FALSE(bloc->statusText().isEmpty()) << c.name;
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(bloc->statusText(), c.shown) << c.name;
        }
    }
    backend->loadEnv();
    // While servers still answer, one that failed is named in the status line.
    EXPECT_TRUE(sawStatus(PlayerStatusKey::couldNotResolveServer));
    // "Try another source" on such an error looks everything up again.
    backend->clearFaults();
    bloc->playbackFailed();
    ASSERT_TRUE(waitUntil([&] { return bloc->isReady(); }));
}

TEST_F(PlayerBlocTest, AHandedOverAddressPlaysAtOnceAndItsFailureFallsBackToTheLookup)
{
    PlayerInitializeRequested event = film();
    event.streamUrl = QStringLiteral("https://elsewhere.example/stream/master.m3u8");
    event.startPositionMs = 42000;
    bloc->add(event);
    ASSERT_TRUE(ready());
    EXPECT_EQ(ready()->url, "https://elsewhere.example/stream/master.m3u8");
    EXPECT_EQ(ready()->startPositionMs, 42000);
    EXPECT_TRUE(ready()->flag);
    EXPECT_TRUE(ready()->hls);
    const int reload = ready()->reloadCount;
    ASSERT_TRUE(waitUntil([&] { return answered(); }));
    EXPECT_EQ(ready()->url, "https://elsewhere.example/stream/master.m3u8");
    EXPECT_EQ(ready()->reloadCount, reload);
    EXPECT_FALSE(ready()->currentSource);

    bloc->playbackFailed();
    ASSERT_TRUE(waitUntil([&] { return ready() && ready()->currentSource.has_value(); }));
    EXPECT_NE(ready()->url, "https://elsewhere.example/stream/master.m3u8");
    EXPECT_EQ(ready()->startPositionMs, 42000);
}

TEST_F(PlayerBlocTest, AnOfflineStartPlaysItsFileWithItsTracksAndAsksNothing)
{
    SubtitleSource track;
    track.id = QStringLiteral("/home/u/Documents/subtitles/550_en.srt");
    track.url = track.id;
    track.language = QStringLiteral("en");
    track.localFilePath = track.id;
    PlayerInitializeRequested event = film();
    event.isOffline = true;
    event.streamUrl = QStringLiteral("/home/u/Documents/media/550_720p.mp4");
    event.subtitles = SubtitleSourceList{track};
    bloc->add(event);
    ASSERT_TRUE(ready());
    EXPECT_TRUE(ready()->isOffline);
    EXPECT_FALSE(ready()->hls);
    EXPECT_EQ(ready()->url, "/home/u/Documents/media/550_720p.mp4");
    ASSERT_EQ(ready()->servers.size(), 1);
    EXPECT_EQ(ready()->servers.first().server.name, "Offline");
    EXPECT_TRUE(ready()->servers.first().sources.isEmpty());
    EXPECT_EQ(ready()->subtitles, SubtitleSourceList{track});

    const PlayableStream stream = PlayerStreamSource::playable(*ready());
    EXPECT_TRUE(stream.localFile);
    EXPECT_FALSE(stream.hls);
    test::waitPastTimers(std::chrono::milliseconds(300)); // a time window: a lookup would have been sent within it
    EXPECT_EQ(backend->requests().size(), 0);
    EXPECT_TRUE(bloc->isReady());
}

TEST_F(PlayerBlocTest, ThePickedSourceOpensAtThePositionAndNamesItsAudioLanguage)
{
    auto source = std::make_unique<PlayerStreamSource>(std::shared_ptr<PlayerBloc>(bloc.get(), [](PlayerBloc *) {}));
    bloc->add(film());
    ASSERT_TRUE(waitUntil([&] { return answered(); }));
    PlayerChoiceModel *choices = source->options(StreamSource::Choice::Source);
    ASSERT_EQ(choices->rowCount(), 3);
    EXPECT_EQ(choices->labelAt(2), "Cobalt • Hindi");
    EXPECT_EQ(source->choose(StreamSource::Choice::Source, 2, 61000), "Hindi");
    ASSERT_TRUE(waitUntil([&] { return ready() && ready()->currentServer == 1; }));
    EXPECT_EQ(ready()->startPositionMs, 61000);
    EXPECT_EQ(choices->currentIndex(), 2);
    EXPECT_EQ(source->currentLabel(StreamSource::Choice::Source), "Cobalt • Hindi");
}

TEST_F(PlayerBlocTest, TheRouteMapReadsEveryKey)
{
    SubtitleSource track;
    track.id = QStringLiteral("t1");
    const PlayerInitializeRequested event = PlayerInitializeRequested::fromMap({
        {"mediaId", 1399}, {"mediaType", "tv"}, {"title", "Game of Thrones"}, {"subtitle", "Season 2 • Episode 3"},
        {"seasonNumber", 2}, {"episodeNumber", 3}, {"startPositionMs", 90000}, {"flag", true}, {"isOffline", false},
        {"streamUrl", "https://x.example/a.m3u8"}, {"subtitles", QVariantList{QVariant::fromValue(track), 7}},
        {"preferredAudioLanguage", "Hindi"}, {"lastSelectedAudioLanguage", "Tamil"}});
    EXPECT_EQ(event.mediaId, 1399);
    EXPECT_EQ(event.mediaType, "tv");
    EXPECT_EQ(event.subtitle, "Season 2 • Episode 3");
    EXPECT_EQ(event.seasonNumber, 2);
    EXPECT_EQ(event.episodeNumber, 3);
    EXPECT_EQ(event.startPositionMs, 90000);
    EXPECT_TRUE(event.flag);
    EXPECT_EQ(event.isOffline, false);
    EXPECT_EQ(event.streamUrl, "https://x.example/a.m3u8");
    EXPECT_EQ(event.subtitles, SubtitleSourceList{track});
    EXPECT_EQ(event.preferredAudioLanguage, "Hindi");
    EXPECT_EQ(event.lastSelectedAudioLanguage, "Tamil");
    const PlayerInitializeRequested bare = PlayerInitializeRequested::fromMap({{"mediaId", 1}, {"mediaType", "movie"}, {"title", "x"}});
    EXPECT_FALSE(bare.isOffline);
    EXPECT_FALSE(bare.streamUrl);
    EXPECT_FALSE(bare.subtitles);
    EXPECT_EQ(bare.preferredAudioLanguage, "Original Language");
}

} // namespace
