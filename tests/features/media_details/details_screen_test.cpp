// The details page in the real application against the stand-in backend: the route's
// placeholder title before the details arrive, Watch Now reaching the player chooser with the
// right season and episode (the chooser's pick seen at the player route it pushes), a watchlist
// toggle the store refuses going back, the episodes picker, the error view with retry, the
// layout following the width, and on TV the focus walk through the rows. Screenshots of the
// three layouts for a film and a series (and German) land in the build's screenshots/.

#include "core/api/app_directory.h"
#include "core/constants/dot_env.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/quick_items.h"
#include "core/services/url_launcher.h"
#include "core/storage/box.h"
#include "core/widgets/motion.h"
#include "l10n/current_catalogue.h"
#include "features/media_details/presentation/media_details_view.h"
#include "features/player/presentation/server_selector/server_selector_helper.h"
#include "program/startup.h"
#include "e2e/velmora_session.h"
#include "support/screenshot.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::await;
using velmora::test::findItem;
using velmora::test::findItems;
using velmora::test::screenshot;
using velmora::test::viewItems;
using velmora::test::waitUntil;

namespace {

// No advertising before playback, downloads on: the chooser's pick goes straight to its player.
const QByteArray flags = R"({"success": true, "features": [
    {"_id": "1", "key": "show_ads", "enabled": false},
    {"_id": "2", "key": "media_download", "enabled": true},
    {"_id": "3", "key": "server_1_player", "enabled": true}]})";

class DetailsScreen : public test::StandInSuite {
protected:

    void SetUp() override
    {
        qputenv("VELMORA_ENV_FILE", backend->envFile().toUtf8());
        backend->clearFaults();
        backend->setFault(QStringLiteral("/backend/api/app/feature-flags"), 200, 0, false, flags);
        backend->clearRequests();
        Motion::instance().setDisableAnimations(true);
    }

    void TearDown() override
    {
        stop();
        qunsetenv("FORCE_TV_MODE");
        CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
        Motion::instance().setDisableAnimations(false);
        backend->clearFaults();
    }

    void start(bool tv = false, QSize size = QSize(1280, 720))
    {
        qputenv("FORCE_TV_MODE", tv ? "1" : "0");
        AppRouter::instance().reset();
        ASSERT_NO_FATAL_FAILURE(test::startVelmoraShown(session, [this] {
            // The application drops QML warnings; a failing test shows them.
            QObject::connect(session->engine.get(), &QQmlEngine::warnings, session.get(), [](const QList<QQmlError> &errors) {
                for (const QQmlError &error : errors)
                    std::fprintf(stderr, "QML: %s\n", qPrintable(error.toString()));
            });
        }));
        // A normal desktop window keeps 1060 pixels at least; a maximised one takes the screen's
        // width, which is how narrower views (the mobile layout) happen. Maximised here, the size
        // is the test's.
        session->window->setMinimumSize(QSize(360, 480));
        session->window->setWindowStates(Qt::WindowMaximized);
        session->window->resize(size);
        ASSERT_TRUE(waitUntil([&] { return session->window->width() == size.width(); }));
        // The feature flags of this run are in.
        ASSERT_TRUE(waitUntil([&] { return requested("/backend/api/app/feature-flags"); }));
        // The players cannot draw video offscreen: the route a chooser's pick pushes is recorded
        // instead of opened (everything before it is the real chooser).
        ServerSelectorEnvironment &chooser = ServerSelectorHelper::environment();
        routerPush = chooser.push;
        chooser.push = [this](const QString &path, const QVariant &extra) { playerPushes.append({path, extra}); };
    }

    void stop()
    {
        if (!session)
            return;
        ServerSelectorHelper::environment().push = routerPush;
        test::endVelmora(session);
    }

    bool requested(const QString &path) const { return requestCount(path) > 0; }
    int requestCount(const QString &path) const
    {
        int count = 0;
        for (const QJsonValue &request : backend->requests())
            if (request.toObject().value("path").toString() == path)
                ++count;
        return count;
    }

