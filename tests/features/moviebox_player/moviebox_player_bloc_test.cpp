// The MovieBox player's state machine over the real repository and the stand-in backend.

#include "features/moviebox_player/presentation/moviebox_player_bloc.h"

#include "features/moviebox_player/source_player_test_env.h"

#include <QPointer>

using namespace velmora;
using namespace std::chrono_literals;

namespace {

// The address is built from provider and quality, so two sources that differ in either one also
// differ in address.
MovieBoxSource source(const char *provider, const char *quality)
{
    MovieBoxSource s;
    s.provider = QString::fromLatin1(provider);
    s.quality = QString::fromLatin1(quality);
    s.url = QStringLiteral("https://cdn.example/") + s.provider + s.quality;
    return s;
}

// The text goes into both the language name and the track name, so a test can see that merging
// numbers the two alike.
SubtitleSource track(const char *id, const char *language, const char *name)
{
    SubtitleSource t;
    t.id = QString::fromLatin1(id);
    t.language = QString::fromLatin1(language);
    t.languageName = QString::fromLatin1(name);
    t.name = QString::fromLatin1(name);
    return t;
}

// Season and episode stay empty for films. The start position is a fixed 42000 ms, a value the
// tests look for later to see that it survives source changes.
MovieBoxPlayerInitializeRequested start(int id, const char *type = "movie", std::optional<int> season = std::nullopt,
                                        std::optional<int> episode = std::nullopt)
{
    MovieBoxPlayerInitializeRequested event;
    event.mediaId = id;
    event.mediaType = QString::fromLatin1(type);
    event.title = QStringLiteral("Title %1").arg(id);
    event.seasonNumber = season;
    event.episodeNumber = episode;
    event.startPositionMs = 42000;
    return event;
}

class MovieBoxPlayerBlocTest : public test::SourcePlayerTest {
protected:
    void SetUp() override
    {
        SourcePlayerTest::SetUp();
        repository = std::make_shared<MovieBoxStreamingRepository>(ApiClient::create(),
                                                                   std::make_shared<SubtitleCacheService>());
        bloc = makeBloc<MovieBoxPlayerBloc>(repository);
        log = std::make_unique<test::StateLog<MovieBoxPlayerBloc>>(*bloc);
    }
    void TearDown() override
    {
        // Tear-down runs against the order of set-up: the log was built on the bloc, so it goes
        // first, then the bloc, then the base fixture.
        log.reset();
        bloc.reset();
        SourcePlayerTest::TearDown();
    }
    // Null in any state but ready. The tests call it again after each event instead of holding on
    // to an earlier pointer.
    const MovieBoxPlayerReady *ready() const { return bloc->stateAs<MovieBoxPlayerReady>(); }
    // Checks that the state is ready before it calls the test function, so that function can use
    // its argument without a null check.
    bool waitReadyWith(const std::function<bool(const MovieBoxPlayerReady &)> &test)
    {
        return test::waitUntil([&] { return ready() && test(*ready()); });
    }
    // Reads the source from the data shared by the states, and gives an empty string when no
    // source is chosen.
    QString currentUrl() const { return bloc->base().currentSource ? bloc->base().currentSource->url : QString(); }

    std::shared_ptr<MovieBoxStreamingRepository> repository;
    std::shared_ptr<MovieBoxPlayerBloc> bloc;
    std::unique_ptr<test::StateLog<MovieBoxPlayerBloc>> log;
};

} // namespace

// Rank decides first and quality only breaks ties. With "Original Language" preferred, the
// original track at 720p comes before Hindi at 1080p.
TEST(MovieBoxOrdering, PreferenceRankThenQuality)
{
    struct Case {
        const char *preference;
        std::vector<std::pair<const char *, const char *>> in;
        std::vector<const char *> out; // provider + quality of each, in order
    };
    // The match is on part of the provider's name: "Hindi" also finds "Hindi Dub", and "Original",
    // "Original Track" and "Original Audio" all count as original audio. An empty preference puts
    // original audio first too. "HD 720" and "720p" both read as 720, so B stays ahead of D.
    const Case cases[] = {
        {"Original Language", {{"Hindi", "1080p"}, {"Original Audio", "720p"}}, {"Original Audio720p", "Hindi1080p"}},
        {"Hindi", {{"Original Audio", "1080p"}, {"Hindi Dub", "480p"}}, {"Hindi Dub480p", "Original Audio1080p"}},
        // Preferred language, then original audio, then the rest.
        {"Hindi", {{"English", "1080p"}, {"Original", "360p"}, {"Hindi", "240p"}}, {"Hindi240p", "Original360p", "English1080p"}},
        // Equal ranks: the larger number first, no number last, equal numbers in answer order.
        {"Original Language", {{"A", "auto"}, {"B", "720p"}, {"C", "1080p"}, {"D", "HD 720"}}, {"C1080p", "B720p", "DHD 720", "Aauto"}},
        {"", {{"Hindi", "480"}, {"Original Track", "360"}}, {"Original Track360", "Hindi480"}},
    };
    for (const Case &c : cases) {
        QList<MovieBoxSource> sources;
        for (const auto &[provider, quality] : c.in)
            sources << source(provider, quality);
        QStringList got;
        for (const MovieBoxSource &s : MovieBoxPlayerBloc::orderSources(sources, QString::fromLatin1(c.preference)))
            got << s.provider + s.quality;
        QStringList want;
        for (const char *w : c.out)
            want << QString::fromLatin1(w);
        EXPECT_EQ(got, want) << c.preference;
    }
    // Fourteen digits don't fit a 32-bit int. The result is 0 and not a number cut down to fit,
    // which could place the source anywhere in the order.
    EXPECT_EQ(MovieBoxPlayerBloc::qualityNumber("99999999999999p"), 0); // unreadable
}

