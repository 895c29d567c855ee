// The watchlist tab: its rules as tables (the type filter, where a saved entry opens, which
// cards play their entrance) and its three layouts in real QML scenes over the real
// WatchlistBloc and watchlist_box, with their screenshots.

#include "core/widgets/empty_state_disc.h"
#include "core/widgets/qml_scene.h"
#include "core/widgets/remote_focus.h"
#include "core/widgets/saved_media.h"
#include "core/widgets/shell_navigation.h"
#include "features/library_screen_env.h"
#include "core/widgets/reveal_tracker.h"
#include "core/watchlist/watchlist_bloc.h"
#include "support/frames.h"
#include "support/laid_out.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Velmora_WatchlistPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_WatchlistStorePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_RouterPlugin)

using namespace velmora;
using namespace velmora::test;

namespace {

MediaListModel saved(int id, const QString &type)
{
    MediaListModel item;
    item.id = id;
    item.mediaType = type;
    item.title = QStringLiteral("%1 %2").arg(type).arg(id);
    item.posterPath = QStringLiteral("/p%1.jpg").arg(id);
    item.backdropPath = QStringLiteral("/b%1.jpg").arg(id);
    return item;
}

TEST(SavedMediaRules, TheTypeFilterKeepsExactlyThatType)
{
    const QList<MediaListModel> items = {saved(1, "movie"), saved(2, "tv"), saved(3, "collection"),
                                         saved(4, "movie"), saved(5, "person")};
    struct Case { const char *filter; QList<int> ids; };
    const Case cases[] = {
        {"All", {1, 2, 3, 4, 5}}, {"movie", {1, 4}}, {"tv", {2}}, {"collection", {3}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(idsOf(SavedMediaFilter::apply(items, QString::fromLatin1(c.filter))), c.ids) << c.filter;
    EXPECT_EQ(SavedMediaFilter::filters(), (QStringList{"All", "movie", "tv", "collection"}));
}

TEST(SavedMediaRules, ACollectionOpensItsPageAndEverythingElseItsDetails)
{
    struct Case { MediaListModel item; const char *location; bool map; };
    const Case cases[] = {
        {saved(10, "collection"), "/collection/10", true},
        {saved(10, "movie"), "/media/movie/10", false},
        {saved(1399, "tv"), "/media/tv/1399", false},
    };
    for (const Case &c : cases) {
        const QVariantMap record = c.item.toJsonObject().toVariantMap();
        EXPECT_EQ(SavedMedia::location(record), QString::fromLatin1(c.location));
        const QVariantMap argument = SavedMedia::argument(record).toMap();
        if (c.map) {
            EXPECT_EQ(argument, (QVariantMap{{"name", "collection 10"}, {"posterPath", "/p10.jpg"}, {"backdropPath", "/b10.jpg"}}));
        } else {
            EXPECT_EQ(argument.value("id").toInt(), c.item.id) << "the record itself";
        }
    }
}

TEST(RevealTrackerRules, NewCardsCascadeAndRevealedOnesNeverReplay)
{
    RevealTracker tracker;
    tracker.setSettleMs(40);
    struct Case { const char *key; int position; int delay; };
    const Case burst[] = {
        {"movie:1", 0, 0}, {"movie:2", 1, 35}, {"movie:3", 11, 385}, {"movie:4", 12, 0}, {"movie:5", 13, 35},
        {"movie:1", 0, 0}, // built again during its burst: it still enters
    };
    for (const Case &c : burst)
        EXPECT_EQ(tracker.entranceDelay(QString::fromLatin1(c.key), c.position), c.delay) << c.key;
    EXPECT_FALSE(tracker.revealed("movie:1"));
    ASSERT_TRUE(waitUntil([&] { return tracker.revealed("movie:1"); }, std::chrono::seconds(2)));
    EXPECT_EQ(tracker.entranceDelay("movie:3", 0), -1) << "revealed: shown at once, wherever it is";
    EXPECT_EQ(tracker.entranceDelay("tv:9", 2), 70) << "a new one, after a reload or a filter change";
}

QByteArray sceneOf()
{
    return R"(
        import QtQuick
        import Velmora.Theme
        import Velmora.Core
        import Velmora.Watchlist
        import Velmora.WatchlistStore
        RemoteFocusRoot {
            id: root
            property WatchlistBloc bloc: null
            Rectangle { anchors.fill: parent; color: AppTheme.background }
            WatchlistScreen { objectName: "screenUnderTest"; anchors.fill: parent; watchlistBloc: root.bloc }
        })";
}

class WatchlistScreens : public LibraryScreenTest {
protected:
    // The titles saved (`count` of them), the page shown at that size; it loads the list.
    void show(QSize size, int count)
    {
        startEnvironment();
        for (const MediaListModel &item : LibraryScreenEnv::titles().first(count))
            await(WatchlistRepository().toggleWatchlist(item));
        bloc.reset(new WatchlistBloc(std::make_shared<WatchlistRepository>()));
        showScene(sceneOf(), size, bloc.get());
        ASSERT_TRUE(waitUntil([&] { return bloc->loaded() && bloc->runningHandlers() == 0; })) << "the page loads the list";
        ASSERT_TRUE(waitForFrame(scene->window())); // the loaded list laid out and drawn
    }
    void releaseBloc() override { bloc.reset(); }
    QList<int> storedIds() const { return idsOf(await(WatchlistRepository().fetchWatchlist())); }

    BlocPtr<WatchlistBloc> bloc;
};

class TvWatchlistScreens : public WatchlistScreens {
protected:
    bool tv() const override { return true; }
};

TEST_F(WatchlistScreens, TheBookmarkRemovesATitleAtOnceInBothWindowLayouts)
{
    for (const auto &[size, layout] : {std::pair{QSize(1280, 820), "desktopWatchlistScreen"},
                                       std::pair{QSize(420, 880), "mobileWatchlistScreen"}}) {
        show(size, 6);
        ASSERT_TRUE(find(QString::fromLatin1(layout))) << layout;
        QQuickItem *card = find(QStringLiteral("watchlist_movie_550"));
        ASSERT_TRUE(card) << layout;
        click(inside(card, QStringLiteral("watchlistRemoveButton")));
        ASSERT_TRUE(waitUntil([&] { return !storedIds().contains(550); })) << layout;
        EXPECT_EQ(storedIds().size(), 5);
        ASSERT_TRUE(waitUntil([&] { return !find(QStringLiteral("watchlist_movie_550")); }));
        TearDown();
    }
}

TEST_F(WatchlistScreens, AFilterThatLeavesNothingSaysSoAndTheBadgeCountsEverything)
{
    show(QSize(1280, 820), 5); // films and series, no collection
    QQuickItem *badge = find(QStringLiteral("savedTitlesBadge"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->property("text").toString(), "5 Saved Titles");
    click(find(QStringLiteral("filterChip_collection")));
    QQuickItem *empty = find(QStringLiteral("watchlistEmptyFilterText"));
    ASSERT_TRUE(empty);
    ASSERT_TRUE(waitUntil([&] { return empty->isVisible(); }));
    EXPECT_EQ(empty->property("text").toString(), "No saved collections yet.");
    EXPECT_TRUE(find(QStringLiteral("filterChip_All"))->isVisible()) << "the chips stay to change the filter";
    EXPECT_EQ(badge->property("text").toString(), "5 Saved Titles");
    click(find(QStringLiteral("filterChip_tv")));
    ASSERT_TRUE(waitUntil([&] { return !empty->isVisible(); }));
    EXPECT_TRUE(find(QStringLiteral("watchlist_tv_1399")));
    EXPECT_FALSE(find(QStringLiteral("watchlist_movie_550")));
    EXPECT_FALSE(empty->isVisible());

    // The last saved title goes: the empty page, and neither chips nor badge.
    for (const MediaListModel &item : LibraryScreenEnv::titles().first(5)) {
        bloc->add(WatchlistToggleItem{item});
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    }
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("watchlistEmptyState"))->isVisible(); }));
    test::expectEmptyStateDisc(find(QStringLiteral("watchlistEmptyState")));
    EXPECT_FALSE(badge->isVisible());
    EXPECT_FALSE(find(QStringLiteral("filterChip_All"))->isVisible());
}

