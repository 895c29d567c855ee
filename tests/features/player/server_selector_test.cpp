// The door to playback: ServerSelectorHelper::show over a recording router, recorded usage
// events, advertising gate and library starts, and a settings reader the test sets; the web
// players come from the stand-in backend. Then the real chooser, opened from QML through
// ServerSelector.show, in a scene at the three sizes: its entries, a pick, its screenshots.

#include "core/api/api_client.h"
#include "core/api/app_directory.h"
#include "core/bloc/bloc.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/widgets/motion.h"
#include "features/player/presentation/server_selector/early_lookups.h"
#include "features/player/presentation/server_selector/server_choice.h"
#include "features/player/presentation/server_selector/server_selector_helper.h"
#include "features/player/streaming_server/presentation/streaming_server_bloc.h"
#include "core/widgets/qml_scene.h"
#include "support/frames.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <stdexcept>

Q_IMPORT_QML_PLUGIN(Velmora_PlayerPlugin)

using namespace velmora;
using velmora::test::QmlScene;
using velmora::test::await;
using velmora::test::waitSettledInWindow;
using velmora::test::waitUntil;

namespace {

MediaListModel film(qint64 lastPositionMs = 0)
{
    MediaListModel item;
    item.id = 550;
    item.title = QStringLiteral("Fight Club");
    item.mediaType = QStringLiteral("movie");
    item.releaseDate = QStringLiteral("1999-10-15");
    item.genreIds = {18, 53};
    item.lastPositionMs = lastPositionMs;
    return item;
}

MediaListModel series()
{
    MediaListModel item;
    item.id = 1399;
    item.title = QStringLiteral("Game of Thrones");
    item.mediaType = QStringLiteral("tv");
    return item;
}

MediaListModel record(const MediaListModel &of, double progress, qint64 positionMs, std::optional<int> season = {},
                      std::optional<int> episode = {})
{
    MediaListModel stored = of;
    stored.progress = progress;
    stored.lastPositionMs = positionMs;
    stored.durationMs = 6000000;
    stored.seasonNumber = season;
    stored.episodeNumber = episode;
    return stored;
}

// What the helper did, as the rest of the application would have seen it.
struct Recorder {
    QList<QPair<QString, QVariant>> pushes;
    QList<AnalyticsEventFields> playStarts;
    QList<MediaListModel> started;
    QList<ServerChoice *> choosers;
    int historyReads = 0;
    int gates = 0;
    int haptics = 0;
};

class ServerSelectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context = std::make_unique<QObject>();
        install();
    }
    void install()
    {
        ServerSelectorEnvironment env;
        env.isTv = [this] {
            if (tvFails)
                throw std::runtime_error("no plug-in");
            return tv;
        };
        env.preferredServer = [this] {
            if (!preferred)
                throw std::runtime_error("unreadable");
            return *preferred;
        };
        env.history = [this]() -> QCoro::Task<QList<MediaListModel>> {
            ++seen.historyReads;
            co_return history;
        };
        env.isPlayerEnabled = [this](const QString &flag) { return !disabledFlags.contains(flag); };
        env.adGate = [this](QPointer<QObject>) -> QCoro::Task<> {
            ++seen.gates;
            co_return;
        };
        env.playbackStarted = [this](const MediaListModel &item) { seen.started << item; };
        env.sendPlayStart = [this](const AnalyticsEventFields &fields) { seen.playStarts << fields; };
        env.push = [this](const QString &path, const QVariant &extra) { seen.pushes << qMakePair(path, extra); };
        env.openChooser = [this](QObject *, ServerChoice *choice) {
            choice->setParent(context.get());
            seen.choosers << choice;
        };
        env.lightHaptic = [this] { ++seen.haptics; };
        env.now = [] { return QDateTime(QDate(2026, 3, 1), QTime(20, 30)); };
        env.webPlayers = [this] { return webPlayers; };
        ServerSelectorHelper::setEnvironment(env);
    }
    void TearDown() override { ServerSelectorHelper::setEnvironment(ServerSelectorEnvironment::application()); }

    void show(const MediaListModel &item, std::optional<int> season = {}, std::optional<int> episode = {},
              ServerSelectorHelper::Resume resume = ServerSelectorHelper::Resume::FromHistory)
    {
        await(ServerSelectorHelper::run(context.get(), item, season, episode, resume));
    }
    QVariantMap pushedMap(int i = 0) const { return seen.pushes.at(i).second.toMap(); }

    std::unique_ptr<QObject> context;
    bool tv = false;
    bool tvFails = false;
    std::optional<QString> preferred = QStringLiteral("Ask every time");
    QSet<QString> disabledFlags;
    QList<MediaListModel> history;
    StreamingServerBloc *webPlayers = nullptr;
    Recorder seen;
};