    QQuickItem *root() const { return session->window->contentItem(); }
    QQuickItem *item(const QString &name) const { return findItem(root(), name); }
    // The topmost details page.
    QQuickItem *screen() const
    {
        const QList<QQuickItem *> screens = findItems(root(), QStringLiteral("mediaDetailsScreen"));
        return screens.isEmpty() ? nullptr : screens.constLast();
    }
    QObject *view() const { return screen() ? screen()->property("view").value<QObject *>() : nullptr; }
    // The first item of that name once there is one (views make their rows a little later).
    QQuickItem *waitForItem(const QString &name, QQuickItem *under = nullptr) const
    {
        QQuickItem *found = nullptr;
        waitUntil([&] { return (found = findItem(under ? under : root(), name)) != nullptr; });
        return found;
    }
    QQuickItem *inScreen(const QString &name) const { return screen() ? findItem(screen(), name) : nullptr; }
    // The episodes picker's rows its list has made, in list order.
    QList<QQuickItem *> episodeRows() const { return viewItems(findItem(root(), QStringLiteral("episodesList"))); }
    QString shownTitle() const
    {
        QQuickItem *title = inScreen(QStringLiteral("detailsTitle"));
        return title ? title->property("text").toString() : QString();
    }

    // Opens a details page and waits for its screen.
    void open(const QString &location, const QVariant &record = QVariant())
    {
        AppRouter::instance().push(location, record);
        ASSERT_TRUE(waitUntil([&] { return screen() && screen()->property("page").value<QObject *>()
                                               == AppRouter::instance().topPage(); }));
    }
    bool waitLoaded() const
    {
        return waitUntil([&] { return view() && view()->property("loaded").toBool(); });
    }
    bool waitSimilar() const
    {
        return waitUntil([&] {
            auto *similar = view() ? view()->property("similar").value<QAbstractItemModel *>() : nullptr;
            return similar && similar->rowCount() > 0;
        });
    }

    // Clicks the item once it rests on screen. `find` is asked afresh on every look: the layout
    // settles after a new state, and a picker makes its rows anew as a season loads.
    void click(const std::function<QQuickItem *()> &find) const
    {
        QQuickItem *target = test::waitSettledInWindow(session->window, find, std::chrono::seconds(10));
        ASSERT_TRUE(target);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(session->window.data(), Qt::LeftButton, {}, centre.toPoint());
    }
    void click(QQuickItem *target) const
    {
        click([kept = QPointer<QQuickItem>(target)] { return kept.data(); });
    }
    void key(int code) const { QTest::keyClick(session->window.data(), Qt::Key(code)); }
    QString focused() const
    {
        QQuickItem *focus = session->window->activeFocusItem();
        return focus ? focus->objectName() : QString();
    }

    // Picks the built-in player in the chooser the page opened; returns the player route's
    // argument map (what the chooser was asked to play).
    QVariantMap pickBuiltInPlayer()
    {
        QQuickItem *option = nullptr;
        if (!waitUntil([&] { return (option = item(QStringLiteral("serverOption_native"))) && option->isVisible(); })) {
            ADD_FAILURE() << "no chooser";
            return {};
        }
        playerPushes.clear();
        QMetaObject::invokeMethod(option, "activated");
        if (!waitUntil([&] { return !playerPushes.isEmpty(); })) {
            ADD_FAILURE() << "no player started";
            return {};
        }
        EXPECT_EQ(playerPushes.constFirst().first, QStringLiteral("/moviebox-player"));
        // The chooser is gone again.
        waitUntil([&] { return !item(QStringLiteral("serverOption_native")); });
        return playerPushes.constFirst().second.toMap();
    }

    test::TemporaryHome home;
    std::unique_ptr<VelmoraSession> session;
    std::function<void(const QString &, const QVariant &)> routerPush;
    QList<QPair<QString, QVariant>> playerPushes;
};


} // namespace

