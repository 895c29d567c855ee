// The library tab and the watch history page in real QML scenes over the real LibraryBloc and
// the real box files, in the desktop, mobile and TV layouts, with their screenshots.

#include "core/widgets/haptics.h"
#include "core/widgets/qml_scene.h"
#include "core/widgets/remote_focus.h"
#include "core/widgets/shell_navigation.h"
#include "core/library/library_bloc.h"
#include "features/library_screen_env.h"
#include "support/laid_out.h"
#include "features/player/presentation/server_selector/server_choice.h"
#include "features/player/presentation/server_selector/server_selector_helper.h"
#include "support/frames.h"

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

QByteArray sceneOf(const char *screen)
{
    return QByteArray(R"(
        import QtQuick
        import Velmora.Theme
        import Velmora.Core
        import Velmora.Library
        import Velmora.LibraryStore
        RemoteFocusRoot {
            id: root
            property LibraryBloc bloc: null
            Rectangle { anchors.fill: parent; color: AppTheme.background }
            )") + screen + R"( { objectName: "screenUnderTest"; anchors.fill: parent; libraryBloc: root.bloc }
        })";
}

QList<int> storedIds() { return idsOf(await(LibraryRepository().fetchLibraryItems())); }

// One screen of the library over the real state machine: `count` history records, the layout
// given by the session and the window's size.
class LibraryScreens : public LibraryScreenTest {
protected:
    void show(const char *screen, QSize size, int count)
    {
        startEnvironment();
        LibraryScreenEnv::storeHistory(count);
        bloc.reset(new LibraryBloc(std::make_shared<LibraryRepository>()));
        bloc->loadRequested();
        ASSERT_TRUE(waitUntil([&] { return bloc->loaded(); }));
        showScene(sceneOf(screen), size, bloc.get());
        ASSERT_TRUE(waitUntil([&] { return bloc->loaded() && bloc->runningHandlers() == 0; }));
        // The loaded lists drawn: their views have made the rows the checks look for.
        ASSERT_TRUE(waitForFrame(scene->window()));
    }
    void releaseBloc() override { bloc.reset(); }

    // A screenshot of one screen shown afresh: the one before goes first.
    struct Shot {
        const char *screen;
        QSize size;
        int count;
        const char *name;
    };
    void shoot(const Shot &shot)
    {
        TearDown();
        show(shot.screen, shot.size, shot.count);
        screenshot(shot.name);
    }

    BlocPtr<LibraryBloc> bloc;
};

class TvLibraryScreens : public LibraryScreens {
protected:
    bool tv() const override { return true; }
};

// Sizes of the two window layouts.
const QSize desktop(1280, 820);
const QSize mobile(420, 880);

TEST_F(LibraryScreens, RemovingAHistoryTileRemovesTheRecordInBothWindowLayouts)
{
    for (const auto &[size, layout] : {std::pair{desktop, "desktopLibraryScreen"}, std::pair{mobile, "mobileLibraryScreen"}}) {
        show("LibraryScreen", size, 7);
        ASSERT_TRUE(find(QString::fromLatin1(layout))) << layout;
        QSignalSpy haptics(&Haptics::instance(), &Haptics::feedback);
        QQuickItem *tile = find(QStringLiteral("hist_550"));
        ASSERT_TRUE(tile) << layout;
        click(inside(tile, QStringLiteral("historyRemoveButton")));
        ASSERT_TRUE(waitUntil([&] { return !storedIds().contains(550); })) << layout;
        EXPECT_EQ(storedIds().size(), 6) << layout;
        ASSERT_TRUE(waitUntil([&] { return !find(QStringLiteral("hist_550")); })) << "the row goes with the record";
        QStringList kinds;
        for (const QList<QVariant> &signal : haptics)
            kinds << signal.at(0).toString();
        EXPECT_TRUE(kinds.contains("mediumImpact")) << kinds.join(' ').toStdString();
        TearDown();
    }
}

