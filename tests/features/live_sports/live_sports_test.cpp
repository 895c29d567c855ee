// Live sports against the stand-in sports backend: the records, the envelope, and the state
// machine's kept list and sport filter. Runs in a zone east of UTC, so the conversion of
// start times to local time shows.

#include "features/discovery_test_env.h"
#include "features/live_sports/presentation/live_sports_bloc.h"
#include "features/live_sports/presentation/live_sports_text.h"

#include <QTimeZone>

#include <ctime>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

const bool zoneEastOfUtc = [] {
    // Kolkata is UTC+5:30, so 18:30 UTC becomes 00:00 of the next day: a start time left
    // unconverted is wrong in both clock and date.
    qputenv("TZ", "Asia/Kolkata");
    // The C library may hold the zone it read earlier; this makes it read TZ again.
    tzset();
    return true;
}();

class LiveSportsTest : public DiscoveryTest {
protected:
    void SetUp() override
    {
        // The base goes first, because choosing a fixture already talks to the backend and touches
        // the client's cache.
        DiscoveryTest::SetUp();
        useFixture("events.json");
    }
    // Call it before the load that is to see the new answer; events a state machine already holds
    // are not changed by it.
    static void useFixture(const char *name)
    {
        control("POST", QStringLiteral("/sports-control/fixture"), QJsonObject{{"fixture", name}});
        ApiClient::cacheOptions().store->clear(); // the shared client may answer from its cache
    }
    BlocPtr<LiveSportsBloc> makeBloc()
    {
        return BlocPtr<LiveSportsBloc>(new LiveSportsBloc(std::make_shared<LiveSportsRepository>(ApiClient::create())));
    }
    // Returns once no handler is running, so callers read the final state and not the loading one.
    // On a timeout the ASSERT leaves only this helper, and the calling test goes on.
    static void send(LiveSportsBloc &bloc, LiveSportsEvent event)
    {
        bloc.add(std::move(event));
        ASSERT_TRUE(waitUntil([&] { return bloc.runningHandlers() == 0; }));
    }
    // Keeps the order of the list, so comparing ids checks the order as well as the selection.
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
    // An ASSERT, since events[0] to events[4] are read below and a shorter list would be indexed
    // past its end.
    ASSERT_EQ(eventIds(events), (QStringList{"9001", "cr-77", "9003", "9004", "9005"})) << "a non-object is skipped";

