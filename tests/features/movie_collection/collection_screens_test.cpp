// The collection page in its three forms, in real QML scenes over the real state machines,
// the stand-in TMDB and the real library, watchlist and playlist boxes: the timeline marks the
// watched, in-progress and next films from the library; the watchlist mark follows the store;
// the TV save dialog toggles a playlist and its mark follows; the hero collapses with parallax
// and zooms when pulled; screenshots of each form.

#include "core/theme/device_perf.h"
#include "core/widgets/effects.h"
#include "core/widgets/qml_scene.h"
#include "core/widgets/shell_navigation.h"
#include "core/library/library_bloc.h"
#include "features/library_screen_env.h"
#include "features/movie_collection/presentation/movie_collection_bloc.h"
#include "core/watchlist/watchlist_bloc.h"
#include "support/frames.h"
#include "support/laid_out.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Velmora_MovieCollectionPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_RouterPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_LibraryPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_LibraryStorePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_PlaylistPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_PlaylistStorePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_WatchlistPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_WatchlistStorePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_PlayerPlugin)

using namespace velmora;
using namespace velmora::test;

namespace {

// The Castellan Saga of the stand-in catalogue: Salt Road (1995), Lantern Bay (1998), Copper
// Saints (2005), The Ninth Tide (2017), then two undated parts with posters.
constexpr int saga = 1003;

QByteArray sceneOf(int collectionId, int currentMovieId)
{
    return QByteArray(R"(
        import QtQuick
        import Velmora.Theme
        import Velmora.Core
        import Velmora.Library
        import Velmora.LibraryStore
        import Velmora.Watchlist
        import Velmora.WatchlistStore
        import Velmora.MovieCollection
        RemoteFocusRoot {
            id: root
            property MovieCollectionBloc bloc: null
            property WatchlistBloc watchlist: null
            property LibraryBloc library: null
            Rectangle { anchors.fill: parent; color: AppTheme.background }
            MovieCollectionScreen {
                anchors.fill: parent
                collectionBloc: root.bloc
                watchlistBloc: root.watchlist
                libraryBloc: root.library
                collectionId: )") + QByteArray::number(collectionId) + R"(
                currentMovieId: )" + QByteArray::number(currentMovieId) + R"(
                name: "Castellan Saga"
            }
        })";
}

MediaListModel film(int id, double progress, int minutesAgo)
{
    MediaListModel item;
    item.id = id;
    item.mediaType = QStringLiteral("movie");
    item.title = QStringLiteral("Film %1").arg(id);
    item.progress = progress;
    item.lastWatchedAt = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
    return item;
}

class CollectionScreens : public LibraryScreenTest {
protected:
    // Salt Road finished, Lantern Bay half watched: Lantern Bay is where the user is.
    void show(QSize size, int collectionId = saga, int currentMovieId = 7201)
    {
        startEnvironment();
        LibraryRepository history;
        await(history.ensureProgressRecord(film(7201, 0.98, 30)));
        await(history.ensureProgressRecord(film(7202, 0.4, 5)));
        await(PlaylistRepository().createPlaylist(QStringLiteral("Weekend"), QStringLiteral("rocket_launch")));
        library.reset(new LibraryBloc(std::make_shared<LibraryRepository>()));
        library->loadRequested();
        watchlist.reset(new WatchlistBloc(std::make_shared<WatchlistRepository>()));
        bloc.reset(new MovieCollectionBloc(std::make_shared<LibraryRepository>(),
                                           std::make_shared<MovieCollectionRepository>(ApiClient::create())));
        bloc->requestCollection(collectionId, currentMovieId);
        showScene(sceneOf(collectionId, currentMovieId), size, bloc.get());
        scene->root()->setProperty("watchlist", QVariant::fromValue(watchlist.get()));
        scene->root()->setProperty("library", QVariant::fromValue(library.get()));
        ASSERT_TRUE(waitUntil([&] {
            return (bloc->loaded() || bloc->failed()) && bloc->runningHandlers() == 0 && library->loaded()
                   && watchlist->loaded();
        }));
        // The loaded page drawn: its column laid out, its timeline rows made.
        ASSERT_TRUE(waitForFrame(scene->window()));
    }
    void releaseBloc() override
    {
        bloc.reset();
        watchlist.reset();
        library.reset();
    }
    QStringList chipsOf(int movieId) const
    {
        QStringList shown;
        QQuickItem *row = find(QStringLiteral("timelineRow_%1").arg(movieId));
        if (!row)
            return {QStringLiteral("no row")};
        for (const char *chip : {"youAreHere", "watched", "upNext", "notWatched"})
            if (inside(row, QStringLiteral("chip_") + QLatin1String(chip)))
                shown << QString::fromLatin1(chip);
        return shown;
    }
    // Sheets and dialogs open over the page, in the window's overlay.
    QQuickItem *overlayItem(const QString &name) const { return inside(scene->window()->contentItem(), name); }
    bool storedInWatchlist() const
    {
        const auto item = MediaListModelList::fromVariant(bloc->savedItem());
        return item && await(WatchlistRepository().isItemInWatchlist(*item));
    }