TEST_F(LibraryScreens, EachWindowLayoutListsItsCutAndOffersDownloadsAndSettings)
{
    struct Case { QSize size; const char *layout; int resumeCards; int historyRows; };
    const Case cases[] = {{desktop, "desktopLibraryScreen", 7, 6}, {mobile, "mobileLibraryScreen", 1, 5}};
    for (const Case &c : cases) {
        show("LibraryScreen", c.size, 7);
        QQuickItem *layout = find(QString::fromLatin1(c.layout));
        ASSERT_TRUE(layout) << c.layout;
        int rows = 0;
        for (const MediaListModel &item : LibraryScreenEnv::titles().first(7))
            rows += find(QStringLiteral("hist_%1").arg(item.id)) ? 1 : 0;
        EXPECT_EQ(rows, c.historyRows) << c.layout;
        QSignalSpy pushes(&ShellNavigation::instance(), &ShellNavigation::pushRequested);
        click(find(QStringLiteral("downloadsButton")));
        click(find(QStringLiteral("settingsButton")));
        ASSERT_EQ(pushes.count(), 2) << c.layout;
        EXPECT_EQ(pushes.at(0).at(0).toString(), "/downloads");
        EXPECT_EQ(pushes.at(1).at(0).toString(), "/library/settings");
        click(inside(find(QStringLiteral("historySectionHeader")), QStringLiteral("seeAllLink")));
        ASSERT_EQ(pushes.count(), 3);
        EXPECT_EQ(pushes.at(2).at(0).toString(), "/library/history");
        TearDown();
    }
}

TEST_F(LibraryScreens, APlaylistOpensItsPageWithTheRecordAndItsDeleteRemovesIt)
{
    show("LibraryScreen", mobile, 2);
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("pl_1")); }));
    QSignalSpy pushes(&ShellNavigation::instance(), &ShellNavigation::pushRequested);
    click(find(QStringLiteral("pl_1")));
    ASSERT_EQ(pushes.count(), 1);
    EXPECT_EQ(pushes.at(0).at(0).toString(), "/playlist-details");
    const QVariant extra = pushes.at(0).at(1);
    ASSERT_EQ(extra.metaType(), QMetaType::fromName("velmora::PlaylistModel")) << "the route needs the record itself";
    EXPECT_EQ(extra.value<PlaylistModel>().title, "Weekend Binge");

    click(inside(find(QStringLiteral("pl_2")), QStringLiteral("playlistDeleteButton")));
    ASSERT_TRUE(waitUntil([&] { return !find(QStringLiteral("pl_2")); }));
    QStringList left;
    for (const PlaylistModel &playlist : await(PlaylistRepository().fetchPlaylists()))
        left << playlist.id;
    EXPECT_EQ(left, (QStringList{"1", "3"}));
}

TEST_F(LibraryScreens, AnEmptyHistoryShowsItsCardsAndNoResumeOrSeeAll)
{
    show("LibraryScreen", mobile, 0);
    QQuickItem *empty = find(QStringLiteral("history_empty"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_FALSE(find(QStringLiteral("sec_continue"))->isVisible());
    EXPECT_FALSE(inside(find(QStringLiteral("sec_history")), QStringLiteral("seeAllLink"))->isVisible());
    scene->resize(desktop);
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("desktopLibraryScreen")); })) << "wider than 1000: desktop";
    EXPECT_FALSE(find(QStringLiteral("desktopResumeRow"))->isVisible());
    scene->resize(QSize(1000, 820));
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("mobileLibraryScreen")); })) << "exactly 1000: mobile";
}

