// The screen kit in real QML scenes: a media row's arrows and paging, images through the
// provider and its disk cache against the stand-in backend, the TV focus regions, and
// screenshots of the tile and the row at desktop, mobile and TV sizes.

#include "core/api/app_directory.h"
#include "core/theme/device_perf.h"
#include "core/widgets/effects.h"
#include "core/constants/dot_env.h"
#include "core/widgets/image_cache.h"
#include "core/widgets/motion.h"
#include "core/widgets/remote_focus.h"
#include "core/widgets/shell_navigation.h"
#include "qml_scene.h"
#include "support/frames.h"
#include "support/qml_values.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <chrono>

namespace velmora {
namespace {

using namespace std::chrono_literals;
using test::asMap;

// Twelve titles with posters from the stand-in's image service, one without a poster.
QByteArray titles()
{
    return R"([
        {id: 550, title: "Fight Club", media_type: "movie", vote_average: 8.4, release_date: "1999-10-15", poster_path: "/fight_club.jpg"},
        {id: 1399, title: "Game of Thrones", media_type: "tv", vote_average: 8.5, release_date: "2011-04-17", poster_path: "/got.jpg"},
        {id: 603, title: "The Matrix", media_type: "movie", vote_average: 8.2, release_date: "1999-03-30", poster_path: "/matrix.jpg"},
        {id: 27205, title: "Inception", media_type: "movie", vote_average: 8.4, release_date: "2010-07-15", poster_path: "/inception.jpg"},
        {id: 157336, title: "Interstellar", media_type: "movie", vote_average: 8.4, release_date: "2014-11-05", poster_path: "/interstellar.jpg"},
        {id: 1, title: "A Title Without A Poster Or A Date", media_type: "movie", vote_average: 0},
        {id: 299534, title: "Avengers: Endgame", media_type: "movie", vote_average: 8.3, release_date: "2019-04-24", poster_path: "/endgame.jpg"},
        {id: 66732, title: "Stranger Things", media_type: "tv", vote_average: 8.6, release_date: "2016-07-15", poster_path: "/stranger.jpg"},
        {id: 680, title: "Pulp Fiction", media_type: "movie", vote_average: 8.5, release_date: "1994-09-10", poster_path: "/pulp.jpg"},
        {id: 13, title: "Forrest Gump", media_type: "movie", vote_average: 8.5, release_date: "1994-06-23", poster_path: "/gump.jpg"},
        {id: 155, title: "The Dark Knight", media_type: "movie", vote_average: 8.5, release_date: "2008-07-16", poster_path: "/dark_knight.jpg"},
        {id: 278, title: "The Shawshank Redemption", media_type: "movie", vote_average: 8.7, release_date: "1994-09-23", poster_path: "/shawshank.jpg"}
    ])";
}

// Every item of the scene with that objectName, in tree order.
QList<QQuickItem *> itemsNamed(QQuickItem *item, const QString &name)
{
    QList<QQuickItem *> found;
    if (item->objectName() == name)
        found.append(item);
    for (QQuickItem *child : item->childItems())
        found += itemsNamed(child, name);
    return found;
}

// `layout` adds the row's own settings (the mobile rows: no arrows, narrower tiles).
QByteArray rowScene(int count, const QByteArray &layout = {}, int tileWidth = 160)
{
    return QByteArray(R"(
        import QtQuick
        import Velmora.Theme
        import Velmora.Core
        Rectangle {
            color: AppTheme.background
            MediaRow {
                objectName: "row"
                y: 24
                width: parent.width
                title: "Similar Titles"
                )") + layout + R"(
                model: )" + titles() + QByteArray(".slice(0, ") + QByteArray::number(count) + R"()
                delegate: MediaPosterTile { required property var modelData; width: )" + QByteArray::number(tileWidth)
        + R"(; item: modelData; highlightColor: AppTheme.primary }
            }
        })";
}