    BlocPtr<MovieCollectionBloc> bloc;
    BlocPtr<WatchlistBloc> watchlist;
    BlocPtr<LibraryBloc> library;
};

class TvCollectionScreens : public CollectionScreens {
protected:
    bool tv() const override { return true; }
};

} // namespace

TEST_F(CollectionScreens, TheTimelineMarksTheWatchedTheCurrentAndTheNextFilmFromTheLibrary)
{
    show(QSize(1280, 900));
    ASSERT_TRUE(bloc->loaded());
    EXPECT_EQ(chipsOf(7201), QStringList{"watched"});
    EXPECT_EQ(chipsOf(7202), QStringList{"youAreHere"}) << "the film in progress wins over the film the user came from";
    EXPECT_EQ(chipsOf(7204), QStringList{"upNext"});
    EXPECT_EQ(chipsOf(7203), QStringList{"notWatched"});
    EXPECT_EQ(find(QStringLiteral("collectionProgressLabel"))->property("text").toString(),
              QStringLiteral("1 of %1 watched").arg(bloc->totalCount()));

    QSignalSpy pushes(&ShellNavigation::instance(), &ShellNavigation::pushRequested);
    click(inside(find(QStringLiteral("timelineRow_7204")), QStringLiteral("timelineCard")));
    ASSERT_EQ(pushes.count(), 1);
    EXPECT_EQ(pushes.at(0).at(0).toString(), "/media/movie/7204");
    EXPECT_EQ(pushes.at(0).at(1).toMap().value("title").toString(), "Copper Saints");
}

TEST_F(CollectionScreens, TheOverviewShowsBetweenTheStatsAndTheWatchOrderOnlyWhenThereIsOne)
{
    // The saga has an overview; the Monsoon Letters have none in English.
    struct Case {
        int collectionId;
        int currentMovieId;
        bool overview;
    };
    for (const Case &c : {Case{saga, 7201, true}, Case{1002, 701, false}}) {
        SCOPED_TRACE(c.collectionId);
        for (const QSize size : {QSize(1280, 900), QSize(420, 900)}) {
            show(size, c.collectionId, c.currentMovieId);
            ASSERT_TRUE(bloc->loaded());
            QQuickItem *stats = find(QStringLiteral("collectionStatsCard"));
            QQuickItem *order = find(QStringLiteral("collectionWatchOrderTitle"));
            QQuickItem *overview = find(QStringLiteral("collectionOverview"));
            ASSERT_TRUE(stats && order && overview);
            // Measured between the page column's own items, whatever their entrance motion.
            QQuickItem *column = stats->parentItem()->parentItem()->parentItem();
            auto inColumn = [column](QQuickItem *item) {
                while (item && item->parentItem() != column)
                    item = item->parentItem();
                return item;
            };
            QQuickItem *statsBlock = inColumn(stats);
            QQuickItem *orderBlock = inColumn(order);
            ASSERT_TRUE(statsBlock && orderBlock);
            const double gap = orderBlock->y() - (statsBlock->y() + statsBlock->height());
            if (c.overview) {
                EXPECT_TRUE(overview->isVisible());
                EXPECT_FALSE(overview->property("text").toString().isEmpty());
                EXPECT_EQ(overview->property("text").toString(), bloc->overview());
                EXPECT_DOUBLE_EQ(gap, 18 + inColumn(overview)->height() + 28);
            } else {
                EXPECT_FALSE(overview->isVisible());
                EXPECT_DOUBLE_EQ(gap, 28) << "no room kept for the missing overview";
            }
            TearDown();
        }
    }
}

