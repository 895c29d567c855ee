// The rules of the library tab and the watch history page, as tables: which layout an entry
// screen shows, what each layout of the tab lists, the cards' labels, and the history page's
// filters, counts and selection over a real LibraryBloc on real box files. A removal the box
// refuses is an error beside the list as stored.

#include "core/storage/box.h"
#include "core/widgets/screen_layout.h"
#include "core/library/library_bloc.h"
#include "features/library/presentation/library_labels.h"
#include "features/library/presentation/library_view.h"
#include "features/library/presentation/watch_history_view.h"
#include "l10n/current_catalogue.h"
#include "features/library_screen_env.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

MediaListModel record(int id, const QString &type, int minutesAgo = 0)
{
    MediaListModel item;
    item.id = id;
    item.title = QStringLiteral("T%1").arg(id);
    item.mediaType = type;
    item.progress = 0.4;
    item.lastWatchedAt = QDateTime::currentDateTime().addSecs(-60 * (minutesAgo + id));
    return item;
}

using test::idsOf;
QList<int> idsOf(const MediaListModelList *list) { return idsOf(list->items()); }

TEST(ScreenLayoutRules, TvOnceThenTheWidthDecides)
{
    struct Case { bool tv; double width; const char *layout; const char *withoutTv; };
    const Case cases[] = {
        {false, 1600, "desktop", "desktop"}, {false, 1089, "desktop", "desktop"}, {false, 1060, "desktop", "desktop"},
        {false, 1001, "desktop", "desktop"},
        {false, 1000, "mobile", "mobile"},   {false, 420, "mobile", "mobile"},
        {true, 1920, "tv", "desktop"},       {true, 800, "tv", "desktop"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ScreenLayout::choose(c.tv, c.width), QString::fromLatin1(c.layout)) << c.width;
        EXPECT_EQ(ScreenLayout::chooseWithoutTv(c.tv, c.width), QString::fromLatin1(c.withoutTv)) << c.width;
    }
}

TEST(ScreenLayoutRules, GridColumnsKeepEveryCellWithinItsLimit)
{
    struct Case { double width, maxCell, spacing; int columns; };
    const Case cases[] = {
        {1000, 180, 14, 6}, {180, 180, 14, 1}, {374, 180, 14, 2}, {375, 180, 14, 3},
        {1136, 440, 24, 3}, {0, 180, 14, 1},   {100, 180, 14, 1},
    };
    for (const Case &c : cases) {
        const int columns = ScreenLayout::columns(c.width, c.maxCell, c.spacing);
        EXPECT_EQ(columns, c.columns) << c.width << " " << c.maxCell;
        if (c.width > c.maxCell) {
            EXPECT_LE(ScreenLayout::cellWidth(c.width, columns, c.spacing), c.maxCell + 1e-9) << c.width;
        }
    }
    EXPECT_DOUBLE_EQ(ScreenLayout::cellWidth(1000, 6, 14), (1000.0 - 70) / 6);
}