TEST(MovieBoxSubtitles, SharedLanguagesAreNumberedAndGrouped)
{
    // Language codes are compared trimmed and without regard to case, so "EN " joins "en". e2 has
    // no code and forms a group of its own, and s3 has no name, so its label is made from the
    // code.
    const SubtitleSourceList embedded{track("e1", "en", "English"), track("e2", "", "Deutsch")};
    const SubtitleSourceList server{track("s1", "fr", "French"), track("s2", "EN ", "English"),
                                    track("s3", "en", ""), track("s4", "fr", "French")};
    const SubtitleSourceList merged = MovieBoxPlayerBloc::mergeSubtitles(embedded, server);
    // Each label shows id, language name and track name, so one comparison covers the order, the
    // numbering and both text fields.
    QStringList labels;
    for (const SubtitleSource &t : merged)
        labels << t.id + ":" + t.languageName + "/" + t.name;
    // English sits in both lists and is numbered; French only on the server keeps its labels,
    // repeated names included; groups follow the first appearance of their language.
    EXPECT_EQ(labels, (QStringList{"e1:English (1)/English (1)", "s2:English (2)/English (2)", "s3:en (3)/en (3)",
                                   "e2:Deutsch/Deutsch", "s1:French/French", "s4:French/French"}));
    EXPECT_TRUE(MovieBoxPlayerBloc::mergeSubtitles({}, {}).isEmpty());
}

TEST_F(MovieBoxPlayerBlocTest, FilmStartsWithTheBestSourceAndMergesSubtitlesLater)
{
    bloc->add(start(550));
    ASSERT_TRUE(log->waitForCount(1));
    // The first state must already name the step and the server, because the screen shows it while
    // the streams are being looked up.
    const auto *resolving = std::get_if<MovieBoxPlayerResolving>(&log->states().front());
    ASSERT_NE(resolving, nullptr);
    EXPECT_EQ(resolving->statusKey, PlayerStatusKey::fetchingSourceStreams);
    EXPECT_EQ(resolving->serverName, "Server 1");

    // Original audio first (the default preference), the service's subtitles merged in later.
    ASSERT_TRUE(waitReadyWith([](const MovieBoxPlayerReady &r) { return r.subtitles.size() == 6; }));
    // The copy keeps the first ready state for comparison with the merged one. It has the stream
    // but need not have all subtitles, since playback doesn't wait for the subtitle service.
    const MovieBoxPlayerReady first = log->all<MovieBoxPlayerReady>().front();
    EXPECT_EQ(first.url, backend->baseUrl() + "/media/hls/master.m3u8?title=550-0-0");
    EXPECT_EQ(first.headers.value("User-Agent"), "Velmora stand-in");
    EXPECT_EQ(first.startPositionMs, 42000);
    EXPECT_EQ(first.title, "Title 550");
    ASSERT_EQ(first.sources.size(), 3);
    // The answer lists Hindi first, as the repository test shows. Finding it at index 1 proves
    // that the bloc has sorted the sources.
    EXPECT_EQ(first.sources[1].provider, "Hindi");

    const MovieBoxPlayerReady &merged = *ready();
    EXPECT_EQ(merged.url, first.url);
    EXPECT_EQ(merged.reloadCount, first.reloadCount); // same stream: the screen keeps it open
    QStringList labels;
    for (const SubtitleSource &t : merged.subtitles)
        labels << t.languageName;
    // Two tracks came with the streams and four from the service, which makes six. English is in
    // both lists and is numbered 1 to 3. The track without a language keeps its empty name and its
    // place before the service's other languages.
    EXPECT_EQ(labels, (QStringList{"English (1)", "English (2)", "English (3)", "", "Spanish", "French"}));
    EXPECT_TRUE(merged.seasonEpisodeCounts.isEmpty());
    EXPECT_EQ(requestsTo("/tmdb/3/tv").size(), 0); // a film asks for no seasons

    // What the screens read.
    EXPECT_TRUE(bloc->isReady());
    EXPECT_EQ(bloc->url(), first.url);
    // The index refers to the sorted list, so 0 is the best source and not the first one in the
    // answer.
    EXPECT_EQ(bloc->currentSourceIndex(), 0);
    EXPECT_EQ(bloc->sourceList().size(), 3);
    EXPECT_EQ(bloc->subtitleList().size(), 6);
    EXPECT_EQ(bloc->headers().value("Referer").toString(), backend->baseUrl() + "/moviebox/");
}