TEST_F(DetailsScreen, TheRoutePlaceholderTitleShowsUntilTheDetailsArrive)
{
    ASSERT_NO_FATAL_FAILURE(start());
    backend->setFault(QStringLiteral("/tmdb/3/movie/550"), 0, 1500);
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/media/movie/550")));
    EXPECT_TRUE(inScreen("desktopMediaDetails"));
    EXPECT_EQ(shownTitle(), QString::fromUtf8("Loading\u2026"));
    int placeholders = 0;
    for (QQuickItem *placeholder : findItems(screen(), "sectionPlaceholder"))
        placeholders += placeholder->isVisible() ? 1 : 0;
    EXPECT_EQ(placeholders, 3) << "a film's videos, cast and similar titles wait as placeholders";
    ASSERT_TRUE(waitUntil([&] { return shownTitle() == QLatin1String("Paper Fists"); }, 8s));
    // What is saved and played is the film, not the placeholder.
    const QVariantMap play = view()->property("playItem").toMap();
    EXPECT_EQ(play.value("title").toString(), QStringLiteral("Paper Fists"));
    EXPECT_EQ(play.value("poster_path").toString(), QStringLiteral("/poster_550.jpg"));
    EXPECT_FALSE(play.value("release_date").toString().isEmpty());

    // A poster's record shows its own title at once.
    backend->setFault(QStringLiteral("/tmdb/3/movie/603"), 0, 1500);
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/media/movie/603"),
         QVariantMap{{"id", 603}, {"title", "Glass Horizon (poster)"}, {"media_type", "movie"}, {"vote_average", 8.3}}));
    EXPECT_EQ(shownTitle(), QStringLiteral("Glass Horizon (poster)"));
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(shownTitle(), QStringLiteral("Glass Horizon"));
    EXPECT_TRUE(inScreen("collectionEntryCard") && inScreen("collectionEntryCard")->isVisible());
}

TEST_F(DetailsScreen, WatchNowReachesTheChooserWithTheRightSeasonAndEpisode)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // A film: neither number.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/media/movie/550")));
    ASSERT_TRUE(waitLoaded());
    click([&] { return inScreen("watchNowButton"); });
    QVariantMap asked = pickBuiltInPlayer();
    EXPECT_EQ(asked.value("mediaId").toInt(), 550);
    EXPECT_FALSE(asked.contains("seasonNumber"));
    EXPECT_FALSE(asked.contains("episodeNumber"));

    // A series whose details have not arrived: season 1, episode 1 at once.
    backend->setFault(QStringLiteral("/tmdb/3/tv/1399"), 0, 3000);
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/media/tv/1399")));
    ASSERT_TRUE(view()->property("loading").toBool());
    click([&] { return inScreen("watchNowButton"); });
    asked = pickBuiltInPlayer();
    EXPECT_EQ(asked.value("mediaId").toInt(), 1399);
    EXPECT_EQ(asked.value("seasonNumber").toInt(), 1);
    EXPECT_EQ(asked.value("episodeNumber").toInt(), 1);

    // Loaded: the episodes picker (the dialog on this wide window) on season 1; a season chip,
    // the order flipped, and the episode picked plays its own numbers.
    ASSERT_TRUE(waitLoaded());
    click([&] { return inScreen("watchNowButton"); });
    QObject *picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = screen()->property("picker").value<QObject *>()) != nullptr; }));
    EXPECT_TRUE(picker->property("dialog").toBool());
    EXPECT_TRUE(picker->property("offersDownloads").toBool()) << "the desktop dialog's rows offer downloads";
    EXPECT_EQ(picker->property("selectedSeason").toInt(), 1);
    click([&] { return item("seasonChip_2"); });
    ASSERT_TRUE(waitUntil([&] { return picker->property("selectedSeason").toInt() == 2 && !picker->property("loadingEpisodes").toBool(); }));
    click([&] { return item("episodesOrderButton"); });
    ASSERT_TRUE(picker->property("descending").toBool());
    const auto firstRow = [&]() -> QQuickItem * {
        const QList<QQuickItem *> rows = episodeRows();
        return rows.size() > 1 ? rows.first() : nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return firstRow(); }));
    // Newest first: the first row is the season's last episode.
    const int lastEpisode = firstRow()->property("episodeNumber").toInt();
    EXPECT_GT(lastEpisode, 1);
    click(firstRow);
    asked = pickBuiltInPlayer();
    EXPECT_EQ(asked.value("seasonNumber").toInt(), 2);
    EXPECT_EQ(asked.value("episodeNumber").toInt(), lastEpisode);

    // The order is remembered for the next picker.
    EXPECT_TRUE(BoxStore::box("settings_box")->get(QStringLiteral("episodes_order_desc")).toBool());
}

