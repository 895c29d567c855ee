// The home feed against the stand-in backend: the fifteen rows, which failures fail the load,
// the genre filter, customisation, and the personal recommendations with their cache.

#include "features/discovery_test_env.h"
#include "features/home/presentation/home_bloc.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

MediaListModel watched(int id, const QString &type, double progress, int minutesAgo, QList<int> genres = {})
{
    MediaListModel item;
    item.id = id;
    item.title = QStringLiteral("Title %1").arg(id);
    item.mediaType = type;
    item.progress = progress;
    item.genreIds = genres;
    item.lastWatchedAt = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
    return item;
}

QList<int> ids(const QList<MediaListModel> &items)
{
    QList<int> out;
    for (const auto &item : items)
        out << item.id;
    return out;
}

class HomeBlocTest : public DiscoveryTest {
protected:
    void SetUp() override
    {
        DiscoveryTest::SetUp();
        control("DELETE", QStringLiteral("/backend-control/recommendations"));
    }

    void storeHistory(const QList<MediaListModel> &items)
    {
        for (const MediaListModel &item : items)
            await(box("library_box")->put(BoxKey(item.id), item.toJson()));
    }

    BlocPtr<HomeBloc> makeBloc(HomeBlocServices services = {})
    {
        if (!services.installationId)
            services.installationId = []() -> QCoro::Task<QString> { co_return QStringLiteral("vl_test_install"); };
        return BlocPtr<HomeBloc>(new HomeBloc(std::make_shared<HomeRepository>(ApiClient::create()),
                                              std::make_shared<LibraryRepository>(),
                                              std::make_shared<SettingsRepository>(),
                                              std::make_shared<SearchHistoryRepository>(), std::move(services)));
    }

    // Adds the event and waits until every handler of the bloc has ended.
    static void send(HomeBloc &bloc, const HomeEvent &event)
    {
        bloc.add(event);
        ASSERT_TRUE(waitUntil([&] { return bloc.runningHandlers() == 0; }, std::chrono::seconds(20)));
    }

    static const HomeLoaded &loaded(const HomeBloc &bloc)
    {
        static const HomeLoaded none;
        const HomeLoaded *state = bloc.stateAs<HomeLoaded>();
        EXPECT_NE(state, nullptr);
        return state ? *state : none;
    }
};

} // namespace

TEST_F(HomeBlocTest, LoadsEveryRowWithContinueWatchingAndTheHero)
{
    storeHistory({watched(550, "movie", 0.01, 1), watched(603, "movie", 0.5, 2), watched(1399, "tv", 0.95, 3)});
    auto bloc = makeBloc();
    QSignalSpy states(bloc.get(), &BlocBase::stateChanged);
    send(*bloc, HomeLoadRequested{});

    ASSERT_TRUE(bloc->loaded());
    EXPECT_TRUE(std::holds_alternative<HomeLoading>(bloc->state()) || states.count() >= 2);
    const HomeLoaded &state = loaded(*bloc);
    EXPECT_EQ(ids(state.continueWatching), QList<int>{603}) << "only progress strictly between 0.01 and 0.95";
    EXPECT_FALSE(state.rows.trending.isEmpty());
    for (const MediaListModel &item : state.rows.trending)
        EXPECT_TRUE(item.mediaType == u"movie" || item.mediaType == u"tv");
    EXPECT_FALSE(state.rows.indiaTopMovies.isEmpty());
    for (const MediaListModel &item : state.rows.popularSeries)
        EXPECT_EQ(item.mediaType, QStringLiteral("tv")) << "series rows give untyped items the series type";
    EXPECT_EQ(state.rows.trending, state.unfiltered.trending);
    EXPECT_EQ(ids(state.featuredItems()), ids(state.unfiltered.indiaTopMovies));
    EXPECT_EQ(state.homeListConfig, HomeListConfig::defaults());
    // The QML surface follows the state: one model of the rows shown, each with its titles.
    const QAbstractListModel &rows = *bloc->rowsModel();
    const auto role = [&](int row, HomeRowsModel::Role r) { return rows.data(rows.index(row), r); };
    ASSERT_EQ(rows.rowCount(), state.shownRows().size());
    EXPECT_EQ(role(0, HomeRowsModel::RowIdRole).toString(), QStringLiteral("continueWatching"));
    EXPECT_EQ(role(0, HomeRowsModel::KindRole).toString(), QStringLiteral("continueWatching"));
    EXPECT_EQ(role(0, HomeRowsModel::TitleRole).toString(), QStringLiteral("Continue Watching"));
    EXPECT_EQ(qobject_cast<MediaListModelList *>(role(0, HomeRowsModel::ItemsRole).value<QObject *>())->count(), 1);
    for (int row = 0; row < rows.rowCount(); ++row) {
        const auto id = HomeListIds::fromName(role(row, HomeRowsModel::RowIdRole).toString());
        ASSERT_TRUE(id);
        EXPECT_EQ(bloc->itemsOf(*id)->items(), state.listFor(*id));
        EXPECT_FALSE(role(row, HomeRowsModel::LoadingRole).toBool());
        if (*id == HomeListId::trending) {
            EXPECT_EQ(role(row, HomeRowsModel::KindRole).toString(), QStringLiteral("catalogue"));
        }
    }
    EXPECT_EQ(bloc->featuredItemsModel()->items(), state.unfiltered.indiaTopMovies.mid(0, 5)) << "the hero shows the first five";
}