TEST_F(LibraryScreens, ARemovalTheBoxRefusesIsToldAndTheRowStays)
{
    show("LibraryScreen", desktop, 3);
    await(BoxStore::closeBox(QString::fromLatin1(LibraryRepository::boxName)));
    click(inside(find(QStringLiteral("hist_550")), QStringLiteral("historyRemoveButton")));
    ASSERT_TRUE(waitUntil([&] { return bloc->changeFailed(); }));
    QQuickItem *notice = find(QStringLiteral("libraryChangeNotice"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(waitUntil([&] { return notice->property("showing").toBool(); }));
    EXPECT_EQ(notice->property("text").toString(), "Failed to remove item.");
    EXPECT_TRUE(find(QStringLiteral("hist_550"))) << "the list stays as stored";
    EXPECT_FALSE(find(QStringLiteral("libraryErrorText"))->isVisible()) << "no error page in place of the list";
}

TEST_F(TvLibraryScreens, TheFirstResumeCardTakesFocusAndThereAreNoPlaylists)
{
    show("LibraryScreen", QSize(1280, 720), 12);
    ASSERT_TRUE(find(QStringLiteral("tvLibraryScreen")));
    ASSERT_TRUE(waitUntil([&] { return focused() && focused()->objectName() == "resumeCard"; }));
    const QString first = focused()->property("record").toMap().value("title").toString();
    EXPECT_EQ(first, "Game of Thrones");
    key(Qt::Key_Right);
    EXPECT_EQ(focused()->property("record").toMap().value("title").toString(), "Fight Club");
    EXPECT_FALSE(find(QStringLiteral("pl_1"))) << "TV shows no playlists";
    EXPECT_EQ(find(QStringLiteral("historyCountBadge"))->property("text").toString(), "12 items");

    // Down stops at See All on its own line, then reaches the history tiles; from any column Up
    // comes back to See All, which opens the history page.
    QSignalSpy pushes(&ShellNavigation::instance(), &ShellNavigation::pushRequested);
    key(Qt::Key_Down);
    ASSERT_EQ(focused()->objectName(), "seeAllLink");
    key(Qt::Key_Down);
    ASSERT_EQ(focused()->objectName(), "tvHistoryGridTile");
    key(Qt::Key_Right);
    key(Qt::Key_Up);
    ASSERT_EQ(focused()->objectName(), "seeAllLink");
    key(Qt::Key_Up);
    EXPECT_EQ(focused()->objectName(), "resumeCard");
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_EQ(pushes.count(), 1);
    EXPECT_EQ(pushes.at(0).at(0).toString(), "/library/history");
}

// The player chooser with the preferred player set, recording where it sends the title (the
// real router, flags and advertising gate stay out of this scene).
class ChooserRecord {
public:
    ChooserRecord()
    {
        ServerSelectorEnvironment env = ServerSelectorEnvironment::application();
        env.isTv = [] { return qgetenv("FORCE_TV_MODE") == "1"; };
        env.preferredServer = [] { return QStringLiteral("Server 2"); };
        env.history = []() -> QCoro::Task<QList<MediaListModel>> { co_return co_await LibraryRepository().fetchLibraryItems(); };
        env.isPlayerEnabled = [](const QString &) { return true; };
        env.adGate = [](QPointer<QObject>) -> QCoro::Task<> { co_return; };
        env.playbackStarted = [](const MediaListModel &) {};
        env.sendPlayStart = [](const AnalyticsEventFields &) {};
        env.push = [this](const QString &path, const QVariant &extra) { pushes << qMakePair(path, extra.toMap()); };
        env.openChooser = [](QObject *, ServerChoice *choice) { choice->deleteLater(); };
        env.lightHaptic = [] {};
        ServerSelectorHelper::setEnvironment(env);
    }
    ~ChooserRecord() { ServerSelectorHelper::setEnvironment(ServerSelectorEnvironment::application()); }
    QList<QPair<QString, QVariantMap>> pushes;
};

TEST_F(LibraryScreens, AResumeCardPlaysThroughTheChooserAtItsSeasonAndEpisode)
{
    struct Case { QSize size; const char *card; };
    const Case cases[] = {{desktop, "resumeCard"}, {mobile, "heroContinueWatchingCover"}};
    for (const Case &c : cases) {
        show("LibraryScreen", c.size, 4);
        ChooserRecord chooser;
        QQuickItem *card = find(QString::fromLatin1(c.card));
        ASSERT_TRUE(card) << c.card;
        click(card);
        ASSERT_TRUE(waitUntil([&] { return !chooser.pushes.isEmpty(); })) << c.card;
        EXPECT_EQ(chooser.pushes.first().first, "/player");
        const QVariantMap arguments = chooser.pushes.first().second;
        EXPECT_EQ(arguments.value("mediaId").toInt(), 1399) << "the newest record";
        EXPECT_EQ(arguments.value("seasonNumber").toInt(), 2);
        EXPECT_EQ(arguments.value("episodeNumber").toInt(), 5);
        TearDown();
    }
}

TEST_F(TvLibraryScreens, SelectOnAResumeCardPlaysItsTitle)
{
    show("LibraryScreen", QSize(1280, 720), 4);
    ChooserRecord chooser;
    ASSERT_TRUE(waitUntil([&] { return focused() && focused()->objectName() == "resumeCard"; }));
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !chooser.pushes.isEmpty(); }));
    EXPECT_EQ(chooser.pushes.first().second.value("mediaId").toInt(), 550);
    EXPECT_FALSE(chooser.pushes.first().second.contains("seasonNumber")) << "a film has no season";
}

