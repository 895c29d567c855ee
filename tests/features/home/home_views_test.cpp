// What the home layouts show, as tables: the layout a window gets, the continue-watching
// caption, where the card's menu opens, which rows become sections, the hero's titles and
// facts; then the pieces with a life of their own, over real stores: the first-five list and
// a hero page's watchlist mark.

#include "core/storage/box.h"
#include "features/home/presentation/home_bloc.h"
#include "features/home/presentation/widgets/hero_watchlist_flag.h"
#include "features/home/presentation/widgets/home_views.h"
#include "features/home/presentation/widgets/media_list_head.h"
#include "core/watchlist/watchlist_bloc.h"
#include "l10n/current_catalogue.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

MediaListModel title(int id, const QString &type = QStringLiteral("movie"))
{
    MediaListModel item;
    item.id = id;
    item.title = QStringLiteral("Title %1").arg(id);
    item.mediaType = type;
    return item;
}

QList<MediaListModel> titles(int first, int count)
{
    QList<MediaListModel> out;
    for (int id = first; id < first + count; ++id)
        out << title(id);
    return out;
}

QList<int> ids(const QList<MediaListModel> &items)
{
    QList<int> out;
    for (const MediaListModel &item : items)
        out << item.id;
    return out;
}

QVariantMap record(const MediaListModel &item) { return item.toJsonObject().toVariantMap(); }

const AppLocalizations &english()
{
    static const std::unique_ptr<AppLocalizations> table = lookupAppLocalizations(QStringLiteral("en"));
    return *table;
}

} // namespace

// Window widths: the shell's rail beside the home takes 88 of them, and a window of 1001 to 1088
// still has the desktop home in its rail.
TEST(HomeLayoutRule, TvSessionsElseWindowsWiderThanAThousandAreDesktop)
{
    const struct { bool tv; double width; const char *layout; } table[] = {
        {false, 1000, "mobile"}, {false, 1000.5, "desktop"}, {false, 1001, "desktop"}, {false, 1060, "desktop"},
        {false, 1089, "desktop"}, {false, 360, "mobile"}, {false, 0, ""},
        {false, 1920, "desktop"}, {true, 1920, "tv"}, {true, 400, "tv"},
    };
    for (const auto &row : table)
        EXPECT_EQ(HomeViews::layoutFor(row.tv, row.width), QString::fromLatin1(row.layout)) << row.width;
}

TEST(TvHeaderGate, TheLoadedFeedLetsTheHeaderTakeFocusOnlyFromTheHeroOrItself)
{
    const struct { bool feedShown, heroFocused, headerFocused, takes; } table[] = {
        {false, false, false, true}, // loading or failed: always
        {true, false, false, false}, // a row below the hero holds focus
        {true, true, false, true},
        {true, false, true, true},   // kept while the header holds focus
    };
    for (const auto &row : table)
        EXPECT_EQ(HomeViews::tvHeaderTakesFocus(row.feedShown, row.heroFocused, row.headerFocused), row.takes)
            << row.feedShown << row.heroFocused << row.headerFocused;
}