TEST_F(DetailsScreen, AnOpenEpisodesPickerOffersDownloadsOnceTheSwitchComes)
{
    // The switch is asked for at start and not answered until the picker is open.
    backend->holdAnswers(QStringLiteral("/backend/api/app/feature-flags"));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/media/tv/1399")));
    ASSERT_TRUE(waitLoaded());
    click([&] { return inScreen("watchNowButton"); });
    QObject *picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = screen()->property("picker").value<QObject *>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !picker->property("loadingEpisodes").toBool(); }));
    // Counted in the rows the list has made: a row it is still making shows its button until
    // the row's bindings apply.
    const auto shownDownloadButtons = [&] {
        int shown = 0;
        for (QQuickItem *row : episodeRows()) {
            QQuickItem *button = findItem(row, QStringLiteral("episodeDownloadButton"));
            shown += button && button->isVisible() ? 1 : 0;
        }
        return shown;
    };
    ASSERT_TRUE(waitUntil([&] { return !episodeRows().isEmpty(); }));
    EXPECT_FALSE(picker->property("offersDownloads").toBool()) << "no switch yet";
    EXPECT_EQ(shownDownloadButtons(), 0);

    backend->letGo(QStringLiteral("/backend/api/app/feature-flags"));
    EXPECT_TRUE(waitUntil([&] { return picker->property("offersDownloads").toBool(); })) << "the open picker heard the switch";
    EXPECT_TRUE(waitUntil([&] { return shownDownloadButtons() > 0; })) << "its rows carry the download button";
    QMetaObject::invokeMethod(picker, "close");
}

TEST_F(DetailsScreen, TrailersPeopleAndTheCollectionOpenWhereTheyBelong)
{
    QList<QUrl> launched;
    UrlLauncher::setOpener([&](const QUrl &url) { launched << url; return true; });
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/media/movie/603")));
    ASSERT_TRUE(waitLoaded());
    // Desktop and mobile: YouTube's short link in the browser.
    click([&] { return inScreen("trailerButton"); });
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched.first().host(), QStringLiteral("youtu.be"));
    EXPECT_EQ(launched.first().path(), QLatin1Char('/') + view()->property("trailerKey").toString());
    // The video cards' thumbnails come from the configured host, here the stand-in.
    QQuickItem *video = inScreen("videoCard");
    ASSERT_TRUE(video);
    const QString thumbnail = QStringLiteral("/youtube-images/vi/%1/mqdefault.jpg").arg(view()->property("trailerKey").toString());
    const auto pictureShown = [&] {
        const QList<QQuickItem *> inside = video->findChildren<QQuickItem *>();
        return std::any_of(inside.begin(), inside.end(), [](const QQuickItem *image) {
            return image->inherits("QQuickImageBase") && image->property("status").toInt() == 1; // Image.Ready
        });
    };
    EXPECT_TRUE(waitUntil([&] { return !backend->requestsTo(thumbnail).isEmpty() && pictureShown(); }))
        << thumbnail.toStdString();

    auto topPage = [] { return qobject_cast<RoutePage *>(AppRouter::instance().topPage()); };
    QQuickItem *cast = inScreen("castCard");
    ASSERT_TRUE(cast);
    QMetaObject::invokeMethod(cast, "activated");
    ASSERT_TRUE(waitUntil([&] { return topPage()->path() == QLatin1String("/person/:id"); }));
    EXPECT_EQ(topPage()->location(), QStringLiteral("/person/10009"));
    EXPECT_EQ(topPage()->extra().toMap().value("name").toString(), QStringLiteral("Samuel Brooks"));
    EXPECT_TRUE(topPage()->extra().toMap().value("profileUrl").toString().endsWith("/profile_10009.jpg"));
    AppRouter::instance().pop();

    QQuickItem *collection = inScreen("collectionEntryCard");
    ASSERT_TRUE(collection && collection->isVisible());
    QMetaObject::invokeMethod(collection, "tapped");
    ASSERT_TRUE(waitUntil([&] { return topPage()->path() == QLatin1String("/collection/:id"); }));
    EXPECT_EQ(topPage()->location(), QStringLiteral("/collection/1001"));
    const QVariantMap collectionArguments = topPage()->extra().toMap();
    EXPECT_EQ(collectionArguments.value("currentMovieId").toInt(), 603);
    EXPECT_EQ(collectionArguments.value("name").toString(), QStringLiteral("Glass Horizon Collection"));
    EXPECT_EQ(collectionArguments.value("posterPath").toString(), QStringLiteral("/poster_collection_1001.jpg"));
    AppRouter::instance().pop();
    UrlLauncher::setOpener(nullptr);
}