// The history page.
class HistoryScreens : public LibraryScreens {};
class TvHistoryScreens : public TvLibraryScreens {};

TEST_F(HistoryScreens, ABulkDeleteOfTwoPickedOnTheDesktopLeavesTheRest)
{
    show("WatchHistoryScreen", desktop, 6);
    ASSERT_TRUE(find(QStringLiteral("desktopWatchHistoryScreen")));
    EXPECT_FALSE(find(QStringLiteral("bulkDeleteButton"))->isVisible());
    click(find(QStringLiteral("selectButton")));
    QQuickItem *bulk = find(QStringLiteral("bulkDeleteButton"));
    ASSERT_TRUE(bulk->isVisible());
    EXPECT_FALSE(bulk->isEnabled()) << "nothing picked yet";
    click(find(QStringLiteral("hist_550")));
    click(find(QStringLiteral("filterChip_series")));
    click(find(QStringLiteral("hist_1399")));
    EXPECT_EQ(bulk->property("text").toString(), "Delete (2)");
    EXPECT_TRUE(bulk->isEnabled());

    click(bulk);
    auto *dialog = scene->root()->findChild<QObject *>(QStringLiteral("bulkDeleteDialog"));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); }));
    QQuickItem *content = dialog->property("contentItem").value<QQuickItem *>();
    EXPECT_EQ(inside(content, QStringLiteral("confirmDialogTitle"))->property("text").toString(), "Delete 2 items?");
    click(inside(content, QStringLiteral("confirmDialogConfirm")));
    EXPECT_FALSE(find(QStringLiteral("bulkDeleteButton"))->isVisible()) << "out of selection mode at once";
    ASSERT_TRUE(waitUntil([&] { return storedIds().size() == 4; }));
    EXPECT_EQ(storedIds(), (QList<int>{66732, 603, 27205, 86311})) << "the film hidden by the series filter went too";
}

TEST_F(HistoryScreens, OnMobileALongPressPicksAndTheBarDeletesWhatIsPicked)
{
    show("WatchHistoryScreen", mobile, 5);
    ASSERT_TRUE(find(QStringLiteral("mobileWatchHistoryScreen")));
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("hist_603")); }));
    longPress(find(QStringLiteral("hist_603")), [&] { return find(QStringLiteral("selectionBar")); });
    ASSERT_TRUE(find(QStringLiteral("selectionBar"))) << "the bar comes with selection mode";
    EXPECT_EQ(find(QStringLiteral("selectionCount"))->property("text").toString(), "1 selected");
    click(find(QStringLiteral("hist_550")));
    EXPECT_EQ(find(QStringLiteral("selectionCount"))->property("text").toString(), "2 selected");

    click(find(QStringLiteral("selectionDelete")));
    auto *dialog = scene->root()->findChild<QObject *>(QStringLiteral("bulkDeleteDialog"));
    ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); }));
    click(inside(dialog->property("contentItem").value<QQuickItem *>(), QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([&] { return storedIds().size() == 3; }));
    EXPECT_EQ(storedIds(), (QList<int>{1399, 66732, 27205}));
    EXPECT_FALSE(find(QStringLiteral("selectionBar")));

    // The row's cross removes one record at once.
    click(inside(find(QStringLiteral("hist_66732")), QStringLiteral("historyRemoveButton")));
    ASSERT_TRUE(waitUntil([&] { return storedIds() == QList<int>({1399, 27205}); }));
}

