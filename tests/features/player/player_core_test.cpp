// The shared player core over a fake engine and a fake stream lookup (libmpv and the players'
// state machines are not what these tests check), a hand-moved clock, and the real library
// state machine writing real box files in a temporary folder.

#include "core/platform/keep_awake/screen_keep_awake.h"
#include "core/storage/box.h"
#include "core/library/library_bloc.h"
#include "features/player/presentation/core/player_core.h"
#include "features/player/support/fake_player_clock.h"
#include "features/player/support/fake_player_engine.h"
#include "features/player/support/fake_stream_source.h"
#include "features/player/support/library_on_boxes.h"
#include "features/player/support/player_core_parts.h"
#include "l10n/current_catalogue.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

class FakeSettings : public PlayerSettings {
public:
    AudioPreferences audioPreferences() const override { return {QStringLiteral("Hindi"), QStringLiteral("Tamil")}; }
    void rememberAudioLanguage(const QString &language) override { remembered << language; }
    bool pauseOnFocusLoss() const override { return pause; }
    bool pause = true;
    QStringList remembered;
};

PlayableStream stream(const QString &url, int reload = 1, std::optional<qint64> start = std::nullopt,
                      std::optional<int> season = std::nullopt, std::optional<int> episode = std::nullopt)
{
    PlayableStream s;
    s.url = url;
    s.reloadCount = reload;
    s.startPositionMs = start;
    s.title = QStringLiteral("Title");
    s.seasonNumber = season;
    s.episodeNumber = episode;
    s.subtitles = SubtitleSourceList{};
    return s;
}

class PlayerCoreTest : public ::testing::Test, public PlayerCoreParts, public LibraryOnBoxes {
protected:
    void SetUp() override
    {
        openLibrary();
        writeStored(filmId, 42000);
    }
    void TearDown() override
    {
        core.reset();
        closeLibrary();
    }

    void make(PlayerTitle title, PlayerRules rules = {})
    {
        auto ownSource = std::make_unique<FakeStreamSource>();
        source = ownSource.get();
        startCore(std::move(title), *library, std::move(ownSource), std::move(rules), settings);
    }
    static PlayerTitle film(std::optional<qint64> start = std::nullopt)
    {
        PlayerTitle t;
        t.mediaId = filmId;
        t.title = QStringLiteral("Title");
        t.startPositionMs = start;
        return t;
    }
    static PlayerTitle episode(int season, int number)
    {
        PlayerTitle t;
        t.mediaId = seriesId;
        t.mediaType = QStringLiteral("tv");
        t.title = QStringLiteral("Series");
        t.seasonNumber = season;
        t.episodeNumber = number;
        return t;
    }

    void writeStored(int id, qint64 positionMs)
    {
        library->add(LibraryProgressTick{{id, 0.1, positionMs, 120000, std::nullopt, std::nullopt}});
        settle();
    }

    std::shared_ptr<FakeSettings> settings = std::make_shared<FakeSettings>();
    FakeStreamSource *source = nullptr;
};

} // namespace

