// The titles' list model updates in place: a next page, a removed or added title, a changed row
// and a new order each arrive as row insertions, removals, changes and moves, so the indexes of
// the other rows (and with them a view's scroll position and focus) stay; only an unrelated
// list resets the model.

#include "core/models/media_list_model_list.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

MediaListModel title(int id, QString type = QStringLiteral("movie"), double progress = 0)
{
    MediaListModel item;
    item.id = id;
    item.mediaType = std::move(type);
    item.title = QStringLiteral("Title %1").arg(id);
    item.progress = progress;
    return item;
}

QList<MediaListModel> titles(std::initializer_list<int> ids)
{
    QList<MediaListModel> out;
    for (int id : ids)
        out << title(id);
    return out;
}

QList<int> idsOf(const MediaListModelList &model)
{
    QList<int> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.data(model.index(row), MediaListModelList::IdRole).toInt();
    return ids;
}

} // namespace

TEST(MediaListModelList, NewListsArriveAsRowChangesNotResets)
{
    struct Case {
        const char *name;
        QList<MediaListModel> before;
        QList<MediaListModel> after;
        int inserts, removes, moves, changes, resets;
    };
    QList<MediaListModel> progressed = titles({1, 2, 3});
    progressed[1].progress = 0.5;
    const std::vector<Case> cases = {
        {"a next page is one insertion", titles({1, 2, 3}), titles({1, 2, 3, 4, 5, 6}), 1, 0, 0, 0, 0},
        {"a title taken out", titles({1, 2, 3, 4}), titles({1, 3, 4}), 0, 1, 0, 0, 0},
        {"a title added at the top", titles({1, 2}), titles({9, 1, 2}), 1, 0, 0, 0, 0},
        {"a changed row", titles({1, 2, 3}), progressed, 0, 0, 0, 1, 0},
        {"the last watched moves to the top", titles({1, 2, 3}), titles({3, 1, 2}), 0, 0, 1, 0, 0},
        {"the same id as a film and a series are two rows", titles({1}), {title(1), title(1, "tv")}, 1, 0, 0, 0, 0},
        {"a title listed twice keeps both rows", titles({1, 2}), titles({1, 2, 1}), 1, 0, 0, 0, 0},
        {"first rows of an empty model", {}, titles({1, 2}), 1, 0, 0, 0, 0},
        {"everything gone", titles({1, 2}), {}, 0, 1, 0, 0, 0},
        {"an unrelated list", titles({1, 2}), titles({7, 8}), 0, 0, 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MediaListModelList model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setItems(c.before);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counted(&model, &MediaListModelList::countChanged);

        model.setItems(c.after);
        EXPECT_EQ(model.items(), c.after);
        EXPECT_EQ(inserted.count(), c.inserts);
        EXPECT_EQ(removed.count(), c.removes);
        EXPECT_EQ(moved.count(), c.moves);
        EXPECT_EQ(changed.count(), c.changes);
        EXPECT_EQ(reset.count(), c.resets);
        EXPECT_EQ(counted.count(), c.before.size() == c.after.size() ? 0 : 1);
    }
}

TEST(MediaListModelList, OtherRowsKeepTheirPlaceAcrossALoadMoreAndAToggle)
{
    MediaListModelList model;
    model.setItems(titles({1, 2, 3}));
    const QPersistentModelIndex first = model.index(0);
    const QPersistentModelIndex third = model.index(2);

    model.setItems(titles({1, 2, 3, 4, 5})); // load more
    EXPECT_EQ(first.row(), 0);
    EXPECT_EQ(third.row(), 2);

    model.setItems(titles({1, 3, 4, 5})); // the second one toggled off the list
    EXPECT_EQ(first.row(), 0);
    EXPECT_EQ(third.row(), 1) << "the row itself survives, one place up";
    EXPECT_EQ(third.data(MediaListModelList::IdRole).toInt(), 3);

    model.setItems(titles({1, 2, 3, 4, 5})); // and back on
    EXPECT_EQ(idsOf(model), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(first.row(), 0);
    EXPECT_EQ(third.row(), 2);
}