TEST_F(TvHistoryScreens, ClearingTheHistoryNeedsAMoveOffCancel)
{
    show("WatchHistoryScreen", QSize(1280, 720), 6);
    ASSERT_TRUE(find(QStringLiteral("tvWatchHistoryScreen")));
    ASSERT_TRUE(waitUntil([&] { return focused() && focused()->objectName() == "hist_1399"; })) << "the first tile takes focus";
    EXPECT_EQ(find(QStringLiteral("infoStripTitle"))->property("text").toString(), "Game of Thrones");
    key(Qt::Key_Right);
    EXPECT_EQ(find(QStringLiteral("infoStripTitle"))->property("text").toString(), "Fight Club");

    auto *dialog = scene->root()->findChild<QObject *>(QStringLiteral("clearHistoryDialog"));
    ASSERT_TRUE(dialog);
    click(find(QStringLiteral("clearAllButton")));
    ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); }));
    ASSERT_EQ(focused()->objectName(), "confirmDialogCancel") << "focus starts on Cancel";
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialog->property("opened").toBool(); }));
    // A clear would have been asked for with the key press itself: by now it would be done.
    ASSERT_TRUE(waitUntil([&] { return bloc->runningHandlers() == 0; }));
    EXPECT_EQ(storedIds().size(), 6) << "one press of select never clears";

    click(find(QStringLiteral("clearAllButton")));
    ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); }));
    key(Qt::Key_Right);
    ASSERT_EQ(focused()->objectName(), "confirmDialogConfirm");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return storedIds().isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("historyEmptyState"))->isVisible(); }));
    EXPECT_FALSE(find(QStringLiteral("clearAllButton"))->isVisible());
}

TEST_F(TvHistoryScreens, SelectPicksTilesAndTheBulkDeleteStartsOnCancel)
{
    show("WatchHistoryScreen", QSize(1280, 720), 6);
    ASSERT_TRUE(waitUntil([&] { return focused() && focused()->objectName() == "hist_1399"; }));
    click(find(QStringLiteral("selectButton")));
    QQuickItem *bulk = find(QStringLiteral("bulkDeleteButton"));
    ASSERT_TRUE(bulk->isVisible());
    click(bulk); // nothing picked: nothing happens
    auto *dialog = scene->root()->findChild<QObject *>(QStringLiteral("bulkDeleteDialog"));
    EXPECT_FALSE(dialog->property("opened").toBool());

    // Back to the first tile, which the header's button took from it.
    ASSERT_TRUE(RemoteFocusScope::scopeOf(find(QStringLiteral("hist_1399")))->focusItem(find(QStringLiteral("hist_1399"))));
    key(Qt::Key_Return);
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    EXPECT_EQ(bulk->property("text").toString(), "Delete (2)");
    click(bulk);
    ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); }));
    ASSERT_EQ(focused()->objectName(), "confirmDialogCancel");
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return storedIds().size() == 4; }));
    EXPECT_FALSE(storedIds().contains(1399));
    EXPECT_FALSE(storedIds().contains(550));
}