TEST_F(WatchlistScreens, ACardOpensItsDetailsAndACollectionItsOwnPage)
{
    show(QSize(420, 880), 6);
    QSignalSpy pushes(&ShellNavigation::instance(), &ShellNavigation::pushRequested);
    click(find(QStringLiteral("watchlist_collection_86311")));
    ASSERT_TRUE(waitUntil([&] { return pushes.count() == 1; }));
    EXPECT_EQ(pushes.at(0).at(0).toString(), "/collection/86311");
    EXPECT_EQ(pushes.at(0).at(1).toMap().value("name").toString(), "The Avengers Collection");
    click(find(QStringLiteral("watchlist_tv_1399")));
    ASSERT_TRUE(waitUntil([&] { return pushes.count() == 2; }));
    EXPECT_EQ(pushes.at(1).at(0).toString(), "/media/tv/1399");
    EXPECT_EQ(pushes.at(1).at(1).toMap().value("title").toString(), "Game of Thrones");
}

TEST_F(WatchlistScreens, ARemoveTheBoxRefusesIsToldAndTheCardStays)
{
    show(QSize(1280, 820), 3);
    // The box file can no longer be written: closed, and a folder stands where it was.
    await(BoxStore::closeBox(QString::fromLatin1(WatchlistRepository::boxName)));
    const QString file = QDir(env->dir.filePath(QStringLiteral("boxes"))).filePath(QStringLiteral("watchlist_box.box"));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    click(inside(find(QStringLiteral("watchlist_movie_550")), QStringLiteral("watchlistRemoveButton")));
    ASSERT_TRUE(waitUntil([&] { return bloc->changeFailed(); }));
    QQuickItem *notice = find(QStringLiteral("watchlistChangeNotice"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(waitUntil([&] { return notice->property("showing").toBool(); }));
    EXPECT_EQ(notice->property("text").toString(), "Failed to update watchlist.");
    EXPECT_TRUE(find(QStringLiteral("watchlist_movie_550"))) << "the list stays as stored";
    EXPECT_FALSE(find(QStringLiteral("watchlistErrorText"))->isVisible());
}

TEST_F(TvWatchlistScreens, TheFirstChipTakesFocusAndSelectOpensTheFocusedTitle)
{
    show(QSize(1280, 720), 6);
    ASSERT_TRUE(find(QStringLiteral("tvWatchlistScreen")));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *active = scene->window()->activeFocusItem();
        return active && active->objectName() == "filterChip_All";
    })) << "the first chip has the focus on arrival";
    QTest::keyClick(scene->window(), Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return focused() && focused()->objectName().startsWith("watchlist_"); }))
        << "Down reaches the grid";
    QQuickItem *tile = find(QStringLiteral("watchlist_movie_550"));
    ASSERT_TRUE(tile);
    EXPECT_FALSE(inside(tile, QStringLiteral("watchlistRemoveButton"))) << "nothing is removed on TV";
    auto *scope = RemoteFocusScope::scopeOf(tile);
    ASSERT_TRUE(scope && scope->focusItem(tile));
    QSignalSpy pushes(&ShellNavigation::instance(), &ShellNavigation::pushRequested);
    QTest::keyClick(scene->window(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return pushes.count() == 1; }));
    EXPECT_EQ(pushes.at(0).at(0).toString(), "/media/movie/550");

    // Up leaves the grid for the chips, which give focus back to the chip focused last.
    QTest::keyClick(scene->window(), Qt::Key_Up);
    ASSERT_TRUE(waitUntil([&] { return focused() && focused()->objectName().startsWith("filterChip_"); }));
}

