// The watchlist store and its state machine over a real, unencrypted watchlist_box.

#include "core/storage/box.h"
#include "core/watchlist/watchlist_bloc.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

MediaListModel item(int id, const QString &type, double popularity = 1, const QString &name = {})
{
    MediaListModel m;
    m.id = id;
    m.mediaType = type;
    m.popularity = popularity;
    m.title = name.isEmpty() ? QStringLiteral("%1 %2").arg(type).arg(id) : name;
    return m;
}

class WatchlistTest : public ::testing::Test {
protected:
    void SetUp() override { BoxStore::resetForTests(home()); }
    void TearDown() override { BoxStore::resetForTests(home()); }
    QString home() const { return dir.filePath(QStringLiteral("boxes")); }
    // A new start: nothing open; the first user opens the box again.
    void restart() { BoxStore::resetForTests(home()); }
    QList<QString> titles()
    {
        QList<QString> out;
        for (const MediaListModel &m : await(repository->fetchWatchlist()))
            out << m.title.value_or(QString());
        return out;
    }

    QTemporaryDir dir;
    std::shared_ptr<WatchlistRepository> repository = std::make_shared<WatchlistRepository>();
};

TEST(WatchlistKeys, CollectionsGetTextKeysEverythingElseTheBareId)
{
    const struct { const char *type; BoxKey key; } table[] = {
        {"collection", BoxKey("collection_10")}, {"movie", BoxKey(10)}, {"tv", BoxKey(10)}, {"", BoxKey(10)},
    };
    for (const auto &row : table)
        EXPECT_TRUE(WatchlistRepository::keyFor(item(10, QString::fromLatin1(row.type))) == row.key) << row.type;
}

TEST_F(WatchlistTest, ACollectionAndAFilmOfOneIdToggleApart)
{
    EXPECT_FALSE(BoxStore::isBoxOpen(QString::fromLatin1(WatchlistRepository::boxName)));
    await(repository->toggleWatchlist(item(10, QStringLiteral("collection"))));
    await(repository->toggleWatchlist(item(10, QStringLiteral("movie"))));
    EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/watchlist_box.box"))) << "opened by its first user";
    EXPECT_EQ(await(repository->fetchWatchlist()).size(), 2);
    EXPECT_TRUE(await(repository->isInWatchlist(10)));
    EXPECT_TRUE(await(repository->isItemInWatchlist(item(10, QStringLiteral("collection")))));

    await(repository->toggleWatchlist(item(10, QStringLiteral("movie"))));
    restart();
    EXPECT_FALSE(await(repository->isInWatchlist(10))) << "a saved collection is never found by id";
    EXPECT_TRUE(await(repository->isItemInWatchlist(item(10, QStringLiteral("collection")))));
    EXPECT_EQ(await(repository->fetchWatchlist()).value(0).mediaType, QStringLiteral("collection"));
}

TEST_F(WatchlistTest, AFilmAndASeriesOfOneIdShareTheirEntry)
{
    await(repository->toggleWatchlist(item(7, QStringLiteral("movie"))));
    await(repository->toggleWatchlist(item(7, QStringLiteral("tv"))));
    EXPECT_TRUE(await(repository->fetchWatchlist()).isEmpty()) << "the series removes the film";
    // Saved again, the record is the one passed this time.
    await(repository->toggleWatchlist(item(7, QStringLiteral("tv"), 1, QStringLiteral("Fresh"))));
    EXPECT_EQ(titles(), (QList<QString>{"Fresh"}));
    EXPECT_TRUE(await(repository->isInWatchlist(7)));
}

TEST_F(WatchlistTest, ReadsMostPopularFirstAndSkipAnEntryThatCannotBeRead)
{
    for (const auto &[id, popularity] : {std::pair{1, 5.0}, {2, 50.0}, {3, 0.5}})
        await(repository->toggleWatchlist(item(id, QStringLiteral("movie"), popularity, QStringLiteral("P%1").arg(id))));
    BoxPtr box = await(WatchlistRepository::openBox());
    await(box->put(BoxKey(4), BoxValue(BoxMap{{"id", 4}, {"title", "No type"}, {"popularity", 10.0}})));
    await(box->put(BoxKey(5), BoxValue(QStringLiteral("junk"))));
    await(box->put(BoxKey(6), BoxValue(BoxMap{{"id", 6}, {"vote_count", "many"}})));
    restart();

    const WatchlistRead read = await(repository->readWatchlist());
    EXPECT_EQ(read.skipped, 2);
    QList<QString> order;
    for (const MediaListModel &m : read.items)
        order << m.title.value_or(QString());
    EXPECT_EQ(order, (QList<QString>{"P2", "No type", "P1", "P3"}));
    EXPECT_EQ(read.items.at(1).mediaType, QStringLiteral("movie")) << "no media type reads as a film";
}

