// The home tab of the real application against the stand-in backend, offscreen: the rows in
// the configured order and a new order taking effect in place, the continue-watching card's
// menu (Start Over through the player chooser without the resume point, Remove, the back
// key), the error view with its clock hint, and screenshots of the desktop and mobile home
// in English and German.

#include "core/router/app_router.h"
#include "core/router/quick_items.h"
#include "core/storage/box.h"
#include "core/widgets/motion.h"
#include "e2e/velmora_session.h"
#include "features/home/presentation/home_bloc.h"
#include "core/library/library_repository.h"
#include "core/library/library_bloc.h"
#include "l10n/current_catalogue.h"
#include "program/app_providers.h"
#include "program/startup.h"
#include "support/qml_values.h"
#include "support/screenshot.h"
#include "support/test_support.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::asMap;
using velmora::test::await;
using velmora::test::findItem;
using velmora::test::findItems;
using velmora::test::screenshot;
using velmora::test::waitUntil;

namespace {

MediaListModel inProgress(int id, const QString &type, double progress, int minutesAgo)
{
    MediaListModel item;
    item.id = id;
    item.title = QStringLiteral("Watched %1").arg(id);
    item.mediaType = type;
    item.progress = progress;
    item.durationMs = 100 * 60'000;
    item.lastPositionMs = qint64(progress * item.durationMs);
    item.backdropPath = QStringLiteral("/backdrop_%1.jpg").arg(id);
    if (type == u"tv") {
        item.seasonNumber = 2;
        item.episodeNumber = 5;
    }
    item.lastWatchedAt = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
    return item;
}

class HomeScreens : public test::StandInSuite {
protected:
    void SetUp() override
    {
        qputenv("VELMORA_ENV_FILE", backend->envFile().toUtf8());
        qunsetenv("FORCE_TV_MODE");
        backend->clearFaults();
        Motion::instance().setDisableAnimations(true);
        AppRouter::instance().reset();
    }
    void TearDown() override
    {
        test::endVelmora(session);
        CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
        Motion::instance().setDisableAnimations(false);
        backend->clearFaults();
    }

    void start(QSize size = QSize(1280, 800))
    {
        ASSERT_NO_FATAL_FAILURE(test::startVelmoraShown(session));
        ASSERT_TRUE(waitUntil([&] { return item("homeScreen") != nullptr; }));
        resize(size);
    }
    // Any size, a phone's too: the shell holds a normal window to the desktop minimum, a
    // maximised one (on a display without a window manager) keeps the size it is given.
    void resize(QSize size)
    {
        session->window->setVisibility(QWindow::Maximized);
        session->window->resize(size);
        ASSERT_TRUE(waitUntil([&] { return session->window->size() == size; })) << session->window->width();
    }
    QQuickItem *item(const QString &name) const { return findItem(session->window->contentItem(), name); }
    HomeBloc *homeBloc() const { return qobject_cast<HomeBloc *>(providers()->read(QStringLiteral("HomeBloc"))); }
    LibraryBloc *libraryBloc() const { return qobject_cast<LibraryBloc *>(providers()->read(QStringLiteral("LibraryBloc"))); }
    AppProviders *providers() const { return session->root->property("providers").value<AppProviders *>(); }

    // Titles in progress in the real history, and the library told to read it again, once the
    // feed is shown (a feed still loading takes no history changes).
    void watch(const QList<MediaListModel> &items)
    {
        ASSERT_TRUE(waitUntil([&] { return homeBloc()->loaded(); }, 30s));
        for (const MediaListModel &item : items)
            await(BoxStore::box(QString::fromLatin1(LibraryRepository::boxName))->put(BoxKey(item.id), item.toJson()));
        libraryBloc()->loadRequested();
    }
    bool inHistory(int id) const
    {
        return BoxStore::box(QString::fromLatin1(LibraryRepository::boxName))->containsKey(BoxKey(id));
    }

