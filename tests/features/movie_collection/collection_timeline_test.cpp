// The watch-order timeline's rows: marks, the up-next rule, the rail's joins, the chips and
// the meta line, as tables.

#include "features/movie_collection/presentation/collection_timeline.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Date and vote share one default so that films differ just by id and title. Passing
// `std::nullopt` as the date leaves the film without a release date, which the meta line test
// needs.
MediaListModel part(int id, std::optional<QString> date = QStringLiteral("2001-01-01"), double vote = 7.0)
{
    MediaListModel item;
    item.id = id;
    item.mediaType = QStringLiteral("movie");
    item.title = QStringLiteral("P%1").arg(id);
    item.releaseDate = date;
    item.voteAverage = vote;
    return item;
}

const QList<MediaListModel> abcd{part(1), part(2), part(3), part(4)};

} // namespace

// In the first case the highlight is film 2 and film 1 is watched. Row 1 gets youAreHere, the
// search for the next film starts after it and lands on film 3, and film 4 stays notWatched.
TEST(CollectionTimelineRules, MarksChipsAndRailFollowTheHighlightAndTheWatchedFilms)
{
    struct Case {
        const char *name;
        std::optional<int> highlighted;
        QSet<int> watched;
        QList<QStringList> chips; // per row
        // Tells whether the film one row above is watched, which is what the rail's join needs.
        // Row 0 has nothing above it and stays false even when all four films are watched.
        QList<bool> previousWatched;
    };
    const std::vector<Case> cases{
        {"here at B, A watched", 2, {1},
         {{"watched"}, {"youAreHere"}, {"upNext"}, {"notWatched"}}, {false, true, false, false}},
        {"all watched, here at B: nothing up next", 2, {1, 2, 3, 4},
         {{"watched"}, {"youAreHere", "watched"}, {"watched"}, {"watched"}}, {false, true, true, true}},
        {"no highlight, A watched", std::nullopt, {1},
         {{"watched"}, {"upNext"}, {"notWatched"}, {"notWatched"}}, {false, true, false, false}},
        {"here at the last film: nothing up next", 4, {},
         {{"notWatched"}, {"notWatched"}, {"notWatched"}, {"youAreHere"}}, {false, false, false, false}},
        {"highlight that is no part: search from the start", 99, {},
         {{"upNext"}, {"notWatched"}, {"notWatched"}, {"notWatched"}}, {false, false, false, false}},
    };
    for (const Case &c : cases) {
        const QList<TimelineRow> rows = timelineRows(abcd, c.highlighted, c.watched);
        // Stops the test here on a wrong size, since the loop below indexes four rows without a
        // check.
        ASSERT_EQ(rows.size(), 4) << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(rows[i].number, i + 1) << c.name;
            EXPECT_EQ(rows[i].isFirst, i == 0) << c.name;
            EXPECT_EQ(rows[i].isLast, i == 3) << c.name;
            EXPECT_EQ(rows[i].chips(), c.chips[i]) << c.name << " row " << i;
            EXPECT_EQ(rows[i].previousWatched, c.previousWatched[i]) << c.name << " row " << i;
        }
    }
}

TEST(CollectionTimelineRules, MetaLineJoinsYearAndRatingAndLeavesOutWhatIsMissing)
{
    struct Case { MediaListModel movie; QString expected; };
    // 7.25 is shown with one decimal, as 7.3. A vote of 0.0 or 0.04 gives no rating, and "20" is
    // too short to hold a year, so that line has the rating alone and no bullet.
    const std::vector<Case> cases{
        {part(1, QStringLiteral("1999-03-31"), 7.25), QStringLiteral("1999  \u2022  7.3")},
        {part(2, std::nullopt, 0.0), QString()},
        {part(3, QStringLiteral("2012"), 0.04), QStringLiteral("2012")},
        {part(4, QStringLiteral("20"), 8.0), QStringLiteral("8.0")},
    };
    for (const Case &c : cases) {
        TimelineRow row;
        row.movie = c.movie;
        EXPECT_EQ(row.meta(), c.expected) << c.movie.id;
    }
}

TEST(CollectionTimelineRules, TheModelFollowsNewMarksInPlace)
{
    CollectionTimelineModel model;
    model.setItems(timelineRows(abcd, std::nullopt, {}));
    int resets = 0;
    // Connected after the first fill, so a reset from that fill is not counted. A reset on the
    // second fill would make a view rebuild its rows instead of updating them.
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    QList<int> changed;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&changed](const QModelIndex &from, const QModelIndex &) { changed << from.row(); });

    model.setItems(timelineRows(abcd, 2, {1}));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(model.count(), 4);
    // Before this fill row 0 was up next. Now film 1 is watched, row 1 is the highlight and row 2
    // takes over up next, while row 3 is notWatched both times.
    EXPECT_EQ(model.data(model.index(1), CollectionTimelineModel::ChipsRole).toStringList(), QStringList{"youAreHere"});
    EXPECT_EQ(model.data(model.index(2), CollectionTimelineModel::IsNextUpRole).toBool(), true);
    EXPECT_FALSE(changed.contains(3)) << "a row whose marks stay the same is left alone";
}
