// The main road of the desktop window walked with the keyboard alone: real key presses sent
// through the X server (XTest) to the real application on a virtual display, against the
// stand-in backend, with the real video engine. The home at the smallest window (the desktop
// layout beside the rail); a poster reached by the arrows; the film's page and its actions by
// Tab; Watch Now, the chooser and the player's keys; back; continue watching and resume; a
// series' season 2 episode 3; search by Ctrl+F and typing, a person; the library, the settings,
// the light theme and French. After every key exactly one visible control has the focus, it is
// the one expected, and it lies inside the window.

#include "core/widgets/remote_focus.h"
#include "l10n/current_catalogue.h"
#include "player_page_e2e.h"
#include "support/qml_values.h"
#include "x_keyboard.h"

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::asMap;
using velmora::test::findItem;
using velmora::test::findItems;
using velmora::test::waitUntil;

namespace {

// Generous: the walk shares the machine with the rest of the suite.
constexpr auto keyTimeout = 20s;
constexpr auto screenTimeout = 30s;
constexpr auto playbackTimeout = 90s;

using Expect = std::function<bool(QQuickItem *)>;

Expect named(const QString &name)
{
    return [name](QQuickItem *item) { return item->objectName() == name; };
}
Expect namedLike(const QString &prefix)
{
    return [prefix](QQuickItem *item) { return item->objectName().startsWith(prefix); };
}
// An item of that name inside the named one (a poster of a row).
Expect within(const QString &outer, const QString &name)
{
    return [outer, name](QQuickItem *item) {
        if (item->objectName() != name)
            return false;
        for (QQuickItem *p = item->parentItem(); p; p = p->parentItem())
            if (p->objectName() == outer)
                return true;
        return false;
    };
}
// A season card's number (its row of the seasons list).
int seasonOf(QQuickItem *card)
{
    const QVariant season = card->property("season");
    if (QObject *row = season.value<QObject *>())
        return row->property("seasonNumber").toInt();
    return season.toMap().value(QStringLiteral("seasonNumber")).toInt();
}
int recordId(QQuickItem *item)
{
    return asMap(item->property("item")).value(QStringLiteral("id")).toInt();
}

class KeyboardWalk : public test::MainRoadE2E {
protected:
    QString location() const { return AppRouter::instance().location(); }

