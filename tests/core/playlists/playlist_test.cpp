// The playlist store over a real encrypted playlists_box.

#include "core/storage/box.h"
#include "core/playlists/playlist_repository.h"
#include "core/playlists/playlist_list_model.h"
#include "support/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

const QByteArray boxKey(32, '\x52');

MediaListModel item(int id, const QString &type = QStringLiteral("movie"))
{
    MediaListModel m;
    m.id = id;
    m.title = QStringLiteral("T%1").arg(id);
    m.mediaType = type;
    return m;
}

class PlaylistTest : public ::testing::Test {
protected:
    void SetUp() override { restart(); }
    void TearDown() override { BoxStore::resetForTests(dir.filePath(QStringLiteral("boxes"))); }
    void restart()
    {
        BoxStore::resetForTests(dir.filePath(QStringLiteral("boxes")));
        await(BoxStore::openBox(QString::fromLatin1(PlaylistRepository::boxName), std::make_shared<const BoxCipher>(boxKey)));
    }
    BoxPtr box() const { return BoxStore::box(QString::fromLatin1(PlaylistRepository::boxName)); }
    QStringList titles() const
    {
        QStringList out;
        for (const PlaylistModel &playlist : await(repository.fetchPlaylists()))
            out << playlist.title;
        return out;
    }
    PlaylistModel playlist(const QString &id) const
    {
        for (const PlaylistModel &p : await(repository.fetchPlaylists()))
            if (p.id == id)
                return p;
        return {};
    }

    QTemporaryDir dir;
    PlaylistRepository repository;
};

const QStringList starters{"Weekend Binge", "Sci-Fi Masterpieces", "Blockbuster Action"};

TEST_F(PlaylistTest, AnEmptyBoxIsSeededWithTheStartersOnEveryRead)
{
    const QList<PlaylistModel> first = await(repository.fetchPlaylists());
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first, PlaylistRepository::starterPlaylists());
    restart();
    EXPECT_EQ(box()->keys(), (QList<BoxKey>{BoxKey("1"), BoxKey("2"), BoxKey("3")})) << "the starters are stored";

    await(repository.createPlaylist(QStringLiteral("Mine"), QStringLiteral("favorite")));
    EXPECT_EQ(titles(), (QStringList{"Weekend Binge", "Mine", "Sci-Fi Masterpieces", "Blockbuster Action"}));
    for (const PlaylistModel &p : await(repository.fetchPlaylists()))
        await(repository.deletePlaylist(p.id));
    EXPECT_EQ(titles(), starters);
}

TEST_F(PlaylistTest, CreatedPlaylistsGetDistinctTimeIds)
{
    await(repository.fetchPlaylists());
    for (int i = 0; i < 3; ++i)
        await(repository.createPlaylist(QStringLiteral("P%1").arg(i), QStringLiteral("bookmark")));
    const QList<PlaylistModel> all = await(repository.fetchPlaylists());
    ASSERT_EQ(all.size(), 6) << "creations within one millisecond must not replace each other";
    const PlaylistModel created = all.at(1);
    EXPECT_EQ(created.id.size(), 13);
    EXPECT_NEAR(created.id.toLongLong(), QDateTime::currentMSecsSinceEpoch(), 60000);
    EXPECT_EQ(created.iconName, QStringLiteral("bookmark"));
    EXPECT_TRUE(created.mediaItems.isEmpty());
}

TEST_F(PlaylistTest, TogglingAddsRemovesAndTellsSavedTitlesApart)
{
    await(repository.fetchPlaylists());
    await(repository.toggleMediaInPlaylist(QStringLiteral("1"), item(10)));
    await(repository.toggleMediaInPlaylist(QStringLiteral("1"), item(10, QStringLiteral("collection"))));
    await(repository.toggleMediaInPlaylist(QStringLiteral("1"), item(20)));
    EXPECT_EQ(playlist("1").mediaItems.size(), 3) << "a collection and a film with one id are two titles";

    // A series with a saved film's id is the same saved title.
    await(repository.toggleMediaInPlaylist(QStringLiteral("1"), item(10, QStringLiteral("tv"))));
    QList<MediaListModel> items = playlist("1").mediaItems;
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).mediaType, QStringLiteral("collection"));
    EXPECT_EQ(items.at(1).id, 20);

    await(repository.toggleMediaInPlaylist(QStringLiteral("1"), item(30)));
    await(repository.toggleMediaInPlaylist(QStringLiteral("1"), item(30)));
    EXPECT_EQ(playlist("1").mediaItems, items) << "toggling twice leaves it as before";

    await(repository.toggleMediaInPlaylist(QStringLiteral("missing"), item(10)));
    EXPECT_FALSE(box()->containsKey(BoxKey("missing")));
    restart();
    EXPECT_EQ(playlist("1").title, QStringLiteral("Weekend Binge"));
    EXPECT_EQ(playlist("1").mediaItems, items);
}