TEST(LibraryLabelsRules, ResumeAndHistoryLines)
{
    CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
    auto with = [](const QString &type, std::optional<int> season, std::optional<int> episode, double vote = 0,
                   const char *date = nullptr) {
        MediaListModel item = record(1, type);
        item.seasonNumber = season;
        item.episodeNumber = episode;
        item.voteAverage = vote;
        if (date)
            item.releaseDate = QString::fromLatin1(date);
        return item;
    };
    struct Case { const char *what; MediaListModel item; const char *cover, *card, *tvTile, *desktop, *mobile; };
    const Case cases[] = {
        {"series at an episode", with("tv", 2, 5, 7.44, "2019-04-01"), "S2 • E5", "S2 E5", "7.4 • S2 • E5 • 2019",
         "7.4 • S2 • E5", "7.4 • TV Series • 2019"},
        {"series without season or episode", with("tv", {}, {}), "Series", "S1 E1", "TV Series", "TV Series", "TV Series"},
        {"series with a season only", with("tv", 2, {}), "Series", "S2 E1", "S2 • E1", "S2 • E1", "TV Series"},
        {"film that names an episode", with("movie", 1, 3, 0, "2001"), "S1 • E3", "Movie", "Movie • 2001", "Movie",
         "Movie • 2001"},
        {"collection", with("collection", {}, {}, 6.0), "Movie", "Movie", "6.0 • Collection", "6.0 • Collection",
         "6.0 • Collection"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LibraryLabels::resumeCover(c.item), QString::fromUtf8(c.cover)) << c.what;
        EXPECT_EQ(LibraryLabels::resumeCard(c.item), QString::fromUtf8(c.card)) << c.what;
        EXPECT_EQ(LibraryLabels::meta(c.item, true, true), QString::fromUtf8(c.tvTile)) << c.what;
        EXPECT_EQ(LibraryLabels::meta(c.item, true, false), QString::fromUtf8(c.desktop)) << c.what;
        EXPECT_EQ(LibraryLabels::meta(c.item, false, true), QString::fromUtf8(c.mobile)) << c.what;
    }
    CurrentCatalogue::instance().setLanguage(QStringLiteral("de"));
    EXPECT_EQ(LibraryLabels::resumeCard(with("tv", 2, 5)), QString::fromUtf8("S2 F5"));
    CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
}

TEST(WatchHistoryFilterRules, MoviesAreEverythingButSeries)
{
    const QList<MediaListModel> history = {record(1, "movie"), record(2, "tv"), record(3, "collection"),
                                           record(4, ""), record(5, "tv"), record(6, "person")};
    struct Case { WatchHistoryView::Filter filter; QList<int> ids; };
    const Case cases[] = {
        {WatchHistoryView::Filter::All, {1, 2, 3, 4, 5, 6}},
        {WatchHistoryView::Filter::Movies, {1, 3, 4, 6}},
        {WatchHistoryView::Filter::Series, {2, 5}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(idsOf(WatchHistoryView::applyFilter(c.filter, history)), c.ids) << WatchHistoryView::filterName(c.filter).toStdString();
}

// The history page's view state over a real LibraryBloc and its boxes.
class HistoryViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BoxStore::resetForTests(dir.path());
        for (const char *name : {LibraryRepository::boxName, PlaylistRepository::boxName})
            await(BoxStore::openBox(QString::fromLatin1(name), std::make_shared<const BoxCipher>(QByteArray(32, '\x05'))));
    }
    void TearDown() override
    {
        bloc.reset();
        BoxStore::resetForTests(dir.path());
    }
    // Stores the records (the first newest) and loads them.
    void load(const QList<MediaListModel> &records)
    {
        for (qsizetype i = 0; i < records.size(); ++i) {
            MediaListModel item = records.at(i);
            item.lastWatchedAt = QDateTime::currentDateTime().addSecs(-60 * (i + 1));
            ASSERT_TRUE(await(repository->ensureProgressRecord(item)));
        }
        bloc.reset(new LibraryBloc(repository));
        handle(LibraryLoadRequested{});
    }
    // Adds the event and waits until the state machine has handled it.
    void handle(LibraryEvent event)
    {
        bloc->add(std::move(event));
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    }
    void idle() { ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; })); }
    QList<int> selected(const WatchHistoryView &view) const
    {
        QList<int> ids;
        for (const QVariant &id : view.selectedIds())
            ids << id.toInt();
        return ids;
    }

    QTemporaryDir dir;
    std::shared_ptr<LibraryRepository> repository = std::make_shared<LibraryRepository>();
    BlocPtr<LibraryBloc> bloc;
};