TEST_F(ServerSelectorTest, AResumePointIsTakenOnlyInsideTheMiddleAndForTheSameEpisode)
{
    struct Case {
        const char *name;
        MediaListModel item;
        MediaListModel stored;
        std::optional<int> season, episode;
        bool resumes;
    };
    MediaListModel otherKind = film();
    otherKind.mediaType = QStringLiteral("tv");
    MediaListModel otherId = film();
    otherId.id = 551;
    const QList<Case> cases = {
        {"halfway", film(), record(film(), 0.5, 1200000), {}, {}, true},
        {"just above the floor", film(), record(film(), 0.051, 300000), {}, {}, true},
        {"at the floor", film(), record(film(), 0.05, 300000), {}, {}, false},
        {"at the ceiling", film(), record(film(), 0.95, 5700000), {}, {}, false},
        {"no position", film(), record(film(), 0.5, 0), {}, {}, false},
        {"another id", film(), record(otherId, 0.5, 1200000), {}, {}, false},
        {"another kind", film(), record(otherKind, 0.5, 1200000), {}, {}, false},
        {"the same episode", series(), record(series(), 0.4, 900000, 2, 3), 2, 3, true},
        {"another episode", series(), record(series(), 0.4, 900000, 2, 4), 2, 3, false},
        {"another season", series(), record(series(), 0.4, 900000, 1, 3), 2, 3, false},
    };
    for (const Case &c : cases) {
        const MediaListModel out = ServerSelectorHelper::withResumePoint(c.item, {c.stored}, c.season, c.episode);
        EXPECT_EQ(out.lastPositionMs, c.resumes ? c.stored.lastPositionMs : 0) << c.name;
        EXPECT_DOUBLE_EQ(out.progress, c.resumes ? c.stored.progress : 0.0) << c.name;
        EXPECT_EQ(out.durationMs, c.resumes ? c.stored.durationMs : 0) << c.name;
    }
}

TEST_F(ServerSelectorTest, APreferredPlayerWhoseFlagIsOnStartsDirectlyFromTheHistorysResumePoint)
{
    preferred = QStringLiteral("Server 2");
    history = {record(film(), 0.3, 1800000)};
    show(film());

    EXPECT_TRUE(seen.choosers.isEmpty());
    EXPECT_EQ(seen.haptics, 0);
    EXPECT_EQ(seen.gates, 1);
    ASSERT_EQ(seen.pushes.size(), 1);
    EXPECT_EQ(seen.pushes.first().first, "/player");
    const QVariantMap map = pushedMap();
    EXPECT_EQ(map.value("mediaId").toInt(), 550);
    EXPECT_EQ(map.value("mediaType").toString(), "movie");
    EXPECT_EQ(map.value("title").toString(), "Fight Club");
    EXPECT_EQ(map.value("year").toString(), "1999");
    EXPECT_EQ(map.value("startPositionMs").toLongLong(), 1800000);
    EXPECT_EQ(map.value("genreIds").toList(), (QVariantList{18, 53}));
    EXPECT_FALSE(map.contains("seasonNumber"));

    ASSERT_EQ(seen.playStarts.size(), 1);
    EXPECT_EQ(seen.playStarts.first().mediaId, "550");
    EXPECT_EQ(seen.playStarts.first().mediaType, "movie");
    EXPECT_EQ(seen.playStarts.first().serverId, "server_2");

    ASSERT_EQ(seen.started.size(), 1);
    EXPECT_DOUBLE_EQ(seen.started.first().progress, 0.1);
    EXPECT_EQ(seen.started.first().lastWatchedAt, QDateTime(QDate(2026, 3, 1), QTime(20, 30)));
}

TEST_F(ServerSelectorTest, EachNamedPlayerHasItsRouteAndServerIdAndAnEpisodeCarriesItsNumbersAndLine)
{
    struct Case {
        const char *setting;
        const char *route;
        const char *serverId;
    };
    for (const Case c : {Case{"Native Player", "/moviebox-player", "native"}, Case{"Server 2", "/player", "server_2"},
                         Case{"Server 3", "/varavir-player", "server_3"}}) {
        seen = {};
        preferred = QString::fromLatin1(c.setting);
        show(series(), 2, 3);
        ASSERT_EQ(seen.pushes.size(), 1) << c.setting;
        EXPECT_EQ(seen.pushes.first().first, c.route);
        EXPECT_EQ(seen.playStarts.first().serverId, c.serverId);
        const QVariantMap map = pushedMap();
        EXPECT_EQ(map.value("seasonNumber").toInt(), 2);
        EXPECT_EQ(map.value("episodeNumber").toInt(), 3);
        EXPECT_EQ(map.value("subtitle").toString(), "Season 2 • Episode 3");
        EXPECT_FALSE(map.contains("startPositionMs"));
        ASSERT_EQ(seen.started.size(), 1);
        EXPECT_EQ(seen.started.first().seasonNumber, 2);
        EXPECT_EQ(seen.started.first().episodeNumber, 3);
    }
}