TEST_F(CollectionScreens, TheBookmarkFollowsTheWatchlistStore)
{
    show(QSize(420, 900));
    QQuickItem *save = inside(find(QStringLiteral("collectionLoadedBar")), QStringLiteral("collectionSaveButton"));
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->property("active").toBool());
    click(save);
    QQuickItem *row = waitSettledInWindow(scene->window(), [&] { return overlayItem(QStringLiteral("watchlistRow")); },
                                          std::chrono::seconds(10));
    ASSERT_TRUE(row) << "the folders sheet opens on mobile";
    click(row);
    ASSERT_TRUE(waitUntil([&] { return watchlist->runningHandlers() == 0 && storedInWatchlist(); }));
    EXPECT_TRUE(save->property("active").toBool());
}

TEST_F(CollectionScreens, TheHeroCollapsesWithParallaxUnderTheBarAndZoomsWhenPulled)
{
    // The app-wide switch goes back off however the case ends.
    struct ReducedEffects {
        explicit ReducedEffects(bool on) { DevicePerf::instance().setReduceEffects(on); }
        ~ReducedEffects() { DevicePerf::instance().setReduceEffects(false); }
    };
    for (const bool reduced : {false, true}) {
        const ReducedEffects effects(reduced);
        show(QSize(420, 900)); // mobile: a 300 high hero
        QQuickItem *timeline = find(QStringLiteral("collectionTimeline"));
        QQuickItem *hero = find(QStringLiteral("collectionHero"));
        ASSERT_TRUE(timeline && hero);
        QQuickItem *picture = inside(hero, QStringLiteral("collectionHeroPicture"));
        QQuickItem *veil = inside(hero, QStringLiteral("collapseVeil"));
        QQuickItem *title = find(QStringLiteral("collectionBarTitle"));
        ASSERT_TRUE(picture && veil && title);
        const double collapsed = hero->property("geometry").value<QObject *>()->property("collapsedHeight").toDouble();
        const double originY = timeline->property("originY").toDouble();
        auto scrollTo = [&](double offset) {
            timeline->setProperty("contentY", originY + offset);
            EXPECT_TRUE(waitForFrame(scene->window()));
        };

        // Scrolling: the hero shrinks with the page while its picture moves at half the rate, and
        // the page colour rises over it.
        scrollTo(100);
        EXPECT_DOUBLE_EQ(hero->height(), 200);
        EXPECT_DOUBLE_EQ(picture->y(), -50);
        EXPECT_DOUBLE_EQ(picture->scale(), 1);
        EXPECT_NEAR(veil->opacity(), Effects::collapseFadeAmount(collapsed, 300, 200), 1e-6);
        EXPECT_GT(veil->opacity(), 0);
        EXPECT_FALSE(title->isVisible()) << "the bar's title waits until the hero has nearly collapsed";
        scrollTo(191);
        EXPECT_DOUBLE_EQ(picture->y(), -95.5);
        EXPECT_TRUE(waitUntil([&] { return title->opacity() == 1; })) << title->opacity(); // it fades in
        scrollTo(190);
        EXPECT_TRUE(waitUntil([&] { return !title->isVisible(); })) << title->opacity();
        scrollTo(600);
        EXPECT_DOUBLE_EQ(hero->height(), collapsed) << "pinned under the bar";
        EXPECT_DOUBLE_EQ(veil->opacity(), 1);

        // Pulled past the top: the hero stretches and its picture zooms, unless effects are reduced.
        scrollTo(0);
        const QPoint start(210, 450);
        QTest::mousePress(scene->window(), Qt::LeftButton, {}, start);
        for (int dy = 20; dy <= 240; dy += 20)
            QTest::mouseMove(scene->window(), start + QPoint(0, dy), 10);
        const double pulled = originY - timeline->property("contentY").toDouble();
        ASSERT_GT(pulled, 20) << "the mobile page bounces at its top";
        if (reduced) {
            EXPECT_DOUBLE_EQ(picture->scale(), 1);
            EXPECT_DOUBLE_EQ(hero->height(), 300);
            EXPECT_NEAR(hero->y(), pulled, 0.01) << "it moves down with the page";
        } else {
            EXPECT_NEAR(hero->height(), 300 + pulled, 0.01);
            EXPECT_NEAR(picture->scale(), (300 + pulled) / 300, 1e-6);
            EXPECT_GT(picture->scale(), 1);
        }
        QTest::mouseRelease(scene->window(), Qt::LeftButton, {}, start + QPoint(0, 240));
        EXPECT_TRUE(waitUntil([&] { return std::abs(timeline->property("contentY").toDouble() - originY) < 0.01; }));
        EXPECT_NEAR(picture->scale(), 1, 1e-3) << "back at rest";
        TearDown();
    }
}