TEST_F(HistoryViewTest, CountsDescribeTheWholeHistoryWhateverTheFilter)
{
    load({record(1, "movie"), record(2, "tv"), record(3, "collection"), record(4, "tv")});
    WatchHistoryView view;
    view.setBloc(bloc.get());
    ASSERT_TRUE(view.hasRecords());
    struct Case { const char *filter; bool changes; QList<int> shown; };
    const Case cases[] = {
        {"all", false, {1, 2, 3, 4}}, {"series", true, {2, 4}}, {"series", false, {2, 4}},
        {"movies", true, {1, 3}},     {"all", true, {1, 2, 3, 4}},
    };
    QSignalSpy filterChanges(&view, &WatchHistoryView::filterChanged);
    int expectedChanges = 0;
    for (const Case &c : cases) {
        EXPECT_EQ(view.selectFilter(QString::fromLatin1(c.filter)), c.changes) << c.filter;
        expectedChanges += c.changes ? 1 : 0;
        EXPECT_EQ(view.filter(), QString::fromLatin1(c.filter));
        EXPECT_EQ(idsOf(view.items()), c.shown) << c.filter;
        EXPECT_EQ(view.allCount(), 4);
        EXPECT_EQ(view.movieCount(), 2);
        EXPECT_EQ(view.seriesCount(), 2);
    }
    EXPECT_EQ(filterChanges.count(), expectedChanges) << "choosing the active filter again changes nothing";
}

TEST_F(HistoryViewTest, TheSelectionKeepsItsOrderAcrossFiltersAndADeleteSendsItAll)
{
    load({record(1, "movie"), record(2, "tv"), record(3, "movie"), record(4, "tv"), record(5, "movie")});
    WatchHistoryView view;
    view.setBloc(bloc.get());
    view.enterSelection();
    EXPECT_TRUE(view.selectionMode());
    EXPECT_EQ(view.selectedCount(), 0) << "entering from the header picks nothing";
    EXPECT_FALSE(view.deleteSelected()) << "nothing to delete with nothing picked";
    EXPECT_TRUE(view.selectionMode());

    view.toggleSelection(4);
    view.toggleSelection(2);
    view.toggleSelection(5);
    view.toggleSelection(5); // picked twice: taken out again
    ASSERT_TRUE(view.selectFilter(QStringLiteral("movies")));
    EXPECT_EQ(selected(view), (QList<int>{4, 2})) << "series stay picked while the films are shown";
    EXPECT_TRUE(view.isSelected(4));
    EXPECT_FALSE(view.isSelected(5));

    ASSERT_TRUE(view.deleteSelected());
    EXPECT_FALSE(view.selectionMode()) << "out of selection mode before the history changes";
    EXPECT_EQ(view.selectedCount(), 0);
    idle();
    EXPECT_EQ(idsOf(bloc->items()->items()), (QList<int>{1, 3, 5}));
    EXPECT_EQ(idsOf(view.items()), (QList<int>{1, 3, 5}));
    EXPECT_EQ(view.filter(), QStringLiteral("movies"));
}

TEST_F(HistoryViewTest, SelectAllPicksTheWholeHistoryAndALongPressNeverTakesOneOut)
{
    load({record(1, "movie"), record(2, "tv"), record(3, "tv")});
    WatchHistoryView view;
    view.setBloc(bloc.get());
    ASSERT_TRUE(view.selectFilter(QStringLiteral("series")));
    view.enterSelectionWith(3);
    view.enterSelectionWith(3);
    EXPECT_EQ(selected(view), (QList<int>{3}));
    EXPECT_FALSE(view.allSelected());

    view.toggleSelectAll();
    EXPECT_EQ(selected(view), (QList<int>{1, 2, 3})) << "the film hidden by the filter is picked too";
    EXPECT_TRUE(view.allSelected());
    view.toggleSelectAll();
    EXPECT_EQ(view.selectedCount(), 0);
    EXPECT_TRUE(view.selectionMode()) << "deselect all keeps selection mode";

    view.toggleSelection(2);
    view.exitSelection();
    EXPECT_FALSE(view.selectionMode());
    EXPECT_EQ(view.selectedCount(), 0);
}