// Loopback services for the images, a temporary cache folder, animations off.
class KitScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("FORCE_TV_MODE", "0");
        Motion::instance().setDisableAnimations(true);
        backend.loadEnv();
        AppDirectory::init(cacheDir.path() + QStringLiteral("/tmp"), cacheDir.path() + QStringLiteral("/cache"));
        ImageCache::instance().clear();
    }
    void TearDown() override
    {
        qunsetenv("FORCE_TV_MODE");
        Motion::instance().setDisableAnimations(false);
        DevicePerf::instance().setReduceEffects(false);
        ImageCache::instance().clear();
        AppDirectory::reset();
        DotEnv::reset();
    }

    int imageRequests(const QString &file) const
    {
        int count = 0;
        for (const auto &entry : backend.requests()) {
            const QString path = entry.toObject().value(QStringLiteral("path")).toString();
            if (path.startsWith(QStringLiteral("/tmdb-images/")) && path.endsWith(QLatin1Char('/') + file))
                ++count;
        }
        return count;
    }
    // Every poster of the scene loaded (or failed).
    static bool postersSettled(const test::QmlScene &scene)
    {
        const auto images = itemsNamed(scene.root(), QStringLiteral("posterImage"));
        for (QQuickItem *image : images) {
            if (image->property("loading").toBool() || image->width() <= 0)
                return false;
        }
        return !images.isEmpty();
    }

    test::StandInBackend backend;
    QTemporaryDir cacheDir;
};

double offsetOf(QQuickItem *row)
{
    return row->property("_offset").toDouble();
}

TEST_F(KitScene, RowPagesByFiveHundredAndShowsItsArrowsTwentyPixelsFromTheEnds)
{
    test::QmlScene scene(rowScene(12), QSize(1100, 420));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QQuickItem *row = scene.find("row");
    QQuickItem *left = scene.find("rowArrowLeft");
    QQuickItem *right = scene.find("rowArrowRight");
    ASSERT_TRUE(row && left && right);
    auto *list = row->property("list").value<QQuickItem *>();
    const double max = row->property("_maxOffset").toDouble();
    ASSERT_GT(max, 1000); // 12 cards of 160 + 11 gaps + insets, in 1100 pixels

    EXPECT_FALSE(left->isVisible());
    EXPECT_TRUE(right->isVisible());

    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, scene.centreOf(right));
    ASSERT_TRUE(test::waitUntil([&] { return std::abs(offsetOf(row) - 500) < 0.5; }));
    EXPECT_TRUE(left->isVisible());
    EXPECT_TRUE(right->isVisible());

    // The arrows follow the offset, 20 pixels from either end.
    const double start = list->property("contentX").toDouble() - offsetOf(row);
    struct Step { double offset; bool left, right; };
    const Step steps[] = {{10, false, true}, {30, true, true}, {max - 30, true, true}, {max - 10, true, false}};
    for (const Step &step : steps) {
        list->setProperty("contentX", start + step.offset);
        EXPECT_TRUE(test::waitUntil([&] { return left->isVisible() == step.left && right->isVisible() == step.right; }));
        EXPECT_EQ(left->isVisible(), step.left) << step.offset;
        EXPECT_EQ(right->isVisible(), step.right) << step.offset;
    }

    // Near the end a press stops exactly at the end; going back pages by 500.
    list->setProperty("contentX", start + max - 100);
    ASSERT_TRUE(test::waitSettledInWindow(scene.window(), right, 5s));
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, scene.centreOf(right));
    ASSERT_TRUE(test::waitUntil([&] { return std::abs(offsetOf(row) - max) < 0.5; }));
    EXPECT_FALSE(right->isVisible());
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, scene.centreOf(left));
    ASSERT_TRUE(test::waitUntil([&] { return std::abs(offsetOf(row) - (max - 500)) < 0.5; }));
}

TEST_F(KitScene, ARowThatFitsKeepsItsRightArrowUntilItScrollsAndStaysPut)
{
    test::QmlScene scene(rowScene(3), QSize(1100, 420));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QQuickItem *row = scene.find("row");
    QQuickItem *right = scene.find("rowArrowRight");
    EXPECT_DOUBLE_EQ(row->property("_maxOffset").toDouble(), 0);
    EXPECT_TRUE(right->isVisible());
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, scene.centreOf(right));
    test::waitPastTimers(400ms); // a page's scroll time: a scroll the press set off would be over
    ASSERT_TRUE(test::waitForFrame(scene.window()));
    EXPECT_DOUBLE_EQ(offsetOf(row), 0);
}

