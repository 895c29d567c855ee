// The Varavir page's behaviour: the shared player core with the Varavir rules over the real
// state machine, repository and stand-in Varavir service, a real loopback playlist server
// and the real library state machine. The video engine and the clock are the tests' own
// (what is checked is what the page asks of the engine and when, not decoding), so a stream
// that never opens is dropped at 30 s without waiting 30 s.

#include "core/library/library_bloc.h"
#include "features/moviebox_player/source_player_test_env.h"
#include "features/player/presentation/core/player_core.h"
#include "features/player/support/player_core_parts.h"
#include "features/varavir_player/presentation/varavir_player_bloc.h"
#include "features/varavir_player/presentation/varavir_player_page.h"
#include "features/varavir_player/presentation/varavir_stream_source.h"
#include "l10n/current_catalogue.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <QTest>

using namespace velmora;
using namespace std::chrono_literals;

namespace {

const AppLocalizations &messages()
{
    return CurrentCatalogue::instance().messages();
}

class RecordingSettings : public PlayerSettings {
public:
    AudioPreferences audioPreferences() const override { return {}; }
    void rememberAudioLanguage(const QString &language) override { remembered << language; }
    bool pauseOnFocusLoss() const override { return true; }
    QStringList remembered;
};

// A master with three heights (relative addresses) and two audio renditions.
const char *threeVariantMaster =
    "#EXTM3U\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,URI=\"audio/en.m3u8\"\n"
    "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"Spanish\",LANGUAGE=\"es\",DEFAULT=NO,URI=\"audio/es.m3u8\"\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=5000000,RESOLUTION=1920x1080,AUDIO=\"aud\"\n"
    "v/1080.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=2500000,RESOLUTION=1280x720,AUDIO=\"aud\"\n"
    "v/720.m3u8\n"
    "#EXT-X-STREAM-INF:BANDWIDTH=900000,RESOLUTION=854x480,AUDIO=\"aud\"\n"
    "v/480.m3u8\n";

struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray cors;
};

// A plain GET, as another program on this machine would send it (the server answers on this
// thread's event loop, which runs meanwhile).
Answer fetch(const QUrl &url)
{
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(url));
    test::waitUntil([&] { return reply->isFinished(); }, 5s);
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                  reply->rawHeader("Access-Control-Allow-Origin")};
    delete reply;
    return answer;
}

class VaravirPlayerPageTest : public test::SourcePlayerTest, public test::PlayerCoreParts {
protected:
    static inline const QString masterPath = QStringLiteral("/media/choice/master.m3u8");

    void SetUp() override
    {
        SourcePlayerTest::SetUp();
        backend->clearFaults();
        repository = std::make_shared<VaravirStreamingRepository>(ApiClient::create());
        bloc = makeBloc<VaravirPlayerBloc>(repository);
        library.reset(new LibraryBloc(std::make_shared<LibraryRepository>()));
    }
    void TearDown() override
    {
        core.reset();
        bloc.reset();
        library.reset();
        backend->clearFaults();
        SourcePlayerTest::TearDown();
    }

    // The page as its route builds it, over the test's engine and clock.
    void open(PlayerTitle title)
    {
        auto own = std::make_unique<VaravirStreamSource>(bloc);
        source = own.get();
        const StreamRequest first{title, false, {}};
        startCore(std::move(title), *library, std::move(own), varavirPlayerRules(), settings);
        source->start(first);
    }
    static PlayerTitle film()
    {
        PlayerTitle t;
        t.mediaId = 550;
        t.title = QStringLiteral("Fight Club");
        return t;
    }
    static void providers(const QJsonObject &settings) { control("POST", "/varavir-control/providers", settings); }
    // Orion's one stream is the three-variant master; of the other providers only titan may
    // have streams. The page plays it from the start and has read its master.
    void playThreeVariantMaster(const QJsonObject &titan = QJsonObject{{"empty", true}})
    {
        backend->setFault(masterPath, 200, 0, false, threeVariantMaster);
        const QJsonObject none{{"empty", true}};
        const QJsonObject orion{{"index", 0}, {"name", "Original Audio"}, {"url", backend->baseUrl() + masterPath}};
        providers({{"orion", QJsonObject{{"streams", QJsonArray{orion}}}}, {"vela", none}, {"titan", titan},
                   {"atlas", none}, {"lyra", none}});
        open(film());
        ASSERT_TRUE(opened(1));
        engine->initialize(600000);
        ASSERT_TRUE(test::waitUntil([&] { return core->qualityOptions()->rowCount() == 4; }));
    }
    bool opened(std::size_t count) { return test::waitUntil([&] { return engine->opens.size() >= count; }); }
    QString lastOpen() const { return engine->opens.empty() ? QString() : engine->opens.back().address; }
    QStringList labels(PlayerChoiceModel *model) const
    {
        QStringList out;
        for (const PlayerChoice &choice : model->items())
            out << choice.label;
        return out;
    }