// A bulk delete under the films filter: the strip shows the newest record of the whole history
// (a series) again, not the first film the rebuilt grid gives the focus to; the clear dialog's
// "Clear All" is drawn in the destructive red.
TEST_F(TvHistoryScreens, AfterABulkDeleteTheStripShowsTheNewestRecord)
{
    show("WatchHistoryScreen", QSize(1280, 720), 6);
    ASSERT_TRUE(waitUntil([&] { return focused() && focused()->objectName() == "hist_1399"; }));
    click(find(QStringLiteral("filterChip_movies")));
    ASSERT_TRUE(waitUntil([&] { return !find(QStringLiteral("hist_1399")); }));
    click(find(QStringLiteral("selectButton")));
    click(find(QStringLiteral("hist_550")));
    click(find(QStringLiteral("bulkDeleteButton")));
    auto *dialog = scene->root()->findChild<QObject *>(QStringLiteral("bulkDeleteDialog"));
    ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); }));
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return storedIds().size() == 5; }));
    ASSERT_TRUE(waitUntil([&] { return !find(QStringLiteral("hist_550")); }));
    // Once the rebuilt grid has given a film the focus, the strip still shows the newest record.
    ASSERT_TRUE(waitUntil([&] { return focused() && focused()->objectName().startsWith("hist_"); }))
        << (focused() ? focused()->objectName().toStdString() : "no focus");
    ASSERT_TRUE(waitForFrame(scene->window()));
    EXPECT_EQ(find(QStringLiteral("infoStripTitle"))->property("text").toString(), "Game of Thrones");

    auto *clear = scene->root()->findChild<QObject *>(QStringLiteral("clearHistoryDialog"));
    ASSERT_TRUE(clear);
    EXPECT_TRUE(clear->property("destructive").toBool());
}

// Every layout of both pages, under a real X server (xvfb), one set in German.
class LibraryScreenshots : public LibraryScreens {};
class TvLibraryScreenshots : public TvLibraryScreens {};
class GermanLibraryScreenshots : public LibraryScreens {
protected:
    QString language() const override { return QStringLiteral("de"); }
};

TEST_F(LibraryScreenshots, WindowLayouts)
{
    shoot({"LibraryScreen", QSize(1400, 900), 12, "library_desktop"});
    expectLaidOut(scene->window(), scene->root());
    shoot({"LibraryScreen", QSize(420, 900), 12, "library_mobile"});
    expectLaidOut(scene->window(), scene->root());
    TearDown();
    show("WatchHistoryScreen", QSize(1400, 900), 12);
    click(find(QStringLiteral("selectButton")));
    click(find(QStringLiteral("hist_550")));
    click(find(QStringLiteral("hist_603")));
    screenshot("history_desktop_selection");
    expectLaidOut(scene->window(), scene->root());
    EXPECT_EQ(find(QStringLiteral("bulkDeleteButton"))->property("text").toString(), "Delete (2)");
    shoot({"WatchHistoryScreen", QSize(420, 900), 12, "history_mobile"});
    expectLaidOut(scene->window(), scene->root());
    longPress(find(QStringLiteral("hist_550")), [&] { return find(QStringLiteral("selectionDelete")); });
    click(find(QStringLiteral("selectionDelete")));
    screenshot("history_mobile_delete_dialog");
    expectLaidOut(scene->window(), scene->window()->contentItem());
}

TEST_F(TvLibraryScreenshots, TvLayouts)
{
    shoot({"LibraryScreen", QSize(1280, 720), 12, "library_tv"});
    expectLaidOut(scene->window(), scene->root());
    shoot({"WatchHistoryScreen", QSize(1280, 720), 12, "history_tv"});
    expectLaidOut(scene->window(), scene->root());
    click(find(QStringLiteral("clearAllButton")));
    screenshot("history_tv_clear_dialog");
    expectLaidOut(scene->window(), scene->window()->contentItem());
}

TEST_F(GermanLibraryScreenshots, WindowLayoutsInGerman)
{
    const Shot shots[] = {
        {"LibraryScreen", QSize(1400, 900), 12, "library_desktop_de"},
        {"WatchHistoryScreen", QSize(420, 900), 12, "history_mobile_de"},
        {"LibraryScreen", QSize(420, 900), 0, "library_mobile_empty_de"},
    };
    for (const Shot &shot : shots) {
        SCOPED_TRACE(shot.name);
        shoot(shot);
        // The longer German texts fit too.
        expectLaidOut(scene->window(), scene->root());
    }
}

} // namespace