// A grid of `count` titles (the twelve repeated) with its next-page requests counted.
QByteArray gridScene(int count, const QByteArray &layout = {})
{
    return QByteArray(R"(
        pragma ComponentBehavior: Bound
        import QtQuick
        import Velmora.Theme
        import Velmora.Core
        RemoteFocusRoot {
            id: scene
            property int loadMoreRequests: 0
            Rectangle { anchors.fill: parent; color: AppTheme.background }
            PosterGrid {
                id: posters
                objectName: "grid"
                anchors.fill: parent
                )") + layout + R"(
                model: { const all = )" + titles() + R"(; const out = []; for (let i = 0; i < )" + QByteArray::number(count)
        + R"(; ++i) out.push(all[i % all.length]); return out }
                topSpace: 40
                bottomSpace: 0
                footerItem: Item { objectName: "gridFooter"; height: 100 }
                onLoadMoreRequested: scene.loadMoreRequests++
                delegate: MediaPosterTile {
                    required property var modelData
                    required property int index
                    objectName: "tile" + index
                    width: posters.tileWidth
                    item: modelData
                }
            }
        })";
}

TEST_F(KitScene, AGridPlacesItsTilesAndAsksForMoreWhenScrolledNearItsEnd)
{
    test::QmlScene scene(gridScene(40, "maxCellWidth: 180; sideInset: 42; columnSpacing: 24; aspectRatio: 0.52"),
                         QSize(1280, 800));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QQuickItem *grid = scene.find(QStringLiteral("grid"));
    EXPECT_EQ(grid->property("columns").toInt(), 6);
    QQuickItem *first = scene.find(QStringLiteral("tile0"));
    QQuickItem *sixth = scene.find(QStringLiteral("tile5"));
    QQuickItem *seventh = scene.find(QStringLiteral("tile6"));
    ASSERT_TRUE(first && sixth && seventh);
    EXPECT_NEAR(first->mapToScene(QPointF()).x(), 42, 0.5);
    EXPECT_NEAR(sixth->mapToScene(QPointF(sixth->width(), 0)).x(), 1280 - 42, 0.5) << "the insets at both sides";
    EXPECT_NEAR(seventh->mapToScene(QPointF()).x(), 42, 0.5) << "the next row starts at the left";
    QQuickItem *footer = scene.find(QStringLiteral("gridFooter"));
    ASSERT_TRUE(footer);
    EXPECT_NEAR(footer->mapToScene(QPointF()).x(), 0, 0.5) << "the footer spans the grid, insets too";
    EXPECT_DOUBLE_EQ(footer->width(), 1280);
    EXPECT_EQ(scene.root()->property("loadMoreRequests").toInt(), 0);

    // Scrolled to 400 pixels before the end, the grid asks for more; above that it does not.
    auto *view = grid->findChild<QQuickItem *>(QStringLiteral("posterGridView"));
    ASSERT_TRUE(view);
    // Positions count from the top of the header space; the footer's height lies below the tiles.
    const double top = view->property("originY").toDouble() - view->property("topMargin").toDouble();
    const double max = grid->property("maxScrolled").toDouble();
    EXPECT_DOUBLE_EQ(view->property("bottomMargin").toDouble(), 100);
    view->setProperty("contentY", top + max - 401);
    EXPECT_EQ(scene.root()->property("loadMoreRequests").toInt(), 0);
    view->setProperty("contentY", top + max - 399);
    EXPECT_GE(scene.root()->property("loadMoreRequests").toInt(), 1);
    scene.screenshot(QStringLiteral("kit_grid_desktop"));
}

TEST_F(KitScene, AClickedTileOpensItsDetailsWithItsRecord)
{
    test::QmlScene scene(rowScene(3), QSize(1100, 420));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QSignalSpy pushed(&ShellNavigation::instance(), &ShellNavigation::pushRequested);
    const auto tiles = itemsNamed(scene.root(), QStringLiteral("mediaPosterTile"));
    ASSERT_EQ(tiles.size(), 3);
    QQuickItem *series = nullptr;
    for (QQuickItem *tile : tiles)
        if (asMap(tile->property("item")).value("id").toInt() == 1399)
            series = tile;
    ASSERT_TRUE(series);
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, scene.centreOf(series));
    ASSERT_EQ(pushed.count(), 1);
    EXPECT_EQ(pushed.at(0).at(0).toString(), "/media/tv/1399");
    EXPECT_EQ(asMap(pushed.at(0).at(1)).value("title").toString(), "Game of Thrones");
}