    const LiveEventModel &derby = events[0];
    EXPECT_EQ(derby.status, LiveEventStatus::live) << "LIVE in capitals";
    EXPECT_EQ(derby.displayTitle(), QStringLiteral("Harbour City vs Ridge United"));
    EXPECT_EQ(derby.league->name, QStringLiteral("Northern League"));
    ASSERT_EQ(derby.streams.size(), 2) << "the stream without an address is dropped";
    EXPECT_EQ(derby.streams[0].type, LiveStreamType::hls);
    EXPECT_EQ(derby.streams[0].viewers, 1520) << "truncated";
    EXPECT_EQ(derby.streams[0].openableUrl(), QStringLiteral("https://live.example.org/derby/master.m3u8"));
    // The stream stays in the record with an empty openable address; it is the list model that
    // leaves it out of what is offered.
    EXPECT_TRUE(derby.streams[1].openableUrl().isEmpty()) << "a plain-http feed is never opened";
    EXPECT_EQ(derby.providers->size(), 1);
    // 18:30 UTC is the local wall clock of this zone.
    const QDateTime utc(QDate(2026, 12, 27), QTime(18, 30), QTimeZone::utc());
    EXPECT_EQ(derby.startTime, utc);
    // The comparison above is of instants and would hold for a UTC value too, so the local form is
    // checked on its own.
    EXPECT_EQ(derby.startTime.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(derby.startTime.time(), utc.toLocalTime().time());
    // Guards the zone set at start-up: if the process ran in UTC, the line above would pass
    // without any conversion.
    EXPECT_NE(derby.startTime.time(), QTime(18, 30));

    const LiveEventModel &cricket = events[1];
    EXPECT_EQ(cricket.status, LiveEventStatus::upcoming);
    EXPECT_EQ(cricket.displayTitle(), QStringLiteral("Coastal Cup Final")) << "one team is not a pairing";
    // A QDateTime made without a zone is in local time, so 09:00 is expected unshifted.
    EXPECT_EQ(cricket.startTime, QDateTime(QDate(2026, 12, 28), QTime(9, 0))) << "no zone: already local";

    EXPECT_LE(qAbs(events[2].startTime.secsTo(QDateTime::currentDateTime())), 60) << "no date: the time of reading";
    EXPECT_EQ(events[2].status, LiveEventStatus::finished);
    EXPECT_EQ(events[3].sport, QStringLiteral("other"));
    EXPECT_EQ(events[3].status, LiveEventStatus::upcoming) << "postponed is not a known status";
    EXPECT_TRUE(events[3].streams.isEmpty());
    EXPECT_EQ(events[4].streams[0].type, LiveStreamType::mp4);
    // The league is there but has no name; a null and an empty QString compare equal, so either
    // passes.
    EXPECT_EQ(events[4].league->name, QString());
}

TEST_F(LiveSportsTest, TheEnvelopeDecidesBetweenEventsAndFailure)
{
    const struct {
        const char *fixture;
        bool fails;
        // Null means that only the failure counts and its text is not compared, as for
        // viewers_text.json.
        const char *message;
    } cases[] = {
        {"data_object.json", false, ""},
        {"success_text.json", true, "Failed to load live sports events"},
        {"top_level_list.json", true, "Invalid sports API response"},
        {"refused.json", true, "Feed provider unavailable"},
        {"viewers_text.json", true, nullptr},
    };
    for (const auto &c : cases) {
        // Also clears the cache, so one case's answer cannot serve the next.
        useFixture(c.fixture);
        QString message;
        bool failed = false;
        try {
            // A success must give an empty list too. When the call throws, this check is skipped
            // and a catch below records the failure.
            EXPECT_TRUE(await(LiveSportsRepository(ApiClient::create()).getEvents()).isEmpty()) << c.fixture;
        } catch (const LiveSportsRequestError &error) {
            failed = true;
            message = error.message();
        } catch (const std::exception &) {
            // Other errors leave the message empty, so a case that expects a text still fails on
            // the comparison below.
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
    // The filter ignores case, yet the choice is kept as it was spelled, as the next line shows.
    EXPECT_EQ(eventIds(bloc->stateAs<LiveSportsLoaded>()->events), (QStringList{"9001", "9003"})) << "ignoring case";
    EXPECT_EQ(bloc->selectedSport(), QStringLiteral("Soccer"));

    // A refresh keeps the choice over the new list.
    useFixture("golf_only.json");
    // The new list holds only golf, so with Soccer still chosen nothing matches and the loaded
    // state is empty.
    send(*bloc, LiveSportsRefreshRequested{});
    EXPECT_TRUE(bloc->stateAs<LiveSportsLoaded>()->events.isEmpty());
    EXPECT_EQ(bloc->selectedSport(), QStringLiteral("Soccer"));
    // A null string clears the choice. Event 2 then appears, so the refresh had kept it although
    // the filter hid it.
    send(*bloc, LiveSportsSportSelected{QString()});
    EXPECT_EQ(eventIds(bloc->stateAs<LiveSportsLoaded>()->events), QStringList{"2"});

    // A failed refresh shows the whole last list and drops the choice.
    send(*bloc, LiveSportsSportSelected{QStringLiteral("golf")});
    // The cache is not cleared here, so the error expected below also shows that a refresh goes to
    // the backend.
    backend->setFault(QStringLiteral("/sports/api/live/events"), 503);
    send(*bloc, LiveSportsRefreshRequested{});
    ASSERT_TRUE(bloc->hasError());
    EXPECT_EQ(eventIds(bloc->stateAs<LiveSportsError>()->events), QStringList{"2"});
    EXPECT_EQ(bloc->selectedSport(), QString());

    // A load shows the kept list while it runs, and all sports when it ends.
    backend->clearFaults();
    useFixture("events.json");
    QList<int> loadingCounts;
    // send() returns after the load has ended, so the loading state can only be caught from the
    // signal while it passes.
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] {
        if (const auto *loading = bloc->stateAs<LiveSportsLoading>())
            loadingCounts << int(loading->events.size());
    });
    send(*bloc, LiveSportsLoadRequested{});
    // One loading state, carrying the single golf event kept from before: neither an empty list
    // nor the five about to arrive.
    EXPECT_EQ(loadingCounts, QList<int>{1});
    EXPECT_EQ(bloc->events()->count(), 5);
    EXPECT_FALSE(bloc->stateAs<LiveSportsLoaded>()->selectedSport.has_value());
    // Row 0 is event 9001, whose record has two streams.
    const QVariantList streams =
        bloc->events()->data(bloc->events()->index(0), LiveEventListModel::StreamsRole).toList();
    // Only feeds with a secure address of their own are offered (the plain-http one is not).
    ASSERT_EQ(streams.size(), 1);
    EXPECT_EQ(streams[0].toMap().value("url").toString(), QStringLiteral("https://live.example.org/derby/master.m3u8"));
    // The count follows the offered streams, so it is 1 and not the record's 2.
    EXPECT_EQ(bloc->events()->data(bloc->events()->index(0), LiveEventListModel::StreamCountRole).toInt(), 1);
}

namespace {

LiveEventModel event(const char *id, const char *sport, const char *status)
{
    QJsonObject json{{"id", id}, {"title", QString::fromLatin1(id)}, {"status", status}};
    // A null sport leaves the key out altogether, which is how the "other" default is reached.
    if (sport)
        json.insert("sport", sport);
    return LiveEventModel::fromJson(json);
}

// Writes each section as title and size, such as "GOLF:2". The popular one becomes "*", so its own
// title is not compared.
QStringList sectionTitles(const QList<LiveSportsSection> &sections)
{
    QStringList out;
    for (const LiveSportsSection &section : sections)
        out << (section.popular ? QStringLiteral("*") : section.title) + QLatin1Char(':')
                   + QString::number(section.events.size());
    return out;
}

} // namespace

TEST(LiveSportsScreenRules, TheStatusTextDecidesLiveAndTheBadge)
{
    struct Case { const char *status; LiveEventStatus expected; bool badgeSaysLive; };
    const Case cases[] = {
        {"live", LiveEventStatus::live, true},        {"LIVE", LiveEventStatus::live, true},
        {"Live", LiveEventStatus::live, true},        {"finished", LiveEventStatus::finished, false},
        {"FINISHED", LiveEventStatus::finished, false}, {"upcoming", LiveEventStatus::upcoming, false},
        {"postponed", LiveEventStatus::upcoming, false}, {"", LiveEventStatus::upcoming, false},
    };
    // An evening time with a one-digit hour on the 12-hour clock: 18:05 has to become "06:05 PM",
    // zero included.
    const QDateTime start(QDate(2026, 12, 27), QTime(18, 5));
    for (const Case &c : cases) {
        const LiveEventStatus status = liveEventStatusFromString(QString::fromLatin1(c.status));
        EXPECT_EQ(status, c.expected) << c.status;
        const QString badge = LiveSportsText::statusLabel(status == LiveEventStatus::live, start, QStringLiteral("en"));
        // Finished events show their start time like upcoming ones.
        EXPECT_EQ(badge, c.badgeSaysLive ? QStringLiteral("LIVE") : QStringLiteral("06:05 PM")) << c.status;
    }
    // The morning half: 09:00 keeps its zero and gets AM.
    EXPECT_EQ(LiveSportsText::statusLabel(false, QDateTime(QDate(2026, 1, 1), QTime(9, 0)), QStringLiteral("en")),
              QStringLiteral("09:00 AM"));
}

TEST(LiveSportsScreenRules, AllSportsShowsLiveNowThenOneSectionPerSportValue)
{
    struct Case { QList<LiveEventModel> events; QStringList sections; };
    // Sections follow the first appearance of each sport: soccer comes before cricket in the first
    // case, where sorting by name would swap them. Titles are upper case, but grouping uses the
    // value as spelled.
    const std::vector<Case> cases = {
        {{event("1", "soccer", "live"), event("2", "cricket", "upcoming"), event("3", "cricket", "upcoming")},
         {"*:1", "SOCCER:1", "CRICKET:2"}},
        // No live event: no popular section. Two spellings of one sport are two sections.
        {{event("1", "Soccer", "finished"), event("2", "soccer", "upcoming")}, {"SOCCER:1", "SOCCER:1"}},
        // Live events are listed again under their sport; no sport is "other".
        {{event("1", nullptr, "upcoming"), event("2", "golf", "live"), event("3", "golf", "LIVE")},
         {"*:2", "OTHER:1", "GOLF:2"}},
        {{}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sectionTitles(LiveSportsSection::of(c.events)), c.sections);
}

TEST(LiveSportsScreenRules, TheContentFollowsTheStateAndTheChosenSport)
{
    const QList<LiveEventModel> some = {event("1", "soccer", "live")};
    struct Case { LiveSportsState state; const char *kind; };
    // Having no events outranks the chosen sport: golf with an empty list is "empty", not "grid".
    // Only a load with nothing kept shows "progress".
    const std::vector<Case> cases = {
        {LiveSportsInitial{}, "empty"},
        {LiveSportsLoading{{}}, "progress"},          // a first load
        {LiveSportsLoading{some}, "sections"},        // a load over a kept list shows it
        {LiveSportsLoaded{{}, std::nullopt}, "empty"},
        {LiveSportsLoaded{{}, QStringLiteral("golf")}, "empty"}, // a chip without events
        {LiveSportsLoaded{some, QStringLiteral("soccer")}, "grid"},
        {LiveSportsLoaded{some, QString()}, "sections"},
        {LiveSportsError{{}}, "empty"},
        {LiveSportsError{some}, "sections"},          // a failure keeps what was shown
    };
    for (const Case &c : cases)
        EXPECT_EQ(LiveSportsBloc::contentKindOf(c.state), QString::fromLatin1(c.kind)) << c.kind;
}

TEST(LiveSportsScreenRules, TeamInitialsAndFeedLines)
{
    struct Initial { const char *name; const char *initial; };
    // Blank names give "?" whether empty or only spaces. "é" takes two bytes in UTF-8, so the
    // initial has to be taken and raised as a character, not as a byte.
    const Initial initials[] = {{"harbour City", "H"}, {"", "?"}, {"  ", "?"}, {"élan", "É"}};
    for (const Initial &c : initials)
        EXPECT_EQ(LiveSportsText::teamInitial(QString::fromUtf8(c.name)), QString::fromUtf8(c.initial)) << c.name;

    struct Feed { QVariantMap stream; const char *title; const char *details; };
    // The second feed has null values: the title falls back to the provider plus "Feed", and the
    // details to HD and English.
    const std::vector<Feed> feeds = {
        {{{"provider", "StreamNorth"}, {"label", "Main feed"}, {"quality", "FHD"}, {"language", "Hindi"}},
         "Main feed", "FHD • Hindi"},
        {{{"provider", "Willow"}, {"label", QVariant()}, {"quality", QVariant()}, {"language", QVariant()}},
         "Willow Feed", "HD • English"},
    };
    for (const Feed &f : feeds) {
        EXPECT_EQ(LiveSportsText::streamTitle(f.stream, QStringLiteral("en")), QString::fromUtf8(f.title));
        EXPECT_EQ(LiveSportsText::streamDetails(f.stream, QStringLiteral("en")), QString::fromUtf8(f.details));
    }
}
