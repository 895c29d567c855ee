// The players' own subtitles against the stand-in backend's subtitle files and track lists:
// the file of the shown track, the cue of a position, the remembered choice, the lists some
// sources point at, and the appearance with its debounced save, in real box files.

#include "core/playback/subtitle_cache_service.h"
#include "core/storage/box.h"
#include "features/player/presentation/core/player_subtitles.h"
#include "features/player/presentation/core/subtitle_track_list.h"
#include "features/player/support/fake_player_clock.h"
#include "support/test_support.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

const QByteArray boxKey(32, '\x29');

StandInBackend &backend()
{
    static StandInBackend instance;
    return instance;
}

SubtitleSource track(const QString &id, const QString &language, const QString &file)
{
    SubtitleSource t;
    t.id = id;
    t.provider = QStringLiteral("opensubs");
    t.language = language;
    t.languageName = language.toUpper();
    t.name = t.languageName;
    t.url = backend().baseUrl() + QStringLiteral("/subtitles/files/") + file;
    return t;
}

PlaybackBoxOpener openBox(const char *name)
{
    return [name]() -> QCoro::Task<BoxPtr> { co_return BoxStore::box(QString::fromLatin1(name)); };
}

int requestsTo(const QString &path)
{
    int count = 0;
    for (const QJsonValue &r : backend().requests())
        count += r.toObject().value(QStringLiteral("path")).toString() == path;
    return count;
}

class PlayerSubtitlesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BoxStore::resetForTests(dir.filePath(QStringLiteral("boxes")));
        for (const char *name : {SubtitleSelectionService::boxName, SubtitleStyleSettings::boxName})
            await(BoxStore::openBox(QString::fromLatin1(name), std::make_shared<const BoxCipher>(boxKey)));
        SubtitleFileCacheService::instance().clear();
        backend().clearRequests();
        backend().clearFaults();
        selection = std::make_shared<SubtitleSelectionService>(openBox(SubtitleSelectionService::boxName));
    }
    void TearDown() override { BoxStore::resetForTests(dir.filePath(QStringLiteral("boxes"))); }

    std::unique_ptr<PlayerSubtitles> make()
    {
        auto subtitles = std::make_unique<PlayerSubtitles>(
            clock, selection, openBox(SubtitleStyleSettings::boxName),
            [](const QString &) { return HttpHeaders{{"Accept", "*/*"}, {"X-Player", "test"}}; });
        subtitles->start();
        return subtitles;
    }
    BoxValue storedStyle() const
    {
        return BoxStore::box(QString::fromLatin1(SubtitleStyleSettings::boxName))->get(QStringLiteral("current"));
    }

    QTemporaryDir dir;
    std::shared_ptr<FakePlayerClock> clock = std::make_shared<FakePlayerClock>();
    std::shared_ptr<SubtitleSelectionService> selection;
};

} // namespace

TEST_F(PlayerSubtitlesTest, TheShownTracksFileGivesTheCueOfThePositionMinusTheOffset)
{
    auto subtitles = make();
    subtitles->setTracks({track("en", "en", "en.srt"), track("es", "es", "es.vtt")});
    EXPECT_EQ(subtitles->selectedIndex(), -1) << "nothing remembered: off";

    subtitles->select(0);
    ASSERT_TRUE(waitUntil([&] { return !subtitles->cues().isEmpty(); }));
    QJsonArray sent;
    ASSERT_TRUE(waitUntil([&] { return (sent = backend().requests()).size() == 1; })) << sent.size();
    EXPECT_EQ(sent[0].toObject().value("headers").toObject().value("x-player").toString(), "test");

    struct Case {
        int offsetMs;
        qint64 position;
        QString text;
    };
    const Case cases[] = {
        {0, 1000, "Hello there"}, // the bold tags are gone
        {0, 3000, "Hello there"}, // the end is included
        {0, 3200, ""},
        {0, 4000, "Second line one\nSecond line two"},
        {2000, 2400, ""},          // shown later by the offset
        {2000, 2600, "Hello there"},
        {-1000, 2600, "Second line one\nSecond line two"}, // and earlier
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        subtitles->updateStyle(subtitles->style().copyWith({.offsetMs = c.offsetMs}));
        EXPECT_EQ(subtitles->textAt(c.position), c.text);
    }

    // Switching track fetches the other file; switching back finds it in the file cache.
    subtitles->select(1);
    // Its cues, not the English ones still shown while it loads.
    ASSERT_TRUE(waitUntil([&] { return subtitles->loadedUrl() && subtitles->loadedUrl()->endsWith("es.vtt") && subtitles->textAt(1000) == "Hola"; }));
    subtitles->select(0);
    ASSERT_TRUE(waitUntil([&] { return subtitles->cues().size() == 2 && subtitles->textAt(1000) == "Hello there"; }));
    EXPECT_TRUE(waitUntil([&] { return backend().requests().size() == 2; })) << backend().requests().size();

    // Off clears the cues.
    subtitles->select(-1);
    EXPECT_TRUE(subtitles->cues().isEmpty());
    EXPECT_FALSE(subtitles->loadedUrl());
}