TEST_F(DetailsScreen, AWatchlistToggleTheStoreRefusesGoesBackWithAMessage)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/media/movie/550")));
    ASSERT_TRUE(waitLoaded());
    // The watchlist tab, built in the idle time after start, reads the list once: that read is
    // over before the box is taken away below, or its answer would be the last mark.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *tab = findItem(session->window->contentItem(), QStringLiteral("watchlistScreen"));
        QObject *bloc = tab ? tab->property("watchlistBloc").value<QObject *>() : nullptr;
        return bloc && bloc->property("loaded").toBool();
    }));
    QQuickItem *button = inScreen("watchlistButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Add to Watchlist"));

    click(button);
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("In Watchlist")) << "flipped at once";
    ASSERT_TRUE(waitUntil([&] { return BoxStore::isBoxOpen(QStringLiteral("watchlist_box"))
                                       && BoxStore::box(QStringLiteral("watchlist_box"))->containsKey(550); }));
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("In Watchlist"));

    // The box can no longer be written: closed, and a folder stands where its file was.
    await(BoxStore::closeBox(QStringLiteral("watchlist_box")));
    const QString file = QDir(BoxStore::home()).filePath(QStringLiteral("watchlist_box.box"));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    // The marks the page shows, one per change.
    auto *details = qobject_cast<MediaDetailsView *>(view());
    ASSERT_TRUE(details);
    QList<bool> marks;
    QObject listening;
    QObject::connect(details, &MediaDetailsView::watchlistChanged, &listening, [&] { marks << details->inWatchlist(); });
    click(button);
    ASSERT_TRUE(waitUntil([&] { return inScreen("detailsSnackBar")->property("shown").toBool(); }));
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("In Watchlist")) << "back where it was";
    EXPECT_EQ(marks, (QList<bool>{false, true})) << "flipped at once, then put back";
    QQuickItem *message = inScreen("detailsSnackBar");
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->property("shown").toBool());
    EXPECT_EQ(message->property("message").toString(), QStringLiteral("Failed to update watchlist."));
}

TEST_F(DetailsScreen, TheLayoutFollowsTheWidthAndKeepsWhatThePageKnows)
{
    ASSERT_NO_FATAL_FAILURE(start(false, QSize(1001, 760)));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/media/tv/42")));
    ASSERT_TRUE(waitLoaded());
    EXPECT_TRUE(inScreen("desktopMediaDetails"));
    session->window->resize(1000, 760);
    ASSERT_TRUE(waitUntil([&] { return inScreen("mobileMediaDetails") != nullptr; }));
    EXPECT_FALSE(inScreen("desktopMediaDetails"));
    EXPECT_TRUE(view()->property("loaded").toBool());
    EXPECT_EQ(requestCount("/tmdb/3/tv/42"), 1) << "no new request";
    EXPECT_EQ(shownTitle(), QStringLiteral("The Answer Station"));

    // The toolbar takes the title once the hero has scrolled past 280 pixels.
    auto *mobileFlickable = screen()->property("layoutItem").value<QObject *>()->property("flickable").value<QObject *>();
    QQuickItem *toolbarTitle = inScreen("toolbarTitle");
    ASSERT_TRUE(mobileFlickable && toolbarTitle);
    for (const auto &[offset, shown] : {std::pair{280.0, false}, std::pair{281.0, true}, std::pair{0.0, false}}) {
        mobileFlickable->setProperty("contentY", offset);
        EXPECT_EQ(toolbarTitle->isVisible(), shown) << offset;
    }

    // A season card opens the picker on that season; at 900 pixels and below it is the sheet.
    session->window->resize(900, 760);
    ASSERT_TRUE(waitUntil([&] { return session->window->width() == 900; }));
    QList<QQuickItem *> seasons;
    ASSERT_TRUE(waitUntil([&] { return (seasons = findItems(screen(), "seasonCard")).size() == 3; }))
        << "seasons 1 to 3; the specials are not listed";
    // Down the page to the seasons row.
    QObject *page = screen()->property("layoutItem").value<QObject *>()->property("flickable").value<QObject *>();
    auto *flickable = qobject_cast<QQuickItem *>(page);
    ASSERT_TRUE(flickable);
    const QPointF card = seasons.at(1)->mapToItem(flickable->property("contentItem").value<QQuickItem *>(), QPointF(0, 0));
    flickable->setProperty("contentY", card.y() - 200);
    click(seasons.at(1));
    QObject *picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = screen()->property("picker").value<QObject *>()) != nullptr; }));
    EXPECT_FALSE(picker->property("dialog").toBool());
    EXPECT_TRUE(picker->property("offersDownloads").toBool());
    ASSERT_TRUE(waitUntil([&] { return picker->property("selectedSeason").toInt() == 2 && !picker->property("loadingEpisodes").toBool(); }));
    QMetaObject::invokeMethod(picker, "close");
}