TEST_F(HistoryViewTest, RemoveAndClearGoToTheLibraryAndTheStripShowsTheNewestAfterEachLoad)
{
    load({record(1, "movie"), record(2, "tv"), record(3, "tv")});
    WatchHistoryView view;
    view.setBloc(bloc.get());
    EXPECT_EQ(view.remembered().value(QStringLiteral("id")).toInt(), 1);
    view.remember(bloc->items()->get(2));
    EXPECT_EQ(view.remembered().value(QStringLiteral("id")).toInt(), 3);

    view.remove(1);
    idle();
    EXPECT_EQ(idsOf(bloc->items()->items()), (QList<int>{2, 3}));
    EXPECT_EQ(view.remembered().value(QStringLiteral("id")).toInt(), 2) << "a new loaded state shows the newest record";

    ASSERT_TRUE(view.selectFilter(QStringLiteral("movies")));
    view.clearHistory();
    idle();
    EXPECT_TRUE(bloc->items()->items().isEmpty()) << "the filter does not narrow clearing";
    EXPECT_FALSE(view.hasRecords());
    EXPECT_TRUE(view.remembered().isEmpty());

    handle(LibraryLoadRequested{});
    EXPECT_FALSE(view.hasRecords());
}

TEST_F(HistoryViewTest, EachLayoutOfTheTabListsItsOwnCut)
{
    QList<MediaListModel> records;
    for (int id = 1; id <= 25; ++id)
        records << record(id, id % 3 == 0 ? "tv" : "movie");
    records[4].progress = 1.0; // a finished title is still listed
    load(records);
    struct Case { int total; const char *layout; int resume; int history; };
    const Case cases[] = {
        {25, "mobile", 1, 5}, {25, "desktop", 25, 6}, {25, "tv", 10, 20},
        {7, "mobile", 1, 5},  {7, "desktop", 7, 6},   {7, "tv", 7, 7},
        {0, "mobile", 0, 0},  {0, "desktop", 0, 0},   {0, "tv", 0, 0},
    };
    for (const Case &c : cases) {
        // The oldest records go until `total` are left.
        QList<int> older;
        for (int id = c.total + 1; id <= 25; ++id)
            older << id;
        if (bloc->items()->count() > c.total)
            handle(LibraryItemsRemoved{older});
        LibraryView view;
        view.setLayout(QString::fromLatin1(c.layout));
        view.setBloc(bloc.get());
        EXPECT_EQ(view.resumeItems()->count(), c.resume) << c.layout << " " << c.total;
        EXPECT_EQ(view.historyItems()->count(), c.history) << c.layout << " " << c.total;
        if (c.history > 0) {
            EXPECT_EQ(idsOf(view.historyItems()).first(), 1) << "newest first";
            EXPECT_EQ(idsOf(view.resumeItems()).first(), 1);
        }
    }
}

TEST_F(HistoryViewTest, ARemovalTheBoxRefusesIsAnErrorBesideTheListAsStored)
{
    load({record(1, "movie"), record(2, "tv")});
    // The box cannot be written any more.
    await(BoxStore::closeBox(QString::fromLatin1(LibraryRepository::boxName)));
    EXPECT_THROW(await(repository->removeFromLibrary(1)), std::exception) << "the failure reaches the caller";

    struct Case { LibraryEvent event; const char *message; const char *key; };
    const Case cases[] = {
        {LibraryItemRemoved{1}, "Failed to remove item.", "failedToRemoveItem"},
        {LibraryItemsRemoved{{1, 2}}, "Failed to remove items.", "failedToRemoveItems"},
        {LibraryHistoryCleared{}, "Failed to clear history.", "failedToClearHistory"},
    };
    for (const Case &c : cases) {
        handle(c.event);
        ASSERT_TRUE(bloc->hasError()) << c.message;
        EXPECT_EQ(bloc->errorMessage(), QString::fromLatin1(c.message));
        EXPECT_EQ(bloc->errorKey(), QString::fromLatin1(c.key));
        EXPECT_TRUE(bloc->changeFailed());
        EXPECT_TRUE(bloc->hasLists());
        EXPECT_EQ(idsOf(bloc->items()->items()), (QList<int>{1, 2})) << "the list stays as stored";
    }
    handle(LibraryLoadRequested{});
    EXPECT_FALSE(bloc->changeFailed());
}

} // namespace