TEST_F(PlayerSubtitlesTest, AFailedFetchClearsTheCuesAndIsAskedAgainAfterAPause)
{
    auto subtitles = make();
    subtitles->setTracks({track("en", "en", "en.srt")});
    backend().setFault(QStringLiteral("/subtitles/files/en.srt"), 500);
    subtitles->select(0);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("/subtitles/files/en.srt") == 1 && !subtitles->loadedUrl(); }));
    EXPECT_TRUE(subtitles->cues().isEmpty()) << "an error answer is no file";

    backend().clearFaults();
    subtitles->sync();
    subtitles->sync();
    EXPECT_FALSE(subtitles->loadedUrl()) << "not asked again at once";
    clock->advance(PlayerSubtitles::refetchAfterMs);
    subtitles->sync();
    ASSERT_TRUE(waitUntil([&] { return !subtitles->cues().isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return requestsTo("/subtitles/files/en.srt") == 2; })) << requestsTo("/subtitles/files/en.srt");
}

TEST_F(PlayerSubtitlesTest, TheChoiceIsRememberedAcrossTitlesAndOffForgetsIt)
{
    {
        auto subtitles = make();
        subtitles->setTracks({track("en", "en", "en.srt"), track("es", "es", "es.vtt")});
        subtitles->select(1);
    }
    ASSERT_TRUE(waitUntil([&] { return selection->preference() && selection->preference()->id == "es"; }));
    // A new service reads the choice back from the box, and a new list shows it.
    selection = std::make_shared<SubtitleSelectionService>(openBox(SubtitleSelectionService::boxName));
    auto next = make();
    ASSERT_TRUE(waitUntil([&] { return selection->isLoaded(); }));
    next->setTracks({track("fr", "fr", "en.srt"), track("es", "es", "es.vtt")});
    EXPECT_EQ(next->selectedIndex(), 1);

    next->select(-1);
    ASSERT_TRUE(waitUntil([&] { return !selection->preference(); }));
    next->setTracks({track("es", "es", "es.vtt")});
    EXPECT_EQ(next->selectedIndex(), -1);
}

TEST_F(PlayerSubtitlesTest, StyleChangesAreSavedOnceAfterTheBurstAndFlushedOnClose)
{
    auto subtitles = make();
    subtitles->loadStyle();
    ASSERT_TRUE(waitUntil([&] { return subtitles->style().fontSize == 20; }));
    EXPECT_EQ(subtitles->style().bottomOffset, 70) << "nothing stored: the TV values on every device";

    subtitles->updateStyle(subtitles->style().copyWith({.fontSize = 24}));
    clock->advance(300);
    subtitles->updateStyle(subtitles->style().copyWith({.fontSize = 28}));
    clock->advance(399);
    EXPECT_FALSE(storedStyle().isMap());
    clock->advance(1);
    ASSERT_TRUE(waitUntil([&] { return storedStyle().value("fontSize").toDouble() == 28; }));

    // A change just before the page closes is written, not lost.
    subtitles->updateStyle(subtitles->style().copyWith({.offsetMs = 2000}));
    clock->advance(100);
    subtitles->close();
    ASSERT_TRUE(waitUntil([&] { return storedStyle().value("offsetMs").toInt() == 2000; }));
    auto again = make();
    again->loadStyle();
    ASSERT_TRUE(waitUntil([&] { return again->style().offsetMs == 2000; }));
    EXPECT_EQ(again->style().fontSize, 28);
}