    // The shown sections, top to bottom.
    QStringList sectionOrder() const
    {
        QQuickItem *feed = item("homeFeed");
        if (!feed)
            return {};
        QList<QPair<double, QString>> found;
        const auto collect = [&](auto &&self, QQuickItem *at) -> void {
            for (QQuickItem *child : at->childItems()) {
                if (child->objectName().startsWith(QLatin1String("homeSection_")))
                    found.append({child->y(), child->objectName().mid(12)});
                else
                    self(self, child);
            }
        };
        collect(collect, feed);
        std::sort(found.begin(), found.end());
        QStringList out;
        for (const auto &[y, name] : found)
            out << name;
        return out;
    }
    // The rows the configuration shows, as the state machine names them.
    QStringList expectedOrder() const
    {
        QStringList out;
        for (const HomeRow &row : homeBloc()->stateAs<HomeLoaded>()->shownRows())
            out << HomeListIds::name(row.id);
        return out;
    }
    // Every image of the visible part of the page has loaded or failed.
    bool imagesSettled() const
    {
        for (const QString &name : {QStringLiteral("posterImage"), QStringLiteral("heroImage"), QStringLiteral("cardImage")}) {
            for (QQuickItem *image : findItems(session->window->contentItem(), name)) {
                if (!image->isVisible() || image->width() <= 0)
                    continue;
                if (image->property("loading").toBool())
                    return false;
            }
        }
        return true;
    }
    // A press held, for real time, until the item it opens is there; then the release.
    void longPress(QQuickItem *target, const char *opens)
    {
        const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mousePress(session->window.data(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(waitUntil([&] { return item(opens) != nullptr; })) << "held, " << opens << " opens";
        QTest::mouseRelease(session->window.data(), Qt::LeftButton, {}, at);
    }
    // Once the target is at rest: a menu's entries are clicked where the user sees them after
    // its entrance, not where they pass during it.
    void click(QQuickItem *target)
    {
        ASSERT_TRUE(test::waitSettledInWindow(session->window.data(), target, std::chrono::seconds(10)));
        const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(session->window.data(), Qt::LeftButton, {}, at);
    }
    // Picks the native player in the open chooser; the arguments its route was pushed with.
    QVariantMap pickNativePlayer()
    {
        AppRouter &router = AppRouter::instance();
        if (!waitUntil([&] { return item("serverOption_native") != nullptr; }))
            return {};
        click(item("serverOption_native"));
        if (!waitUntil([&] { return router.location() == "/moviebox-player"; }))
            return {};
        return qobject_cast<RoutePage *>(router.topPage())->extra().toMap();
    }
    // A card's title shows beside its caption, or above it when the two do not fit.
    static bool footerReadable(QQuickItem *card)
    {
        QQuickItem *title = card ? findItem(card, QStringLiteral("cardTitle")) : nullptr;
        QQuickItem *caption = card ? findItem(card, QStringLiteral("cardCaption")) : nullptr;
        if (!title || !caption || title->width() < 20 || caption->width() < 20)
            return false;
        const QRectF titleBox = title->mapRectToScene(title->boundingRect());
        const QRectF captionBox = caption->mapRectToScene(caption->boundingRect());
        return !titleBox.intersects(captionBox) && card->mapRectToScene(card->boundingRect()).contains(captionBox);
    }
    QQuickItem *card(int id) const
    {
        for (const QString &name : {QStringLiteral("continueWatchingCard"), QStringLiteral("desktopContinueWatchingCard"),
                                    QStringLiteral("tvContinueWatchingCard")})
            for (QQuickItem *candidate : findItems(session->window->contentItem(), name))
                if (asMap(candidate->property("item")).value(QStringLiteral("id")).toInt() == id)
                    return candidate;
        return nullptr;
    }

    static constexpr QSize phone{420, 860};
    test::TemporaryHome home;
    std::unique_ptr<VelmoraSession> session;
};


} // namespace

TEST_F(HomeScreens, RowsFollowTheConfiguredOrderAndANewOrderMovesThemInPlace)
{
    start();
    ASSERT_TRUE(waitUntil([&] { return item("desktopHomeScreen") != nullptr; })) << "1280 wide is the desktop layout";
    ASSERT_TRUE(waitUntil([&] { return homeBloc()->loaded(); }, 30s));
    // The desktop feed follows the history once it is shown.
    watch({inProgress(550, "movie", 0.4, 1), inProgress(1399, "tv", 0.3, 2)});
    ASSERT_TRUE(waitUntil([&] { return homeBloc()->stateAs<HomeLoaded>()->continueWatching.size() == 2; }));
    // Tall enough that every row is made.
    resize(QSize(1280, 9000));
    ASSERT_TRUE(waitUntil([&] { return sectionOrder() == expectedOrder(); })) << sectionOrder().join(", ").toStdString();
    EXPECT_EQ(sectionOrder().value(0), "continueWatching");
    EXPECT_TRUE(item("heroPages"));
    resize(QSize(1280, 900));
    ASSERT_TRUE(waitUntil([&] { return imagesSettled(); }));
    EXPECT_FALSE(screenshot(session->window, "home_desktop").isEmpty());
    for (int id : {550, 1399})
        EXPECT_TRUE(footerReadable(card(id))) << id;
    QQuickItem *feed = item("homeFeed");
    feed->setProperty("contentY", feed->property("originY").toDouble() + 560);
    ASSERT_TRUE(waitUntil([&] { return imagesSettled(); }));
    EXPECT_FALSE(screenshot(session->window, "home_desktop_rows").isEmpty());
    feed->setProperty("contentY", feed->property("originY"));
    resize(QSize(1280, 9000));
    ASSERT_TRUE(waitUntil([&] { return sectionOrder() == expectedOrder(); }));

    // The customisation puts top rated first and hides continue watching.
    HomeListConfig config = homeBloc()->stateAs<HomeLoaded>()->homeListConfig;
    QList<HomeListId> order = config.rowOrder();
    order.removeAll(HomeListId::topRated);
    order.prepend(HomeListId::topRated);
    HomeListConfig::Changes changes;
    changes.rowOrder = order;
    changes.enabledIds = config.withToggle(HomeListId::continueWatching, false).enabledIds();
    QQuickItem *trendingBefore = item("homeSection_trending");
    homeBloc()->customizationChanged(config.copyWith(changes).toMap().toVariant().toMap());
    ASSERT_TRUE(waitUntil([&] { return sectionOrder().value(0) == "topRated"; }));
    EXPECT_TRUE(waitUntil([&] { return sectionOrder() == expectedOrder(); })) << sectionOrder().join(", ").toStdString();
    EXPECT_FALSE(sectionOrder().contains("continueWatching"));
    EXPECT_EQ(item("homeSection_trending"), trendingBefore) << "a row that stays keeps its delegate";
}

TEST_F(HomeScreens, TheCardMenuRemovesFromTheHistoryAndTheBackKeyClosesIt)
{
    start(phone);
    ASSERT_TRUE(waitUntil([&] { return item("mobileHomeScreen") != nullptr; })) << "420 wide is the mobile layout";
    watch({inProgress(550, "movie", 0.4, 1), inProgress(1399, "tv", 0.3, 2), inProgress(603, "movie", 0.7, 3)});
    ASSERT_TRUE(waitUntil([&] { return card(550) && card(1399) && card(603); }, 30s));
    ASSERT_TRUE(waitUntil([&] { return imagesSettled(); }));
    EXPECT_FALSE(screenshot(session->window, "home_mobile").isEmpty());

    // A long press opens the menu over the card; the back key closes it and nothing else.
    QQuickItem *target = card(550);
    longPress(target, "continueWatchingPopup");
    ASSERT_TRUE(item("continueWatchingPopup"));
    EXPECT_TRUE(AppRouter::instance().hasShellBackOverride());
    EXPECT_FALSE(screenshot(session->window, "home_mobile_card_menu").isEmpty());
    QTest::keyClick(session->window.data(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return item("continueWatchingPopup") == nullptr; }));
    EXPECT_FALSE(AppRouter::instance().hasShellBackOverride());
    EXPECT_EQ(AppRouter::instance().location(), "/");
    EXPECT_TRUE(card(550));
    EXPECT_TRUE(inHistory(550));