    // Every visible control that has the focus (one that Tab or the arrows reach), dialogs included.
    QList<QQuickItem *> focusedControls() const
    {
        QList<QQuickItem *> out;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *at) {
            if (!at->isVisible())
                return;
            if (at->hasActiveFocus() && (at->activeFocusOnTab() || RemoteFocus::isFocusable(at)))
                out.append(at);
            for (QQuickItem *child : at->childItems())
                walk(child);
        };
        walk(window()->contentItem());
        return out;
    }
    bool insideWindow(QQuickItem *target) const
    {
        const QRectF box = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
        return QRectF(QPointF(0, 0), window()->size()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(box);
    }
    QQuickItem *control() const
    {
        const QList<QQuickItem *> controls = focusedControls();
        return controls.size() == 1 ? controls.constFirst() : nullptr;
    }
    QString describe() const
    {
        QStringList names;
        for (QQuickItem *c : focusedControls())
            names.append(c->objectName() + QStringLiteral("@") + QString::number(recordId(c)));
        QQuickItem *active = window()->activeFocusItem();
        return QStringLiteral("controls [%1], active %2 (%3), at %4")
            .arg(names.join(QStringLiteral(", ")), active ? active->objectName() : QStringLiteral("none"),
                 active ? QString::fromLatin1(active->metaObject()->className()) : QString(), location());
    }

    // Where a control lies against the window, and the scrolling of what holds it.
    QString placement(QQuickItem *target) const
    {
        if (!target)
            return {};
        const QRectF box = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
        QString out = QStringLiteral(", box %1,%2 %3x%4 in %5x%6")
                          .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                          .arg(window()->width()).arg(window()->height());
        for (QQuickItem *p = target->parentItem(); p; p = p->parentItem())
            if (p->inherits("QQuickFlickable"))
                out += QStringLiteral(", %1 at %2,%3").arg(p->objectName()).arg(p->property("contentX").toDouble())
                           .arg(p->property("contentY").toDouble());
        return out;
    }
    // The X server's input focus on the window, as a user's click on it gives.
    void activate()
    {
        if (!window()->isActive())
            window()->requestActivate();
        ASSERT_TRUE(waitUntil([&] { return window()->isActive(); }, keyTimeout));
    }
    // One key through the X server; without an expectation nothing is asked of the focus.
    void send(const QString &key)
    {
        ASSERT_NO_FATAL_FAILURE(activate());
        ASSERT_TRUE(keys->tap(key)) << key.toStdString();
    }
    // One key, then the one focused control must be the expected one, inside the window.
    QQuickItem *press(const QString &key, const Expect &expected, const QString &step)
    {
        send(key);
        QQuickItem *found = nullptr;
        const bool reached = waitUntil(
            [&] {
                found = control();
                return found && expected(found) && insideWindow(found);
            },
            keyTimeout);
        if (!reached) {
            const QString before = placement(found);
            test::screenshot(window(), QStringLiteral("keys_failed_") + step);
            ADD_FAILURE() << step.toStdString() << " (" << key.toStdString() << "): " << describe().toStdString()
                          << before.toStdString() << "; after the screenshot" << placement(control()).toStdString();
            return nullptr;
        }
        return found;
    }
    // Presses `key` until the focused control is the expected one, at most `limit` times; each
    // press must leave one control focused inside the window.
    QQuickItem *pressUntil(const QString &key, const Expect &expected, const QString &step, int limit = 12,
                           bool required = true)
    {
        for (int i = 0; i < limit; ++i) {
            QQuickItem *before = control();
            send(key);
            QQuickItem *now = nullptr;
            waitUntil([&] { return (now = control()) && now != before && insideWindow(now); }, 3s);
            now = control();
            if (!now || !insideWindow(now)) {
                ADD_FAILURE() << step.toStdString() << " press " << i << ": " << describe().toStdString();
                return nullptr;
            }
            if (expected(now))
                return now;
        }
        if (required) {
            test::screenshot(window(), QStringLiteral("keys_failed_") + step);
            ADD_FAILURE() << step.toStdString() << ": not reached, " << describe().toStdString();
        }
        return nullptr;
    }
    void shot(const QString &name)
    {
        test::waitStill(window());
        EXPECT_FALSE(test::screenshot(window(), QStringLiteral("keys_") + name).isEmpty());
    }
    PlayerCore *playing(const QString &screen)
    {
        QQuickItem *page = nullptr;
        if (!waitUntil([&] { return (page = item(screen)) != nullptr; }, screenTimeout)) {
            ADD_FAILURE() << "no " << screen.toStdString() << ": " << describe().toStdString();
            return nullptr;
        }
        auto *core = page->property("core").value<PlayerCore *>();
        if (!core || !waitUntil([&] { return core->isPlaying() && !core->isLoading() && core->position() > 2000; },
                                playbackTimeout)) {
            ADD_FAILURE() << screen.toStdString() << " not playing: " << (core ? core->statusText().toStdString() : "");
            return nullptr;
        }
        // The chooser has handed the focus to the player's page.
        if (!waitUntil([&] {
                QQuickItem *focused = window()->activeFocusItem();
                return focused && (focused == page || page->isAncestorOf(focused));
            }, keyTimeout)) {
            ADD_FAILURE() << "the focus is not on the player: " << describe().toStdString();
            return nullptr;
        }
        return core;
    }
    // Escape until the location is reached (a player, then a page).
    void backTo(const QString &wanted)
    {
        for (int i = 0; i < 3 && location() != wanted; ++i) {
            const QString from = location();
            send(QStringLiteral("Escape"));
            waitUntil([&] { return location() != from; }, screenTimeout);
        }
        ASSERT_EQ(location(), wanted);
    }
    // Tab from the top of a page until the control is reached.
    QQuickItem *tabTo(const Expect &expected, const QString &step, int limit = 30)
    {
        return pressUntil(QStringLiteral("Tab"), expected, step, limit);
    }
    bool chooserOpen() const
    {
        // Its panel lies in the window's overlay, wherever the sheet was made.
        for (QQuickItem *heading : findItems(window()->contentItem(), QStringLiteral("serverSelectorHeading")))
            if (test::shownInWindow(window(), heading))
                return true;
        return false;
    }
    // Return on what opens the chooser; once it has all its entries (the web players come
    // last), Tab to the option and Return on it.
    void pickInChooser(const QString &option, const QString &step)
    {
        send(QStringLiteral("Return"));
        if (!waitUntil([&] { return chooserOpen() && item(QStringLiteral("webPlayerOption_0")); }, screenTimeout))
            test::screenshot(window(), QStringLiteral("keys_failed_chooser_") + step);
        ASSERT_TRUE(chooserOpen() && item(QStringLiteral("webPlayerOption_0"))) << describe().toStdString();
        test::waitStill(window());
        ASSERT_TRUE(tabTo(named(option), QStringLiteral("chooser_") + step));
        shot(QStringLiteral("chooser_") + step);
        send(QStringLiteral("Return"));
    }
    // Once a details page has its title.
    bool detailsLoaded() const
    {
        const QList<QQuickItem *> screens = findItems(window()->contentItem(), QStringLiteral("mediaDetailsScreen"));
        QObject *view = screens.isEmpty() ? nullptr : screens.constLast()->property("view").value<QObject *>();
        return view && view->property("loaded").toBool();
    }

    std::unique_ptr<test::XKeyboard> keys = test::XKeyboard::open();
};

} // namespace