TEST_F(CollectionScreens, ABadCollectionShowsTheErrorViewWithItsRetry)
{
    show(QSize(1280, 900), 0, 0);
    ASSERT_TRUE(bloc->failed());
    QQuickItem *error = find(QStringLiteral("collectionErrorView"));
    ASSERT_TRUE(error && error->isVisible());
    EXPECT_EQ(error->property("message").toString(), "Couldn't load this collection.");
    click(inside(error, QStringLiteral("errorStateRetry")));
    ASSERT_TRUE(waitUntil([&] { return bloc->failed() && bloc->runningHandlers() == 0; }));
}

TEST_F(TvCollectionScreens, TheSaveDialogTogglesAPlaylistAndItsMarkFollows)
{
    show(QSize(1600, 900));
    QQuickItem *save = inside(find(QStringLiteral("collectionLoadedBar")), QStringLiteral("collectionSaveButton"));
    ASSERT_TRUE(save);
    QMetaObject::invokeMethod(scene->root(), "focusItem", Q_ARG(QQuickItem *, save));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitSettledInWindow(scene->window(), [&] { return overlayItem(QStringLiteral("saveDialogCloseTile")); },
                                    std::chrono::seconds(10)))
        << "the save dialog is open and at rest";
    const QString playlistId = library->playlists()->data(library->playlists()->index(0), Qt::UserRole + 1).toString();
    QQuickItem *tile = overlayItem(QStringLiteral("saveDialogPlaylist_") + playlistId);
    ASSERT_TRUE(tile);
    EXPECT_FALSE(tile->property("selected").toBool());
    EXPECT_EQ(inside(tile, QStringLiteral("saveTileIcon"))->property("name").toString(), "rocket_launch");
    screenshot(QStringLiteral("collection_save_dialog_tv"));

    QMetaObject::invokeMethod(tile, "activated");
    ASSERT_TRUE(waitUntil([&] { return library->runningHandlers() == 0 && tile->property("selected").toBool(); }));
    EXPECT_TRUE(library->isInPlaylist(playlistId, bloc->savedItem()));
    QMetaObject::invokeMethod(tile, "activated");
    ASSERT_TRUE(waitUntil([&] { return library->runningHandlers() == 0 && !tile->property("selected").toBool(); }));

    QQuickItem *watchlistTile = overlayItem(QStringLiteral("saveDialogWatchlistTile"));
    QMetaObject::invokeMethod(watchlistTile, "activated");
    EXPECT_TRUE(watchlistTile->property("selected").toBool()) << "shown at once";
    EXPECT_EQ(inside(watchlistTile, QStringLiteral("saveTileSubtitle"))->property("text").toString(), "Saved to your Watchlist");
    ASSERT_TRUE(waitUntil([&] { return watchlist->runningHandlers() == 0 && storedInWatchlist(); }));
    EXPECT_TRUE(save->property("active").toBool()) << "the header's bookmark follows";
}

TEST_F(CollectionScreens, Screenshots)
{
    for (const auto &[size, name] : {std::pair{QSize(1280, 900), "collection_desktop"}, std::pair{QSize(420, 900), "collection_mobile"}}) {
        show(size);
        screenshot(QString::fromLatin1(name));
        expectLaidOut(scene->window(), scene->root());
        TearDown();
    }
}

TEST_F(TvCollectionScreens, Screenshots)
{
    show(QSize(1600, 900));
    screenshot(QStringLiteral("collection_tv"));
    expectLaidOut(scene->window(), scene->root());
}

namespace {
class GermanCollectionScreens : public CollectionScreens {
protected:
    QString language() const override { return QStringLiteral("de"); }
};
} // namespace

TEST_F(GermanCollectionScreens, Screenshots)
{
    show(QSize(420, 900));
    EXPECT_NE(find(QStringLiteral("collectionProgressLabel"))->property("text").toString(),
              QStringLiteral("1 of %1 watched").arg(bloc->totalCount()))
        << "the page speaks the interface language";
    screenshot(QStringLiteral("collection_mobile_de"));
}
