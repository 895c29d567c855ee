// Live sports against the stand-in sports backend: the records, the envelope, and the state
// machine's kept list and sport filter. Runs in a zone east of UTC, so the conversion of
// start times to local time shows.

#include "features/discovery_test_env.h"
#include "features/live_sports/presentation/live_sports_bloc.h"

#include <QTimeZone>

#include <ctime>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

const bool zoneEastOfUtc = [] {
    qputenv("TZ", "Asia/Kolkata");
    tzset();
    return true;
}();

class LiveSportsTest : public DiscoveryTest {
protected:
    void SetUp() override
    {
        DiscoveryTest::SetUp();
        useFixture("events.json");
    }
    static void useFixture(const char *name)
    {
        control("POST", QStringLiteral("/sports-control/fixture"), QJsonObject{{"fixture", name}});
        ApiClient::cacheOptions().store->clear(); // the shared client may answer from its cache
    }
    BlocPtr<LiveSportsBloc> makeBloc()
    {
        return BlocPtr<LiveSportsBloc>(new LiveSportsBloc(std::make_shared<LiveSportsRepository>(ApiClient::create())));
    }
    static void send(LiveSportsBloc &bloc, LiveSportsEvent event)
    {
        bloc.add(std::move(event));
        ASSERT_TRUE(waitUntil([&] { return bloc.runningHandlers() == 0; }));
    }
    static QStringList eventIds(const QList<LiveEventModel> &events)
    {
        QStringList out;
        for (const auto &event : events)
            out << event.id;
        return out;
    }
};

} // namespace

