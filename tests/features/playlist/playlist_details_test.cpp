// The playlist page: which playlist it shows (the library's copy, else the route's), and its
// two layouts in real QML scenes over the real LibraryBloc and playlist box, together with the
// kit's folder sheet that files titles into it; with their screenshots.

#include "core/widgets/empty_state_disc.h"
#include "core/widgets/qml_scene.h"
#include "core/widgets/shell_navigation.h"
#include "core/library/library_bloc.h"
#include "features/library_screen_env.h"
#include "features/playlist/presentation/playlist_details_view.h"
#include "support/frames.h"
#include "support/laid_out.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Velmora_LibraryPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_LibraryStorePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_PlaylistPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_PlaylistStorePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_RouterPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_PlayerPlugin)

using namespace velmora;
using namespace velmora::test;

namespace {

PlaylistModel playlist(const QString &id, const QString &title, QList<int> itemIds = {})
{
    PlaylistModel out{id, title, QStringLiteral("favorite"), {}};
    for (int itemId : itemIds) {
        MediaListModel item;
        item.id = itemId;
        out.mediaItems << item;
    }
    return out;
}

TEST(PlaylistDetailsRules, TheLibrarysPlaylistWithTheRoutesIdElseTheRoutes)
{
    const PlaylistModel route = playlist("7", "Route copy", {1});
    struct Case { const char *what; QList<PlaylistModel> library; QString title; int items; };
    const Case cases[] = {
        {"the library holds it", {playlist("1", "One"), playlist("7", "Current", {1, 2})}, "Current", 2},
        {"deleted meanwhile", {playlist("1", "One")}, "Route copy", 1},
        {"nothing loaded", {}, "Route copy", 1},
    };
    for (const Case &c : cases) {
        const PlaylistModel shown = PlaylistDetailsView::current(route, c.library);
        EXPECT_EQ(shown.title, c.title) << c.what;
        EXPECT_EQ(shown.mediaItems.size(), c.items) << c.what;
    }
}

// The playlist page of the first starter playlist, beside an opener of the kit's folder sheet
// for "Fight Club".
QByteArray sceneOf()
{
    return R"(
        import QtQuick
        import Velmora.Theme
        import Velmora.Core
        import Velmora.Library
        import Velmora.LibraryStore
        import Velmora.Playlist
        RemoteFocusRoot {
            id: root
            property LibraryBloc bloc: null
            property var playlist
            property var item: ({ id: 550, title: "Fight Club", media_type: "movie", poster_path: "/poster_550.jpg",
                                  vote_average: 8.4, release_date: "1999-10-15" })
            Rectangle { anchors.fill: parent; color: AppTheme.background }
            PlaylistDetailsScreen { objectName: "screenUnderTest"; anchors.fill: parent; libraryBloc: root.bloc; playlist: root.playlist }
            function showFolders() { return FolderSheets.showWatchlistAndFolders(root, bloc, item, false, () => {}) }
        })";
}

class PlaylistScreens : public LibraryScreenTest {
protected:
    // The playlist page of the starter playlist "1" (holding the first `count` titles).
    void show(QSize size, int count)
    {
        startEnvironment();
        bloc.reset(new LibraryBloc(std::make_shared<LibraryRepository>()));
        bloc->loadRequested();
        ASSERT_TRUE(waitUntil([&] { return bloc->loaded(); }));
        for (const MediaListModel &item : LibraryScreenEnv::titles().first(count))
            handle(PlaylistMediaToggled{QStringLiteral("1"), item});
        showScene(sceneOf(), size, nullptr);
        scene->root()->setProperty("playlist", bloc->playlists()->byId(QStringLiteral("1")));
        scene->root()->setProperty("bloc", QVariant::fromValue(bloc.get()));
        // The page drawn with the playlist: its grid has made the tiles the checks look for.
        ASSERT_TRUE(waitForFrame(scene->window()));
    }
    // Adds the event and waits until the state machine has handled it.
    void handle(LibraryEvent event)
    {
        bloc->add(std::move(event));
        ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    }
    void releaseBloc() override { bloc.reset(); }
    QString badge() const { return find(QStringLiteral("playlistCountBadge"))->property("text").toString(); }

    BlocPtr<LibraryBloc> bloc;
};

class TvPlaylistScreens : public PlaylistScreens {
protected:
    bool tv() const override { return true; }
};