TEST_F(ServerSelectorTest, TheChooserOpensWhenNoUsablePlayerIsPreferredAndListsOnlyAllowedPlayers)
{
    struct Case {
        const char *name;
        std::optional<QString> setting;
        QSet<QString> disabled;
        QList<PlaybackPlayer> offered;
    };
    const QList<Case> cases = {
        {"ask every time", QStringLiteral("Ask every time"), {},
         {PlaybackPlayer::Native, PlaybackPlayer::Server2, PlaybackPlayer::Server3}},
        {"unreadable setting", std::nullopt, {}, {PlaybackPlayer::Native, PlaybackPlayer::Server2, PlaybackPlayer::Server3}},
        {"unknown value", QStringLiteral("Server 9"), {}, {PlaybackPlayer::Native, PlaybackPlayer::Server2, PlaybackPlayer::Server3}},
        {"preferred but switched off", QStringLiteral("Server 2"), {"server_2_player"},
         {PlaybackPlayer::Native, PlaybackPlayer::Server3}},
        {"two switched off", QStringLiteral("Ask every time"), {"server_1_player", "server_3_player"},
         {PlaybackPlayer::Server2}},
    };
    for (const Case &c : cases) {
        seen = {};
        preferred = c.setting;
        disabledFlags = c.disabled;
        show(film());
        EXPECT_TRUE(seen.pushes.isEmpty()) << c.name;
        EXPECT_TRUE(seen.playStarts.isEmpty()) << c.name;
        EXPECT_EQ(seen.gates, 0) << c.name;
        EXPECT_EQ(seen.haptics, 1) << c.name;
        ASSERT_EQ(seen.choosers.size(), 1) << c.name;
        EXPECT_EQ(seen.choosers.first()->playerList(), c.offered) << c.name;
    }
}

TEST_F(ServerSelectorTest, StartOverAndAnItemWithItsOwnPositionSkipTheHistory)
{
    preferred = QStringLiteral("Server 2");
    history = {record(film(), 0.3, 1800000)};
    MediaListModel fromStart = film();
    fromStart.progress = 0;
    show(fromStart, {}, {}, ServerSelectorHelper::Resume::StartOver);
    EXPECT_EQ(seen.historyReads, 0);
    ASSERT_EQ(seen.pushes.size(), 1);
    EXPECT_FALSE(pushedMap().contains("startPositionMs"));

    show(film(600000));
    EXPECT_EQ(seen.historyReads, 0);
    EXPECT_EQ(pushedMap(1).value("startPositionMs").toLongLong(), 600000);
}

TEST_F(ServerSelectorTest, AFailedTvCheckCountsAsNotTvAndAFailedHistoryKeepsTheRecord)
{
    tvFails = true;
    auto failing = ServerSelectorHelper::environment();
    failing.history = []() -> QCoro::Task<QList<MediaListModel>> { throw std::runtime_error("box gone"); co_return {}; };
    ServerSelectorHelper::setEnvironment(failing);
    show(film());
    ASSERT_EQ(seen.choosers.size(), 1);
    EXPECT_FALSE(seen.choosers.first()->tv());

    tvFails = false;
    tv = true;
    show(film());
    EXPECT_TRUE(seen.choosers.at(1)->tv());
}

TEST_F(ServerSelectorTest, AChooserForAPageThatWentDoesNothing)
{
    preferred = QStringLiteral("Server 2");
    // The history answers after the page has gone.
    auto env = ServerSelectorHelper::environment();
    env.history = [this]() -> QCoro::Task<QList<MediaListModel>> {
        context.reset();
        co_return QList<MediaListModel>{};
    };
    ServerSelectorHelper::setEnvironment(env);
    QPointer<QObject> page = context.get();
    await(ServerSelectorHelper::run(page, film(), {}, {}, ServerSelectorHelper::Resume::FromHistory));
    EXPECT_TRUE(seen.pushes.isEmpty());
    EXPECT_TRUE(seen.playStarts.isEmpty());
    EXPECT_TRUE(seen.started.isEmpty());

    // Gone before the call: nothing at all.
    await(ServerSelectorHelper::run(QPointer<QObject>(), film(), {}, {}, ServerSelectorHelper::Resume::FromHistory));
    EXPECT_TRUE(seen.pushes.isEmpty());
    EXPECT_TRUE(seen.choosers.isEmpty());
}