TEST_F(DetailsScreen, AFailedLoadShowsTheErrorViewAndRetryAsksAgain)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/media/tv/abc")));
    ASSERT_TRUE(waitUntil([&] { return view()->property("failed").toBool(); }));
    EXPECT_EQ(view()->property("mediaId").toInt(), 0);
    QQuickItem *error = inScreen("detailsErrorState");
    ASSERT_TRUE(error && error->isVisible());
    EXPECT_TRUE(view()->property("errorOnly").toBool()) << "nothing of the title is known";
    EXPECT_FALSE(inScreen("playlistButton")->isVisible()) << "the placeholder is not saved";
    EXPECT_EQ(requestCount("/tmdb/3/tv/0"), 1);
    click(findItem(error, "errorStateRetry"));
    ASSERT_TRUE(waitUntil([&] { return requestCount("/tmdb/3/tv/0") == 2; }));

    // The mobile layout shows it as well.
    session->window->resize(800, 760);
    ASSERT_TRUE(waitUntil([&] { return inScreen("mobileMediaDetails") != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return view()->property("failed").toBool(); }));
    EXPECT_TRUE(inScreen("detailsErrorState")->isVisible());
    for (const char *hidden : {"playlistButton", "shareButton", "detailsTitle"})
        EXPECT_FALSE(inScreen(hidden)->isVisible()) << hidden;
}

TEST_F(DetailsScreen, AFailedLoadOfATitleFromATileKeepsItsValuesAndItsActions)
{
    const QVariantMap tile{{"id", 550}, {"title", "Paper Fists (tile)"}, {"media_type", "movie"}, {"vote_average", 7.3},
                           {"vote_count", 12}, {"release_date", "1999-10-15"}, {"poster_path", "/poster_550.jpg"}};
    for (const bool tv : {false, true}) {
        SCOPED_TRACE(tv ? "tv" : "desktop");
        ASSERT_NO_FATAL_FAILURE(start(tv, tv ? QSize(1920, 1080) : QSize(1280, 800)));
        backend->setFault(QStringLiteral("/tmdb/3/movie/550"), 503);
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/media/movie/550"), tile));
        ASSERT_TRUE(waitUntil([&] { return view()->property("failed").toBool(); }, 20s));
        EXPECT_FALSE(view()->property("errorOnly").toBool()) << "the tile's title is known";
        EXPECT_TRUE(inScreen("detailsErrorState")->isVisible()) << "with its retry beside the values";
        EXPECT_EQ(shownTitle(), QStringLiteral("Paper Fists (tile)"));
        const QStringList actions = tv ? QStringList{"startWatchingButton", "watchlistButton"}
                                       : QStringList{"watchNowButton", "watchlistButton", "downloadButton",
                                                     "playlistButton", "shareButton"};
        for (const QString &name : actions) {
            QQuickItem *button = inScreen(name);
            EXPECT_TRUE(button && button->isVisible()) << name.toStdString();
        }
        if (tv) {
            EXPECT_FALSE(inScreen("downloadButton") && inScreen("downloadButton")->isVisible()) << "TV offers no downloads";
            ASSERT_TRUE(waitUntil([&] { return focused() == QLatin1String("startWatchingButton"); })) << focused().toStdString();
            key(Qt::Key_Return);
        } else {
            click([&] { return inScreen("watchNowButton"); });
        }
        const QVariantMap asked = pickBuiltInPlayer();
        EXPECT_EQ(asked.value("mediaId").toInt(), 550);
        EXPECT_EQ(asked.value("title").toString(), QStringLiteral("Paper Fists (tile)"));
        if (!tv) {
            // Download opens the quality sheet for the tile's title.
            click([&] { return inScreen("downloadButton"); });
            ASSERT_TRUE(waitUntil([&] { return item("qualityRow") != nullptr; }, 15s));
            EXPECT_FALSE(screenshot(session->window, QStringLiteral("details_desktop_failed_from_tile")).isEmpty());
        }
        stop();
    }
}

