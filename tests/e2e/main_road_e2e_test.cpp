// The main road of the real application, walked as a user walks it: in a real window on a
// virtual display, against the stand-in backend, with the real video engine, driven only by
// the pointer, the wheel and the keys. Start; the home with its rows and posters; a film's
// details; Watch Now; the player chooser; the MovieBox player playing past 2 s; back; the
// film in continue watching with its progress; a series' details, an episode from the picker
// played on the Varavir player; the interface language switched to French in the settings and
// the home relabelled. Every stop leaves a screenshot under the build folder's screenshots/.

#include "core/settings/home_list_config.h"
#include "l10n/current_catalogue.h"
#include "player_page_e2e.h"
#include "support/qml_values.h"

#include <QGuiApplication>
#include <QWheelEvent>

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::asMap;
using velmora::test::findItem;
using velmora::test::findItems;
using velmora::test::waitUntil;

namespace {

// Generous: the walk shares the machine with the rest of the suite.
constexpr auto screenTimeout = 30s;
constexpr auto playbackTimeout = 90s;

class MainRoad : public test::MainRoadE2E {
protected:
    // The topmost item of that name (a page pushed later lies later in the tree).
    QQuickItem *top(const QString &name) const
    {
        const QList<QQuickItem *> all = findItems(window()->contentItem(), name);
        return all.isEmpty() ? nullptr : all.constLast();
    }
    QQuickItem *waitFor(const QString &name, QQuickItem *under = nullptr) const
    {
        QQuickItem *found = nullptr;
        waitUntil([&] { return (found = findItem(under ? under : window()->contentItem(), name)) && shown(found); },
                  screenTimeout);
        return found;
    }
    // On screen for a user: visible, not faded out, and inside the window.
    bool shown(QQuickItem *target) const
    {
        return test::shownInWindow(window(), target);
    }
    QPoint centreOf(QQuickItem *target) const
    {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    void click(QQuickItem *target)
    {
        ASSERT_TRUE(target);
        const QString name = target->objectName(); // the item may be gone by the time the wait ends
        ASSERT_TRUE(test::waitSettledInWindow(window(), target, screenTimeout)) << name.toStdString();
        QTest::mouseMove(window(), centreOf(target));
        test::waitForFrame(window()); // hover reaches the target before the press, as with a real pointer
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(target));
    }
    void key(Qt::Key code) { QTest::keyClick(window(), code); }
    // Notches of the wheel at a point of the window: a positive count moves down the page.
    void wheel(QPoint at, int notches)
    {
        QWheelEvent event(at, window()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // A real wheel's events carry their time; the list's wheel speed is worked out from it.
        m_wheelTime += 120;
        event.setTimestamp(m_wheelTime);
        QGuiApplication::sendEvent(window(), &event);
    }
    // Wheels the page under `over` until the item is made and wholly in the window.
    QQuickItem *scrollTo(QQuickItem *over, const std::function<QQuickItem *()> &target, int direction)
    {
        const QRectF area = over->mapRectToScene(over->boundingRect());
        // The feed's own margin beside the rows, where the wheel moves the page and no row.
        const QPoint at(int(area.left()) + 12, int(area.center().y()));
        const QRectF inside(QPointF(0, 0), window()->size());
        QQuickItem *found = nullptr;
        const bool reached = waitUntil(
            [&] {
                found = target();
                if (found && shown(found) && inside.contains(found->mapRectToScene(found->boundingRect())))
                    return true;
                wheel(at, direction);
                test::waitForFrame(window()); // the notch scrolled and drawn
                return false;
            },
            screenTimeout);
        return reached ? found : nullptr;
    }
    // Every poster and card image in view has loaded or failed.
    bool imagesSettled() const
    {
        for (const QString &name : {QStringLiteral("posterImage"), QStringLiteral("heroImage"), QStringLiteral("cardImage")})
            for (QQuickItem *image : findItems(window()->contentItem(), name))
                if (shown(image) && image->property("loading").toBool())
                    return false;
        return true;
    }
    void screenshot(const QString &name)
    {
        waitUntil([&] { return imagesSettled(); }, screenTimeout);
        test::waitStill(window()); // the last frame of a page's entrance
        EXPECT_FALSE(test::screenshot(window(), QStringLiteral("walk_") + name).isEmpty()) << name.toStdString();
    }

    // The first poster of a home row, scrolled into view.
    QQuickItem *firstPosterOf(const QString &row)
    {
        QQuickItem *feed = waitFor(QStringLiteral("homeFeed"));
        if (!feed)
            return nullptr;
        return scrollTo(
            feed,
            [&]() -> QQuickItem * {
                QQuickItem *rowItem = findItem(feed, row);
                return rowItem ? findItem(rowItem, QStringLiteral("mediaPosterTile")) : nullptr;
            },
            1);
    }
    // Opens a poster's details page as a click does; the page once its title has arrived.
    QQuickItem *openDetails(QQuickItem *poster)
    {
        click(poster);
        QQuickItem *screen = nullptr;
        waitUntil(
            [&] {
                screen = top(QStringLiteral("mediaDetailsScreen"));
                QObject *view = screen ? screen->property("view").value<QObject *>() : nullptr;
                return view && view->property("loaded").toBool() && shown(screen);
            },
            screenTimeout);
        return screen;
    }
    // The player the chooser starts for that option, playing past 2 s: its core.
    PlayerCore *playOn(const QString &option, const QString &playerScreen)
    {
        QQuickItem *choice = waitFor(option);
        if (!choice)
            return nullptr;
        screenshot(QStringLiteral("chooser_") + option.mid(13));
        click(choice);
        QQuickItem *player = waitFor(playerScreen);
        PlayerCore *core = player ? player->property("core").value<PlayerCore *>() : nullptr;
        if (!core)
            return nullptr;
        if (!waitUntil([&] { return core->isPlaying() && core->position() > 2000; }, playbackTimeout)) {
            test::screenshot(window(), QStringLiteral("walk_failed_") + playerScreen);
            ADD_FAILURE() << "at " << core->position() << " ms, playing " << core->isPlaying() << ", loading "
                          << core->isLoading() << ", status \"" << core->statusText().toStdString() << "\", notice \""
                          << core->notice().toStdString() << "\", engine \"" << core->engine()->errorText().toStdString()
                          << "\", stream " << core->streamUrl().toStdString();
            return nullptr;
        }
        return core;
    }
    // Back, pressed as often as it takes (a player, then a details page; the settings pages)
    // to reach that location.
    void backTo(const QString &location)
    {
        for (int presses = 0; presses < 3 && AppRouter::instance().location() != location; ++presses) {
            const QString from = AppRouter::instance().location();
            key(Qt::Key_Escape);
            waitUntil([&] { return AppRouter::instance().location() != from; }, screenTimeout);
        }
        ASSERT_EQ(AppRouter::instance().location(), location);
    }
    void backToHome(const QString &leavingPlayer)
    {
        ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/")));
        ASSERT_TRUE(waitUntil([&] { return !item(leavingPlayer); }, screenTimeout)) << leavingPlayer.toStdString();
        ASSERT_TRUE(waitFor(QStringLiteral("desktopHomeScreen")));
    }
    QQuickItem *continueWatchingCard(int id) const
    {
        for (QQuickItem *card : findItems(window()->contentItem(), QStringLiteral("desktopContinueWatchingCard")))
            if (asMap(card->property("item")).value(QStringLiteral("id")).toInt() == id)
                return card;
        return nullptr;
    }
    QString rowTitle(HomeListId row) const
    {
        QQuickItem *rowItem = item(QStringLiteral("homeRow_") + HomeListIds::name(row));
        return rowItem ? rowItem->property("title").toString() : QString();
    }

    ulong m_wheelTime = 1000;
};

} // namespace

TEST_F(MainRoad, AUserWatchesAFilmAndAnEpisodeAndSwitchesToFrench)
{
    // Start: the desktop home with its rows and their posters.
    ASSERT_NO_FATAL_FAILURE(test::startVelmoraShown(session, {}, screenTimeout));
    ASSERT_TRUE(waitFor(QStringLiteral("desktopHomeScreen")));
    ASSERT_TRUE(waitFor(QStringLiteral("mediaPosterTile"), waitFor(QStringLiteral("homeFeed"))));
    EXPECT_TRUE(item("homeRow_trending"));
    screenshot(QStringLiteral("01_home"));

    // A film's poster opens its details.
    QQuickItem *filmPoster = firstPosterOf(QStringLiteral("homeRow_popularMovies"));
    ASSERT_TRUE(filmPoster) << "no poster in the popular films row";
    const QVariantMap film = asMap(filmPoster->property("item"));
    const int filmId = film.value(QStringLiteral("id")).toInt();
    ASSERT_GT(filmId, 0);
    QQuickItem *details = openDetails(filmPoster);
    ASSERT_TRUE(details) << "no details page for film " << filmId;
    EXPECT_EQ(AppRouter::instance().location(), QStringLiteral("/media/movie/%1").arg(filmId));
    screenshot(QStringLiteral("02_film_details"));

    // Watch Now, the chooser, the MovieBox player.
    click(findItem(details, QStringLiteral("watchNowButton")));
    PlayerCore *movieBox = playOn(QStringLiteral("serverOption_native"), QStringLiteral("movieBoxPlayerScreen"));
    ASSERT_TRUE(movieBox) << "the MovieBox player did not play past 2 s";
    EXPECT_GT(item("videoSurface")->property("renderedFrames").toInt(), 0);
    screenshot(QStringLiteral("03_moviebox_playing"));
    const qint64 watchedMs = movieBox->position();

    // Back to the details, then home: the film leads continue watching with its progress.
    ASSERT_NO_FATAL_FAILURE(backToHome(QStringLiteral("movieBoxPlayerScreen")));
    QQuickItem *feed = waitFor(QStringLiteral("homeFeed"));
    ASSERT_TRUE(feed);
    QQuickItem *card = scrollTo(feed, [&] { return continueWatchingCard(filmId); }, -1);
    ASSERT_TRUE(card) << "film " << filmId << " is not in continue watching";
    QQuickItem *progress = findItem(card, QStringLiteral("cardProgress"));
    ASSERT_TRUE(progress);
    ASSERT_TRUE(waitUntil([&] { return progress->property("value").toDouble() > 0; }, screenTimeout));
    const QVariantMap record = asMap(card->property("item"));
    EXPECT_GE(record.value(QStringLiteral("last_position_ms")).toLongLong(), watchedMs - 1000);
    screenshot(QStringLiteral("04_continue_watching"));

    // A series' poster, Watch Now, an episode from the picker, the Varavir player.
    QQuickItem *seriesPoster = firstPosterOf(QStringLiteral("homeRow_popularSeries"));
    ASSERT_TRUE(seriesPoster) << "no poster in the series row";
    const int seriesId = asMap(seriesPoster->property("item")).value(QStringLiteral("id")).toInt();
    details = openDetails(seriesPoster);
    ASSERT_TRUE(details) << "no details page for series " << seriesId;
    EXPECT_EQ(AppRouter::instance().location(), QStringLiteral("/media/tv/%1").arg(seriesId));
    screenshot(QStringLiteral("05_series_details"));
    click(findItem(details, QStringLiteral("watchNowButton")));
    QQuickItem *episode = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        const QList<QQuickItem *> rows = findItems(window()->contentItem(), QStringLiteral("episodeRow"));
        return !rows.isEmpty() && shown(episode = rows.constFirst());
    }, screenTimeout)) << "no episodes in the picker";
    const int episodeNumber = episode->property("episodeNumber").toInt();
    screenshot(QStringLiteral("06_episodes"));
    click(episode);
    PlayerCore *varavir = playOn(QStringLiteral("serverOption_server_3"), QStringLiteral("varavirPlayerScreen"));
    ASSERT_TRUE(varavir) << "the Varavir player did not play past 2 s";
    EXPECT_TRUE(varavir->streamUrl().contains(QStringLiteral("%1-").arg(seriesId))) << varavir->streamUrl().toStdString();
    EXPECT_GT(episodeNumber, 0);
    EXPECT_EQ(varavir->episodeNumber(), episodeNumber) << "the episode picked is the one playing";
    screenshot(QStringLiteral("07_varavir_playing"));
    ASSERT_NO_FATAL_FAILURE(backToHome(QStringLiteral("varavirPlayerScreen")));

    // The settings, from the library tab: the interface language becomes French.
    const QString englishRow = rowTitle(HomeListId::popularMovies);
    EXPECT_EQ(englishRow, HomeListIds::title(HomeListId::popularMovies, CurrentCatalogue::instance().messages()));
    click(waitFor(QStringLiteral("railItem_3")));
    click(waitFor(QStringLiteral("settingsButton")));
    click(waitFor(QStringLiteral("languageTile"), waitFor(QStringLiteral("settingsScreen"))));
    click(waitFor(QStringLiteral("appLanguageTile"), waitFor(QStringLiteral("languageSettingsScreen"))));
    click(waitFor(QStringLiteral("locale_fr")));
    ASSERT_TRUE(waitUntil([] { return CurrentCatalogue::instance().language() == QLatin1String("fr"); }, screenTimeout));
    screenshot(QStringLiteral("08_language_french"));

    // Back out of the settings to the library tab, then its rail's Home: relabelled in French.
    ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/library")));
    click(waitFor(QStringLiteral("railItem_0")));
    ASSERT_TRUE(waitUntil([] { return AppRouter::instance().location() == QLatin1String("/"); }, screenTimeout))
        << AppRouter::instance().location().toStdString();
    const AppLocalizations &french = CurrentCatalogue::instance().messages();
    ASSERT_TRUE(waitUntil([&] { return rowTitle(HomeListId::popularMovies) == HomeListIds::title(HomeListId::popularMovies, french); },
                          screenTimeout)) << rowTitle(HomeListId::popularMovies).toStdString();
    EXPECT_NE(rowTitle(HomeListId::popularMovies), englishRow);
    EXPECT_EQ(item("railItem_0")->property("label").toString(), french.navHome());
    feed = waitFor(QStringLiteral("homeFeed"));
    ASSERT_TRUE(scrollTo(feed, [&] { return continueWatchingCard(filmId); }, -1));
    EXPECT_TRUE(continueWatchingCard(seriesId)) << "the episode just watched is in continue watching too";
    EXPECT_EQ(rowTitle(HomeListId::continueWatching), HomeListIds::title(HomeListId::continueWatching, french));
    screenshot(QStringLiteral("09_home_french"));
}