const QByteArray imageScene = R"(
    import QtQuick
    import Velmora.Core
    Item {
        property string path: ""
        property real w: 120
        CachedImage { objectName: "posterImage"; width: parent.w; height: parent.w * 1.5; source: parent.path; tmdbSize: "w500" }
    })";

TEST_F(KitScene, AFailingImageShowsTheFallbackAndASecondLoadComesFromTheDiskCache)
{
    backend.setFault(QStringLiteral("/tmdb-images/w500/broken.jpg"), 500);
    {
        test::QmlScene scene(imageScene, QSize(300, 300));
        ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
        scene.root()->setProperty("path", QStringLiteral("/broken.jpg"));
        QQuickItem *image = scene.find("posterImage");
        ASSERT_TRUE(test::waitUntil([&] { return image->property("failed").toBool(); }));
        QQuickItem *fallback = scene.find("imageFallback");
        ASSERT_TRUE(fallback);
        EXPECT_TRUE(fallback->isVisible());
        EXPECT_EQ(imageRequests(QStringLiteral("broken.jpg")), 1);
        // Never fetched at all: plain http elsewhere, local files.
        for (const char *refused : {"http://example.com/a.jpg", "file:///etc/hosts"}) {
            scene.root()->setProperty("path", QString::fromLatin1(refused));
            ASSERT_TRUE(test::waitUntil([&] { return image->property("failed").toBool(); }));
        }
        EXPECT_EQ(ImageCache::instance().networkFetches(), 1);

        scene.root()->setProperty("path", QStringLiteral("/arrival.jpg"));
        ASSERT_TRUE(test::waitUntil([&] { return image->property("ready").toBool(); }));
        EXPECT_EQ(imageRequests(QStringLiteral("arrival.jpg")), 1);
        // Decoded at the size drawn, not at the file's own.
        auto *picture = image->findChild<QQuickItem *>(QStringLiteral("image"));
        EXPECT_EQ(picture->property("sourceSize").toSize().width(), 120);
    }
    EXPECT_TRUE(QFileInfo(ImageCache::instance().directory()).isDir());
    EXPECT_GT(ImageCache::instance().sizeOnDisk(), 0);

    // Another scene, another drawn size: the provider decodes again, from the disk.
    backend.clearRequests();
    const int diskHits = ImageCache::instance().diskHits();
    {
        test::QmlScene scene(imageScene, QSize(300, 400));
        ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
        scene.root()->setProperty("w", 160);
        scene.root()->setProperty("path", QStringLiteral("/arrival.jpg"));
        QQuickItem *image = scene.find("posterImage");
        ASSERT_TRUE(test::waitUntil([&] { return image->property("ready").toBool(); }));
    }
    EXPECT_EQ(imageRequests(QStringLiteral("arrival.jpg")), 0);
    EXPECT_EQ(ImageCache::instance().diskHits(), diskHits + 1);

    // Cleared, the next load asks the network again.
    EXPECT_GT(ImageCache::instance().clear(), 0);
    EXPECT_EQ(ImageCache::instance().sizeOnDisk(), 0);
    {
        test::QmlScene scene(imageScene, QSize(300, 400));
        scene.root()->setProperty("w", 140);
        scene.root()->setProperty("path", QStringLiteral("/arrival.jpg"));
        QQuickItem *image = scene.find("posterImage");
        ASSERT_TRUE(test::waitUntil([&] { return image->property("ready").toBool(); }));
    }
    EXPECT_EQ(imageRequests(QStringLiteral("arrival.jpg")), 1);
}