TEST_F(DetailsScreen, AnExtremeTitleElidesAndAnImpossibleRatingIsLeftOut)
{
    // A 2,000-character title without a space and a vote average of 1e308, from the catalogue.
    const QString title = QStringLiteral("Endless") + QString(1993, QLatin1Char('W'));
    const QByteArray body = QByteArray(R"({"id": 990, "title": ")") + title.toUtf8()
                            + R"(", "vote_average": 1e308, "vote_count": 4, "release_date": "", "runtime": 90})";
    struct Form {
        const char *name;
        bool tv;
        QSize size;
    };
    for (const Form &form : {Form{"desktop", false, QSize(1280, 800)}, Form{"mobile", false, QSize(420, 860)},
                             Form{"tv", true, QSize(1920, 1080)}}) {
        SCOPED_TRACE(form.name);
        ASSERT_NO_FATAL_FAILURE(start(form.tv, form.size));
        backend->setFault(QStringLiteral("/tmdb/3/movie/990"), 200, 0, false, body);
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/media/movie/990")));
        ASSERT_TRUE(waitLoaded());
        QQuickItem *shown = inScreen("detailsTitle");
        ASSERT_TRUE(shown);
        ASSERT_TRUE(waitUntil([&] { return shown->property("text").toString() == title; }));
        EXPECT_TRUE(shown->property("truncated").toBool());
        const QRectF box = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
        EXPECT_LE(box.right(), form.size.width()) << "within the window";
        EXPECT_LT(shown->height(), 4 * 60) << "a few lines at most";
        EXPECT_EQ(view()->property("ratingText").toString(), QString());
        QQuickItem *badge = inScreen("ratingBadge");
        EXPECT_FALSE(badge && badge->isVisible());
        EXPECT_FALSE(screenshot(session->window, QStringLiteral("details_extreme_") + QString::fromLatin1(form.name)).isEmpty());
        stop();
    }
}

TEST_F(DetailsScreen, OnTvFocusWalksActionsSeasonsCastSimilarAndBack)
{
    ASSERT_NO_FATAL_FAILURE(start(true, QSize(1920, 1080)));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/media/tv/1450"))); // a series without videos
    ASSERT_TRUE(waitLoaded());
    ASSERT_TRUE(waitSimilar());
    ASSERT_TRUE(waitForItem("mediaPosterTile", screen()));
    EXPECT_TRUE(inScreen("tvMediaDetails"));
    ASSERT_TRUE(waitUntil([&] { return focused() == QLatin1String("startWatchingButton"); }))
        << "Start Watching takes focus without a key";

    key(Qt::Key_Right);
    EXPECT_EQ(focused(), "watchlistButton");
    key(Qt::Key_Right);
    EXPECT_EQ(focused(), "watchlistButton") << "the row stops at its end";
    key(Qt::Key_Left);

    const QStringList down = {"seasonCard", "castCard", "mediaPosterTile"};
    for (const QString &name : down) {
        key(Qt::Key_Down);
        EXPECT_EQ(focused(), name);
    }
    auto *gate = screen()->property("layoutItem").value<QObject *>()->property("gate").value<QObject *>();
    ASSERT_TRUE(gate);
    EXPECT_FALSE(gate->property("open").toBool()) << "the header is out of reach from the rows";

    const QStringList up = {"castCard", "seasonCard", "startWatchingButton"};
    for (const QString &name : up) {
        key(Qt::Key_Up);
        EXPECT_EQ(focused(), name);
    }
    EXPECT_TRUE(gate->property("open").toBool());
    auto *flickable = screen()->property("layoutItem").value<QObject *>()->property("flickable").value<QObject *>();
    ASSERT_TRUE(waitUntil([&] { return flickable->property("contentY").toDouble() < 0.6; }, 2s)) << "back at the top";

    key(Qt::Key_Up);
    EXPECT_TRUE(focused().startsWith("tvHeaderItem_")) << focused().toStdString();
    key(Qt::Key_Down);
    EXPECT_EQ(focused(), "startWatchingButton");

    // Start Watching on the loaded series: the picker's dialog with its first chip focused; the
    // remote picks an episode and the chooser gets its numbers.
    key(Qt::Key_Return);
    QObject *picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = screen()->property("picker").value<QObject *>()) != nullptr; }));
    EXPECT_TRUE(picker->property("dialog").toBool());
    EXPECT_FALSE(picker->property("offersDownloads").toBool()) << "TV offers no downloads";
    ASSERT_TRUE(waitUntil([&] { return focused() == QLatin1String("seasonChip_1"); })) << focused().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        const QList<QQuickItem *> rows = episodeRows();
        return !rows.isEmpty() && rows.first()->isVisible() && !picker->property("loadingEpisodes").toBool();
    }));
    key(Qt::Key_Down);
    EXPECT_EQ(focused(), "episodeRow");
    const int episode = session->window->activeFocusItem()->property("episodeNumber").toInt();
    key(Qt::Key_Return);
    const QVariantMap asked = pickBuiltInPlayer();
    EXPECT_EQ(asked.value("seasonNumber").toInt(), 1);
    EXPECT_EQ(asked.value("episodeNumber").toInt(), episode);

    // On TV a trailer plays in the embed player.
    QMetaObject::invokeMethod(view(), "openTrailer", Q_ARG(QString, QStringLiteral("abcdefghijk")));
    auto *top = qobject_cast<RoutePage *>(AppRouter::instance().topPage());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->path(), QStringLiteral("/embed-player"));
    EXPECT_EQ(top->extra().toString(), QStringLiteral("https://www.youtube.com/embed/abcdefghijk?autoplay=1"));
    AppRouter::instance().pop();
}