TEST_F(HomeBlocTest, AnOptionalRowFailingLeavesItEmptyAnEssentialOneFailsTheLoad)
{
    // Row 9 (top ten, trending this week) is optional.
    backend->setFault(QStringLiteral("/tmdb/3/trending/movie/week"), 500);
    auto bloc = makeBloc();
    send(*bloc, HomeLoadRequested{});
    ASSERT_TRUE(bloc->loaded());
    EXPECT_TRUE(loaded(*bloc).rows.topTenMovies.isEmpty());
    EXPECT_FALSE(loaded(*bloc).rows.trending.isEmpty());
    EXPECT_FALSE(loaded(*bloc).rows.globalMovies.isEmpty());

    // Row 1 (trending today) is essential; a refused authorisation shows its hint.
    backend->clearFaults();
    backend->setFault(QStringLiteral("/tmdb/3/trending/movie/day"), 401);
    auto failing = makeBloc();
    send(*failing, HomeLoadRequested{});
    ASSERT_TRUE(failing->hasError());
    EXPECT_EQ(failing->errorMessage(), QStringLiteral("401 Failed to fetch trending content"));
    EXPECT_EQ(failing->errorKey(), QStringLiteral("failedToFetchTrending")) << "shown without its status code";
    EXPECT_TRUE(failing->isAuthError());

    // A refresh that fails while the feed is loaded changes nothing at all.
    QSignalSpy states(bloc.get(), &BlocBase::stateChanged);
    send(*bloc, HomeRefreshRequested{});
    EXPECT_EQ(states.count(), 0);
    EXPECT_TRUE(bloc->loaded());

    // A dead server is an error with the row's text and no hint.
    backend->setFault(QStringLiteral("/tmdb/3/trending/movie/day"), 500, 0, true);
    auto junk = makeBloc();
    send(*junk, HomeLoadRequested{});
    ASSERT_TRUE(junk->hasError());
    EXPECT_EQ(junk->errorMessage(), QStringLiteral("500 Failed to fetch trending content"));
    EXPECT_EQ(junk->errorKey(), QStringLiteral("failedToFetchTrending"));
    EXPECT_FALSE(junk->isAuthError());
}