TEST_F(ServerSelectorTest, APickedPlayerStartsLikeAPreferredOneAndOnlyTheTvWebChoicePassesTheGate)
{
    show(film());
    ASSERT_EQ(seen.choosers.size(), 1);
    ServerChoice *sheet = seen.choosers.first();
    sheet->pickPlayer(2);
    ASSERT_TRUE(waitUntil([&] { return !seen.pushes.isEmpty(); }));
    EXPECT_EQ(seen.pushes.first().first, "/varavir-player");
    EXPECT_EQ(seen.playStarts.first().serverId, "server_3");
    EXPECT_EQ(seen.gates, 1);
    EXPECT_EQ(seen.started.size(), 1);
    sheet->pickPlayer(0); // only the first pick counts
    test::waitPastTimers(std::chrono::milliseconds(200)); // a time window: a second push would come within it
    EXPECT_EQ(seen.pushes.size(), 1);

    // The web players of the app-wide list, as the stand-in backend serves them.
    test::StandInBackend backend;
    backend.loadEnv();
    test::TemporaryHome home;
    AppDirectory::init(home.path() + "/tmp", home.path() + "/cache");
    BlocPtr<StreamingServerBloc> webPlayers(
        new StreamingServerBloc(std::make_shared<StreamingServerRepository>(ApiClient::create())));
    webPlayers->fetch();
    ASSERT_TRUE(waitUntil([&] { return webPlayers->stateIs<StreamingServerLoaded>(); }));

    struct WebCase {
        bool tv;
        int gates;
    };
    for (const WebCase c : {WebCase{false, 0}, WebCase{true, 1}}) {
        seen = {};
        ServerChoice choice(context.get(), film(), {}, {}, c.tv, {}, webPlayers.get());
        // The retired player is left out; the others carry this title's address.
        ASSERT_EQ(choice.webChoices().size(), 2);
        EXPECT_EQ(choice.webChoices().at(1).url, backend.baseUrl() + "/embed2/movie?tmdb=550");
        choice.pickWebPlayer(0);
        ASSERT_TRUE(waitUntil([&] { return !seen.pushes.isEmpty(); })) << c.tv;
        EXPECT_EQ(seen.pushes.first().first, "/embed-player");
        EXPECT_EQ(seen.pushes.first().second.toString(), backend.baseUrl() + "/embed/movie/550");
        EXPECT_EQ(seen.playStarts.first().serverId, "Aurora Web");
        EXPECT_EQ(seen.gates, c.gates) << c.tv;
        EXPECT_TRUE(seen.started.isEmpty()) << c.tv;
    }
    AppDirectory::reset();
}

