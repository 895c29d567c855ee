// The TV layouts of the real application walked with the remote's keys alone (FORCE_TV_MODE=1,
// a virtual display, the stand-in backend): the home, a continue-watching card's long press
// held as a real key auto-repeats, each of its actions, details, the player and back, the
// player chooser and back, See All to the history with selection and bulk delete, the library,
// the watchlist, search with a genre's grid walked with held keys, and back to the home by Back
// and by the header's Home, and a collection. After every step exactly one visible item has the focus, it is the
// one the focus rules name, and the pinned header does not cover it. Screenshots of each step
// land under the build folder's screenshots/.

#include "core/widgets/remote_focus.h"
#include "core/watchlist/watchlist_bloc.h"
#include "tv_page_e2e.h"
#include "support/qml_values.h"

#include <QPointer>

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::asMap;
using velmora::test::findItems;
using velmora::test::waitUntil;

namespace {

constexpr auto stepTimeout = 20s;

class TvWalk : public test::TvPageE2E {
protected:
    // Two saved films, so that the watchlist shows its chips and grid.
    void seedWatchlist()
    {
        auto watchlist = sl.get<WatchlistBloc>();
        for (const auto &[id, title] : {std::pair{filmId, QStringLiteral("Fight Club")}, std::pair{603, QStringLiteral("The Matrix")}}) {
            MediaListModel film;
            film.id = id;
            film.title = title;
            film.mediaType = QStringLiteral("movie");
            watchlist->add(WatchlistToggleItem{film});
            ASSERT_TRUE(waitUntil([&] { return watchlist->runningHandlers() == 0; }));
        }
    }

    int focusedRecordId() const
    {
        return focusedItem() ? asMap(focusedItem()->property("item")).value(QStringLiteral("id")).toInt() : 0;
    }

    // Every item that can hold the remote's focus and has it, on screen or in a dialog.
    QList<QQuickItem *> focusedFocusables() const
    {
        QList<QQuickItem *> out;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (!item->isVisible())
                return;
            if (item->hasActiveFocus() && RemoteFocus::isFocusable(item))
                out.append(item);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(window()->contentItem());
        return out;
    }
    // The header of the page on top (a covered page is disabled), or null.
    QQuickItem *activeHeader() const
    {
        for (QQuickItem *header : findItems(window()->contentItem(), QStringLiteral("tvHeaderWidget")))
            if (header->isVisible() && header->isEnabled())
                return header;
        return nullptr;
    }
    bool coveredByHeader(QQuickItem *item) const
    {
        QQuickItem *header = activeHeader();
        if (!header || header->isAncestorOf(item))
            return false;
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return box.top() < header->mapRectToScene(QRectF(0, 0, header->width(), header->height())).bottom() - 0.5;
    }

    // Waits until the one focused item is `name` (and, when given, shows record `id`), in the
    // window and clear of the header; then a screenshot.
    void expectFocus(const QString &step, const QString &name, int id = 0)
    {
        const bool reached = waitUntil(
            [&] {
                QQuickItem *item = focusedItem();
                return item && item->objectName() == name && (id == 0 || focusedRecordId() == id)
                    && focusedFocusables().size() == 1 && !coveredByHeader(item);
            },
            stepTimeout);
        // The last frame of a page's or dialog's entrance: the focused item at rest.
        test::waitSettledInWindow(window(), [&] { return focusedItem(); }, 5s);
        test::screenshot(window(), QStringLiteral("tv_walk_") + step);
        ASSERT_TRUE(reached) << step.toStdString() << ": focus on \"" << focusedName().toStdString() << "\" (record "
                             << focusedRecordId() << "), " << focusedFocusables().size()
                             << " focused items, under the header: "
                             << (focusedItem() && coveredByHeader(focusedItem()));
    }

    // A key held for real time as the X server repeats it: the press, after 660 ms a repeated
    // press every 40 ms, then the release.
    void hold(Qt::Key key, int ms)
    {
        QTest::keyPress(window(), key);
        QTest::qWait(660);
        for (int at = 660; at < ms; at += 40) {
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QCoreApplication::sendEvent(window(), &repeat);
            QTest::qWait(40);
        }
        QTest::keyRelease(window(), key);
        test::waitForFrame(window());
    }
    // The dialog around the item has finished its opening transition.
    static bool dialogSettled(const QQuickItem *inside)
    {
        for (const QQuickItem *p = inside; p; p = p->parentItem())
            if (QByteArray(p->metaObject()->className()).contains("PopupItem"))
                return p->opacity() > 0.999 && p->scale() > 0.999;
        return false;
    }
};

} // namespace