    // Remove: the card goes and so does the history's record.
    longPress(card(550), "menuRemove");
    ASSERT_TRUE(item("menuRemove"));
    click(item("menuRemove"));
    ASSERT_TRUE(waitUntil([&] { return card(550) == nullptr; }));
    EXPECT_FALSE(inHistory(550));
    EXPECT_TRUE(card(603) && card(1399));
    EXPECT_FALSE(AppRouter::instance().hasShellBackOverride());
}

// What the player chooser hands the player it starts (the native player, MovieBox's page):
// where playback begins. A tap resumes where the history says; Start Over begins at the start.
TEST_F(HomeScreens, ACardTapResumesThroughTheChooser)
{
    start(phone);
    const MediaListModel film = inProgress(550, "movie", 0.4, 1);
    watch({film});
    ASSERT_TRUE(waitUntil([&] { return card(550) != nullptr; }, 30s));
    click(card(550));
    const QVariantMap arguments = pickNativePlayer();
    ASSERT_FALSE(arguments.isEmpty());
    EXPECT_EQ(arguments.value("mediaId").toInt(), 550);
    EXPECT_EQ(arguments.value("startPositionMs").toLongLong(), film.lastPositionMs);
}

TEST_F(HomeScreens, StartOverReachesTheChooserWithoutTheResumePoint)
{
    start(phone);
    watch({inProgress(550, "movie", 0.4, 1)});
    ASSERT_TRUE(waitUntil([&] { return card(550) != nullptr; }, 30s));
    longPress(card(550), "menuStartOver");
    ASSERT_TRUE(item("menuStartOver"));
    click(item("menuStartOver"));
    const QVariantMap arguments = pickNativePlayer();
    ASSERT_FALSE(arguments.isEmpty());
    EXPECT_EQ(arguments.value("mediaId").toInt(), 550);
    EXPECT_FALSE(arguments.contains("startPositionMs")) << arguments.value("startPositionMs").toLongLong();
    EXPECT_FALSE(AppRouter::instance().hasShellBackOverride());
}

TEST_F(HomeScreens, AnAuthenticationFailureShowsTheClockHint)
{
    backend->setFault(QStringLiteral("/tmdb/3/trending/*"), 401);
    start(phone);
    ASSERT_TRUE(waitUntil([&] { return homeBloc()->hasError(); }, 30s));
    ASSERT_TRUE(homeBloc()->isAuthError());
    ASSERT_TRUE(waitUntil([&] { return item("homeErrorView") != nullptr; }));
    QQuickItem *hint = item("errorStateHint");
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(item("errorStateSecondary")->isVisible()) << "the mobile error view leads to the downloads";
    EXPECT_EQ(item("errorStateTitle")->property("text").toString(), "Couldn't load Home");
    EXPECT_FALSE(screenshot(session->window, "home_mobile_error").isEmpty());

    click(item("errorStateSecondary"));
    EXPECT_TRUE(waitUntil([] { return AppRouter::instance().location() == "/downloads"; }));
    AppRouter::instance().pop();

    // On the desktop the same failure has no way to the downloads.
    resize(QSize(1280, 800));
    ASSERT_TRUE(waitUntil([&] { return item("desktopHomeScreen") != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return item("errorStateHint") != nullptr; }));
    EXPECT_TRUE(item("errorStateHint")->isVisible());
    EXPECT_FALSE(item("errorStateSecondary")->isVisible());

    // A retry once the service answers again loads the feed.
    backend->clearFaults();
    click(item("errorStateRetry"));
    EXPECT_TRUE(waitUntil([&] { return homeBloc()->loaded(); }, 30s));
}

TEST_F(HomeScreens, GermanHome)
{
    start(phone);
    QObject *settings = session->root->property("settings").value<QObject *>();
    ASSERT_TRUE(settings);
    QMetaObject::invokeMethod(settings, "changeAppLocale", Q_ARG(QString, QStringLiteral("de")));
    ASSERT_TRUE(waitUntil([] { return CurrentCatalogue::instance().language() == QLatin1String("de"); }));
    watch({inProgress(1399, "tv", 0.3, 2)});
    ASSERT_TRUE(waitUntil([&] { return card(1399) != nullptr; }, 30s));
    ASSERT_TRUE(waitUntil([&] { return imagesSettled(); }));
    QQuickItem *caption = findItem(card(1399), QStringLiteral("cardCaption"));
    ASSERT_TRUE(caption);
    EXPECT_TRUE(caption->property("text").toString().startsWith("S2 E5 · "));
    EXPECT_NE(caption->property("text").toString(), "S2 E5 · 70 min left");
    EXPECT_FALSE(screenshot(session->window, "home_mobile_de").isEmpty());
    resize(QSize(1280, 800));
    ASSERT_TRUE(waitUntil([&] { return item("desktopHomeScreen") != nullptr && imagesSettled(); }));
    EXPECT_FALSE(screenshot(session->window, "home_desktop_de").isEmpty());
    EXPECT_TRUE(footerReadable(card(1399)));
}

// The TV home with the remote's keys alone: the Watch Now button has focus first; Down walks
// the chips and every row, Up walks back row by row to the hero (never into the header on the
// way), brings the list back to its top, and only one more Up reaches the header. A select
// held on a card opens its menu; a short one plays the card.
class TvHomeScreen : public HomeScreens {
protected:
    void SetUp() override
    {
        HomeScreens::SetUp();
        qputenv("FORCE_TV_MODE", "1");
    }
    void TearDown() override
    {
        HomeScreens::TearDown();
        qunsetenv("FORCE_TV_MODE");
    }
    QQuickItem *focusedItem() const { return session->window->activeFocusItem(); }
    // The part of the screen holding focus: the header, the hero, the chips or a row.
    QString focusedPart() const
    {
        for (QQuickItem *at = focusedItem(); at; at = at->parentItem()) {
            const QString name = at->objectName();
            if (name == u"tvHeaderWidget" || name == u"tvHeroSlider" || name == u"genreChipBar"
                || name.startsWith(QLatin1String("homeSection_")))
                return name;
        }
        return {};
    }
    // A key, and its effect drawn: the focus moved and a list scrolled to it made its rows.
    void key(Qt::Key key)
    {
        QTest::keyClick(session->window.data(), key);
        EXPECT_TRUE(test::waitForFrame(session->window));
    }
    bool focusComes(QStringView name) const
    {
        return waitUntil([&] { return focusedItem() && focusedItem()->objectName() == name; });
    }
};

TEST_F(TvHomeScreen, TheRemoteWalksDownTheRowsAndBackToTheHeroThenTheHeader)
{
    start(QSize(1280, 720));
    ASSERT_TRUE(waitUntil([&] { return item("tvHomeScreen") != nullptr; }));
    watch({inProgress(550, "movie", 0.4, 1), inProgress(1399, "tv", 0.3, 2)});
    ASSERT_TRUE(waitUntil([&] { return card(550) && card(1399); }, 30s));
    ASSERT_TRUE(waitUntil([&] { return focusedItem() && focusedItem()->objectName() == u"heroWatchNow"; }))
        << "the first title's Watch Now takes focus";
    ASSERT_TRUE(waitUntil([&] { return imagesSettled(); }));
    EXPECT_FALSE(screenshot(session->window, "home_tv").isEmpty());

    // Right on the watchlist button moves to the next title; Left back.
    key(Qt::Key_Right);
    EXPECT_TRUE(focusComes(u"heroWatchlist"));
    key(Qt::Key_Right);
    EXPECT_TRUE(focusComes(u"heroWatchNow"));
    EXPECT_EQ(item("heroPager")->property("currentIndex").toInt(), 1);
    key(Qt::Key_Left);
    EXPECT_TRUE(focusComes(u"heroWatchlist"));
    EXPECT_EQ(item("heroPager")->property("currentIndex").toInt(), 0);
    key(Qt::Key_Left);

    QStringList down{focusedPart()};
    for (int i = 0; i < 30; ++i) {
        key(Qt::Key_Down);
        if (focusedPart() == down.last())
            break;
        down << focusedPart();
    }
    ASSERT_GE(down.size(), 4) << down.join(", ").toStdString();
    EXPECT_EQ(down.value(1), "genreChipBar");
    EXPECT_EQ(down.value(2), "homeSection_continueWatching");
    QStringList expectedRows;
    for (const QString &row : expectedOrder())
        expectedRows << "homeSection_" + row;
    // Every row with titles, in the configured order (a row still waiting for its titles has
    // nothing to focus).
    qsizetype at = -1;
    for (const QString &part : down.mid(2)) {
        const qsizetype next = expectedRows.indexOf(part);
        EXPECT_GT(next, at) << part.toStdString() << " in " << down.join(", ").toStdString();
        at = next;
    }
    EXPECT_GE(down.size() - 2, expectedRows.size() - 2) << down.join(", ").toStdString();
    EXPECT_GT(item("homeFeed")->property("contentY").toDouble(), 500);

    QStringList up;
    for (int i = 0; i < 60 && focusedPart() != u"tvHeroSlider"; ++i) {
        key(Qt::Key_Up);
        ASSERT_NE(focusedPart(), "tvHeaderWidget") << "the header is reached only from the hero";
        if (up.isEmpty() || up.last() != focusedPart())
            up << focusedPart();
    }
    ASSERT_EQ(focusedPart(), "tvHeroSlider") << up.join(", ").toStdString();
    QQuickItem *feed = item("homeFeed");
    EXPECT_TRUE(waitUntil([&] { return feed->property("contentY").toDouble() - feed->property("originY").toDouble() < 0.5; }))
        << "the list goes back to its top";
    key(Qt::Key_Up);
    EXPECT_EQ(focusedPart(), "tvHeaderWidget");
    key(Qt::Key_Down);
    EXPECT_EQ(focusedPart(), "tvHeroSlider");
}

TEST_F(TvHomeScreen, ALongSelectOnACardOpensItsMenuAndAShortOnePlays)
{
    start(QSize(1280, 720));
    watch({inProgress(550, "movie", 0.4, 1)});
    ASSERT_TRUE(waitUntil([&] { return card(550) != nullptr; }, 30s));
    ASSERT_TRUE(waitUntil([&] { return focusedPart() == u"tvHeroSlider"; }));
    for (int i = 0; i < 4 && focusedItem()->objectName() != u"tvContinueWatchingCard"; ++i)
        key(Qt::Key_Down);
    ASSERT_EQ(focusedItem()->objectName(), "tvContinueWatchingCard");

    // Select held, for real time, until the menu opens; then the key up.
    QTest::keyPress(session->window.data(), Qt::Key_Return);
    const bool opened = focusComes(u"menuStartOver");
    QTest::keyRelease(session->window.data(), Qt::Key_Return);
    ASSERT_TRUE(opened) << "the menu opens with Start Over focused";
    EXPECT_TRUE(test::waitForFrame(session->window)); // the key up handled and drawn
    EXPECT_FALSE(findItem(session->window->contentItem(), "serverOption_native")) << "a long select does not play";
    EXPECT_FALSE(screenshot(session->window, "home_tv_card_menu").isEmpty());
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_TRUE(focusComes(u"menuRemove"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return card(550) == nullptr; }));
    EXPECT_FALSE(inHistory(550));
}

TEST_F(TvHomeScreen, AShortSelectOnACardPlaysFromWhereItWasLeft)
{
    start(QSize(1280, 720));
    const MediaListModel film = inProgress(550, "movie", 0.4, 1);
    watch({film});
    ASSERT_TRUE(waitUntil([&] { return card(550) != nullptr; }, 30s));
    ASSERT_TRUE(waitUntil([&] { return focusedPart() == u"tvHeroSlider"; }));
    for (int i = 0; i < 4 && focusedItem()->objectName() != u"tvContinueWatchingCard"; ++i)
        key(Qt::Key_Down);
    ASSERT_EQ(focusedItem()->objectName(), "tvContinueWatchingCard");
    key(Qt::Key_Return);
    const QVariantMap arguments = pickNativePlayer();
    ASSERT_FALSE(arguments.isEmpty());
    EXPECT_EQ(arguments.value("startPositionMs").toLongLong(), film.lastPositionMs);
}