// Title 904 has three sources and each gets two tries, so the sixth failure has nothing left to
// play and ends in the error state.
TEST_F(MovieBoxPlayerBlocTest, RetriesOnceThenWalksOnToTheEnd)
{
    bloc->add(start(904));
    ASSERT_TRUE(waitReadyWith([](const MovieBoxPlayerReady &) { return true; }));
    const QString a = currentUrl();
    ASSERT_TRUE(a.endsWith("n=1"));
    // Later checks count up from this value, so the test doesn't depend on where the counter
    // starts.
    int reloads = ready()->reloadCount;

    // Reports one failure and checks the state right after it, with no wait, so the bloc must move
    // on before the call returns. The start position must stay 42000 through each retry and each
    // change of source.
    const auto failAndExpect = [&](const char *suffix) {
        bloc->playbackFailedRequested();
        ASSERT_NE(ready(), nullptr) << suffix;
        EXPECT_TRUE(currentUrl().endsWith(QString::fromLatin1(suffix))) << suffix;
        EXPECT_EQ(ready()->reloadCount, ++reloads) << "the screen must reopen even the same address";
        EXPECT_EQ(ready()->startPositionMs, 42000);
    };
    failAndExpect("n=1"); // the same stream once more
    failAndExpect("n=2");
    failAndExpect("n=2");
    failAndExpect("n=3");
    failAndExpect("n=3");
    bloc->playbackFailedRequested();
    const auto *error = bloc->stateAs<MovieBoxPlayerError>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->failureCause, PlayerFailureCause::none);
    // The error state keeps the last source and the full list, so the viewer can still pick a
    // source by hand, as the next step does.
    ASSERT_TRUE(error->currentSource.has_value());
    EXPECT_TRUE(error->currentSource->url.endsWith("n=3"));
    EXPECT_EQ(error->sources.size(), 3);

    // Picked again by hand, a given-up stream plays; one more failure gives it up at once.
    bloc->changeSourceRequested(2, 5000);
    ASSERT_NE(ready(), nullptr);
    // A switch by hand brings its own position, which replaces the 42000 from the start event.
    EXPECT_EQ(ready()->startPositionMs, 5000);
    bloc->playbackFailedRequested();
    EXPECT_TRUE(bloc->stateIs<MovieBoxPlayerError>());
    // The whole walk, retries and manual switch included, works on the list from one lookup.
    EXPECT_EQ(requestsTo("/moviebox/api/moviebox/streams").size(), 1);
}

TEST_F(MovieBoxPlayerBlocTest, ManualSwitchPastUnfailedStreamsEndsAtTheLast)
{
    bloc->add(start(904));
    ASSERT_TRUE(waitReadyWith([](const MovieBoxPlayerReady &) { return true; }));
    // Index 2 is the last source, and n=1 and n=2 have not failed. The first failure below repeats
    // n=3 and the second ends in the error state, because the search only goes forward.
    bloc->changeSourceRequested(2, 1000);
    ASSERT_TRUE(currentUrl().endsWith("n=3"));
    bloc->playbackFailedRequested();
    bloc->playbackFailedRequested();
    // The search never goes back to the start of the list.
    EXPECT_TRUE(bloc->stateIs<MovieBoxPlayerError>());

    // A source that is not listed is ignored.
    const auto before = log->states().size();
    bloc->add(MovieBoxPlayerChangeSourceRequested{source("Nobody", "1p"), 0});
    // Ignored means that no state is emitted at all, not even a copy of the current one, so the
    // count must not move.
    EXPECT_EQ(log->states().size(), before);
}