class WatchlistScreenshots : public WatchlistScreens {};
class TvWatchlistScreenshots : public TvWatchlistScreens {};
class GermanWatchlistScreenshots : public WatchlistScreens {
protected:
    QString language() const override { return QStringLiteral("de"); }
};

TEST_F(WatchlistScreenshots, WindowLayouts)
{
    show(QSize(1400, 900), 12);
    screenshot("watchlist_desktop");
    expectLaidOut(scene->window(), scene->root());
    TearDown();
    show(QSize(420, 900), 12);
    screenshot("watchlist_mobile");
    expectLaidOut(scene->window(), scene->root());
    TearDown();
    show(QSize(420, 900), 0);
    test::expectEmptyStateDisc(find(QStringLiteral("emptyState")));
    screenshot("watchlist_mobile_empty");
    expectLaidOut(scene->window(), scene->root());
}

TEST_F(TvWatchlistScreenshots, TvLayout)
{
    show(QSize(1280, 720), 12);
    screenshot("watchlist_tv");
    expectLaidOut(scene->window(), scene->root());
}

TEST_F(GermanWatchlistScreenshots, WindowLayoutsInGerman)
{
    show(QSize(420, 900), 12);
    click(find(QStringLiteral("filterChip_collection")));
    ASSERT_TRUE(waitUntil([&] { return !find(QStringLiteral("watchlist_movie_550")); })) << "only the collection stays";
    screenshot("watchlist_mobile_de");
    // "Meine Merkliste" beside its badge: whole, on two lines if need be, never under the badge.
    QQuickItem *title = find(QStringLiteral("watchlistTitle"));
    QQuickItem *badge = find(QStringLiteral("savedCountBadge"));
    ASSERT_TRUE(title && badge);
    EXPECT_FALSE(title->property("truncated").toBool());
    EXPECT_LE(title->mapToScene(QPointF(title->width(), 0)).x(), badge->mapToScene(QPointF(0, 0)).x());
    TearDown();
    show(QSize(1400, 900), 5);
    click(find(QStringLiteral("filterChip_collection")));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *empty = find(QStringLiteral("watchlistEmptyFilterText"));
        return empty && empty->isVisible();
    }));
    screenshot("watchlist_desktop_empty_filter_de");
}

} // namespace