TEST_F(PlayerCoreTest, StartPositionRuleSeeksOnceTheDurationIsKnownAndShowsTheNotice)
{
    struct Case {
        const char *what;
        std::optional<qint64> start;
        qint64 duration;            // 0: the engine never reports one
        std::optional<qint64> seek; // what the engine is asked to seek to
        qint64 notice;              // the notice says where the picture is
        bool seekDropped = false;   // the engine ends the seek where it played (1.4 s in)
        bool lateReport = false;    // the engine reports the landed position only after the seek ends
    };
    const Case cases[] = {
        {"resume at 1:30", 90000, 120000, 90000, 90000},
        {"resume beyond the end goes to the end", 200000, 120000, 120000, 120000},
        {"no duration within 40 x 50 ms: no seek, no notice", 90000, 0, std::nullopt, 0},
        {"a seek the engine dropped: no notice", 90000, 120000, 90000, 0, true},
        {"the landed position reported after the seek ends", 90000, 120000, 90000, 90000, false, true},
        {"from the start: no seek, no notice", std::nullopt, 120000, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        engine = std::make_shared<FakePlayerEngine>();
        make(film(c.start));
        PlayableStream s = stream(QStringLiteral("https://cdn.example/a.m3u8"), 1, c.start);
        s.headers = {{"Referer", "https://site.example/"}, {"Accept", "video/*"}, {"Bad Name", "x"}};
        source->emitReady(s);
        ASSERT_EQ(engine->opens.size(), 1u);
        // Defaults first; a source header of the same name replaces one; bad ones are dropped.
        const HttpHeaders expected{{"Accept", "video/*"}, {"Accept-Encoding", "identity"}, {"Connection", "keep-alive"},
                                   {"Referer", "https://site.example/"}};
        EXPECT_EQ(engine->opens[0].headers, expected);
        EXPECT_TRUE(core->isLoading());
        engine->autoFinishSeeks = !c.seekDropped && !c.lateReport;
        engine->initialize(0);
        if (c.duration > 0)
            engine->setDuration(c.duration);
        clock->advance(PlayerCore::seekSafelyAttempts * PlayerCore::seekSafelyStepMs);
        if (c.seekDropped) {
            engine->moveTo(1400);
            engine->finishSeek();
            engine->moveTo(1500); // and plays on from there: still no notice
        }
        if (c.lateReport) {
            engine->finishSeek();
            engine->moveTo(*c.seek);
        }
        EXPECT_EQ(engine->seeks.empty() ? std::nullopt : std::optional(engine->seeks.front()), c.seek);
        EXPECT_EQ(core->resumePositionMs(), c.notice);
        EXPECT_TRUE(engine->isPlaying());
        EXPECT_FALSE(core->isLoading());
        core.reset();
    }
}

TEST_F(PlayerCoreTest, ProgressTicksEveryFiveSecondsOfMovementOnlyAfterTheResumeSeekLanded)
{
    engine->autoFinishSeeks = false;
    make(film(90000));
    source->emitReady(stream(QStringLiteral("https://cdn.example/a.m3u8"), 1, 90000));
    engine->initialize(120000);
    ASSERT_EQ(engine->seeks, (std::vector<qint64>{90000}));
    // The engine still reports the start of the stream before the seek lands: no tick at 0.
    engine->moveTo(0);
    playTo(6000);
    EXPECT_FALSE(core->isTrackingProgress());
    EXPECT_EQ(stored(filmId), 42000) << "the resume point must not be overwritten";

    engine->finishSeek();
    EXPECT_TRUE(core->isTrackingProgress());
    struct Step {
        qint64 position;
        qint64 stored;
    };
    const Step steps[] = {
        {90000, 42000}, {94000, 42000}, {95001, 95001}, {99000, 95001}, {100500, 100500},
        {60000, 60000}, // a jump back counts at once
        {56000, 60000},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.position);
        playTo(step.position);
        EXPECT_EQ(stored(filmId), step.stored);
    }

    // Teardown reports the final position, and the library reloads.
    core->close();
    EXPECT_EQ(stored(filmId), 56000);
    EXPECT_TRUE(library->loaded());
}