// For title 902 no stream has an address, so the source list is empty. With nothing to repeat or
// move on to, a reported failure starts the lookup afresh and so serves as a retry.
TEST_F(MovieBoxPlayerBlocTest, AnErrorWithoutSourcesLooksThemUpAgain)
{
    bloc->add(start(902));
    ASSERT_TRUE(test::waitUntil([&] { return bloc->stateIs<MovieBoxPlayerError>(); }));
    EXPECT_EQ(bloc->stateAs<MovieBoxPlayerError>()->failureCause, PlayerFailureCause::none);
    EXPECT_TRUE(bloc->errorMessage().isEmpty()) << "nothing failed: there was nothing to play";
    EXPECT_TRUE(bloc->base().sources.isEmpty());

    bloc->playbackFailedRequested();
    // Waits for the second request first. The bloc was already in the error state, so the check
    // for an error alone could pass on the old one.
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo("/moviebox/api/moviebox/streams").size() == 2; }));
    ASSERT_TRUE(test::waitUntil([&] { return bloc->stateIs<MovieBoxPlayerError>(); }));
    // One resolving state per lookup shows that the retry went through the same start as the first
    // attempt.
    EXPECT_EQ(log->all<MovieBoxPlayerResolving>().size(), 2u);

    // Before any start, requests are ignored.
    auto idle = makeBloc<MovieBoxPlayerBloc>(repository);
    // No media has been given yet, so there is nothing to look up and no list to choose from. Both
    // events must leave the initial state as it is.
    idle->playbackFailedRequested();
    idle->add(MovieBoxPlayerChangeSourceRequested{source("A", "1"), 0});
    EXPECT_TRUE(idle->stateIs<MovieBoxPlayerInitial>());
}

TEST_F(MovieBoxPlayerBlocTest, NextEpisodeDropsEverythingOfThePreviousStart)
{
    // The first episode's streams answer late, after the second episode has started.
    faultFor("/moviebox/api/moviebox/streams", 0, 800);
    bloc->add(start(1399, "tv", 1, 1));
    // Makes sure the first episode's request has reached the backend, and so has taken the delay,
    // before the second episode starts.
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo("/moviebox/api/moviebox/streams").size() == 1; }));
    bloc->add(start(1399, "tv", 1, 2));

    // Season counts and subtitles arrive apart from the streams, so the test waits for both and
    // has all three kinds of answer for episode 2.
    ASSERT_TRUE(waitReadyWith([](const MovieBoxPlayerReady &r) {
        return !r.seasonEpisodeCounts.isEmpty() && r.subtitles.size() == 6;
    }));
    // A condition that is never true turns the wait into a pause. 1200 ms is longer than the 800
    // ms delay, so the old answer has time to come in.
    test::waitUntil([] { return false; }, 1200ms); // let the late answer arrive
    // Looks at each ready state in the log and not just the last, so an old answer that showed for
    // a moment would still fail the test.
    for (const auto &r : log->all<MovieBoxPlayerReady>()) {
        EXPECT_TRUE(r.url.contains("title=1399-1-2")) << r.url.toStdString();
        EXPECT_EQ(r.episodeNumber, 2);
    }
    EXPECT_TRUE(ready()->url.contains("title=1399-1-2"));
    EXPECT_EQ(ready()->seasonEpisodeCounts, (QMap<int, int>{{1, 10}, {2, 10}, {3, 10}}));
    // This form of the map has text keys, so season 2 is looked up as "2".
    EXPECT_EQ(bloc->seasonEpisodeCountMap().value("2").toInt(), 10);
}

TEST_F(MovieBoxPlayerBlocTest, ClosingCancelsTheRunningSubtitleFetch)
{
    // Title 204 has an empty subtitle list: the fetch would retry for about nine seconds.
    bloc->add(start(204));
    ASSERT_TRUE(waitReadyWith([](const MovieBoxPlayerReady &) { return true; }));
    // Becomes null when the bloc is destroyed, so the test can follow its end without keeping it
    // alive.
    QPointer<MovieBoxPlayerBloc> watched(bloc.get());
    log.reset();
    bloc.reset(); // closes it; it deletes itself once nothing runs
    // The pauses of a full fetch add up to 200 + 400 + ... + 1800 = 9000 ms. Going away within
    // 1500 ms is possible only if the close cuts the fetch short.
    EXPECT_TRUE(test::waitUntil([&] { return watched.isNull(); }, 1500ms));
    // One request sent just before the close may reach the backend after this count; a fetch
    // that went on would add several in this time (its pauses grow by 200 ms).
    const auto asked = requestsTo("/subtitles/movie/204").size();
    test::waitUntil([] { return false; }, 2500ms);
    // The count may grow by the one request already on its way, so the check is an upper limit and
    // not an exact number.
    EXPECT_LE(requestsTo("/subtitles/movie/204").size(), asked + 1);
}