// The hand-over of the lookups a chooser starts, over lookups of no player (a state machine
// that stands for one: the rule reads only whether it failed or closed; the players' own
// lookups run against the stand-in in the chooser's end-to-end test). Each case opens the
// chooser, picks, and lets the picked player's page ask for its lookup as a page does.
TEST_F(ServerSelectorTest, APageTakesItsPickedLookupOnlyWhileItIsForItsStartAndHasNotFailed)
{
    QMap<QString, QPointer<BlocBase>> started;
    EarlyLookups::setStarter([&](const QString &route, const QVariantMap &) -> std::shared_ptr<BlocBase> {
        std::shared_ptr<BlocBase> lookup = makeBloc<Cubit<int>>(0);
        started.insert(route, lookup.get());
        return lookup;
    });
    const auto dropped = [&](const QString &route) {
        return waitUntil([&] { return !started.value(route) || started.value(route)->isClosed(); });
    };
    const auto startEventOf = [](const QString &route, const QVariantMap &pushed) {
        return AppRouter::instance().argumentsFor(route, pushed).startEvent;
    };

    enum class Then { PageComes, LookupFails, PageForAnotherStart, OtherPlayersPage, ChooserClosedUnpicked };
    struct Case {
        const char *what;
        Then then;
        bool taken;
    };
    const QString varavir = QStringLiteral("/varavir-player");
    for (const Case c : {Case{"a running lookup goes to its page", Then::PageComes, true},
                         Case{"a failed lookup gives way to the page's own", Then::LookupFails, false},
                         Case{"a lookup for another start (a resume point) is not used", Then::PageForAnotherStart, false},
                         Case{"another player's page takes none", Then::OtherPlayersPage, false},
                         Case{"a chooser closed unpicked hands none over", Then::ChooserClosedUnpicked, false}}) {
        seen = {};
        started.clear();
        show(film());
        ASSERT_EQ(seen.choosers.size(), 1) << c.what;
        QPointer<ServerChoice> choice = seen.choosers.first();
        EXPECT_EQ(started.keys(), (QStringList{"/moviebox-player", "/player", varavir})) << c.what;
        QVariantMap pushed = ServerSelectorHelper::routeArguments(film(), {}, {});
        if (c.then == Then::ChooserClosedUnpicked) {
            delete choice.data();
        } else {
            choice->pickPlayer(2);
            ASSERT_TRUE(waitUntil([&] { return !seen.pushes.isEmpty(); })) << c.what;
            pushed = pushedMap();
            EXPECT_TRUE(dropped("/moviebox-player") && dropped("/player")) << c.what << ": the others are dropped";
        }
        if (c.then == Then::LookupFails)
            started.value(varavir)->setProperty("failed", true);
        if (c.then == Then::PageForAnotherStart)
            pushed.insert(QStringLiteral("startPositionMs"), 60000);
        const QString pageRoute = c.then == Then::OtherPlayersPage ? QStringLiteral("/player") : varavir;
        const std::shared_ptr<BlocBase> taken = EarlyLookups::take<BlocBase>(pageRoute, startEventOf(pageRoute, pushed));
        EXPECT_EQ(bool(taken), c.taken) << c.what;
        if (c.taken) {
            EXPECT_EQ(taken.get(), started.value(varavir).data()) << c.what;
        }
        // Taken or not, nothing waits any more: a second page finds none.
        EXPECT_FALSE(EarlyLookups::take<BlocBase>(varavir, startEventOf(varavir, pushed))) << c.what;
        if (!c.taken) {
            EXPECT_TRUE(dropped(varavir)) << c.what;
        }
        delete choice.data();
    }
    EarlyLookups::setStarter({});
}

// Watch Now with a player preferred: its lookup starts with the press, as a chooser's does,
// and its page is pushed once that lookup has found its stream or failed, or has run for the
// longest wait; the page then takes the lookup unless it failed.
TEST_F(ServerSelectorTest, APreferredPlayersPageComesOnceItsLookupHasAnsweredOrRunLongEnough)
{
    preferred = QStringLiteral("Server 3");
    const QString varavir = QStringLiteral("/varavir-player");
    QPointer<BlocBase> lookup;
    EarlyLookups::setStarter([&](const QString &route, const QVariantMap &) -> std::shared_ptr<BlocBase> {
        std::shared_ptr<BlocBase> bloc = makeBloc<Cubit<int>>(0);
        if (route == varavir)
            lookup = bloc.get();
        return bloc;
    });
    bool answeredAtPush = false;
    qint64 pushedAfterMs = -1;
    QElapsedTimer sincePress;
    ServerSelectorEnvironment env = ServerSelectorHelper::environment();
    env.push = [&](const QString &path, const QVariant &extra) {
        seen.pushes << qMakePair(path, extra);
        answeredAtPush = lookup && (lookup->property("ready").toBool() || lookup->property("failed").toBool());
        pushedAfterMs = sincePress.elapsed();
    };
    ServerSelectorHelper::setEnvironment(env);

    struct Case {
        const char *what;
        const char *answer; // the lookup's property set once it runs; none: it never answers
        bool taken;
    };
    for (const Case c : {Case{"a lookup that finds its stream", "ready", true},
                         Case{"a lookup that fails", "failed", false},
                         Case{"a lookup that does not answer in time", nullptr, true}}) {
        seen = {};
        lookup = nullptr;
        sincePress.start();
        QCoro::Task<> pressed = ServerSelectorHelper::run(context.get(), film(), {}, {},
                                                          ServerSelectorHelper::Resume::StartOver);
        ASSERT_TRUE(lookup) << c.what << ": the lookup starts with the press";
        EXPECT_TRUE(seen.pushes.isEmpty()) << c.what << ": no page while the lookup has not answered";
        if (c.answer) {
            lookup->setProperty(c.answer, true);
            Q_EMIT lookup->stateChanged();
        }
        ASSERT_TRUE(waitUntil([&] { return !seen.pushes.isEmpty(); })) << c.what;
        EXPECT_EQ(seen.pushes.first().first, varavir) << c.what;
        EXPECT_EQ(answeredAtPush, c.answer != nullptr) << c.what;
        if (!c.answer) { // a coarse timer may fire up to 5% early
            EXPECT_GE(pushedAfterMs, EarlyLookups::pageWaitsAtMost.count() * 19 / 20 - 1) << c.what;
        }
        const QVariantMap startEvent = AppRouter::instance().argumentsFor(varavir, pushedMap()).startEvent;
        const std::shared_ptr<BlocBase> taken = EarlyLookups::take<BlocBase>(varavir, startEvent);
        EXPECT_EQ(bool(taken), c.taken) << c.what;
        if (c.taken) {
            EXPECT_EQ(taken.get(), lookup.data()) << c.what;
        }
    }

    // A second press while the page waits for its lookup (a double click) opens nothing more.
    seen = {};
    QCoro::Task<> first = ServerSelectorHelper::run(context.get(), film(), {}, {}, ServerSelectorHelper::Resume::StartOver);
    const QPointer<BlocBase> firstLookup = lookup;
    QCoro::Task<> second = ServerSelectorHelper::run(context.get(), film(), {}, {}, ServerSelectorHelper::Resume::StartOver);
    EXPECT_EQ(lookup, firstLookup) << "the second press started no lookup";
    ASSERT_TRUE(waitUntil([&] { return !seen.pushes.isEmpty(); }));
    test::waitPastTimers(EarlyLookups::pageWaitsAtMost * 2); // a time window: a second push would come within it
    EXPECT_EQ(seen.pushes.size(), 1);
    EarlyLookups::take<BlocBase>(varavir, AppRouter::instance().argumentsFor(varavir, pushedMap()).startEvent);
    EarlyLookups::setStarter({});
}