TEST_F(PlaylistTest, StoredRecordsReadWithTheirFallbacksAndABadOneIsSkipped)
{
    const BoxValue goodItem = item(5).toJson();
    await(box()->put(BoxKey("a"), BoxValue(BoxMap{{"id", "a"}, {"title", "No icon"}})));
    await(box()->put(BoxKey("b"), BoxValue(BoxMap{{"id", "b"}, {"title", 7}, {"iconName", "favorite"}})));
    await(box()->put(BoxKey("c"), BoxValue(BoxMap{{"id", "c"}, {"title", "Mixed"}, {"iconName", "flash_on"},
                                                  {"mediaItems", BoxValue::list({goodItem, BoxValue(12)})}})));
    await(box()->put(BoxKey("d"), BoxValue(QStringLiteral("junk"))));
    restart();

    const PlaylistRead read = await(repository.readPlaylists());
    ASSERT_EQ(read.playlists.size(), 2);
    EXPECT_EQ(read.skipped, 3) << "the playlist with a number as title, the junk value, one bad item";
    EXPECT_EQ(read.playlists.at(0).iconName, QStringLiteral("folder_rounded"));
    EXPECT_TRUE(read.playlists.at(0).mediaItems.isEmpty());
    ASSERT_EQ(read.playlists.at(1).mediaItems.size(), 1);

    // A toggle keeps the stored item it cannot read.
    await(repository.toggleMediaInPlaylist(QStringLiteral("c"), item(6)));
    const BoxValue stored = box()->get(BoxKey("c"));
    EXPECT_EQ(stored.value(QStringLiteral("mediaItems")).size(), 3);
    EXPECT_EQ(stored.value(QStringLiteral("iconName")).toString(), QStringLiteral("flash_on"));
    EXPECT_TRUE(box()->containsKey(BoxKey("b"))) << "reading never deletes what it cannot read";

    int skipped = 0;
    EXPECT_THROW(PlaylistModel::fromJson(box()->get(BoxKey("c"))), std::exception) << "strict without a counter";
    EXPECT_NO_THROW(PlaylistModel::fromJson(box()->get(BoxKey("c")), &skipped));
    EXPECT_EQ(skipped, 1);
}

TEST_F(PlaylistTest, TheJsonFormRoundTripsInKeyOrder)
{
    const PlaylistModel playlist{QStringLiteral("1700000000000"), QStringLiteral("Mine"), QStringLiteral("favorite"),
                                 {item(1), item(2, QStringLiteral("collection"))}};
    const BoxValue json = playlist.toJson();
    QStringList keys;
    for (const BoxValue &key : json.toMap().keys())
        keys << key.toString();
    EXPECT_EQ(keys, (QStringList{"id", "title", "iconName", "mediaItems"}));
    EXPECT_EQ(json.value(QStringLiteral("mediaItems")).at(0).toMap().size(), 22);
    EXPECT_EQ(PlaylistModel::fromJson(json), playlist);
    EXPECT_EQ(PlaylistModel::fromJson(playlist.toJsonObject()), playlist);
}

TEST(PlaylistIconTable, NamesMapToTheirSymbols)
{
    const std::pair<const char *, const char *> table[] = {
        {"local_activity", "local_activity"}, {"rocket_launch", "rocket_launch"}, {"flash_on", "bolt"},
        {"favorite", "favorite"},             {"bookmark", "bookmark"},           {"folder_rounded", "folder"},
        {"anything_else", "folder"},          {"", "folder"},
    };
    for (const auto &[name, symbol] : table)
        EXPECT_EQ(PlaylistModel::iconSymbol(QString::fromLatin1(name)), QString::fromLatin1(symbol)) << name;
    EXPECT_EQ(PlaylistModel::offeredIconNames().size(), 6);
}

TEST_F(PlaylistTest, TheListModelShowsThePlaylistsAndHandsTheRecordOn)
{
    PlaylistListModel model;
    model.setPlaylists(await(repository.fetchPlaylists()));
    EXPECT_EQ(model.data(model.index(1), PlaylistListModel::ItemCountRole).toInt(), 0);
    await(repository.toggleMediaInPlaylist(QStringLiteral("2"), item(1)));
    model.setPlaylists(await(repository.fetchPlaylists()));
    ASSERT_EQ(model.rowCount(), 3);
    const QModelIndex second = model.index(1);
    EXPECT_EQ(model.data(second, PlaylistListModel::IconSymbolRole).toString(), QStringLiteral("rocket_launch"));
    EXPECT_EQ(model.data(second, PlaylistListModel::ItemCountRole).toInt(), 1);
    const QVariant record = model.byId(QStringLiteral("2"));
    ASSERT_EQ(record.metaType(), QMetaType::fromName("velmora::PlaylistModel"));
    EXPECT_EQ(record.value<PlaylistModel>().title, QStringLiteral("Sci-Fi Masterpieces"));
}

} // namespace