TEST_F(KeyboardWalk, AKeyboardOnlyUserWalksTheMainRoad)
{
    ASSERT_TRUE(keys) << "no X display with XTest";
    ASSERT_NO_FATAL_FAILURE(test::startVelmoraShown(session, {}, screenTimeout));
    ASSERT_TRUE(waitUntil([&] { return item("homeFeed") && item("mediaPosterTile"); }, screenTimeout));

    // The smallest window is a desktop window: the desktop home beside the rail.
    window()->resize(1060, 640);
    ASSERT_TRUE(waitUntil([&] { return window()->width() == 1060; }, keyTimeout));
    ASSERT_TRUE(waitUntil([&] { return item("desktopHomeScreen") && item("homeFeed") && item("railItem_0"); }, screenTimeout));
    EXPECT_FALSE(item("mobileHomeScreen"));
    shot(QStringLiteral("01_home_1060"));

    // A poster by the arrows: Tab to the hero, Down to the chips, Down to the first row.
    ASSERT_TRUE(press("Tab", named("heroWatchNow"), "hero"));
    ASSERT_TRUE(press("Down", namedLike("genreChip_"), "chips"));
    QQuickItem *poster = press("Down", within("homeRow_trending", "mediaPosterTile"), "first row");
    ASSERT_TRUE(poster);
    const int firstId = recordId(poster);
    poster = press("Right", [&](QQuickItem *i) { return i->objectName() == "mediaPosterTile" && recordId(i) != firstId; },
                   "next poster");
    ASSERT_TRUE(poster);
    const int filmId = recordId(poster);
    shot(QStringLiteral("02_poster"));

    // Return opens the film's page; Tab walks its actions, its rows and its top bar, in order.
    send("Return");
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/media/movie/%1").arg(filmId) && detailsLoaded(); },
                          screenTimeout)) << location().toStdString();
    const QStringList wanted{"watchNowButton", "watchlistButton", "trailerButton", "downloadCircle", "videoCard",
                             "castCard",       "mediaPosterTile", "backButton",    "playlistButton", "shareButton"};
    QStringList seen;
    for (int i = 0; i < 30 && !seen.contains(QStringLiteral("shareButton")); ++i) {
        QQuickItem *before = control();
        send("Tab");
        QQuickItem *now = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (now = control()) && now != before && insideWindow(now); }, keyTimeout))
            << "Tab " << i << ": " << describe().toStdString();
        if (seen.isEmpty() || seen.constLast() != now->objectName())
            seen.append(now->objectName());
    }
    int at = -1;
    for (const QString &name : wanted) {
        const qsizetype next = seen.indexOf(name, at + 1);
        EXPECT_GT(next, at) << name.toStdString() << " in Tab order: " << seen.join(u' ').toStdString();
        at = int(std::max<qsizetype>(next, at));
    }
    // Round to Watch Now; Return opens the chooser, whose options Tab walks.
    ASSERT_TRUE(press("Tab", named("watchNowButton"), "round to Watch Now"));
    ASSERT_NO_FATAL_FAILURE(pickInChooser(QStringLiteral("serverOption_native"), QStringLiteral("film")));
    PlayerCore *movieBox = playing(QStringLiteral("movieBoxPlayerScreen"));
    ASSERT_TRUE(movieBox) << "the MovieBox player did not play past 2 s";

    // The player's keys: Space pauses and plays, Right seeks ten seconds on.
    send("space");
    ASSERT_TRUE(waitUntil([&] { return !movieBox->isPlaying(); }, keyTimeout)) << "Space pauses";
    send("space");
    ASSERT_TRUE(waitUntil([&] { return movieBox->isPlaying(); }, keyTimeout)) << "Space plays";
    const qint64 before = movieBox->position();
    send("Right");
    ASSERT_TRUE(waitUntil([&] { return !movieBox->isBuffering() && movieBox->position() >= before + 9000; }, keyTimeout))
        << "Right seeks from " << before << " to " << movieBox->position();
    shot(QStringLiteral("04_player"));
    const qint64 watchedMs = movieBox->position();

    // Back home; the film leads continue watching: Down from the hero to its card, Return resumes.
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/")));
    ASSERT_TRUE(waitUntil([&] { return !item("movieBoxPlayerScreen"); }, screenTimeout));
    ASSERT_TRUE(waitUntil([&] { return item("homeRow_continueWatching"); }, screenTimeout));
    ASSERT_TRUE(press("Tab", named("heroWatchNow"), "hero again"));
    QQuickItem *card = pressUntil("Down", named("desktopContinueWatchingCard"), "continue watching", 6);
    ASSERT_TRUE(card);
    EXPECT_EQ(recordId(card), filmId);
    shot(QStringLiteral("05_continue_watching"));
    ASSERT_NO_FATAL_FAILURE(pickInChooser(QStringLiteral("serverOption_native"), QStringLiteral("resume")));
    PlayerCore *resumed = playing(QStringLiteral("movieBoxPlayerScreen"));
    ASSERT_TRUE(resumed) << "the resumed film did not play";
    EXPECT_GE(resumed->position(), watchedMs - 5000) << "resumed where it was left";
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/")));
    ASSERT_TRUE(waitUntil([&] { return !item("movieBoxPlayerScreen"); }, screenTimeout));

    // A series: Down to its row, Return; Tab to the seasons, Right to season 2, Return: the
    // picker, Down to episode 3, Return, the Varavir player on 2x3.
    ASSERT_TRUE(press("Tab", named("heroWatchNow"), "hero for the series"));
    const Expect seriesRow = within("homeRow_popularSeries", "mediaPosterTile");
    QQuickItem *series = pressUntil("Down", seriesRow, "series row", 12);
    ASSERT_TRUE(series);
    // Along the row to a series with a second season of three episodes or more.
    const QList<int> longSeries{1399, 1400, 1402, 1450, 42};
    const Expect longOne = [&](QQuickItem *i) { return seriesRow(i) && longSeries.contains(recordId(i)); };
    if (!longOne(series) && !(series = pressUntil("Right", longOne, "a long series", 10, false)))
        series = pressUntil("Left", longOne, "a long series to the left", 20);
    ASSERT_TRUE(series);
    const int seriesId = recordId(series);
    send("Return");
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/media/tv/%1").arg(seriesId) && detailsLoaded(); },
                          screenTimeout)) << location().toStdString();
    QQuickItem *season = tabTo(named("seasonCard"), "seasons");
    ASSERT_TRUE(season);
    season = pressUntil("Right", [](QQuickItem *i) { return i->objectName() == "seasonCard" && seasonOf(i) == 2; },
                        "season 2", 4);
    ASSERT_TRUE(season);
    send("Return");
    // The picker once season 2's episodes are in (its rows are made anew when they come).
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *picker = nullptr;
        for (QQuickItem *row : findItems(window()->contentItem(), QStringLiteral("episodeRow")))
            if (row->property("seasonNumber").toInt() == 2 && test::shownInWindow(window(), row))
                picker = row;
        return picker && control();
    }, screenTimeout)) << describe().toStdString();
    test::waitStill(window());
    QQuickItem *episode = pressUntil("Down", [](QQuickItem *i) {
        return i->objectName() == "episodeRow" && i->property("seasonNumber").toInt() == 2 && i->property("episodeNumber").toInt() == 3;
    }, "episode 3", 6);
    ASSERT_TRUE(episode);
    shot(QStringLiteral("06_episode"));
    ASSERT_NO_FATAL_FAILURE(pickInChooser(QStringLiteral("serverOption_server_3"), QStringLiteral("episode")));
    PlayerCore *varavir = playing(QStringLiteral("varavirPlayerScreen"));
    ASSERT_TRUE(varavir) << "the Varavir player did not play";
    EXPECT_EQ(varavir->seasonNumber(), 2);
    EXPECT_EQ(varavir->episodeNumber(), 3);
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/")));
    ASSERT_TRUE(waitUntil([&] { return !item("varavirPlayerScreen"); }, screenTimeout));

    // Search: Ctrl+F shows the tab with its field focused; typed text searches; Down reaches
    // the results, Return opens a person.
    ASSERT_TRUE(press("ctrl+f", named("searchField"), "Ctrl+F"));
    ASSERT_TRUE(keys->type(QStringLiteral("priya")));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *grid = item("searchResultsGrid");
        return grid && grid->isVisible() && findItem(grid, QStringLiteral("mediaPosterTile"));
    }, screenTimeout));
    QQuickItem *person = pressUntil("Down", [](QQuickItem *i) {
        return i->objectName() == "mediaPosterTile" && asMap(i->property("item")).value("media_type").toString() == "person";
    }, "a person", 4);
    if (!person)
        person = pressUntil("Right", [](QQuickItem *i) {
            return i->objectName() == "mediaPosterTile" && asMap(i->property("item")).value("media_type").toString() == "person";
        }, "a person along the results", 8);
    ASSERT_TRUE(person);
    shot(QStringLiteral("07_search"));
    send("Return");
    ASSERT_TRUE(waitUntil([&] { return location().startsWith(QStringLiteral("/person/")); }, screenTimeout)) << location().toStdString();
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/search")));

    // The library by the rail; its Settings; the theme and the language behind them.
    ASSERT_TRUE(tabTo(named("railItem_3"), "rail's library", 40));
    send("Return");
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/library"); }, screenTimeout));
    ASSERT_TRUE(tabTo(named("settingsButton"), "library's settings"));
    shot(QStringLiteral("08_library"));
    send("Return");
    ASSERT_TRUE(waitUntil([&] { return item("settingsScreen"); }, screenTimeout));
    ASSERT_TRUE(tabTo(named("themeTile"), "theme tile"));
    send("Return");
    // The root's own settings, which the theme follows.
    auto theme = [&] { return session->root->property("themeSetting").toString(); };
    QQuickItem *light = tabTo([](QQuickItem *i) { return i->objectName().startsWith("choice_") && i->property("modelData").toMap().value("value").toString() == "Light"; },
                              "the light theme", 6);
    ASSERT_TRUE(light);
    send("Return");
    ASSERT_TRUE(waitUntil([&] { return theme() == QLatin1String("Light"); }, keyTimeout)) << theme().toStdString();
    ASSERT_TRUE(tabTo(named("languageTile"), "language tile"));
    send("Return");
    ASSERT_TRUE(waitUntil([&] { return item("languageSettingsScreen"); }, screenTimeout));
    ASSERT_TRUE(tabTo(named("appLanguageTile"), "interface language"));
    send("Return");
    ASSERT_TRUE(pressUntil("Tab", named("locale_fr"), "French", 30));
    send("Return");
    ASSERT_TRUE(waitUntil([] { return CurrentCatalogue::instance().language() == QLatin1String("fr"); }, screenTimeout));
    shot(QStringLiteral("09_french_light"));
}