// The UI thread building a screen holds no picture back: the download and the disk write
// happen while it is busy, and the picture shows once it is free again.
TEST_F(KitScene, APictureIsFetchedAndKeptWhileTheUiThreadIsBusy)
{
    test::QmlScene scene(imageScene, QSize(300, 300));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QQuickItem *image = scene.find("posterImage");
    scene.root()->setProperty("path", QStringLiteral("/busy.jpg"));
    // Busy without handling a single event.
    QDeadlineTimer busy(20000);
    while (ImageCache::instance().sizeOnDisk() == 0 && !busy.hasExpired())
        QThread::msleep(5);
    EXPECT_GT(ImageCache::instance().sizeOnDisk(), 0) << "the picture waited for the UI thread";
    ASSERT_TRUE(test::waitUntil([&] { return image->property("ready").toBool(); }));
    EXPECT_EQ(imageRequests(QStringLiteral("busy.jpg")), 1);
    EXPECT_EQ(ImageCache::instance().networkFetches(), 1);
}

// Two TV rows of poster tiles under each other.
QByteArray tvRows()
{
    return QByteArray(R"(
        import QtQuick
        import Velmora.Theme
        import Velmora.Core
        RemoteFocusRoot {
            Rectangle { anchors.fill: parent; color: AppTheme.background }
            Column {
                y: 40
                width: parent.width
                spacing: 24
                MediaRow {
                    objectName: "rowA"
                    width: parent.width
                    title: "Trending"
                    listHeight: 260
                    model: )") + titles() + R"(
                    delegate: MediaPosterTile { required property var modelData; required property int index; objectName: "a" + index; item: modelData }
                }
                MediaRow {
                    objectName: "rowB"
                    width: parent.width
                    title: "Popular"
                    listHeight: 260
                    model: )" + titles() + R"(
                    delegate: MediaPosterTile { required property var modelData; required property int index; objectName: "b" + index; item: modelData }
                }
            }
        })";
}