TEST_F(HomeBlocTest, GenreFilterRefreshAndCustomisation)
{
    auto bloc = makeBloc();
    send(*bloc, HomeCustomizationChanged{HomeListConfig::defaults().withShowGenreChips(false)});
    EXPECT_FALSE(bloc->loaded()) << "customisation before the first load is ignored";
    send(*bloc, HomeLoadRequested{});
    ASSERT_TRUE(bloc->loaded());
    EXPECT_TRUE(loaded(*bloc).homeListConfig.showGenreChips());

    // Action keeps series tagged with the series action genre (Spirit Blade: 16, 10759, 10765).
    send(*bloc, HomeGenreSelected{28});
    const HomeLoaded &action = loaded(*bloc);
    EXPECT_EQ(action.selectedGenreId, 28);
    EXPECT_TRUE(ids(action.rows.popularAnime).contains(1402));
    for (const MediaListModel &item : action.rows.trending)
        EXPECT_TRUE(item.genreIds.contains(28) || item.genreIds.contains(10759)) << item.id;
    EXPECT_EQ(action.continueWatching, loaded(*bloc).continueWatching);

    // Comedy keeps only comedies; the hero still shows the unfiltered hero row.
    send(*bloc, HomeGenreSelected{35});
    for (const MediaListModel &item : loaded(*bloc).rows.indiaTopMovies)
        EXPECT_TRUE(item.genreIds.contains(35)) << item.id;
    EXPECT_LT(loaded(*bloc).rows.indiaTopMovies.size(), loaded(*bloc).unfiltered.indiaTopMovies.size());

    // A refresh brings the rows back already filtered.
    send(*bloc, HomeRefreshRequested{QStringLiteral("hi")});
    EXPECT_EQ(loaded(*bloc).selectedGenreId, 35);
    for (const MediaListModel &item : loaded(*bloc).rows.trending)
        EXPECT_TRUE(item.genreIds.contains(35)) << item.id;
    EXPECT_EQ(ids(loaded(*bloc).featuredItems()), ids(loaded(*bloc).unfiltered.indiaTopMovies));
    const QJsonArray trendingRequests = requestsTo(QStringLiteral("/tmdb/3/trending/movie/day"));
    EXPECT_EQ(queryValue(trendingRequests.last(), QStringLiteral("language")), QStringLiteral("hi"));

    // Hiding the chips clears the selection and unfilters every row.
    send(*bloc, HomeCustomizationChanged{HomeListConfig::defaults().withShowGenreChips(false)});
    EXPECT_FALSE(loaded(*bloc).selectedGenreId.has_value());
    EXPECT_EQ(loaded(*bloc).rows.trending, loaded(*bloc).unfiltered.trending);

    // The hero: a featured row left empty borrows indiaTop when indiaTop is on; a disabled hero shows nothing.
    HomeLoaded state = loaded(*bloc);
    state.unfiltered.topTenMovies.clear();
    state.homeListConfig = HomeListConfig::defaults().withFeaturedSource(HomeListId::topTen);
    EXPECT_EQ(ids(state.featuredItems()), ids(state.unfiltered.indiaTopMovies));
    state.homeListConfig = state.homeListConfig.withToggle(HomeListId::indiaTop, false);
    EXPECT_TRUE(state.featuredItems().isEmpty());
    state.homeListConfig = HomeListConfig::fromMap(BoxMap{{"enabled", BoxValue::stringList({})}});
    EXPECT_TRUE(state.featuredItems().isEmpty());

    // A reload reads the stored configuration.
    await(box("settings_box")
              ->put(QStringLiteral("settings_home_list_customization"),
                    HomeListConfig::defaults().withPreset(HomeListPreset::animeKDrama).toMap()));
    send(*bloc, HomeCustomizationReloadRequested{});
    EXPECT_EQ(loaded(*bloc).homeListConfig.preset(), HomeListPreset::animeKDrama);
    EXPECT_EQ(loaded(*bloc).visibleListIds().size(), 9);
    EXPECT_LE(bloc->rowsModel()->rowCount(), 9);
}

TEST_F(HomeBlocTest, RecommendationsAreFetchedParsedAndCachedFromTheHistory)
{
    storeHistory({watched(550, "movie", 0.3, 1), watched(603, "movie", 0.4, 5), watched(1399, "tv", 0.2, 3),
                  watched(42, "collection", 0, 2)});
    for (const char *query : {"Glass", "", "  glass  ", "Crowns"})
        await(box("search_history")->add(QString::fromLatin1(query)));
    auto bloc = makeBloc();
    send(*bloc, HomeLoadRequested{});
    ASSERT_TRUE(bloc->loaded());
    const HomeLoaded &state = loaded(*bloc);
    EXPECT_EQ(ids(state.movieRecommendations), (QList<int>{603, 706})) << "id 0 and a non-object are dropped";
    EXPECT_EQ(ids(state.tvRecommendations), (QList<int>{1399, 1402})) << "a person is dropped";
    EXPECT_FALSE(state.movieRecommendationsLoading);

    const QJsonArray sent = requestsTo(QStringLiteral("/backend/api/app/recommendations/"));
    ASSERT_EQ(sent.size(), 2);
    for (const QJsonValue &request : sent) {
        const QJsonObject body = QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        const bool movies = request.toObject().value("path").toString().endsWith("/movie");
        EXPECT_EQ(body.value("installationId").toString(), QStringLiteral("vl_test_install"));
        EXPECT_EQ(body.value("searchHistory").toArray(), (QJsonArray{"Crowns", "glass"}))
            << "newest first, trimmed, once regardless of case";
        const QJsonArray history = body.value("watchHistory").toArray();
        EXPECT_EQ(history.size(), movies ? 2 : 1);
        EXPECT_EQ(history.at(0).toObject().value("id").toInt(), movies ? 550 : 1399) << "newest first";
        EXPECT_EQ(history.at(0).toObject().value("mediaType").toString(), movies ? "movie" : "tv");
    }
    const BoxValue cached = box("settings_box")->get(QStringLiteral("home_cached_movie_recommendations"));
    EXPECT_TRUE(cached.value(QStringLiteral("cachedAt")).isInt());
    EXPECT_EQ(cached.value(QStringLiteral("response")).value(QStringLiteral("status")).toString(), QStringLiteral("ready"));

    // A refresh with an answer that is not ready empties that row and leaves the cache alone.
    control("POST", QStringLiteral("/backend-control/recommendations"), QJsonObject{{"movie", "pending.json"}});
    send(*bloc, HomeRefreshRequested{});
    EXPECT_TRUE(loaded(*bloc).movieRecommendations.isEmpty());
    EXPECT_EQ(ids(loaded(*bloc).tvRecommendations), (QList<int>{1399, 1402}));
    EXPECT_EQ(box("settings_box")->get(QStringLiteral("home_cached_movie_recommendations")), cached);
}