TEST_F(LiveSportsTest, EventsAreReadAsTheBackendSendsThem)
{
    const QList<LiveEventModel> events = await(LiveSportsRepository(ApiClient::create()).getEvents());
    ASSERT_EQ(eventIds(events), (QStringList{"9001", "cr-77", "9003", "9004", "9005"})) << "a non-object is skipped";

    const LiveEventModel &derby = events[0];
    EXPECT_EQ(derby.status, LiveEventStatus::live) << "LIVE in capitals";
    EXPECT_EQ(derby.displayTitle(), QStringLiteral("Harbour City vs Ridge United"));
    EXPECT_EQ(derby.league->name, QStringLiteral("Northern League"));
    ASSERT_EQ(derby.streams.size(), 2) << "the stream without an address is dropped";
    EXPECT_EQ(derby.streams[0].type, LiveStreamType::hls);
    EXPECT_EQ(derby.streams[0].viewers, 1520) << "truncated";
    EXPECT_EQ(derby.streams[0].openableUrl(), QStringLiteral("https://live.example.org/derby/master.m3u8"));
    EXPECT_TRUE(derby.streams[1].openableUrl().isEmpty()) << "a plain-http feed is never opened";
    EXPECT_EQ(derby.providers->size(), 1);
    // 18:30 UTC is the local wall clock of this zone.
    const QDateTime utc(QDate(2026, 12, 27), QTime(18, 30), QTimeZone::utc());
    EXPECT_EQ(derby.startTime, utc);
    EXPECT_EQ(derby.startTime.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(derby.startTime.time(), utc.toLocalTime().time());
    EXPECT_NE(derby.startTime.time(), QTime(18, 30));

    const LiveEventModel &cricket = events[1];
    EXPECT_EQ(cricket.status, LiveEventStatus::upcoming);
    EXPECT_EQ(cricket.displayTitle(), QStringLiteral("Coastal Cup Final")) << "one team is not a pairing";
    EXPECT_EQ(cricket.startTime, QDateTime(QDate(2026, 12, 28), QTime(9, 0))) << "no zone: already local";

    EXPECT_LE(qAbs(events[2].startTime.secsTo(QDateTime::currentDateTime())), 60) << "no date: the time of reading";
    EXPECT_EQ(events[2].status, LiveEventStatus::finished);
    EXPECT_EQ(events[3].sport, QStringLiteral("other"));
    EXPECT_EQ(events[3].status, LiveEventStatus::upcoming) << "postponed is not a known status";
    EXPECT_TRUE(events[3].streams.isEmpty());
    EXPECT_EQ(events[4].streams[0].type, LiveStreamType::mp4);
    EXPECT_EQ(events[4].league->name, QString());
}

TEST_F(LiveSportsTest, TheEnvelopeDecidesBetweenEventsAndFailure)
{
    const struct {
        const char *fixture;
        bool fails;
        const char *message;
    } cases[] = {
        {"data_object.json", false, ""},
        {"success_text.json", true, "Failed to load live sports events"},
        {"top_level_list.json", true, "Invalid sports API response"},
        {"refused.json", true, "Feed provider unavailable"},
        {"viewers_text.json", true, nullptr},
    };
    for (const auto &c : cases) {
        useFixture(c.fixture);
        QString message;
        bool failed = false;
        try {
            EXPECT_TRUE(await(LiveSportsRepository(ApiClient::create()).getEvents()).isEmpty()) << c.fixture;
        } catch (const LiveSportsRequestError &error) {
            failed = true;
            message = error.message();
        } catch (const std::exception &) {
            failed = true;
        }
        EXPECT_EQ(failed, c.fails) << c.fixture;
        if (c.message && c.fails) {
            EXPECT_EQ(message, QString::fromLatin1(c.message)) << c.fixture;
        }
    }
}

TEST_F(LiveSportsTest, TheMachineFiltersTheKeptListAndKeepsItThroughFailures)
{
    auto bloc = makeBloc();
    send(*bloc, LiveSportsLoadRequested{});
    ASSERT_TRUE(bloc->loaded());
    EXPECT_EQ(bloc->events()->count(), 5);

    send(*bloc, LiveSportsSportSelected{QStringLiteral("Soccer")});
    EXPECT_EQ(eventIds(bloc->stateAs<LiveSportsLoaded>()->events), (QStringList{"9001", "9003"})) << "ignoring case";
    EXPECT_EQ(bloc->selectedSport(), QStringLiteral("Soccer"));

    // A refresh keeps the choice over the new list.
    useFixture("golf_only.json");
    send(*bloc, LiveSportsRefreshRequested{});
    EXPECT_TRUE(bloc->stateAs<LiveSportsLoaded>()->events.isEmpty());
    EXPECT_EQ(bloc->selectedSport(), QStringLiteral("Soccer"));
    send(*bloc, LiveSportsSportSelected{QString()});
    EXPECT_EQ(eventIds(bloc->stateAs<LiveSportsLoaded>()->events), QStringList{"2"});

    // A failed refresh shows the whole last list and drops the choice.
    send(*bloc, LiveSportsSportSelected{QStringLiteral("golf")});
    backend->setFault(QStringLiteral("/sports/api/live/events"), 503);
    send(*bloc, LiveSportsRefreshRequested{});
    ASSERT_TRUE(bloc->hasError());
    EXPECT_EQ(eventIds(bloc->stateAs<LiveSportsError>()->events), QStringList{"2"});
    EXPECT_EQ(bloc->selectedSport(), QString());

    // A load shows the kept list while it runs, and all sports when it ends.
    backend->clearFaults();
    useFixture("events.json");
    QList<int> loadingCounts;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] {
        if (const auto *loading = bloc->stateAs<LiveSportsLoading>())
            loadingCounts << int(loading->events.size());
    });
    send(*bloc, LiveSportsLoadRequested{});
    EXPECT_EQ(loadingCounts, QList<int>{1});
    EXPECT_EQ(bloc->events()->count(), 5);
    EXPECT_FALSE(bloc->stateAs<LiveSportsLoaded>()->selectedSport.has_value());
    const QVariantList streams =
        bloc->events()->data(bloc->events()->index(0), LiveEventListModel::StreamsRole).toList();
    ASSERT_EQ(streams.size(), 2);
    EXPECT_TRUE(streams[1].toMap().value("url").toString().isEmpty());
}