TEST_F(PlaylistScreens, AFolderToggledFromTheKitsSheetShowsInThePlaylistPage)
{
    show(QSize(1280, 820), 0);
    ASSERT_TRUE(find(QStringLiteral("desktopPlaylistDetailsScreen")));
    EXPECT_EQ(find(QStringLiteral("playlistTitle"))->property("text").toString(), "Weekend Binge");
    EXPECT_TRUE(find(QStringLiteral("playlistEmptyState"))->isVisible());
    test::expectEmptyStateDisc(find(QStringLiteral("playlistEmptyState")));
    EXPECT_FALSE(find(QStringLiteral("playlistCountBadge"))->isVisible());
    EXPECT_FALSE(find(QStringLiteral("playlistChips"))->isVisible());

    QVariant opened;
    QMetaObject::invokeMethod(scene->root(), "showFolders", Q_RETURN_ARG(QVariant, opened));
    QObject *sheet = opened.value<QObject *>();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitUntil([&] { return sheet->property("opened").toBool(); }));
    QQuickItem *row = inside(sheet->property("contentItem").value<QQuickItem *>(), QStringLiteral("folderRow_1"));
    ASSERT_TRUE(waitSettledInWindow(scene->window(), row, std::chrono::seconds(10)));
    click(row);
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("playlistItem_movie_550")); })) << "the page follows the library";
    EXPECT_EQ(badge(), "1 item");
    EXPECT_FALSE(find(QStringLiteral("playlistEmptyState"))->isVisible());
    const QPointer<QObject> closing(sheet);
    QMetaObject::invokeMethod(sheet, "close");
    // The page takes clicks again once the sheet and its barrier are gone.
    ASSERT_TRUE(waitUntil([&] { return !closing || !closing->property("visible").toBool(); }));

    // Its cross takes it out again at once.
    click(inside(find(QStringLiteral("playlistItem_movie_550")), QStringLiteral("playlistRemoveButton")));
    ASSERT_TRUE(waitUntil([&] { return !find(QStringLiteral("playlistItem_movie_550")); }));
    EXPECT_TRUE(bloc->playlists()->byId(QStringLiteral("1")).value<PlaylistModel>().mediaItems.isEmpty());
    EXPECT_TRUE(find(QStringLiteral("playlistEmptyState"))->isVisible());
}

TEST_F(PlaylistScreens, FiltersNarrowTheGridAndTheBadgeCountsTheWholePlaylist)
{
    show(QSize(420, 880), 6); // three films, two series, one collection
    ASSERT_TRUE(find(QStringLiteral("mobilePlaylistDetailsScreen")));
    EXPECT_EQ(badge(), "6 items");
    struct Case { const char *chip; QStringList shown; QStringList hidden; };
    const Case cases[] = {
        {"tv", {"playlistItem_tv_1399", "playlistItem_tv_66732"}, {"playlistItem_movie_550"}},
        {"collection", {"playlistItem_collection_86311"}, {"playlistItem_tv_1399"}},
        {"movie", {"playlistItem_movie_550", "playlistItem_movie_27205"}, {"playlistItem_collection_86311"}},
    };
    for (const Case &c : cases) {
        click(find(QStringLiteral("filterChip_") + QLatin1String(c.chip)));
        for (const QString &name : c.shown)
            EXPECT_TRUE(find(name)) << c.chip << " " << name.toStdString();
        for (const QString &name : c.hidden)
            EXPECT_FALSE(find(name)) << c.chip << " " << name.toStdString();
        EXPECT_EQ(badge(), "6 items");
    }

    // The series go; with the Series filter on, its line says so while the badge counts the rest.
    click(find(QStringLiteral("filterChip_tv")));
    for (const MediaListModel &item : LibraryScreenEnv::titles().first(6))
        if (item.mediaType == "tv")
            handle(PlaylistMediaToggled{QStringLiteral("1"), item});
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("playlistEmptyFilterText"))->isVisible(); }));
    EXPECT_EQ(find(QStringLiteral("playlistEmptyFilterText"))->property("text").toString(),
              "No saved series found in this playlist.");
    EXPECT_EQ(badge(), "4 items");
}

TEST_F(PlaylistScreens, ACollectionOpensItsPageAndAWidthOfExactlyAThousandIsMobile)
{
    show(QSize(1001, 820), 6);
    ASSERT_TRUE(find(QStringLiteral("desktopPlaylistDetailsScreen")));
    QSignalSpy pushes(&ShellNavigation::instance(), &ShellNavigation::pushRequested);
    click(find(QStringLiteral("playlistItem_collection_86311")));
    ASSERT_EQ(pushes.count(), 1);
    EXPECT_EQ(pushes.at(0).at(0).toString(), "/collection/86311");
    scene->resize(QSize(1000, 820));
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("mobilePlaylistDetailsScreen")); }));
}

TEST_F(TvPlaylistScreens, ATvSessionGetsTheDesktopLayoutWhateverTheWidth)
{
    show(QSize(800, 720), 3);
    ASSERT_TRUE(find(QStringLiteral("desktopPlaylistDetailsScreen")));
}

class PlaylistScreenshots : public PlaylistScreens {};
class GermanPlaylistScreenshots : public PlaylistScreens {
protected:
    QString language() const override { return QStringLiteral("de"); }
};

TEST_F(PlaylistScreenshots, BothLayouts)
{
    show(QSize(1400, 900), 10);
    screenshot("playlist_desktop");
    expectLaidOut(scene->window(), scene->root());
    TearDown();
    show(QSize(420, 900), 10);
    screenshot("playlist_mobile");
    expectLaidOut(scene->window(), scene->root());
    TearDown();
    show(QSize(420, 900), 0);
    test::expectEmptyStateDisc(find(QStringLiteral("playlistEmptyState")));
    screenshot("playlist_mobile_empty");
    expectLaidOut(scene->window(), scene->root());
}

TEST_F(GermanPlaylistScreenshots, DesktopInGerman)
{
    show(QSize(1400, 900), 10);
    click(find(QStringLiteral("filterChip_tv")));
    screenshot("playlist_desktop_de");
    expectLaidOut(scene->window(), scene->root());
}

} // namespace