// A page that opens the chooser as the screens do.
const QByteArray pageScene = R"(
    import QtQuick
    import Velmora.Theme
    import Velmora.Player
    Rectangle {
        id: page
        color: AppTheme.background
        property var item: ({ id: 1399, name: "Game of Thrones", media_type: "tv", first_air_date: "2011-04-17" })
        function play() { ServerSelector.show(page, item, 2, 3) }
    })";

class ServerChooserScene : public ServerSelectorTest {
protected:
    static void SetUpTestSuite()
    {
        backend = new test::StandInBackend;
        home = new test::TemporaryHome;
    }
    static void TearDownTestSuite()
    {
        delete home;
        delete backend;
    }
    void SetUp() override
    {
        qputenv("FORCE_TV_MODE", tvLayout() ? "1" : "0");
        tv = tvLayout();
        Motion::instance().setDisableAnimations(true);
        backend->loadEnv();
        AppDirectory::init(home->path() + "/tmp", home->path() + "/cache");
        bloc.reset(new StreamingServerBloc(std::make_shared<StreamingServerRepository>(ApiClient::create())));
        bloc->fetch();
        ASSERT_TRUE(waitUntil([&] { return bloc->stateIs<StreamingServerLoaded>(); }));
        webPlayers = bloc.get();
        scene = std::make_unique<QmlScene>(pageScene, size());
        ASSERT_TRUE(scene->ok()) << scene->errors().toStdString();
        context.reset();
        install();
        // The real chooser, as the application opens it.
        auto env = ServerSelectorHelper::environment();
        env.openChooser = ServerSelectorEnvironment::application().openChooser;
        ServerSelectorHelper::setEnvironment(env);
    }
    void TearDown() override
    {
        scene.reset();
        bloc.reset();
        ServerSelectorTest::TearDown();
        AppDirectory::reset();
        Motion::instance().setDisableAnimations(false);
        qunsetenv("FORCE_TV_MODE");
    }
    virtual bool tvLayout() const { return false; }
    virtual QSize size() const { return {1280, 800}; }

    QObject *openSheet()
    {
        QMetaObject::invokeMethod(scene->root(), "play");
        QObject *sheet = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            sheet = scene->root()->findChild<QObject *>(QStringLiteral("serverSelectorSheet"));
            return sheet && sheet->property("opened").toBool();
        }));
        // Its rows at rest, as the user sees them once the sheet has come in.
        EXPECT_TRUE(sheet && waitSettledInWindow(scene->window(), [&] { return part(sheet, "serverOption_native"); },
                                                 std::chrono::seconds(10)));
        return sheet;
    }
    QQuickItem *part(QObject *sheet, const QString &name)
    {
        return QmlScene::findIn(sheet->property("contentItem").value<QQuickItem *>(), name);
    }

    static test::StandInBackend *backend;
    static test::TemporaryHome *home;
    BlocPtr<StreamingServerBloc> bloc;
    std::unique_ptr<QmlScene> scene;
};
test::StandInBackend *ServerChooserScene::backend = nullptr;
test::TemporaryHome *ServerChooserScene::home = nullptr;