TEST_F(PlayerCoreTest, TeardownReportsTheFinalPositionOnlyWhenThereIsOne)
{
    struct Case {
        const char *what;
        qint64 duration;
        qint64 position;
        bool switchEngine;
        bool reported;
    };
    const Case cases[] = {
        {"played to 30 s", 120000, 30000, false, true},
        {"closed at position 0", 120000, 0, false, false},
        {"the duration still unknown", 0, 30000, false, false},
        {"switching to another player", 120000, 30000, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        engine = std::make_shared<FakePlayerEngine>();
        make(film());
        source->emitReady(stream(QStringLiteral("https://cdn.example/a.mp4")));
        engine->initialize(c.duration);
        playTo(c.position);
        writeStored(filmId, 42000);
        if (c.switchEngine)
            core->beginEngineSwitch();
        core->close();
        EXPECT_EQ(stored(filmId), c.reported ? c.position : 42000);
        EXPECT_EQ(keepAwake.holders(), 0);
        core.reset();
    }
}

TEST_F(PlayerCoreTest, CountdownOverTheLastTenSecondsStartsTheNextEpisodeOrIsCancelledBySeekingBack)
{
    int gates = 0;
    PlayerRules rules;
    rules.beforeNextEpisode = [&gates]() -> QCoro::Task<> {
        ++gates;
        co_return;
    };
    make(episode(1, 8), rules);
    PlayableStream s = stream(QStringLiteral("https://cdn.example/e8.m3u8"), 1, std::nullopt, 1, 8);
    s.seasonEpisodeCounts = {{1, 8}, {2, 0}, {3, 10}};
    source->emitReady(s);
    engine->initialize(100000);
    ASSERT_EQ(core->nextEpisode(), (EpisodeRef{3, 1}));

    playTo(89000);
    EXPECT_FALSE(core->showNextEpisodeCountdown());
    playTo(90500);
    ASSERT_TRUE(core->showNextEpisodeCountdown());
    EXPECT_EQ(core->nextEpisodeCountdown(), 10);
    clock->advance(3000);
    EXPECT_EQ(core->nextEpisodeCountdown(), 7);

    // Seeking back more than 10 s before the end hides the card for this episode.
    core->seekTo(50000);
    clock->advance(300);
    EXPECT_FALSE(core->showNextEpisodeCountdown());
    playTo(95000);
    EXPECT_FALSE(core->showNextEpisodeCountdown()) << "dismissed until another episode";
    EXPECT_TRUE(source->starts.empty());

    // The next episode's ready state re-arms it; counting to the end starts the one after.
    PlayableStream next = stream(QStringLiteral("https://cdn.example/s3e1.m3u8"), 2, 95000, 3, 1);
    next.seasonEpisodeCounts = s.seasonEpisodeCounts;
    const std::size_t seeks = engine->seeks.size();
    source->emitReady(next);
    EXPECT_EQ(engine->opens.size(), 2u);
    engine->initialize(100000);
    EXPECT_EQ(engine->seeks.size(), seeks) << "another episode starts at 0, whatever the state carries";
    playTo(91000);
    ASSERT_TRUE(core->showNextEpisodeCountdown());
    clock->advance(10000);
    ASSERT_EQ(source->starts.size(), 1u);
    const StreamRequest &request = source->starts.front();
    EXPECT_EQ(request.title.seasonNumber, 3);
    EXPECT_EQ(request.title.episodeNumber, 2);
    EXPECT_EQ(request.title.startPositionMs, 0);
    EXPECT_TRUE(request.isContinuation);
    EXPECT_EQ(request.audio.preferred, "Hindi");
    EXPECT_EQ(request.audio.lastSelected, "Tamil");
    EXPECT_EQ(gates, 1);
    EXPECT_TRUE(core->isLoadingNextEpisode());
    EXPECT_FALSE(engine->isPlaying());

    // While the next episode loads the page writes no final progress.
    writeStored(seriesId, 12345);
    core->close();
    EXPECT_EQ(stored(seriesId), 12345);
}

TEST_F(PlayerCoreTest, FilmsAndLastEpisodesHaveNoNextEpisode)
{
    struct Case {
        const char *what;
        bool series;
        QMap<int, int> counts;
        std::optional<EpisodeRef> next;
    };
    const Case cases[] = {
        {"a film", false, {{1, 8}}, std::nullopt},
        {"next in the season", true, {{1, 10}}, EpisodeRef{1, 9}},
        {"first of the next season", true, {{1, 8}, {2, 10}}, EpisodeRef{2, 1}},
        {"last episode of the last season", true, {{1, 8}}, std::nullopt},
        {"season count unknown", true, {{2, 10}}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nextEpisodeTarget(c.series, 1, 8, c.counts), c.next);
    }
}

TEST_F(PlayerCoreTest, SeekStepsAddUpAndReachTheEngineOnceAfterTheDebounce)
{
    engine->autoFinishSeeks = false;
    make(film());
    source->emitReady(stream(QStringLiteral("https://cdn.example/a.mp4")));
    engine->initialize(100000);
    playTo(40000);
    ASSERT_TRUE(engine->isPlaying());

    // Three presses of +10 s within 400 ms: one seek, 30 s ahead, paused meanwhile.
    for (int press = 0; press < 3; ++press) {
        core->trigger(QStringLiteral("seekBy"), 10);
        clock->advance(150);
    }
    EXPECT_TRUE(engine->seeks.empty());
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_EQ(core->position(), 70000);
    EXPECT_TRUE(core->showSeekForwardIndicator());
    clock->advance(400);
    ASSERT_EQ(engine->seeks, (std::vector<qint64>{70000}));

    // Dragging the scrub bar while that seek runs: only the last target follows it.
    core->seekTo(10000);
    clock->advance(100);
    core->seekTo(20000);
    clock->advance(300);
    EXPECT_EQ(engine->seeks.size(), 1u) << "one seek at a time";
    engine->finishSeek();
    ASSERT_EQ(engine->seeks, (std::vector<qint64>{70000, 20000}));
    engine->finishSeek();
    EXPECT_TRUE(engine->isPlaying()) << "playing again after the last seek";
    EXPECT_FALSE(core->showSeekForwardIndicator());

    // Steps stop at both ends.
    engine->autoFinishSeeks = true;
    playTo(4000);
    core->seekBy(-10);
    EXPECT_EQ(core->position(), 0);
    EXPECT_TRUE(core->showSeekBackIndicator());
    clock->advance(400);
    core->seekBy(200);
    EXPECT_EQ(core->position(), 100000);
}

TEST_F(PlayerCoreTest, AReadyStateReopensOnlyForANewAddressEpisodeOrReloadCount)
{
    make(film());
    source->emitReady(stream(QStringLiteral("https://cdn.example/a.m3u8"), 1));
    engine->initialize(100000);
    playTo(30000);

    struct Case {
        const char *what;
        PlayableStream state;
        std::size_t opens;
        qint64 startedAt;
    };
    const Case cases[] = {
        {"late subtitles for the same stream", stream(QStringLiteral("https://cdn.example/a.m3u8"), 1), 1, 0},
        {"the same address to be tried again", stream(QStringLiteral("https://cdn.example/a.m3u8"), 2), 2, 30000},
        {"another source of the same title", stream(QStringLiteral("https://cdn.example/b.m3u8"), 3), 3, 30000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        engine->seeks.clear();
        source->emitReady(c.state);
        EXPECT_EQ(engine->opens.size(), c.opens);
        if (c.startedAt > 0) {
            engine->initialize(100000);
            EXPECT_EQ(engine->seeks, (std::vector<qint64>{c.startedAt})) << "continues where it stood";
            playTo(30000);
        }
    }

    // "Try another source" of the error view hides it at once and asks the lookup.
    engine->fail(QStringLiteral("decoder"));
    EXPECT_TRUE(core->hasPlaybackError());
    core->trigger(QStringLiteral("tryAnotherSource"));
    EXPECT_FALSE(core->hasPlaybackError());
    EXPECT_TRUE(core->isLoading());
    EXPECT_EQ(source->tryNexts, 1);
    // The lookup's error with no source left shows the view again.
    source->emitFailed();
    EXPECT_TRUE(core->hasPlaybackError());
    EXPECT_FALSE(core->isLoading());
}

TEST_F(PlayerCoreTest, FocusLossPausesKeepsErrorsForTheReturnAndRecoversAfterFifteenMinutes)
{
    make(film());
    source->emitReady(stream(QStringLiteral("https://cdn.example/a.m3u8"), 1));
    engine->initialize(100000);
    playTo(30000);
    ASSERT_EQ(keepAwake.holders(), 1);

    // The setting off: nothing happens.
    settings->pause = false;
    core->setApplicationActive(false);
    EXPECT_TRUE(engine->isPlaying());
    core->setApplicationActive(true);
    settings->pause = true;

    // Paused; an error of the lookup meanwhile is kept and shown on return.
    core->setApplicationActive(false);
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_TRUE(core->isPausedByFocusLoss());
    EXPECT_EQ(keepAwake.holders(), 0) << "released while paused";
    source->emitFailed();
    EXPECT_FALSE(core->hasPlaybackError());
    clock->advance(14 * 60 * 1000 + 59 * 1000);
    core->setApplicationActive(true);
    EXPECT_TRUE(core->hasPlaybackError());
    EXPECT_FALSE(engine->isPlaying()) << "playback is not resumed by itself";

    // An engine error while away is kept the same way.
    source->emitReady(stream(QStringLiteral("https://cdn.example/b.m3u8"), 2));
    engine->initialize(100000);
    playTo(40000);
    core->setApplicationActive(false);
    engine->fail(QStringLiteral("network"));
    EXPECT_FALSE(core->hasPlaybackError());
    core->setApplicationActive(true);
    EXPECT_TRUE(core->hasPlaybackError());

    // Back after 15 minutes: a fresh lookup from the stored position, reopened through the
    // reload count even when it yields the address already loaded.
    source->emitReady(stream(QStringLiteral("https://cdn.example/b.m3u8"), 3));
    engine->initialize(100000);
    playTo(45000);
    core->setApplicationActive(false);
    clock->advance(15 * 60 * 1000);
    core->setApplicationActive(true);
    EXPECT_EQ(core->statusText(), CurrentCatalogue::instance().messages().reconnectingStream());
    EXPECT_TRUE(core->isLoading());
    ASSERT_EQ(source->starts.size(), 1u);
    EXPECT_EQ(source->starts.back().title.startPositionMs, 45000);
    EXPECT_TRUE(source->starts.back().isContinuation);
    const std::size_t opens = engine->opens.size();
    source->emitReady(stream(QStringLiteral("https://cdn.example/b.m3u8"), 4, 45000));
    EXPECT_EQ(engine->opens.size(), opens + 1);
    engine->initialize(100000);
    EXPECT_EQ(engine->seeks.back(), 45000);
}

TEST_F(PlayerCoreTest, KeysPointerAndControlsGoThroughOneActionTable)
{
    make(film());
    source->emitReady(stream(QStringLiteral("https://cdn.example/a.m3u8")));
    engine->initialize(100000);
    playTo(20000);

    struct Case {
        int key;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {Qt::Key_Space, [&] { return !engine->isPlaying(); }},
        {Qt::Key_MediaPlay, [&] { return engine->isPlaying(); }},
        {Qt::Key_Right, [&] { return core->position() == 30000; }},
        {Qt::Key_Left, [&] { return core->position() == 20000; }},
        {Qt::Key_Up, [&] { return qFuzzyCompare(core->volume(), 1.0); }},
        {Qt::Key_Down, [&] { return qFuzzyCompare(core->volume(), 0.95); }},
        {Qt::Key_M, [&] { return core->volume() == 0.0; }},
        {Qt::Key_M, [&] { return qFuzzyCompare(core->volume(), 0.95); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(core->handleKey(c.key));
        EXPECT_TRUE(c.done());
    }
    EXPECT_FALSE(core->handleKey(Qt::Key_Q));
    EXPECT_FALSE(core->trigger(QStringLiteral("noSuchAction")));
    for (const auto &binding : PlayerCore::desktopKeyMap())
        EXPECT_TRUE(core->actionNames().contains(binding.action)) << binding.action.toStdString();

    // Controls hide 4 s after the last activity while playing, and stay while paused.
    EXPECT_TRUE(core->showControls());
    clock->advance(PlayerCore::controlsHideMs);
    EXPECT_FALSE(core->showControls());
    core->trigger(QStringLiteral("tap"));
    EXPECT_TRUE(core->showControls());
    core->trigger(QStringLiteral("playPause"));
    clock->advance(PlayerCore::controlsHideMs * 2);
    EXPECT_TRUE(core->showControls());

    // Aspect ratios cycle back to the video's own after five presses.
    engine->setVideoSize(1440, 1080);
    EXPECT_DOUBLE_EQ(core->pictureAspect(), 4.0 / 3.0);
    const double expected[] = {16.0 / 9.0, 4.0 / 3.0, 7.0 / 3.0, 1.0, 4.0 / 3.0};
    for (double ratio : expected) {
        core->trigger(QStringLiteral("cycleAspectRatio"));
        EXPECT_DOUBLE_EQ(core->pictureAspect(), ratio);
    }
    EXPECT_FALSE(core->pictureStretched());

    // Back: paused, controls gone, the route popped after 300 + 50 ms; nothing acts meanwhile.
    int leaves = 0;
    QObject::connect(core.get(), &PlayerCore::leaveRequested, [&] { ++leaves; });
    core->trigger(QStringLiteral("playPause"));
    EXPECT_TRUE(core->handleKey(Qt::Key_Escape));
    EXPECT_TRUE(core->isExiting());
    EXPECT_FALSE(engine->isPlaying());
    const qint64 position = core->position();
    const double volume = core->volume();
    core->seekBy(10);
    core->increaseVolume();
    EXPECT_EQ(core->position(), position);
    EXPECT_EQ(core->volume(), volume);
    clock->advance(349);
    EXPECT_EQ(leaves, 0);
    clock->advance(1);
    EXPECT_EQ(leaves, 1);
}

TEST_F(PlayerCoreTest, ChoicesRememberTheAudioLanguageTheyName)
{
    make(film());
    source->emitReady(stream(QStringLiteral("https://cdn.example/a.m3u8")));
    engine->initialize(100000);
    playTo(12000);
    source->chosenLanguage = QStringLiteral("Hindi");
    core->trigger(QStringLiteral("selectQuality"), 1);
    source->chosenLanguage.reset();
    core->trigger(QStringLiteral("selectSource"), 0);
    ASSERT_EQ(source->choices.size(), 2u);
    EXPECT_EQ(source->choices[0].choice, StreamSource::Choice::Quality);
    EXPECT_EQ(source->choices[0].index, 1);
    EXPECT_EQ(source->choices[0].positionMs, 12000);
    EXPECT_EQ(settings->remembered, QStringList{"Hindi"});
}

TEST_F(PlayerCoreTest, FullScreenIsGivenBackWhenThePageCloses)
{
    QWindow window;
    window.resize(640, 360);
    window.show();
    window.setFlag(Qt::WindowStaysOnTopHint, false);
    make(film());
    core->setWindow(&window);
    core->trigger(QStringLiteral("toggleFullScreen"));
    EXPECT_TRUE(window.windowStates().testFlag(Qt::WindowFullScreen));
    window.setFlag(Qt::WindowStaysOnTopHint, true);
    core->close();
    EXPECT_FALSE(window.windowStates().testFlag(Qt::WindowFullScreen));
    EXPECT_FALSE(window.flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(PlayerCoreTest, AStreamThatCannotOpenShowsTheErrorOrTriesTheNextSource)
{
    // A downloaded file goes to the engine as a file, never as an address with headers.
    make(film());
    PlayableStream offline = stream(QStringLiteral("/home/user/Documents/media/film.mp4"));
    offline.localFile = true;
    offline.headers = {{"Referer", "https://site.example/"}};
    source->emitReady(offline);
    ASSERT_EQ(engine->opens.size(), 1u);
    EXPECT_EQ(engine->opens[0].formatHint, "file");
    EXPECT_TRUE(engine->opens[0].headers.empty());

    // MovieBox: the error view.
    engine = std::make_shared<FakePlayerEngine>();
    engine->acceptOpen = false;
    make(film());
    source->emitReady(stream(QStringLiteral("file:///etc/passwd")));
    EXPECT_TRUE(core->hasPlaybackError());
    EXPECT_FALSE(core->isLoading());
    EXPECT_EQ(source->tryNexts, 0);

    // Rules of a player that moves on by itself: a notice and the next source, also when
    // the opening does not initialise within its watchdog.
    engine = std::make_shared<FakePlayerEngine>();
    PlayerRules rules;
    rules.onLoadFailure = PlayerRules::LoadFailure::TryNext;
    rules.loadFailureNotice = [] { return QStringLiteral("next"); };
    rules.loadWatchdogMs = 30000;
    make(film(), rules);
    source->emitReady(stream(QStringLiteral("https://cdn.example/slow.m3u8")));
    clock->advance(29999);
    EXPECT_EQ(source->tryNexts, 0);
    clock->advance(1);
    EXPECT_EQ(source->tryNexts, 1);
    EXPECT_EQ(core->notice(), "next");
    EXPECT_FALSE(core->hasPlaybackError());
}