TEST_F(TvWalk, ARemoteOnlyUserReachesEveryScreenAndKeepsTheirPlace)
{
    ASSERT_NO_FATAL_FAILURE(seedContinueWatching());
    ASSERT_NO_FATAL_FAILURE(seedWatchlist());
    ASSERT_NO_FATAL_FAILURE(awaitHomeWithContinueWatching(stepTimeout));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("01_home"), QStringLiteral("heroWatchNow")));

    // Down to continue watching, then its second card.
    ASSERT_TRUE(moveTo(Qt::Key_Down, QStringLiteral("tvContinueWatchingCard")));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("02_continue_watching"), QStringLiteral("tvContinueWatchingCard"), filmId));
    press(Qt::Key_Right);
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("03_second_card"), QStringLiteral("tvContinueWatchingCard"), 603));

    // A one-second hold: the menu once, on Start Over, which the repeats do not choose.
    hold(Qt::Key_Return, 1000);
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("04_held_menu"), QStringLiteral("menuStartOver")));
    EXPECT_EQ(AppRouter::instance().rootDepth(), 0);
    press(Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("05_menu_closed"), QStringLiteral("tvContinueWatchingCard"), 603));

    // Details from the menu, and back to the card.
    hold(Qt::Key_Return, 700);
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("06_menu"), QStringLiteral("menuStartOver")));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return AppRouter::instance().rootDepth() == 1; }, stepTimeout));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("07_details"), QStringLiteral("startWatchingButton")));

    // Watch Now, the chooser's first player, and back: the details' Watch Now has the focus again.
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedName().startsWith(QLatin1String("serverOption_")); }, stepTimeout))
        << focusedName().toStdString();
    ASSERT_TRUE(waitUntil([&] { return dialogSettled(focusedItem()); }, stepTimeout));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return AppRouter::instance().rootDepth() == 2; }, stepTimeout))
        << AppRouter::instance().location().toStdString();
    // The player page's entrance over: the item with the focus at rest.
    test::waitSettledInWindow(window(), [&] { return focusedItem(); }, 5s);
    test::screenshot(window(), QStringLiteral("tv_walk_07_player"));
    QElapsedTimer sinceBack;
    ASSERT_TRUE(waitUntil([&] {
        // Back as often as the player asks (its controls may take the first one), a user's pace apart.
        if (AppRouter::instance().rootDepth() > 1 && (!sinceBack.isValid() || sinceBack.elapsed() >= 700)) {
            press(Qt::Key_Escape);
            sinceBack.start();
        }
        return AppRouter::instance().rootDepth() == 1;
    }, stepTimeout));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("07_back_from_player"), QStringLiteral("startWatchingButton")));
    press(Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("08_back_from_details"), QStringLiteral("tvContinueWatchingCard"), 603));

    // Start Over opens the player chooser; closing it gives the card of the same title its focus
    // back, wherever the row has moved it.
    hold(Qt::Key_Return, 700);
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("09_menu"), QStringLiteral("menuStartOver")));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedName().startsWith(QLatin1String("serverOption_")); }, stepTimeout))
        << focusedName().toStdString();
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("10_chooser"), focusedName()));
    press(Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("11_chooser_closed"), QStringLiteral("tvContinueWatchingCard"), 603));

    // Remove: the neighbouring card takes the focus, in the removed one's place.
    const QPointF removedAt = focusedItem()->mapToScene(QPointF());
    hold(Qt::Key_Return, 700);
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("12_menu"), QStringLiteral("menuStartOver")));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_EQ(focusedName(), QStringLiteral("menuRemove"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        return focusedName() == QLatin1String("tvContinueWatchingCard") && focusedRecordId() != 603
            && std::abs(focusedItem()->mapToScene(QPointF()).x() - removedAt.x()) < focusedItem()->width() / 2;
    }, stepTimeout)) << focusedName().toStdString() << " " << focusedRecordId();
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("13_removed"), QStringLiteral("tvContinueWatchingCard"), focusedRecordId()));

    // Right to the last card and on past it: it stays; Up reaches See All, and a held select opens
    // the history once.
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("14_last_card"), QStringLiteral("tvContinueWatchingCard"), 27205));
    ASSERT_TRUE(moveTo(Qt::Key_Up, QStringLiteral("seeAllButton"), 1));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("15_see_all"), QStringLiteral("seeAllButton")));
    hold(Qt::Key_Return, 900);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("tvWatchHistoryScreen")); }, stepTimeout));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("16_history"), QStringLiteral("hist_%1").arg(filmId)));
    EXPECT_EQ(AppRouter::instance().rootDepth(), 1) << "the held key opened the history and nothing after it";

    // Selection mode: the focus stays on the page; a tile picked, then the bulk delete.
    for (int i = 0; i < 3 && focusedName() != "backButton" && focusedName() != "selectButton"; ++i)
        press(Qt::Key_Up);
    ASSERT_TRUE(moveTo(Qt::Key_Right, QStringLiteral("selectButton"), 2)) << focusedName().toStdString();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedFocusables().size() == 1; }, stepTimeout));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("17_selection"), focusedName()));
    ASSERT_TRUE(moveTo(Qt::Key_Down, QStringLiteral("hist_%1").arg(filmId), 3));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("18_tile"), QStringLiteral("hist_%1").arg(filmId)));
    press(Qt::Key_Return);
    for (int i = 0; i < 3 && focusedName() != "backButton" && focusedName() != "bulkDeleteButton"; ++i) {
        press(Qt::Key_Up);
    }
    if (focusedName() == "backButton")
        press(Qt::Key_Right); // into the actions, to the one focused there last
    ASSERT_TRUE(moveTo(Qt::Key_Left, QStringLiteral("bulkDeleteButton"), 1)) << focusedName().toStdString();
    press(Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("19_bulk_delete"), QStringLiteral("confirmDialogCancel")));
    // Once the dialog is up (its opening puts the focus on Cancel).
    ASSERT_TRUE(waitUntil([&] { return dialogSettled(focusedItem()); }, stepTimeout));
    press(Qt::Key_Right);
    ASSERT_EQ(focusedName(), QStringLiteral("confirmDialogConfirm"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !item(QStringLiteral("hist_%1").arg(filmId)); }, stepTimeout));
    ASSERT_TRUE(waitUntil([&] { return focusedFocusables().size() == 1; }, stepTimeout));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("20_deleted"), focusedName()));
    EXPECT_NE(focusedName(), QStringLiteral("backButton"));

    // Back home: See All, which opened the history, has the focus again.
    press(Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("21_back_home"), QStringLiteral("seeAllButton")));

    // Up to the hero's watchlist button, the header, across to the library: its first card,
    // then See All.
    ASSERT_TRUE(moveTo(Qt::Key_Up, QStringLiteral("heroWatchNow"), 8));
    press(Qt::Key_Right);
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("22_hero_watchlist"), QStringLiteral("heroWatchlist")));
    press(Qt::Key_Up);
    ASSERT_TRUE(focusedName().startsWith(QLatin1String("tvHeaderItem_"))) << focusedName().toStdString();
    ASSERT_TRUE(toPill(3)) << focusedName().toStdString();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("tvLibraryScreen")); }, stepTimeout));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("23_library"), QStringLiteral("resumeCard")));
    ASSERT_TRUE(moveTo(Qt::Key_Down, QStringLiteral("seeAllLink"), 1));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("24_library_see_all"), QStringLiteral("seeAllLink")));

    // The watchlist from the header: its first chip has the focus on arrival, Down its first poster.
    ASSERT_TRUE(moveTo(Qt::Key_Up, QStringLiteral("tvHeaderItem_"), 4));
    ASSERT_TRUE(toPill(2)) << focusedName().toStdString();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("tvWatchlistScreen")); }, stepTimeout));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("25_watchlist"), QStringLiteral("filterChip_All")));
    press(Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return focusedName().startsWith(QLatin1String("watchlist_movie_")); }, stepTimeout))
        << focusedName().toStdString();
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("26_watchlist_poster"), focusedName()));

    // The library again from the header: the focus is back where the library was left, not on
    // the pill that led away from it.
    ASSERT_TRUE(moveTo(Qt::Key_Up, QStringLiteral("tvHeaderItem_"), 4));
    ASSERT_TRUE(toPill(3)) << focusedName().toStdString();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return AppRouter::instance().location() == QLatin1String("/library"); }, stepTimeout));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("26_library_again"), QStringLiteral("seeAllLink")));

    // Search from the header (its keyboard has the focus); across the keyboard to the genres.
    ASSERT_TRUE(moveTo(Qt::Key_Up, QStringLiteral("tvHeaderItem_"), 4));
    ASSERT_TRUE(toPill(1)) << focusedName().toStdString();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("tvSearchScreen")); }, stepTimeout));
    ASSERT_TRUE(waitUntil([&] { return focusedName().startsWith(QLatin1String("tvKey_")); }, stepTimeout))
        << focusedName().toStdString();
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("27_search"), focusedName()));
    // Across the keyboard to the genres, and along them to Drama (the stand-in's longest of them).
    ASSERT_TRUE(moveTo(Qt::Key_Right, QStringLiteral("tvExploreGenreTile"), 12)) << focusedName().toStdString();
    for (int i = 0; i < 4 && focusedItem()->property("name").toString() != QLatin1String("Drama"); ++i)
        press(Qt::Key_Right);
    ASSERT_EQ(focusedItem()->property("name").toString(), QStringLiteral("Drama"));
    const QPointer<QQuickItem> genre = focusedItem();
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("28_search_genre"), QStringLiteral("tvExploreGenreTile")));

    // The genre's grid (one row of its films here), walked with held keys: Right runs along the
    // row to its end and stays there, Down on the last row keeps the focus on it; Back gives the
    // genre its focus again.
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return findItems(window()->contentItem(), QStringLiteral("tvGridPoster")).size() >= 4; },
                          stepTimeout));
    ASSERT_TRUE(moveTo(Qt::Key_Down, QStringLiteral("tvGridPoster"), 3)) << focusedName().toStdString();
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("29_grid"), QStringLiteral("tvGridPoster")));
    const QPointF first = focusedItem()->mapToScene(QPointF());
    const int posters = int(findItems(window()->contentItem(), QStringLiteral("tvGridPoster")).size());
    hold(Qt::Key_Right, 1400);
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("30_grid_held_right"), QStringLiteral("tvGridPoster")));
    const QPointF rowEnd = focusedItem()->mapToScene(QPointF());
    EXPECT_GT(rowEnd.x(), first.x() + (std::min(posters, 8) - 1.5) * focusedItem()->width())
        << "the held Right ran along the row to its end";
    EXPECT_NEAR(rowEnd.y(), first.y(), 1.0);
    hold(Qt::Key_Down, 1000);
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("31_grid_held_down"), QStringLiteral("tvGridPoster")));
    EXPECT_EQ(focusedItem()->mapToScene(QPointF()), rowEnd) << "Down on the last row stays";
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return AppRouter::instance().location() == QLatin1String("/search"); }, stepTimeout))
        << AppRouter::instance().location().toStdString();
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("32_back_from_grid"), QStringLiteral("tvExploreGenreTile")));
    EXPECT_EQ(focusedItem(), genre.data()) << "the genre that opened the grid";

    // Back to the home, which was left from the hero's watchlist button: it has the focus again.
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return AppRouter::instance().location() == QLatin1String("/"); }, stepTimeout));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("33_back_from_search"), QStringLiteral("heroWatchlist")));

    // Search again from the home's header: the tab as it was left, on the same genre. Then its
    // header's Home: the home as it was left, with the same button focused.
    press(Qt::Key_Up);
    ASSERT_TRUE(toPill(1)) << focusedName().toStdString();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusedItem() == genre.data(); }, stepTimeout)) << focusedName().toStdString();
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("34_search_again"), QStringLiteral("tvExploreGenreTile")));
    ASSERT_TRUE(moveTo(Qt::Key_Up, QStringLiteral("tvHeaderItem_"), 4));
    ASSERT_TRUE(toPill(0)) << focusedName().toStdString();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return AppRouter::instance().location() == QLatin1String("/"); }, stepTimeout));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("35_home_from_header"), QStringLiteral("heroWatchlist")));

    // A collection (as a title's page opens it): its first item, the back button, has the focus
    // on arrival; Back returns to the home's button.
    AppRouter::instance().push(QStringLiteral("/collection/1001"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("collectionTimeline")); }, stepTimeout));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("36_collection"), QStringLiteral("collectionBackButton")));
    press(Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("37_back_from_collection"), QStringLiteral("heroWatchlist")));
}

// A destination with nothing of its own to focus keeps the focus on its own pill (it went to the
// header's Home pill, where a select led away again), and one with something to focus gives it
// to its first item, also when the pill's mark held for a moment while the page was built.
TEST_F(TvWalk, ADestinationTakesTheFocusToItsFirstItemElseKeepsItOnItsPill)
{
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("heroWatchNow")); }, stepTimeout));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("e1_home"), QStringLiteral("heroWatchNow")));
    ASSERT_TRUE(moveTo(Qt::Key_Up, QStringLiteral("tvHeaderItem_"), 4));
    ASSERT_TRUE(toPill(2)) << focusedName().toStdString();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("watchlistEmptyState")); }, stepTimeout));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("e2_empty_watchlist"), QStringLiteral("tvHeaderItem_2")));

    // The library holds the film the fixture started.
    ASSERT_TRUE(toPill(3)) << focusedName().toStdString();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("tvLibraryScreen")); }, stepTimeout));
    ASSERT_NO_FATAL_FAILURE(expectFocus(QStringLiteral("e3_library"), QStringLiteral("resumeCard")));
}