TEST_F(ServerChooserScene, TheSheetListsThePlayersAndTheWebPlayersAndATapStartsTheEpisode)
{
    QPointer<QObject> sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(seen.haptics, 1);
    for (const char *name : {"serverOption_native", "serverOption_server_2", "serverOption_server_3",
                             "webPlayerOption_0", "webPlayerOption_1"})
        EXPECT_TRUE(part(sheet, name) && part(sheet, name)->isVisible()) << name;
    EXPECT_EQ(part(sheet, "serverOption_server_2")->property("name").toString(), "Server 2");
    EXPECT_EQ(part(sheet, "serverOption_server_3")->property("badge").toString(), "Beta");
    EXPECT_EQ(part(sheet, "webPlayerOption_1")->property("name").toString(), "Cinder Web");
    EXPECT_FALSE(scene->screenshot(QStringLiteral("server_selector_") + (tvLayout() ? "tv" : size().width() < 600 ? "mobile" : "desktop")).isEmpty());

    QTest::mouseClick(scene->window(), Qt::LeftButton, {}, scene->centreOf(part(sheet, "serverOption_server_2")));
    ASSERT_TRUE(waitUntil([&] { return !seen.pushes.isEmpty(); }));
    EXPECT_EQ(seen.pushes.first().first, "/player");
    const QVariantMap map = pushedMap();
    EXPECT_EQ(map.value("mediaId").toInt(), 1399);
    EXPECT_EQ(map.value("title").toString(), "Game of Thrones");
    EXPECT_EQ(map.value("seasonNumber").toInt(), 2);
    EXPECT_EQ(map.value("episodeNumber").toInt(), 3);
    EXPECT_EQ(seen.started.size(), 1);
    EXPECT_TRUE(waitUntil([&] { return !sheet; })); // closed and gone
}

// The screens of the offered players load while the user reads the sheet, and go with it: the
// addresses are those the players' pages show (a disabled player's screen is left alone).
TEST_F(ServerChooserScene, TheSheetLoadsTheScreensOfTheOfferedPlayersWhileItIsOpen)
{
    disabledFlags << QStringLiteral("server_3_player");
    QPointer<QObject> sheet = openSheet();
    ASSERT_TRUE(sheet);
    QStringList loading;
    for (const QQmlComponent *screen : sheet->findChildren<QQmlComponent *>(Qt::FindDirectChildrenOnly))
        loading << screen->url().toString();
    EXPECT_EQ(loading, (QStringList{"qrc:/qt/qml/Velmora/MovieBoxPlayer/presentation/MovieBoxPlayerScreen.qml",
                                    "qrc:/qt/qml/Velmora/Player/video_player/VideoPlayerScreen.qml"}));
    QPointer<QQmlComponent> first = sheet->findChild<QQmlComponent *>(QString(), Qt::FindDirectChildrenOnly);
    QMetaObject::invokeMethod(sheet, "close");
    EXPECT_TRUE(waitUntil([&] { return !sheet && !first; }));
}

// Start-up loads the preferred player's screen ahead, for a play that opens no chooser; with
// the chooser asked for, or the preferred player switched off, it loads none. The addresses are
// those the players' pages show (their screens are not built into this test).
TEST_F(ServerChooserScene, OnlyAPreferredPlayersScreenIsLoadedAhead)
{
    QQmlEngine *engine = qmlEngine(scene->root());
    ASSERT_TRUE(engine);
    struct Case {
        const char *preferred;
        bool switchedOff;
        const char *loaded; // none: nothing loads
    };
    for (const Case c : {Case{"Server 3", false, "qrc:/qt/qml/Velmora/VaravirPlayer/presentation/VaravirPlayerScreen.qml"},
                         Case{"Native Player", false, "qrc:/qt/qml/Velmora/MovieBoxPlayer/presentation/MovieBoxPlayerScreen.qml"},
                         Case{"Ask every time", false, nullptr},
                         Case{"Server 3", true, nullptr}}) {
        preferred = QString::fromLatin1(c.preferred);
        disabledFlags = c.switchedOff ? QSet<QString>{QStringLiteral("server_3_player")} : QSet<QString>{};
        const QList<QQmlComponent *> before = engine->findChildren<QQmlComponent *>(Qt::FindDirectChildrenOnly);
        ServerSelectorHelper::preloadPreferredScreen(engine);
        QList<QQmlComponent *> added = engine->findChildren<QQmlComponent *>(Qt::FindDirectChildrenOnly);
        added.removeIf([&](QQmlComponent *component) { return before.contains(component); });
        ASSERT_EQ(added.size(), c.loaded ? 1 : 0) << c.preferred;
        if (c.loaded) {
            EXPECT_EQ(added.first()->url().toString(), QString::fromLatin1(c.loaded)) << c.preferred;
            delete added.first();
        }
    }
}