class TvKitScene : public KitScene {
protected:
    void SetUp() override
    {
        KitScene::SetUp();
        qputenv("FORCE_TV_MODE", "1");
    }
    QString focused(const test::QmlScene &scene) const
    {
        QQuickItem *item = scene.window()->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    // A remote key, then the focus it gives: off the item that had it, or, for a key that
    // must leave it in place, a drawn frame, by which a move would have shown.
    void press(const test::QmlScene &scene, Qt::Key key, bool movesFocus = true) const
    {
        QQuickItem *before = scene.window()->activeFocusItem();
        QTest::keyClick(scene.window(), key);
        if (movesFocus)
            EXPECT_TRUE(test::waitUntil([&] { return scene.window()->activeFocusItem() != before; })) << "key " << key;
        else
            EXPECT_TRUE(test::waitForFrame(scene.window()));
    }
};

TEST_F(TvKitScene, FocusMovesBetweenRowsAndComesBackToTheRememberedTile)
{
    test::QmlScene scene(tvRows(), QSize(1280, 720));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QQuickItem *rowA = scene.find("rowA");
    ASSERT_EQ(rowA->property("regionId").toString(), "tv_row_Trending");

    press(scene, Qt::Key_Right); // nothing focused yet: the first tile
    ASSERT_EQ(focused(scene), "a0");
    struct Step { Qt::Key key; const char *expected; };
    const Step steps[] = {
        {Qt::Key_Left, "a0"},  // a row stops at its first tile
        {Qt::Key_Right, "a1"}, {Qt::Key_Right, "a2"},
        {Qt::Key_Down, "b2"},  // nothing remembered below: the tile under it
        {Qt::Key_Right, "b3"},
        {Qt::Key_Up, "a2"},    // back to the tile the row remembers, not the one above b3
        {Qt::Key_Down, "b3"},
        {Qt::Key_Down, "b3"},  // nothing below the last row
    };
    for (const Step &step : steps) {
        const QString expected = QString::fromLatin1(step.expected);
        press(scene, step.key, focused(scene) != expected);
        EXPECT_EQ(focused(scene), expected) << "after key " << step.key;
    }
    EXPECT_TRUE(scene.find("rowB")->property("containsFocus").toBool());
    EXPECT_FALSE(rowA->property("containsFocus").toBool());
    QQuickItem *tile = scene.find("b3");
    EXPECT_TRUE(tile->property("highlighted").toBool());
    EXPECT_DOUBLE_EQ(tile->scale(), 1.055);
    EXPECT_DOUBLE_EQ(scene.find("b2")->scale(), 1.0);
}

TEST_F(TvKitScene, AGridAsksForMoreWhenFocusReachesItsLastEightCells)
{
    test::QmlScene scene(gridScene(12, "fixedColumns: 4; aspectRatio: 0.7"), QSize(1280, 720));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    const auto requests = [&] { return scene.root()->property("loadMoreRequests").toInt(); };
    press(scene, Qt::Key_Down); // the first tile takes focus
    EXPECT_EQ(focused(scene), QStringLiteral("tile0"));
    press(scene, Qt::Key_Right);
    EXPECT_EQ(focused(scene), QStringLiteral("tile1"));
    EXPECT_EQ(requests(), 0) << "12 tiles: only the last 8 (from index 4) ask";
    press(scene, Qt::Key_Down);
    EXPECT_EQ(focused(scene), QStringLiteral("tile5"));
    EXPECT_EQ(requests(), 1);
    press(scene, Qt::Key_Right);
    EXPECT_EQ(requests(), 2) << "every focus near the end asks; the state machine drops repeats";
    scene.screenshot(QStringLiteral("kit_grid_tv"));
}

TEST_F(TvKitScene, ARowScrollsToItsLastTileAndStopsThere)
{
    test::QmlScene scene(tvRows(), QSize(1280, 720));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    auto *list = scene.find("rowA")->property("list").value<QQuickItem *>();
    press(scene, Qt::Key_Right);
    for (int i = 0; i < 15; ++i)
        press(scene, Qt::Key_Right, i < 11); // the last four find the last tile
    EXPECT_EQ(focused(scene), "a11");
    // The focused tile was scrolled into view.
    QQuickItem *last = scene.find("a11");
    const QRectF onScreen = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
    EXPECT_LE(onScreen.right(), 1280);
    EXPECT_GT(list->property("contentX").toDouble(), 0);

    QSignalSpy pushed(&ShellNavigation::instance(), &ShellNavigation::pushRequested);
    press(scene, Qt::Key_Return, false);
    ASSERT_TRUE(test::waitUntil([&] { return pushed.count() == 1; })) << pushed.count();
    EXPECT_EQ(pushed.at(0).at(0).toString(), "/media/movie/278");
}

// The shared views: the shimmer's frozen state, entrances, the veil, the error view's retry.
const QByteArray viewsScene = R"(
    import QtQuick
    import Velmora.Theme
    import Velmora.Core
    Rectangle {
        color: AppTheme.background
        property int retries: 0
        property bool showReveal: false
        ShimmerClock { id: clock; objectName: "clock"; period: 1500 }
        Row {
            x: 24; y: 24; spacing: 16
            ShimmerBox { objectName: "slideBox"; width: 160; height: 240; radius: 16; clock: clock }
            ShimmerBox { objectName: "sweepBox"; width: 280; height: 158; radius: 12; clock: clock; style: ShimmerBox.Sweep }
            ShimmerBox { objectName: "plainBox"; width: 84; height: 84; radius: 42 }
        }
        Loader {
            active: parent.showReveal
            x: 24; y: 290; width: 200; height: 60
            sourceComponent: Reveal {
                objectName: "reveal"; delay: 120; honoursReduceEffects: true
                Rectangle { anchors.fill: parent; radius: 12; color: AppTheme.primary }
            }
        }
        CollapseFade {
            objectName: "fade"
            x: 640; y: 24; width: 300; height: 200
            minExtent: 100; maxExtent: 400; currentExtent: 100 + 0.35 * 300
            Rectangle { anchors.fill: parent; color: "#3a6ea5" }
        }
        RemoteFocusRoot {
            x: 0; y: 360; width: parent.width; height: 340
            ErrorState {
                objectName: "error"
                anchors.fill: parent
                title: "Couldn't load Home"
                message: "Connection refused"
                hint: "Check your device's Date & Time settings"
                onRetryRequested: retries++
            }
        }
    })";