    std::shared_ptr<VaravirStreamingRepository> repository;
    std::shared_ptr<VaravirPlayerBloc> bloc;
    BlocPtr<LibraryBloc> library;
    std::shared_ptr<RecordingSettings> settings = std::make_shared<RecordingSettings>();
    VaravirStreamSource *source = nullptr;
};

} // namespace

TEST_F(VaravirPlayerPageTest, BrowserLikeHeadersAndTheHlsHintOnlyForPlaylistsAndProxies)
{
    struct Case {
        const char *url;
        bool hls;
        bool identity;
    };
    for (const Case &c : {Case{"https://cdn.example/a/master.m3u8?t=1", true, false},
                          Case{"https://cdn.example/A/MASTER.M3U8", true, false},
                          Case{"https://edge.example/Proxy/stream?id=7", true, false},
                          Case{"https://cdn.example/film.mp4", false, true},
                          Case{"https://cdn.example/film.MKV?x=1", false, true},
                          Case{"https://cdn.example/stream/7", false, false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(VaravirStreamSource::isHlsAddress(QString::fromLatin1(c.url)), c.hls);
        const HttpHeaders headers = VaravirStreamSource::streamHeaders(QString::fromLatin1(c.url));
        ASSERT_EQ(headers.size(), c.identity ? 7u : 6u);
        EXPECT_EQ(headers[0].first, "User-Agent");
        EXPECT_TRUE(headers[0].second.startsWith("Mozilla/5.0 (X11; Linux x86_64"));
        EXPECT_EQ(headers[3].first, "Referer");
        EXPECT_EQ(headers[4].first, "Origin");
        EXPECT_EQ(headers[4].second + '/', headers[3].second); // the embed origin, with and without its slash
        if (c.identity) {
            EXPECT_EQ(headers[6], (std::pair<QByteArray, QByteArray>{"Accept-Encoding", "identity"}));
        }
    }
}

TEST_F(VaravirPlayerPageTest, AStreamThatNeverOpensIsDroppedAfterThirtySecondsAndOneThatFailsToo)
{
    // The stalled provider's stream never opens, the broken one's fails, then Orion's own HLS stream.
    providers({{"orion", QJsonObject{{"prepend", QJsonArray{"stalled", "broken"}}}}});
    open(film());
    // The page reads the stalled stream's master before the engine is told, as patiently as
    // the engine would: the engine is not opened meanwhile, and the watchdog drops the stream.
    ASSERT_TRUE(test::waitUntil([&] { return backend->requestsTo(QStringLiteral("/media/stalled/")).size() == 1; }));
    EXPECT_TRUE(core->isLoading());
    clock->advance(29999);
    EXPECT_TRUE(engine->opens.empty());
    EXPECT_TRUE(core->notice().isEmpty());
    clock->advance(1);
    EXPECT_EQ(core->notice(), messages().streamTookTooLong());
    // The broken one's master is not read either: the engine opens it as it is.
    ASSERT_TRUE(opened(1));
    EXPECT_TRUE(lastOpen().contains("/media/broken/"));
    const test::FakePlayerEngine::Open first = engine->opens.front();
    EXPECT_EQ(first.formatHint, "hls");
    // Only the page's own browser-like headers, in their order; Referer and Origin from the
    // embed origin.
    EXPECT_EQ(first.headers, VaravirStreamSource::streamHeaders(first.address));
    EXPECT_EQ(first.headers[3].second, (backend->baseUrl() + "/").toUtf8());
    EXPECT_TRUE(core->isLoading());

    // An opening the engine gives up on moves on at once, with the same notice.
    engine->fail(QStringLiteral("HTTP error 404 Not Found"));
    ASSERT_TRUE(opened(2));
    // The engine opens the master as it plays, from the page's loopback server.
    EXPECT_TRUE(core->streamUrl().contains("/media/hls/master.m3u8"));
    EXPECT_TRUE(core->streamUrl().contains("p=orion"));
    EXPECT_TRUE(lastOpen().startsWith("http://127.0.0.1:")) << lastOpen().toStdString();
    engine->initialize(30000);
    EXPECT_TRUE(core->isPlaying());
    EXPECT_FALSE(core->isLoading());
    // The watchdog of that opening is over: nothing more is dropped.
    clock->advance(31000);
    EXPECT_EQ(engine->opens.size(), 2u);
    EXPECT_EQ(bloc->base().currentSource->url, core->streamUrl());
}

TEST_F(VaravirPlayerPageTest, AnEngineErrorWhilePlayingFallsBackOnceThenTheErrorStateIsShown)
{
    const QJsonObject none{{"empty", true}};
    providers({{"vela", none}, {"titan", none}, {"atlas", none}, {"lyra", none}});
    open(film());
    ASSERT_TRUE(opened(1));
    engine->initialize(30000);
    playTo(6000);
    ASSERT_TRUE(core->isPlaying());

    engine->fail(QStringLiteral("decoding failed"));
    ASSERT_TRUE(opened(2)) << "an error while playing tries the next source";
    EXPECT_EQ(core->notice(), messages().streamTookTooLong());
    EXPECT_TRUE(lastOpen().contains("sample.mp4"));
    EXPECT_EQ(engine->opens.back().formatHint, ""); // no HLS hint for an MP4 file
    engine->initialize(4000);
    playTo(1000);

    // The last source fails too: the error state's text, and no endless loading.
    engine->fail(QStringLiteral("decoding failed"));
    ASSERT_TRUE(test::waitUntil([&] { return bloc->isFailed(); }));
    EXPECT_EQ(core->notice(), messages().playbackFailedAllStreams());
    EXPECT_FALSE(core->isLoading());
    EXPECT_FALSE(core->isBuffering());
    // A second error of the same stream is not reported again.
    const int before = bloc->statusKey();
    engine->fail(QStringLiteral("decoding failed"));
    EXPECT_EQ(engine->opens.size(), 2u);
    EXPECT_EQ(bloc->statusKey(), before);
}

TEST_F(VaravirPlayerPageTest, AStartThatFindsNothingShowsItsStatusAndStopsLoading)
{
    control("POST", "/varavir-control/session", QJsonObject{{"status", 500}});
    open(film());
    ASSERT_TRUE(test::waitUntil([&] { return !core->notice().isEmpty(); }));
    EXPECT_EQ(core->notice(), messages().failedToCreateSession());
    EXPECT_FALSE(core->isLoading());
    EXPECT_TRUE(core->statusText().isEmpty());
    EXPECT_TRUE(engine->opens.empty());
}

TEST_F(VaravirPlayerPageTest, AQualityOrAudioChoiceReopensFromTheLoopbackServerAtTheSamePosition)
{
    playThreeVariantMaster();
    playTo(120000);
    EXPECT_EQ(labels(core->qualityOptions()), (QStringList{messages().autoLabel(), "1080p", "720p", "480p"}));
    EXPECT_EQ(labels(core->audioOptions()), (QStringList{"English", "Spanish"}));
    EXPECT_EQ(core->currentQualityLabel(), messages().autoLabel());
    EXPECT_EQ(core->currentAudioLabel(), "English");
    EXPECT_EQ(core->serverOptions()->rowCount(), 1);
    EXPECT_EQ(core->currentServerLabel(), "Orion");

    core->trigger(QStringLiteral("selectQuality"), 2);
    ASSERT_TRUE(opened(2));
    const QUrl loopback(lastOpen());
    EXPECT_EQ(loopback.scheme(), "http");
    EXPECT_EQ(loopback.host(), "127.0.0.1");
    EXPECT_EQ(loopback.path(), "/master.m3u8");
    EXPECT_EQ(engine->opens.back().formatHint, "hls");
    EXPECT_EQ(core->currentQualityLabel(), "720p");
    engine->initialize(600000);
    ASSERT_FALSE(engine->seeks.empty());
    EXPECT_EQ(engine->seeks.back(), 120000) << "the same position";

    // Only that variant, every address absolute, English the default; the server keeps its
    // rules: no CORS header, nothing but its one path.
    const Answer served = fetch(loopback);
    EXPECT_EQ(served.status, 200);
    EXPECT_TRUE(served.cors.isEmpty());
    const QString base = backend->baseUrl() + "/media/choice/";
    EXPECT_TRUE(served.body.contains((base + "v/720.m3u8").toUtf8())) << served.body.toStdString();
    EXPECT_FALSE(served.body.contains("1080"));
    EXPECT_FALSE(served.body.contains("480"));
    EXPECT_EQ(served.body.count("#EXT-X-STREAM-INF"), 1);
    EXPECT_TRUE(served.body.contains("NAME=\"English\",LANGUAGE=\"en\",URI=\"" + (base + "audio/en.m3u8").toUtf8()
                                     + "\",DEFAULT=YES,AUTOSELECT=YES"));
    QUrl other = loopback;
    other.setPath(QStringLiteral("/index.html"));
    EXPECT_EQ(fetch(other).status, 404);

    // Spanish audio: the same variant, Spanish the default, the language remembered.
    playTo(150000);
    core->trigger(QStringLiteral("selectAudio"), 1);
    ASSERT_TRUE(opened(3));
    engine->initialize(600000);
    EXPECT_EQ(engine->seeks.back(), 150000);
    EXPECT_EQ(core->currentAudioLabel(), "Spanish");
    EXPECT_EQ(settings->remembered, QStringList{"Spanish"});
    const Answer spanish = fetch(QUrl(lastOpen()));
    EXPECT_TRUE(spanish.body.contains("NAME=\"Spanish\",LANGUAGE=\"es\",URI=\"" + (base + "audio/es.m3u8").toUtf8()
                                      + "\",DEFAULT=YES,AUTOSELECT=YES"));
    EXPECT_EQ(spanish.body.count("#EXT-X-STREAM-INF"), 1);
    EXPECT_EQ(requestsTo(masterPath).size(), 3) << "read once by the page to open it (the choices take that reading), then once per choice";

    // Picking what plays changes nothing.
    core->trigger(QStringLiteral("selectAudio"), 1);
    core->trigger(QStringLiteral("selectQuality"), 2);
    // A time window: a choice that changed the stream would open it well within it.
    test::waitPastTimers(200ms);
    EXPECT_EQ(engine->opens.size(), 3u);

    // The page closes: its loopback port no longer answers.
    const QUrl last(lastOpen());
    core->close();
    EXPECT_EQ(fetch(last).status, 0);
}

TEST_F(VaravirPlayerPageTest, AChoiceThatCannotBeServedIsRolledBackAndTheUserTold)
{
    playThreeVariantMaster();

    backend->setFault(masterPath, 503);
    core->trigger(QStringLiteral("selectQuality"), 1);
    EXPECT_EQ(core->currentQualityLabel(), "1080p"); // recorded at once
    ASSERT_TRUE(test::waitUntil([&] { return !core->notice().isEmpty(); }));
    EXPECT_EQ(core->notice(), messages().streamChoiceFailed());
    EXPECT_EQ(core->currentQualityLabel(), messages().autoLabel());
    EXPECT_TRUE(core->qualityOptions()->items().at(0).current);
    core->trigger(QStringLiteral("selectAudio"), 1);
    ASSERT_TRUE(test::waitUntil([&] { return core->currentAudioLabel() == "English"; }));
    EXPECT_EQ(engine->opens.size(), 1u) << "the stream that plays is kept";
    EXPECT_TRUE(core->isPlaying());
}

TEST_F(VaravirPlayerPageTest, AChoiceOutlivesLaterServersAndWithoutVariantsAQualityIsASource)
{
    playThreeVariantMaster(QJsonObject{{"delayMs", 1500}});
    core->trigger(QStringLiteral("selectQuality"), 2);
    ASSERT_TRUE(opened(2));
    engine->initialize(600000);

    // Titan answers in the background: the server list grows, the chosen stream plays on.
    ASSERT_TRUE(test::waitUntil([&] { return core->serverOptions()->rowCount() == 2; }));
    EXPECT_EQ(engine->opens.size(), 2u);
    EXPECT_EQ(core->currentQualityLabel(), "720p");

    // Titan's stream has no variants read yet; its "Auto" asks for the source that plays,
    // which is not opened again, and remembers the language its label names.
    core->trigger(QStringLiteral("selectServer"), 1);
    ASSERT_TRUE(opened(3));
    EXPECT_EQ(core->currentServerLabel(), "Titan");
    EXPECT_EQ(core->currentQualityLabel(), messages().autoLabel());
    EXPECT_EQ(labels(core->qualityOptions()), QStringList{messages().autoLabel()});
    core->trigger(QStringLiteral("selectQuality"), 0);
    test::waitPastTimers(200ms); // a time window, as above
    EXPECT_EQ(engine->opens.size(), 3u);
    EXPECT_EQ(settings->remembered, QStringList{"Spanish"});
}

TEST_F(VaravirPlayerPageTest, ItsRulesStepSeeksSkipsCountdownNextEpisodeAndFocus)
{
    PlayerTitle episode;
    episode.mediaId = 1399;
    episode.mediaType = QStringLiteral("tv");
    episode.title = QStringLiteral("Game of Thrones");
    episode.seasonNumber = 1;
    episode.episodeNumber = 1;
    episode.genreIds = {16, 18};
    open(episode);
    ASSERT_TRUE(opened(1));
    engine->initialize(100000);
    playTo(20000);

    // Quick steps add up and reach the engine 600 ms after the last one.
    for (int i = 0; i < 3; ++i)
        core->trigger(QStringLiteral("seekBy"), 10);
    clock->advance(599);
    EXPECT_TRUE(engine->seeks.empty());
    clock->advance(1);
    EXPECT_EQ(engine->seeks, (std::vector<qint64>{50000}));

    // The skip prompt seeks at once.
    core->trigger(QStringLiteral("skipTo"), 70000);
    EXPECT_EQ(engine->seeks.back(), 70000);

    // Losing the window's focus does not pause.
    core->setApplicationActive(false);
    EXPECT_TRUE(engine->isPlaying());

    // The next-episode card stays when the user seeks back out of the last ten seconds.
    ASSERT_TRUE(test::waitUntil([&] { return core->hasNextEpisode(); }));
    playTo(92000);
    ASSERT_TRUE(core->showNextEpisodeCountdown());
    playTo(40000);
    EXPECT_TRUE(core->showNextEpisodeCountdown());

    // The next episode is looked up afresh (a new session), as an anime by its genre.
    backend->clearRequests();
    core->trigger(QStringLiteral("nextEpisode"));
    ASSERT_TRUE(test::waitUntil([&] { return !requestsTo("/varavir/api/varavir/session").isEmpty(); }));
    const QJsonObject body = QJsonDocument::fromJson(
        requestsTo("/varavir/api/varavir/session").at(0).toObject().value("body").toString().toUtf8()).object();
    EXPECT_EQ(body.value("season").toInt(), 1);
    EXPECT_EQ(body.value("episode").toInt(), 2);
    const QJsonArray sessions = QJsonDocument::fromJson(control("GET", "/varavir-control/sessions")).array();
    const QString session = sessions.last().toObject().value("sessionId").toString();
    const QString anime = "/varavir/api/varavir/sources/" + session + "/anime";
    EXPECT_TRUE(test::waitUntil([&] { return !requestsTo(anime).isEmpty(); })) << anime.toStdString();
}