class MobileServerChooserScene : public ServerChooserScene {
protected:
    QSize size() const override { return {400, 820}; }
};
TEST_F(MobileServerChooserScene, AWebPlayerOpensItsEmbedPageForTheEpisode)
{
    QPointer<QObject> sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(scene->screenshot(QStringLiteral("server_selector_mobile")).isEmpty());
    QTest::mouseClick(scene->window(), Qt::LeftButton, {}, scene->centreOf(part(sheet, "webPlayerOption_0")));
    ASSERT_TRUE(waitUntil([&] { return !seen.pushes.isEmpty(); }));
    EXPECT_EQ(seen.pushes.first().first, "/embed-player");
    EXPECT_EQ(seen.pushes.first().second.toString(), backend->baseUrl() + "/embed/tv/1399/2/3");
    EXPECT_EQ(seen.gates, 0);
}

class TvServerChooserScene : public ServerChooserScene {
protected:
    bool tvLayout() const override { return true; }
    QSize size() const override { return {1280, 720}; }
};
TEST_F(TvServerChooserScene, TheRemoteWalksTheDialogAndSelectStartsTheFocusedPlayer)
{
    QPointer<QObject> sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->property("tv").toBool(), true);
    ASSERT_TRUE(scene->window()->activeFocusItem());
    EXPECT_EQ(scene->window()->activeFocusItem()->objectName(), "serverOption_native");
    EXPECT_FALSE(scene->screenshot(QStringLiteral("server_selector_tv")).isEmpty());
    QTest::keyClick(scene->window(), Qt::Key_Down);
    EXPECT_EQ(scene->window()->activeFocusItem()->objectName(), "serverOption_server_2");
    QTest::keyClick(scene->window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !seen.pushes.isEmpty(); }));
    EXPECT_EQ(seen.pushes.first().first, "/player");
    EXPECT_EQ(seen.gates, 1);
}

// The smallest window the application allows: more players than fit, so the sheet scrolls,
// and Tab brings each one whole into view.
class SmallestWindowServerChooserScene : public ServerChooserScene {
protected:
    QSize size() const override { return {1060, 640}; }
};
TEST_F(SmallestWindowServerChooserScene, TheSheetScrollsAndTabBringsEveryPlayerWholeIntoView)
{
    QPointer<QObject> sheet = openSheet();
    ASSERT_TRUE(sheet);
    QQuickItem *scroller = part(sheet, "sheetScroller");
    ASSERT_TRUE(scroller);
    const QRectF view = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
    EXPECT_LE(view.bottom(), size().height());
    EXPECT_EQ(scroller->property("interactive").toBool(),
              scroller->property("contentHeight").toReal() > scroller->height() + 0.5);
    EXPECT_FALSE(scene->screenshot(QStringLiteral("server_selector_1060x640")).isEmpty());
    QStringList reached;
    for (int i = 0; i < 12 && reached.size() < 5; ++i) {
        QQuickItem *before = scene->window()->activeFocusItem();
        QTest::keyClick(scene->window(), Qt::Key_Tab);
        ASSERT_TRUE(waitUntil([&] { return scene->window()->activeFocusItem() != before; })) << "Tab moves the focus on";
        QQuickItem *focused = scene->window()->activeFocusItem();
        if (!focused || !scroller->isAncestorOf(focused) || reached.contains(focused->objectName()))
            continue;
        reached << focused->objectName();
        const QRectF area = focused->mapRectToScene(QRectF(0, 0, focused->width(), focused->height()));
        EXPECT_GE(area.top(), view.top() - 1) << focused->objectName().toStdString();
        EXPECT_LE(area.bottom(), view.bottom() + 1) << focused->objectName().toStdString();
    }
    EXPECT_EQ(reached, (QStringList{"serverOption_native", "serverOption_server_2", "serverOption_server_3",
                                    "webPlayerOption_0", "webPlayerOption_1"}));
    EXPECT_FALSE(scene->screenshot(QStringLiteral("server_selector_1060x640_scrolled")).isEmpty());
    // Return picks the focused one.
    QTest::keyClick(scene->window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !seen.pushes.isEmpty(); }));
    EXPECT_EQ(seen.pushes.first().first, "/embed-player");
}

} // namespace