TEST_F(HomeBlocTest, SlowRecommendationsArriveInASecondState)
{
    storeHistory({watched(550, "movie", 0.3, 1), watched(603, "movie", 0.4, 2), watched(1399, "tv", 0.2, 3)});
    // Slow enough to come well after every other row, also on a loaded machine (where the rows
    // themselves took longer than 600 ms, and one state held everything).
    backend->setFault(QStringLiteral("/backend/api/app/recommendations/*"), 0, 4000);
    // A valid cache for films only.
    BoxMap entry;
    entry.insert(QStringLiteral("cachedAt"), QDateTime::currentMSecsSinceEpoch() - 60000);
    entry.insert(QStringLiteral("response"),
                 BoxValue::fromJson(QJsonObject{{"success", true},
                                                {"status", "ready"},
                                                {"recommendations", QJsonArray{QJsonObject{{"id", 704}, {"title", "Temple Drums"}}}}}));
    await(box("settings_box")->put(QStringLiteral("home_cached_movie_recommendations"), BoxValue(entry)));

    auto bloc = makeBloc();
    QList<HomeLoaded> seen;
    QList<QStringList> placeholders; // the rows shown as placeholders, per loaded state
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] {
        if (const auto *state = bloc->stateAs<HomeLoaded>()) {
            seen.append(*state);
            const QAbstractListModel &rows = *bloc->rowsModel();
            QStringList waiting;
            for (int row = 0; row < rows.rowCount(); ++row)
                if (rows.data(rows.index(row), HomeRowsModel::LoadingRole).toBool())
                    waiting << rows.data(rows.index(row), HomeRowsModel::RowIdRole).toString();
            placeholders.append(waiting);
        }
    });
    send(*bloc, HomeLoadRequested{});
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(ids(seen[0].movieRecommendations), QList<int>{704}) << "the cache's type fills in the media type";
    EXPECT_FALSE(seen[0].movieRecommendationsLoading);
    EXPECT_TRUE(seen[0].tvRecommendationsLoading);
    EXPECT_TRUE(seen[0].tvRecommendations.isEmpty());
    EXPECT_EQ(ids(seen[1].movieRecommendations), (QList<int>{603, 706}));
    EXPECT_EQ(ids(seen[1].tvRecommendations), (QList<int>{1399, 1402}));
    EXPECT_FALSE(seen[1].tvRecommendationsLoading);
    // The series row waits as a placeholder, then shows its titles in the same place.
    EXPECT_EQ(placeholders, (QList<QStringList>{{"tvRecommendations"}, {}}));
}

