// The HLS master read as soon as a lookup finds its stream, against the stand-in backend's
// master over real HTTP; and the player core that opens the stream with that reading.

#include "core/library/library_bloc.h"
#include "features/player/presentation/core/hls_master_read_ahead.h"
#include "features/player/presentation/core/player_core.h"
#include "features/player/support/fake_stream_source.h"
#include "features/player/support/library_on_boxes.h"
#include "features/player/support/player_core_parts.h"
#include "support/test_support.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;
using namespace std::chrono_literals;

namespace {

// The stand-in this program's tests read the master from.
StandInBackend &masterServer()
{
    static StandInBackend backend;
    return backend;
}

const QString masterPath = QStringLiteral("/media/hls/master.m3u8");

int masterRequests()
{
    return int(masterServer().requestsTo(masterPath).size());
}

// A header of the first request for the master, by its name in any case.
QString sentHeader(const QString &name)
{
    const QJsonObject headers = masterServer().requestsTo(masterPath).first().toObject().value("headers").toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    return {};
}

PlayableStream hlsStream()
{
    PlayableStream stream;
    stream.url = masterServer().baseUrl() + masterPath;
    stream.hls = true;
    stream.reloadCount = 1;
    stream.title = QStringLiteral("Title");
    stream.subtitles = SubtitleSourceList{};
    return stream;
}

// A lookup's state machine stands in as a plain object: the reading lives as long as it.
struct Lookup {
    std::unique_ptr<QObject> lookup = std::make_unique<QObject>();
    FakeStreamSource *source = nullptr;

    Lookup()
    {
        auto follower = std::make_unique<FakeStreamSource>();
        source = follower.get();
        HlsMasterReadAhead::follow(std::move(follower), *lookup);
    }
};

// A player's stream source as the lookup's follower gets it: over the lookup it follows.
class LookupSource : public FakeStreamSource {
public:
    explicit LookupSource(std::shared_ptr<QObject> lookup) : m_lookup(std::move(lookup)) {}

private:
    std::shared_ptr<QObject> m_lookup;
};

class HlsMasterReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        masterServer().clearRequests();
        masterServer().clearFaults();
    }
};

} // namespace

// The first HLS stream found is read once, with the headers it opens with, and taken once;
// nothing is read for a file or a failed lookup, and a lookup that goes takes its reading.
TEST_F(HlsMasterReadAheadTest, TheFirstStreamFoundIsReadOnceAndTakenOnceByTheRequestItOpensWith)
{
    const PlayableStream stream = hlsStream();
    const HttpHeaders headers = openingHeaders(stream);
    {
        Lookup found;
        found.source->emitReady(stream);
        PlayableStream later = stream;
        later.url = masterServer().baseUrl() + QStringLiteral("/media/clock/video/64/index.m3u8");
        found.source->emitReady(later); // the follower went after the first
        ASSERT_TRUE(waitUntil([] { return masterRequests() == 1; }, 10s));
        EXPECT_FALSE(HlsMasterReadAhead::take(stream.url, {{"Referer", "https://elsewhere.example/"}}));
        EXPECT_FALSE(HlsMasterReadAhead::take(later.url, openingHeaders(later)));
        const std::shared_ptr<HlsMasterReading> reading = HlsMasterReadAhead::take(stream.url, headers);
        ASSERT_TRUE(reading);
        ASSERT_TRUE(waitUntil([&] { return reading->isDone(); }, 10s));
        ASSERT_TRUE(reading->text());
        EXPECT_TRUE(reading->text()->startsWith(QStringLiteral("#EXTM3U")));
        EXPECT_FALSE(HlsMasterReadAhead::take(stream.url, headers)) << "taken twice";
        EXPECT_EQ(sentHeader("Accept-Encoding"), "identity");
    }
    {
        Lookup dropped;
        dropped.source->emitReady(stream);
        dropped.lookup.reset();
        EXPECT_FALSE(HlsMasterReadAhead::take(stream.url, headers)) << "a lookup that went leaves its reading";

        // Dropped before it found anything: its follower does not keep it looking.
        auto unanswered = std::make_shared<QObject>();
        const std::weak_ptr<QObject> held = unanswered;
        HlsMasterReadAhead::follow<LookupSource>(*unanswered);
        unanswered.reset();
        EXPECT_TRUE(held.expired());
    }
    {
        Lookup file;
        PlayableStream mp4 = stream;
        mp4.hls = false;
        file.source->emitReady(mp4);
        Lookup failed;
        failed.source->emitFailed();
        failed.source->emitReady(stream); // the follower went with the failure
        EXPECT_FALSE(HlsMasterReadAhead::take(stream.url, headers));
    }
}

namespace {

class ReadAheadCoreTest : public HlsMasterReadAheadTest, public PlayerCoreParts, public LibraryOnBoxes {
protected:
    void SetUp() override
    {
        HlsMasterReadAheadTest::SetUp();
        openLibrary();
    }
    void TearDown() override
    {
        core.reset();
        closeLibrary();
    }
};

} // namespace

// The page of a lookup whose master was read ahead opens the stream with that reading: the
// master is not read a second time (the core opens the engine only once its reading is in, so
// a second reading would be in the log by then).
TEST_F(ReadAheadCoreTest, ThePageOpensTheStreamWithTheMasterReadAhead)
{
    Lookup lookup;
    lookup.source->emitReady(hlsStream());
    ASSERT_TRUE(waitUntil([] { return masterRequests() == 1; }, 10s));

    auto page = std::make_unique<FakeStreamSource>();
    FakeStreamSource *source = page.get();
    PlayerTitle title;
    title.mediaId = 550;
    title.title = QStringLiteral("Title");
    startCore(title, *library, std::move(page), {}, nullptr);
    source->emitReady(hlsStream());
    ASSERT_TRUE(waitUntil([&] { return engine->opens.size() == 1; }, 10s));
    EXPECT_EQ(engine->opens.front().formatHint, "hls");
    EXPECT_EQ(masterRequests(), 1);
}