TEST_F(TvKitScene, TheErrorViewsRetryTakesTheRemoteFocusAndSelectRetries)
{
    test::QmlScene scene(viewsScene, QSize(1280, 720));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QQuickItem *retry = scene.find("errorStateRetry");
    ASSERT_TRUE(test::waitUntil([&] { return retry->hasActiveFocus(); })); // it asks for focus when shown
    press(scene, Qt::Key_Return, false);
    EXPECT_TRUE(test::waitUntil([&] { return scene.root()->property("retries").toInt() == 1; }))
        << scene.root()->property("retries").toInt();
    EXPECT_TRUE(scene.find("errorStateHint")->isVisible());
    EXPECT_FALSE(scene.screenshot(QStringLiteral("kit_views_tv")).isEmpty());
}

// A white selected chip (the TV history's filters) and a round back button, each focused in turn.
const QByteArray focusLooksScene = R"qml(
    import QtQuick
    import Velmora.Core
    RemoteFocusRoot {
        Rectangle { anchors.fill: parent; color: "#101214" }
        GlassCircle {
            objectName: "back"
            x: 40; y: 40; diameter: 48
            focusable: true
            focusedFill: true
            reduceEffects: true
        }
        FilterChipRow {
            objectName: "chips"
            x: 40; y: 140; width: 600
            current: "all"
            selectedColor: "white"
            selectedTextColor: "#101010"
            chips: [{ key: "all", label: "All (3)" }, { key: "movies", label: "Movies (2)" }]
        }
    })qml";

TEST_F(TvKitScene, FocusedChipsAndBackButtonsLookUnlikeUnfocusedOnes)
{
    test::QmlScene scene(focusLooksScene, QSize(800, 300));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    auto *root = qobject_cast<RemoteFocusScope *>(scene.root());
    QQuickItem *back = scene.find("back");
    QQuickItem *chip = scene.find("filterChip_all");
    const auto look = [&](QQuickItem *item) {
        EXPECT_TRUE(test::waitForFrame(scene.window()));
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return scene.window()->grabWindow().copy(box.toAlignedRect());
    };
    ASSERT_TRUE(root->focusItem(chip));
    const QImage backPlain = look(back);
    const QImage chipFocused = look(chip);
    ASSERT_TRUE(root->focusItem(back));
    const QImage backFocused = look(back);
    const QImage chipPlain = look(chip);
    scene.screenshot(QStringLiteral("kit_focus_looks_tv"));

    EXPECT_NE(chipFocused, chipPlain) << "focus on the white selected chip cannot be seen";
    EXPECT_FALSE(scene.find("chipFocusRing")->isVisible()) << "only on the focused chip";
    // The focused back button: a white disc with a dark arrow; unfocused, a dark one.
    const QPoint fill(8, backFocused.height() / 2);
    EXPECT_GT(qGray(backFocused.pixel(fill)), 230);
    EXPECT_LT(qGray(backPlain.pixel(fill)), 120);
    int darkInside = 0;
    for (int y = 14; y < 34; ++y)
        for (int x = 14; x < 34; ++x)
            darkInside += qGray(backFocused.pixel(x, y)) < 80;
    EXPECT_GT(darkInside, 8) << "the arrow is dark on the white disc";
}