TEST_F(HomeBlocTest, TheWatchHistoryStaysHomeUnlessRecommendationsAreSurelyOn)
{
    const QList<MediaListModel> enough = {watched(550, "movie", 0.3, 1), watched(603, "movie", 0.4, 2),
                                          watched(1399, "tv", 0.2, 3)};
    const struct {
        const char *name;
        QList<MediaListModel> history;
        std::optional<BoxValue> setting;
        bool backendUrl;
        bool sends;
    } cases[] = {
        {"on by default", enough, std::nullopt, true, true},
        {"switched off", enough, BoxValue(false), true, false},
        {"a value that is not a truth value reads as off", enough, BoxValue(QStringLiteral("yes")), true, false},
        {"two titles are too few", enough.mid(0, 2), BoxValue(true), true, false},
        {"no backend address: nothing leaves for the catalogue host", enough, BoxValue(true), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        await(box("library_box")->clear());
        storeHistory(c.history);
        if (c.setting)
            await(box("settings_box")->put(QStringLiteral("settings_ai_recommendations"), *c.setting));
        else
            await(box("settings_box")->deleteKey(QStringLiteral("settings_ai_recommendations")));
        if (c.backendUrl)
            useEnv({});
        else
            useEnv({{QStringLiteral("BACKEND_URL"), QString()}});
        backend->clearRequests();
        auto bloc = makeBloc();
        send(*bloc, HomeLoadRequested{});
        ASSERT_TRUE(bloc->loaded());
        int recommendationRequests = 0;
        for (const QJsonValue &request : backend->requests())
            if (request.toObject().value("path").toString().contains(QStringLiteral("recommendations")))
                ++recommendationRequests;
        EXPECT_EQ(recommendationRequests, c.sends ? 2 : 0);
        EXPECT_FALSE(loaded(*bloc).movieRecommendationsLoading);
        EXPECT_FALSE(loaded(*bloc).tvRecommendationsLoading);
    }
}

TEST_F(HomeBlocTest, TheRecommendationCacheLivesSixHours)
{
    auto bloc = makeBloc({.now = [] { return QDateTime::fromMSecsSinceEpoch(1'800'000'000'000); }});
    const qint64 now = 1'800'000'000'000;
    const QJsonObject answer{{"success", true},
                             {"status", "ready"},
                             {"recommendations", QJsonArray{QJsonObject{{"id", 603}, {"title", "Glass Horizon"}}}}};
    const struct {
        const char *name;
        BoxValue cachedAt;
        bool used;
        bool kept;
    } cases[] = {
        {"5 h 59 min old", BoxValue(now - (6 * 3600 - 60) * 1000LL), true, true},
        {"6 h old", BoxValue(now - 6 * 3600 * 1000LL), false, false},
        {"stored in the future", BoxValue(now + 1000), false, false},
        {"a text", BoxValue(QStringLiteral("1800000000000")), false, false},
    };
    for (const auto &c : cases) {
        BoxMap entry;
        entry.insert(QStringLiteral("cachedAt"), c.cachedAt);
        entry.insert(QStringLiteral("response"), BoxValue::fromJson(answer));
        await(box("settings_box")->put(QStringLiteral("home_cached_movie_recommendations"), BoxValue(entry)));
        const QList<MediaListModel> items =
            bloc->cachedRecommendations(SettingsKeys::homeCachedMovieRecommendations, QStringLiteral("movie"));
        EXPECT_EQ(ids(items), c.used ? QList<int>{603} : QList<int>{}) << c.name;
        EXPECT_EQ(box("settings_box")->containsKey(QStringLiteral("home_cached_movie_recommendations")), c.kept) << c.name;
    }
    // An answer without a type: items without media_type are dropped when fetched, kept from the cache.
    const QJsonObject untyped{{"success", true},
                              {"status", "ready"},
                              {"recommendations", QJsonArray{QJsonObject{{"id", 704}}}}};
    EXPECT_TRUE(HomeBloc::parseRecommendationItems(untyped).isEmpty());
}

TEST_F(HomeBlocTest, ReLocalisedTitlesUpdateContinueWatching)
{
    storeHistory({watched(603, "movie", 0.5, 2)});
    bool called = false;
    auto bloc = makeBloc({.refreshStaleTitles = [&]() -> QCoro::Task<bool> {
        called = true;
        // The service rewrote a stored record while the feed was shown.
        MediaListModel renamed = watched(603, "movie", 0.6, 1);
        renamed.title = QStringLiteral("Glashorizont");
        co_await box("library_box")->put(BoxKey(603), renamed.toJson());
        co_return true;
    }});
    send(*bloc, HomeLoadRequested{});
    ASSERT_TRUE(called);
    ASSERT_TRUE(waitUntil([&] {
        const auto *state = bloc->stateAs<HomeLoaded>();
        return state && !state->continueWatching.isEmpty()
            && state->continueWatching.first().title == QStringLiteral("Glashorizont");
    }));
}