TEST_F(WatchlistTest, LoadPassesThroughLoadingAndAToggleEmitsTheWholeList)
{
    await(repository->toggleWatchlist(item(1, QStringLiteral("movie"), 3)));
    BlocPtr<WatchlistBloc> bloc(new WatchlistBloc(repository));
    EXPECT_TRUE(bloc->stateIs<WatchlistInitial>());
    std::vector<std::string> seen;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, [&] {
        seen.push_back(bloc->loading() ? "loading" : bloc->loaded() ? "loaded" : "other");
    });

    // A toggle first (no load sent yet) already brings the whole list.
    bloc->add(WatchlistToggleItem{item(2, QStringLiteral("collection"), 9)});
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded"}));
    EXPECT_EQ(bloc->items()->count(), 2);
    EXPECT_EQ(bloc->items()->data(bloc->items()->index(0), MediaListModelList::MediaTypeRole).toString(),
              QStringLiteral("collection"));
    EXPECT_TRUE(bloc->contains(item(2, QStringLiteral("collection")).toJsonObject().toVariantMap()));
    EXPECT_FALSE(bloc->contains(item(2, QStringLiteral("movie")).toJsonObject().toVariantMap()));

    bloc->loadRequested();
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "loading", "loaded"}));

    bloc->toggleItem(bloc->items()->get(0));
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    EXPECT_EQ(bloc->items()->count(), 1);
    restart();
    EXPECT_EQ(await(repository->fetchWatchlist()).size(), 1);
}

TEST_F(WatchlistTest, RestoreMergesOrReplaces)
{
    await(repository->toggleWatchlist(item(1, QStringLiteral("movie"), 1, QStringLiteral("Mine"))));
    const QList<MediaListModel> file{item(1, QStringLiteral("movie"), 1, QStringLiteral("File")),
                                     item(1, QStringLiteral("collection"))};
    EXPECT_EQ(await(repository->restoreWatchlist(file, false)), 1);
    EXPECT_TRUE(titles().contains(QStringLiteral("Mine")));
    EXPECT_EQ(await(repository->restoreWatchlist({}, true)), 0);
    restart();
    EXPECT_TRUE(await(repository->fetchWatchlist()).isEmpty()) << "overwriting with nothing empties it";
}

} // namespace

TEST_F(WatchlistTest, AToggleWhoseWriteFailsIsAnErrorAndTheListStaysAsStored)
{
    BlocPtr<WatchlistBloc> bloc(new WatchlistBloc(repository));
    bloc->add(WatchlistToggleItem{item(1, QStringLiteral("movie"))});
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    ASSERT_TRUE(bloc->loaded());

    // The box file can no longer be written: closed, and a folder now stands where it was.
    await(BoxStore::closeBox(QString::fromLatin1(WatchlistRepository::boxName)));
    const QString file = QDir(home()).filePath(QStringLiteral("watchlist_box.box"));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    const MediaListModel added = item(2, QStringLiteral("tv"));
    EXPECT_THROW(await(repository->toggleWatchlist(added)), std::exception) << "the failure reaches the caller";

    bloc->add(WatchlistToggleItem{added});
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    ASSERT_TRUE(bloc->hasError());
    EXPECT_EQ(bloc->errorMessage(), QStringLiteral("Failed to update watchlist."));
    EXPECT_EQ(bloc->errorKey(), QStringLiteral("failedToUpdateWatchlist"));
    EXPECT_TRUE(bloc->changeFailed()) << "the screens keep the list beside the error";
    EXPECT_TRUE(bloc->hasList());
    EXPECT_EQ(bloc->items()->rowCount(), 1);
    // What the screens mark by is still the stored list, so a mark set ahead of the write goes back.
    EXPECT_FALSE(bloc->contains(added.toJsonObject().toVariantMap()));
    EXPECT_TRUE(bloc->contains(item(1, QStringLiteral("movie")).toJsonObject().toVariantMap()));
}