TEST(ContinueWatchingCaption, SeriesNumbersThenWhatIsLeftFilmsWhatIsLeftOrMovie)
{
    const qint64 minute = 60'000;
    const struct {
        const char *type;
        std::optional<int> season, episode;
        qint64 durationMs, positionMs;
        const char *caption;
    } table[] = {
        {"tv", 2, 5, 120 * minute, 95 * minute, "S2 E5 · 25 min left"},
        {"tv", 2, 5, 60 * minute, 30 * minute, "S2 E5 · 30 min left"},
        {"tv", 2, 5, 60 * minute, 60 * minute - 30'000, "S2 E5"},    // half a minute left: no label
        {"tv", std::nullopt, std::nullopt, 0, 0, "S1 E1"},             // unknown numbers and duration
        {"tv", 3, std::nullopt, 150 * minute, 60 * minute, "S3 E1 · 1 hr 30 min left"},
        {"movie", std::nullopt, std::nullopt, 0, 0, "Movie"},          // unknown duration
        {"movie", std::nullopt, std::nullopt, 100 * minute, 100 * minute - 59'000, "Movie"},
        {"movie", std::nullopt, std::nullopt, 150 * minute, 30 * minute, "2 hr left"},
        {"movie", 1, 1, 50 * minute, 20 * minute, "30 min left"},      // numbers mean nothing to a film
        {"collection", std::nullopt, std::nullopt, 0, 0, "Movie"},
    };
    for (const auto &row : table) {
        MediaListModel item = title(7, QString::fromLatin1(row.type));
        item.seasonNumber = row.season;
        item.episodeNumber = row.episode;
        item.durationMs = row.durationMs;
        item.lastPositionMs = row.positionMs;
        EXPECT_EQ(HomeViews::caption(item, english()), QString::fromUtf8(row.caption)) << row.caption;
    }

    // From QML: the record's map and the language the caption is wanted in.
    MediaListModel series = title(9, QStringLiteral("tv"));
    series.seasonNumber = 2;
    series.episodeNumber = 5;
    series.durationMs = 120 * minute;
    series.lastPositionMs = 95 * minute;
    EXPECT_EQ(HomeViews::caption(record(series), QStringLiteral("en")), QStringLiteral("S2 E5 · 25 min left"));
    const QString german = HomeViews::caption(record(series), QStringLiteral("de"));
    EXPECT_TRUE(german.startsWith(QStringLiteral("S2 E5 · "))) << german.toStdString();
    EXPECT_NE(german, QStringLiteral("S2 E5 · 25 min left"));
    EXPECT_EQ(HomeViews::caption(record(title(1)), QStringLiteral("de")), lookupAppLocalizations("de")->movie());
}

TEST(ContinueWatchingMenuPlacement, BelowTheCardWhenThereIsRoomElseAboveAlwaysOnScreen)
{
    const struct {
        const char *what;
        QSizeF screen;
        double top, bottom;
        QRectF card;
        PopupPlacement expected;
    } table[] = {
        // Centred under the card, 10 below it.
        {"room below", {400, 800}, 0, 0, {18, 100, 230, 165}, {16, 275, 240, true}},
        // Near the right edge: kept 16 inside.
        {"right edge", {400, 800}, 0, 0, {300, 100, 230, 165}, {144, 275, 240, true}},
        {"left edge", {400, 800}, 0, 0, {-150, 100, 230, 165}, {16, 275, 240, true}},
        // At the bottom: above, 150 over the card's top.
        {"bottom", {400, 800}, 0, 0, {18, 620, 230, 165}, {16, 470, 240, false}},
        // Less than 165 below but more than above: still below, lifted to leave 165.
        {"little either way", {400, 400}, 0, 0, {18, 60, 230, 165}, {16, 219, 240, true}},
        // Above but high on the screen: kept under the top inset plus 16.
        {"above, clamped to the top", {400, 420}, 24, 34, {18, 120, 230, 165}, {16, 40, 240, false}},
        // Narrower than 272: the menu is the width less 32, 16 from the left.
        {"narrow", {260, 800}, 0, 0, {15, 100, 230, 165}, {16, 275, 228, true}},
        // Bottom inset: the lowest bottom moves up.
        {"bottom inset", {400, 800}, 0, 48, {18, 470, 230, 165}, {16, 320, 240, false}},
    };
    for (const auto &row : table) {
        const PopupPlacement placed = PopupPlacement::place(row.screen, row.top, row.bottom, row.card);
        EXPECT_DOUBLE_EQ(placed.x, row.expected.x) << row.what;
        EXPECT_DOUBLE_EQ(placed.y, row.expected.y) << row.what;
        EXPECT_DOUBLE_EQ(placed.width, row.expected.width) << row.what;
        EXPECT_EQ(placed.below, row.expected.below) << row.what;
    }
    const QVariantMap map = HomeViews::popupPlacement(400, 800, 0, 0, QRectF(18, 620, 230, 165));
    EXPECT_EQ(map.value("y").toDouble(), 470);
    EXPECT_FALSE(map.value("below").toBool());
}

// Which rows become sections, in which order, and which show a placeholder.
TEST(HomeSectionChoice, VisibleEnabledRowsWithTitlesAndRecommendationsOnTheirWay)
{
    struct Case {
        const char *what;
        QList<HomeListId> enabled;
        QList<HomeListId> order;
        bool withHistory, movieLoading, tvLoading, withMovieRecs;
        QList<HomeRow> rows;
    };
    using Id = HomeListId;
    const QList<HomeListId> someRows = {Id::continueWatching, Id::movieRecommendations, Id::tvRecommendations,
                                        Id::trending, Id::topRated};
    const Case table[] = {
        {"everything there", someRows, {}, true, false, false, true,
         {{Id::continueWatching, false}, {Id::movieRecommendations, false}, {Id::trending, false}, {Id::topRated, false}}},
        {"no history, series recommendations on their way", someRows, {}, false, false, true, true,
         {{Id::movieRecommendations, false}, {Id::tvRecommendations, true}, {Id::trending, false}, {Id::topRated, false}}},
        {"empty and done recommendations leave no section", someRows, {}, true, false, false, false,
         {{Id::continueWatching, false}, {Id::trending, false}, {Id::topRated, false}}},
        {"the configured order", someRows, {Id::topRated, Id::trending, Id::continueWatching}, true, true, false, false,
         {{Id::topRated, false}, {Id::trending, false}, {Id::continueWatching, false}, {Id::movieRecommendations, true}}},
        {"rows not enabled are left out", {Id::trending, Id::upcoming}, {}, true, true, true, true,
         {{Id::trending, false}}},  // upcoming has no titles
    };
    for (const Case &row : table) {
        HomeLoaded state;
        HomeListConfig::Changes changes;
        changes.enabledIds = row.enabled;
        if (!row.order.isEmpty())
            changes.rowOrder = row.order;
        state.homeListConfig = HomeListConfig::defaults().copyWith(changes).normalized();
        state.rows.trending = titles(1, 3);
        state.rows.topRatedMovies = titles(10, 2);
        if (row.withHistory)
            state.continueWatching = titles(20, 8);
        if (row.withMovieRecs)
            state.movieRecommendations = titles(30, 4);
        state.movieRecommendationsLoading = row.movieLoading && !row.withMovieRecs;
        state.tvRecommendationsLoading = row.tvLoading;
        EXPECT_EQ(state.shownRows(), row.rows) << row.what;
    }
}

TEST(HomeHeroItems, TheFirstFiveOfTheFeaturedRowOrIndiasTopWithTheirFacts)
{
    using Id = HomeListId;
    const struct {
        const char *what;
        Id featured;
        QList<Id> enabled;
        int topTenCount;
        QList<int> hero;
    } table[] = {
        {"the featured row's first five", Id::topTen, {Id::topTen, Id::indiaTop}, 7, {100, 101, 102, 103, 104}},
        {"fewer than five", Id::topTen, {Id::topTen, Id::indiaTop}, 3, {100, 101, 102}},
        {"an empty featured row falls back to indiaTop", Id::topTen, {Id::topTen, Id::indiaTop}, 0, {1, 2, 3, 4, 5}},
        {"no fallback when indiaTop is off", Id::topTen, {Id::topTen}, 0, {}},
        {"a featured row that is not enabled: no hero", Id::topTen, {Id::indiaTop}, 7, {}},
    };
    for (const auto &row : table) {
        HomeLoaded state;
        HomeListConfig::Changes changes;
        changes.enabledIds = row.enabled;
        changes.featuredSource = row.featured;
        state.homeListConfig = HomeListConfig::defaults().copyWith(changes);
        state.unfiltered.topTenMovies = titles(100, row.topTenCount);
        state.unfiltered.indiaTopMovies = titles(1, 8);
        state.rows = state.unfiltered;
        EXPECT_EQ(ids(state.heroItems()), row.hero) << row.what;
    }

    // A hero page's facts and picture.
    MediaListModel film = title(1);
    film.releaseDate = QStringLiteral("2019-04-24");
    film.backdropPath = QStringLiteral("/backdrop.jpg");
    film.posterPath = QStringLiteral("/poster.jpg");
    MediaListModel series = title(2, QStringLiteral("tv"));
    series.posterPath = QStringLiteral("/poster.jpg");
    EXPECT_EQ(HomeViews::heroFacts(film, english()), QStringLiteral("Movie • 2019"));
    EXPECT_EQ(HomeViews::heroFacts(series, english()), english().tvSeries()) << "no year, no separator";
    EXPECT_EQ(HomeViews::picture(record(film)),
              (QVariantMap{{"path", "/backdrop.jpg"}, {"size", "original"}}));
    EXPECT_EQ(HomeViews::picture(record(series)), (QVariantMap{{"path", "/poster.jpg"}, {"size", "w500"}}));
    EXPECT_EQ(HomeViews::picture(record(title(3))).value("path").toString(), QString());
}

TEST(HomeStartOver, TheRecordLosesItsProgressAndPositionAndKeepsTheRest)
{
    MediaListModel item = title(5, QStringLiteral("tv"));
    item.progress = 0.4;
    item.lastPositionMs = 1'200'000;
    item.durationMs = 3'000'000;
    item.seasonNumber = 2;
    item.episodeNumber = 3;
    const QVariantMap fresh = HomeViews::fromStart(record(item));
    EXPECT_EQ(fresh.value("progress").toDouble(), 0);
    EXPECT_EQ(fresh.value("last_position_ms").toLongLong(), 0);
    EXPECT_EQ(fresh.value("duration_ms").toLongLong(), 3'000'000);
    EXPECT_EQ(fresh.value("season_number").toInt(), 2);
    EXPECT_EQ(fresh.value("episode_number").toInt(), 3);
    EXPECT_EQ(fresh.value("id").toInt(), 5);
    EXPECT_TRUE(HomeViews::fromStart(QVariant(QStringLiteral("not a record"))).isEmpty());
}

TEST(HomeGenreChips, NineChipsInTheirOrderWithTheirLabels)
{
    const QList<HomeGenreChip> chips = HomeViews::genreChips(english());
    QList<int> order;
    for (const HomeGenreChip &chip : chips)
        order << chip.genreId;
    EXPECT_EQ(order, (QList<int>{0, 28, 878, 18, 27, 35, 53, 10749, 16}));
    EXPECT_EQ(chips.at(0).label, QStringLiteral("All"));
    EXPECT_EQ(chips.at(2).label, QStringLiteral("Sci-Fi"));
    const QVariantList german = HomeViews::genreChips(QStringLiteral("de"));
    ASSERT_EQ(german.size(), 9);
    EXPECT_EQ(german.at(1).toMap().value("label").toString(), lookupAppLocalizations("de")->genreAction());
}

TEST(MediaListHead, FollowsTheFirstRowsOfItsSourceInPlace)
{
    MediaListModelList source;
    source.setItems(titles(1, 8));
    MediaListHead head;
    head.setSource(&source);
    EXPECT_EQ(ids(head.items()), (QList<int>{1, 2, 3, 4, 5}));

    QSignalSpy resets(&head, &QAbstractItemModel::modelReset);
    // A title watched again comes first; the fifth falls out.
    source.setItems(QList<MediaListModel>{title(7)} + titles(1, 6));
    EXPECT_EQ(ids(head.items()), (QList<int>{7, 1, 2, 3, 4}));
    source.setItems(titles(2, 2));
    EXPECT_EQ(ids(head.items()), (QList<int>{2, 3}));
    EXPECT_EQ(resets.count(), 0) << "rows arrive as changes, never as a reset";
    head.setLimit(1);
    EXPECT_EQ(ids(head.items()), QList<int>{2});
    head.setSource(nullptr);
    EXPECT_EQ(head.count(), 0);
}

// A hero page's mark over a real watchlist_box and the real watchlist state machine.
class HeroWatchlistFlagTest : public ::testing::Test {
protected:
    void SetUp() override { BoxStore::resetForTests(boxes()); }
    void TearDown() override { BoxStore::resetForTests(boxes()); }
    QString boxes() const { return dir.filePath(QStringLiteral("boxes")); }

    std::unique_ptr<HeroWatchlistFlag> flagFor(const MediaListModel &item, WatchlistBloc *bloc)
    {
        auto flag = std::make_unique<HeroWatchlistFlag>();
        flag->setRepository(repository);
        flag->classBegin();
        flag->setItem(record(item));
        flag->setWatchlistBloc(bloc);
        flag->componentComplete();
        return flag;
    }
    // Every toggle sent has been written and its list read back (or has failed).
    static void waitIdle(WatchlistBloc &bloc)
    {
        ASSERT_TRUE(waitUntil([&] { return bloc.runningHandlers() == 0; }));
    }

    QTemporaryDir dir;
    std::shared_ptr<WatchlistRepository> repository = std::make_shared<WatchlistRepository>();
};

TEST_F(HeroWatchlistFlagTest, AskedOnceFlippedAtOnceThenTheStoreDecides)
{
    await(repository->toggleWatchlist(title(1)));
    BlocPtr<WatchlistBloc> bloc(new WatchlistBloc(repository));
    auto saved = flagFor(title(1), bloc.get());
    auto other = flagFor(title(2), bloc.get());
    ASSERT_TRUE(waitUntil([&] { return saved->inWatchlist(); })) << "the store's answer for a saved title";
    EXPECT_FALSE(other->inWatchlist());

    QSignalSpy flips(other.get(), &HeroWatchlistFlag::inWatchlistChanged);
    other->toggle();
    EXPECT_TRUE(other->inWatchlist()) << "flipped at once, before the store answers";
    waitIdle(*bloc);
    EXPECT_TRUE(other->inWatchlist());
    EXPECT_TRUE(await(repository->isInWatchlist(2)));
    EXPECT_EQ(flips.count(), 1);

    // Pressed twice quickly: two toggles, and the mark ends where it started.
    other->toggle();
    other->toggle();
    EXPECT_TRUE(other->inWatchlist());
    waitIdle(*bloc);
    EXPECT_TRUE(other->inWatchlist());
    EXPECT_TRUE(await(repository->isInWatchlist(2)));

    // Another screen's change reaches the mark through the loaded list.
    bloc->add(WatchlistToggleItem{title(1)});
    waitIdle(*bloc);
    EXPECT_FALSE(saved->inWatchlist());
}

TEST_F(HeroWatchlistFlagTest, AWriteThatFailsPutsTheMarkBackAndSaysSo)
{
    BlocPtr<WatchlistBloc> bloc(new WatchlistBloc(repository));
    await(repository->fetchWatchlist()); // the box exists
    auto flag = flagFor(title(3), bloc.get());
    QCoreApplication::processEvents();

    // The box file can no longer be written: closed, and a folder now stands where it was.
    await(BoxStore::closeBox(QString::fromLatin1(WatchlistRepository::boxName)));
    const QString file = QDir(boxes()).filePath(QStringLiteral("watchlist_box.box"));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));

    QSignalSpy failures(flag.get(), &HeroWatchlistFlag::failed);
    QList<bool> marks;
    QObject::connect(flag.get(), &HeroWatchlistFlag::inWatchlistChanged, [&] { marks << flag->inWatchlist(); });
    flag->toggle();
    waitIdle(*bloc);
    EXPECT_EQ(marks, (QList<bool>{true, false})) << "shown at once, then back";
    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(failures.at(0).at(0).toString(), QStringLiteral("Failed to update watchlist."));
}