TEST_F(KitScene, ShimmerFreezesWithReducedEffectsAndEntrancesWaitForTheirDelay)
{
    Motion::instance().setDisableAnimations(false);
    test::QmlScene scene(viewsScene, QSize(1280, 720));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QQuickItem *clock = scene.find("clock");
    QQuickItem *slide = scene.find("slideBox");
    EXPECT_TRUE(slide->property("animated").toBool());
    EXPECT_FALSE(scene.find("plainBox")->property("animated").toBool()); // no clock: the plain fill
    const double t0 = clock->property("t").toDouble();
    ASSERT_TRUE(test::waitUntil([&] { return std::abs(clock->property("t").toDouble() - t0) > 0.05; }));

    DevicePerf::instance().setReduceEffects(true);
    ASSERT_TRUE(test::waitUntil([&] { return !clock->property("running").toBool(); }));
    EXPECT_FALSE(slide->property("animated").toBool());
    const double frozen = clock->property("t").toDouble();
    // A time window with frames drawn in it: a clock still running moves its phase on each.
    test::waitPastTimers(100ms);
    ASSERT_TRUE(test::waitForFrame(scene.window()));
    EXPECT_DOUBLE_EQ(clock->property("t").toDouble(), frozen);
    DevicePerf::instance().setReduceEffects(false);

    // An entrance waits for its delay, then rises into place (read as it is made: long before
    // its delay is up, however slow the machine).
    scene.root()->setProperty("showReveal", true);
    QPointer<QQuickItem> reveal = scene.find("reveal");
    ASSERT_TRUE(reveal);
    EXPECT_DOUBLE_EQ(reveal->property("shown").toDouble(), 0);
    ASSERT_TRUE(test::waitUntil([&] { return reveal->property("shown").toDouble() >= 1; }));
    // Taken away before its delay, it never starts; with reduced effects it is there at once.
    scene.root()->setProperty("showReveal", false);
    DevicePerf::instance().setReduceEffects(true);
    scene.root()->setProperty("showReveal", true);
    QQuickItem *again = scene.find("reveal");
    ASSERT_TRUE(again && again != reveal);
    EXPECT_DOUBLE_EQ(again->property("shown").toDouble(), 1);
    DevicePerf::instance().setReduceEffects(false);

    // The veil over a header at 35 % of its range.
    EXPECT_NEAR(scene.find("fade")->property("amount").toDouble(), Effects::collapseFadeAmount(100, 400, 205), 1e-9);
    EXPECT_TRUE(scene.find("collapseVeil")->isVisible());
}

// The tile and the row at the three sizes, as artefacts for the eye.
class KitScreenshots : public KitScene {};
class TvKitScreenshots : public TvKitScene {};

TEST_F(KitScreenshots, RowDesktopAndMobile)
{
    struct Shot { const char *name; QSize size; QByteArray layout; int tileWidth; };
    const Shot shots[] = {
        {"kit_row_desktop", QSize(1280, 420), {}, 160},
        {"kit_row_mobile", QSize(400, 340), "arrows: false; edgeInset: 16; spacing: 12; listHeight: 240; titlePixelSize: 18", 120},
    };
    for (const auto &[name, size, layout, tileWidth] : shots) {
        test::QmlScene scene(rowScene(12, layout, tileWidth), size);
        ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
        ASSERT_TRUE(test::waitUntil([&] { return postersSettled(scene); }));
        if (QString::fromLatin1(name).endsWith("desktop")) {
            // One tile under the pointer, moved there from beside it: a move to where the
            // pointer already is (an earlier scene's click) is dropped.
            const auto tiles = itemsNamed(scene.root(), QStringLiteral("mediaPosterTile"));
            QTest::mouseMove(scene.window(), scene.centreOf(tiles.at(1)) + QPoint(2, 2));
            QTest::mouseMove(scene.window(), scene.centreOf(tiles.at(1)));
            ASSERT_TRUE(test::waitUntil([&] { return tiles.at(1)->property("hovered").toBool(); }));
            EXPECT_TRUE(test::waitStill(scene.window()));
        }
        EXPECT_FALSE(scene.screenshot(QString::fromLatin1(name)).isEmpty());
    }
}

TEST_F(TvKitScreenshots, RowsTv)
{
    test::QmlScene scene(tvRows(), QSize(1280, 720));
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    press(scene, Qt::Key_Right);
    press(scene, Qt::Key_Right);
    ASSERT_TRUE(test::waitUntil([&] { return postersSettled(scene); }));
    EXPECT_TRUE(test::waitStill(scene.window()));
    EXPECT_FALSE(scene.screenshot(QStringLiteral("kit_rows_tv")).isEmpty());
}

} // namespace
} // namespace velmora