TEST_F(PlayerSubtitlesTest, TrackListsJoinTheKeptTracksOfTheEpisodeAfterTheirRetries)
{
    const QString list = QStringLiteral("/varavir/api/varavir/subtitles/s1/p1");
    auto subtitles = make();
    subtitles->beginStream(false);
    backend().setFault(list, 500);
    subtitles->loadTrackList(backend().baseUrl() + list, {{"Accept", "application/json"}}, backend().baseUrl() + "/",
                             2, 5);
    // The retry's pauses pass on the test's clock.
    const auto passing = [&](const std::function<bool()> &done) {
        return waitUntil([&] {
            clock->advance(20);
            return done();
        });
    };
    ASSERT_TRUE(passing([&] { return requestsTo(list) == 2; }));
    backend().clearFaults();
    ASSERT_TRUE(passing([&] { return subtitles->tracks().size() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return requestsTo(list) == 3; })) << requestsTo(list);
    const SubtitleSource &en = subtitles->tracks().at(0);
    EXPECT_EQ(en.url, backend().baseUrl() + "/subtitles/files/en.srt") << "relative to the origin";
    EXPECT_EQ(en.provider, "varavir");
    EXPECT_EQ(en.format, "vtt");
    EXPECT_EQ(en.season, 2);
    EXPECT_EQ(en.episode, 5);

    // Another source of the same episode: its tracks with codes already kept are not added.
    subtitles->beginStream(true);
    subtitles->loadTrackList(backend().baseUrl() + list, {}, backend().baseUrl(), 2, 5);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(list) == 4; }));
    EXPECT_EQ(subtitles->tracks().size(), 2);

    // A load overtaken by a new episode is dropped.
    backend().setFault(list, 0, 300);
    subtitles->loadTrackList(backend().baseUrl() + list, {}, backend().baseUrl(), 2, 5);
    subtitles->beginStream(false);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(list) == 5; }));
    waitUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_TRUE(subtitles->tracks().isEmpty());
}

TEST_F(PlayerSubtitlesTest, TrackListsAreReadLeniently)
{
    const QJsonObject body = QJsonDocument::fromJson(R"({"tracks": [
        {"code": "en", "label": "English", "lang": "en", "url": "/subs/en.vtt"},
        {"code": "de", "url": "https://cdn.example/de.vtt"},
        {"code": "x", "label": "Blank", "url": " "},
        "not a track",
        {"code": 7, "label": "English", "lang": "EN", "url": "/subs/en2.vtt"},
        {"code": "fr", "label": "French", "lang": "fr", "url": "/subs/fr.vtt"}
    ]})").object();
    const SubtitleSourceList parsed = SubtitleTrackList::parse(body, QStringLiteral("https://embed.example/"), 1, 2);
    ASSERT_EQ(parsed.size(), 4);
    EXPECT_EQ(parsed[0].url, "https://embed.example/subs/en.vtt");
    EXPECT_EQ(parsed[1].languageName, "de") << "no label: the code";
    EXPECT_EQ(parsed[1].language, "de") << "no lang: the code";
    EXPECT_EQ(parsed[2].id, "7");

    // One language together, numbered; other languages keep their names.
    const SubtitleSourceList offered = SubtitleTrackList::consolidate(parsed);
    ASSERT_EQ(offered.size(), 4);
    EXPECT_EQ(offered[0].languageName, "English 1");
    EXPECT_EQ(offered[0].name, "English");
    EXPECT_EQ(offered[1].languageName, "English 2");
    EXPECT_EQ(offered[1].name, "English 2");
    EXPECT_EQ(offered[1].id, "7") << "ids stay, so a remembered choice is found again";
    EXPECT_EQ(offered[2].languageName, "de");
    EXPECT_EQ(offered[3].languageName, "French");

    EXPECT_TRUE(SubtitleTrackList::parse(QJsonDocument::fromJson(R"({"tracks": {}})").object(), {}, {}, {}).isEmpty());
}