// Under Xvfb (the glass and images render there): the layouts for a film and a series.
TEST_F(DetailsScreen, Screenshots)
{
    struct Shot {
        const char *name;
        bool tv;
        QSize size;
        const char *location;
        const char *language;
    };
    const Shot shots[] = {
        {"details_desktop_film", false, QSize(1280, 800), "/media/movie/603", "en"},
        {"details_desktop_series", false, QSize(1280, 800), "/media/tv/42", "en"},
        {"details_desktop_series_de", false, QSize(1280, 800), "/media/tv/42", "de"},
        {"details_mobile_film", false, QSize(420, 860), "/media/movie/603", "en"},
        {"details_mobile_series", false, QSize(420, 860), "/media/tv/42", "en"},
        {"details_tv_film", true, QSize(1920, 1080), "/media/movie/603", "en"},
        {"details_tv_series", true, QSize(1920, 1080), "/media/tv/42", "en"},
    };
    bool tvStarted = false;
    for (const Shot &shot : shots) {
        SCOPED_TRACE(shot.name);
        if (!session || tvStarted != shot.tv) {
            stop();
            ASSERT_NO_FATAL_FAILURE(start(shot.tv, shot.size));
            tvStarted = shot.tv;
        }
        session->window->resize(shot.size);
        CurrentCatalogue::instance().setLanguage(QString::fromLatin1(shot.language));
        ASSERT_NO_FATAL_FAILURE(open(QString::fromLatin1(shot.location)));
        ASSERT_TRUE(waitLoaded());
        ASSERT_TRUE(waitSimilar());
        EXPECT_TRUE(test::waitPicturesShown(session->window));
        EXPECT_FALSE(screenshot(session->window, QString::fromLatin1(shot.name)).isEmpty());
        // A series' episodes picker: the sheet on the narrow view, the dialog on the wide ones.
        if (QString::fromLatin1(shot.location).startsWith(QLatin1String("/media/tv/")) && !shot.tv) {
            QMetaObject::invokeMethod(view(), "watchNow");
            QObject *picker = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (picker = screen()->property("picker").value<QObject *>()) != nullptr
                                               && !picker->property("loadingEpisodes").toBool(); }));
            EXPECT_TRUE(test::waitPicturesShown(session->window));
            EXPECT_FALSE(screenshot(session->window, QString::fromLatin1(shot.name) + QStringLiteral("_episodes")).isEmpty());
            QMetaObject::invokeMethod(picker, "close");
            waitUntil([&] { return !screen()->property("picker").value<QObject *>(); });
        }
        AppRouter::instance().pop();
    }
    // While loading: the mobile skeletons under a record without a title.
    stop();
    ASSERT_NO_FATAL_FAILURE(start(false, QSize(420, 860)));
    backend->setFault(QStringLiteral("/tmdb/3/tv/1399"), 0, 4000);
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("/media/tv/1399"), QVariantMap{{"id", 1399}, {"media_type", "tv"}}));
    EXPECT_TRUE(waitUntil([&] { return view()->property("headerSkeleton").toBool(); }));
    EXPECT_TRUE(test::waitForFrame(session->window));
    EXPECT_FALSE(screenshot(session->window, QStringLiteral("details_mobile_loading")).isEmpty());
    CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
}
