// Both source players in a TV session of the real application (a process of its own: the
// layout is chosen once per process), on a virtual display with the real video engine,
// against the stand-in backend: the TV controls come with select, the settings button opens
// the TV settings dialog, a subtitle style step applies in place, Back closes the dialog and
// then the player. Screenshots of each page's controls and dialog land in the build folder.

#include "tv_page_e2e.h"

#include "features/player/presentation/server_selector/server_selector_helper.h"
#include "l10n/current_catalogue.h"

#include <QPointer>

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::screenshot;
using velmora::test::waitUntil;

namespace {

class TvPlayerPages : public test::TvPageE2E {
protected:
    void press(int key)
    {
        QTest::keyClick(session->window.data(), Qt::Key(key));
        test::waitForFrame(session->window); // the key's effect drawn
    }
    // Select on play/pause as a user gives it: with the controls shown (a select while they are
    // hidden only brings them back) and not while the button shows its spinner (the page refuses
    // then, while the stream buffers). Pressed at once after the look, nothing handled between.
    void selectWhenReady(const PlayerCore &core)
    {
        ASSERT_TRUE(waitUntil([&] {
            if (!core.showControls())
                press(Qt::Key_Return);
            return core.showControls() && focusOn(QStringLiteral("tvPlayPause")) && !core.isBuffering()
                && !core.isResolving();
        }, 30s)) << focusedName().toStdString();
        press(Qt::Key_Return);
    }
    bool focusOn(const QString &name)
    {
        QQuickItem *focused = session->window->activeFocusItem();
        return focused && focused->objectName() == name;
    }
    // Plays, shows the controls with select and opens the dialog from the settings button.
    void openDialog(PlayerCore &core, const QString &shot)
    {
        ASSERT_TRUE(waitUntil([&] { return core.isPlaying() && !core.isLoading() && core.position() > 1000; }, 60s))
            << core.streamUrl().toStdString() << " playing " << core.isPlaying() << " loading " << core.isLoading()
            << " at " << core.position() << " error " << core.hasPlaybackError();
        ASSERT_TRUE(item(QStringLiteral("tvPlayerOverlay")));
        EXPECT_FALSE(item(QStringLiteral("desktopPlayerOverlay")));
        ASSERT_TRUE(waitUntil([&] { return !core.showControls(); }, 10s));
        // Select shows them; the page refuses while it reopens its stream, so the user tries again.
        ASSERT_TRUE(waitUntil([&] {
            if (!core.showControls())
                press(Qt::Key_Return);
            return focusOn(QStringLiteral("tvPlayPause"));
        }, 30s));
        EXPECT_FALSE(screenshot(session->window, shot + QStringLiteral("_controls")).isEmpty());
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        ASSERT_TRUE(waitUntil([&] { return focusOn(QStringLiteral("tvSettingsButton")); }));
        press(Qt::Key_Return);
        EXPECT_TRUE(test::waitSettledInWindow(session->window, [&] { return shown(QStringLiteral("tvSettingsDialog")); }, 10s));
        EXPECT_FALSE(screenshot(session->window, shot + QStringLiteral("_dialog")).isEmpty());
    }
    // Back closes the dialog, the next Back the player.
    void backTwice(PlayerCore &core, const QString &screen)
    {
        press(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !shown(QStringLiteral("tvSettingsDialog")); }));
        EXPECT_FALSE(core.isExiting());
        closeWithBack(screen);
    }

    // ---- a player opened with the remote from the chooser dialog of the details page ----
    // The application started again with every player offered and no advertising.
    void offerEveryPlayer()
    {
        PlayerPageE2E::TearDown();
        test::offerEveryPlayer(*backend);
        PlayerPageE2E::SetUp();
    }
    void TearDown() override
    {
        PlayerPageE2E::TearDown();
        backend->clearFaults();
    }
    // The focused item or the nearest of its ancestors with a name.
    QString focusedName()
    {
        for (QQuickItem *at = session->window->activeFocusItem(); at; at = at->parentItem())
            if (!at->objectName().isEmpty())
                return at->objectName();
        return {};
    }
    // Down through the dialog to the option, then Select: the player page's core.
    PlayerCore *pick(const QString &option, const QString &screen)
    {
        ServerSelectorHelper::show(AppRouter::instance().topPage(), test::fightClub(), std::nullopt, std::nullopt);
        if (!waitUntil([&] {
                sheet = AppRouter::instance().rootNavigatorKey()->findChild<QObject *>(
                    QStringLiteral("serverSelectorSheet"));
                return sheet && sheet->property("opened").toBool() && focusedName().startsWith("serverOption_");
            }))
            return nullptr;
        for (int i = 0; i < 4 && focusedName() != option; ++i)
            press(Qt::Key_Down);
        if (focusedName() != option)
            return nullptr;
        press(Qt::Key_Return);
        if (!waitUntil([&] { return item(screen); }))
            return nullptr;
        return item(screen)->property("core").value<PlayerCore *>();
    }
    // Closed to its end: its exit transition over and the focus handed back (a sheet reads as not
    // visible from the start of its closing, while it still holds the keys).
    bool sheetGone() const
    {
        QQuickItem *content = sheet ? sheet->property("contentItem").value<QQuickItem *>() : nullptr;
        return !content || !content->isVisible();
    }

    QPointer<QObject> sheet;
};

} // namespace

TEST_F(TvPlayerPages, FromTheChooserPlayPauseHasTheFocusAndSelectTogglesIt)
{
    ASSERT_NO_FATAL_FAILURE(offerEveryPlayer());
    AppRouter::instance().push(QStringLiteral("/media/movie/550"), QVariant::fromValue(test::fightClub()));
    ASSERT_TRUE(waitUntil([&] { return AppRouter::instance().rootDepth() == 1; }));
    struct Start {
        const char *option;
        const char *screen;
    };
    // Each player twice: the focus must be the player's every time, not now and then.
    for (const Start start : {Start{"serverOption_native", "movieBoxPlayerScreen"},
                              Start{"serverOption_server_3", "varavirPlayerScreen"},
                              Start{"serverOption_native", "movieBoxPlayerScreen"},
                              Start{"serverOption_server_3", "varavirPlayerScreen"}}) {
        SCOPED_TRACE(start.option);
        const QString screen = QString::fromLatin1(start.screen);
        PlayerCore *core = pick(QString::fromLatin1(start.option), screen);
        ASSERT_TRUE(core);
        // The dialog goes after the page came; the controls show and play/pause keeps the focus.
        ASSERT_TRUE(waitUntil([&] { return sheetGone() && focusOn("tvPlayPause"); }));
        ASSERT_TRUE(waitUntil([&] { return core->isPlaying() && !core->isLoading(); }, 60s));
        // The page's entrance over (the keys reach it then): play/pause at rest, and it kept the focus.
        ASSERT_TRUE(test::waitSettledInWindow(session->window, [&] { return shown(QStringLiteral("tvPlayPause")); }, 10s));
        ASSERT_TRUE(core->showControls());
        ASSERT_TRUE(focusOn(QStringLiteral("tvPlayPause"))) << focusedName().toStdString();

        const QString played = core->streamUrl();
        selectWhenReady(*core);
        ASSERT_TRUE(waitUntil([&] { return !core->isPlaying(); }))
            << "Select pauses; focus on " << focusedName().toStdString() << ", at " << core->position() << ", "
            << (core->streamUrl() == played ? "the same stream" : "another stream: " + core->streamUrl().toStdString());
        EXPECT_FALSE(core->isExiting());
        selectWhenReady(*core);
        ASSERT_TRUE(waitUntil([&] { return core->isPlaying(); })) << "Select plays";
        // Right goes on along the transport row, not up to Back.
        press(Qt::Key_Right);
        EXPECT_NE(focusedName(), QStringLiteral("tvBackButton"));
        EXPECT_FALSE(core->isExiting());

        press(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !item(screen); }));
        ASSERT_EQ(AppRouter::instance().rootDepth(), 1);
    }
}

TEST_F(TvPlayerPages, TheMovieBoxPlayerOnTvOpensItsDialogAndStepsTheStyle)
{
    const QString screen = QStringLiteral("movieBoxPlayerScreen");
    PlayerCore *core = open(QStringLiteral("/moviebox-player"), screen, {});
    ASSERT_TRUE(core);
    ASSERT_TRUE(core->isTv());
    openDialog(*core, QStringLiteral("tv_moviebox_player"));

    // To the style pane and one step up on the first row.
    const double size = core->subtitleFontSize();
    for (int i = 0; i < 5 && !focusOn(QStringLiteral("category_subtitleStyle")); ++i)
        press(Qt::Key_Down);
    ASSERT_TRUE(focusOn(QStringLiteral("category_subtitleStyle")));
    press(Qt::Key_Return);
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Up);
    ASSERT_TRUE(focusOn(QStringLiteral("styleSize")));
    press(Qt::Key_Right);
    EXPECT_EQ(core->subtitleFontSize(), size + 1);
    EXPECT_FALSE(screenshot(session->window, QStringLiteral("tv_moviebox_player_style")).isEmpty());

    // Down to Reset to default, then Left: back on the style category, and Select goes in again.
    for (int i = 0; i < 12 && !focusOn(QStringLiteral("styleReset")); ++i)
        press(Qt::Key_Down);
    ASSERT_TRUE(focusOn(QStringLiteral("styleReset")));
    press(Qt::Key_Left);
    ASSERT_TRUE(waitUntil([&] { return focusOn(QStringLiteral("category_subtitleStyle")); }))
        << (session->window->activeFocusItem() ? session->window->activeFocusItem()->objectName().toStdString()
                                                 : std::string("nothing"));
    press(Qt::Key_Return);
    QQuickItem *focused = session->window->activeFocusItem();
    ASSERT_TRUE(focused);
    EXPECT_FALSE(focused->objectName().startsWith(QStringLiteral("category_"))) << "Select moves into the pane";
    backTwice(*core, screen);
}

TEST_F(TvPlayerPages, TheVaravirPlayerOnTvOffersItsQualitiesInGerman)
{
    CurrentCatalogue::instance().setLanguage(QStringLiteral("de"));
    const QString screen = QStringLiteral("varavirPlayerScreen");
    PlayerCore *core = open(QStringLiteral("/varavir-player"), screen, {});
    ASSERT_TRUE(core);
    openDialog(*core, QStringLiteral("tv_varavir_player_de"));
    EXPECT_TRUE(item(QStringLiteral("category_quality")));
    backTwice(*core, screen);
    CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
}

// An episode near its end, the controls up: Right on the focused seek bar seeks ten seconds
// on, into the last ten, so the next card comes and takes the focus while the key is down. The seek ends there: no spinner stays on play/pause,
// and after "Not now" the controls answer Left, Right and Select.
TEST_F(TvPlayerPages, NearAnEpisodesEndTheSeekBarsRightEndsAndTheControlsAnswer)
{
    const QString screen = QStringLiteral("movieBoxPlayerScreen");
    AppRouter::instance().push(QStringLiteral("/moviebox-player"),
                               QVariantMap{{QStringLiteral("mediaId"), 1400},
                                           {QStringLiteral("mediaType"), QStringLiteral("tv")},
                                           {QStringLiteral("title"), QStringLiteral("Mumbai Nights")},
                                           {QStringLiteral("year"), QStringLiteral("2019")},
                                           {QStringLiteral("seasonNumber"), 1},
                                           {QStringLiteral("episodeNumber"), 1},
                                           {QStringLiteral("startPositionMs"), 11000}});
    ASSERT_TRUE(waitUntil([&] { return item(screen); }));
    PlayerCore *core = item(screen)->property("core").value<PlayerCore *>();
    ASSERT_TRUE(core);
    // From eleven seconds on a seek of ten reaches the last ten (a busy machine plays slowly:
    // playing there from earlier could outlast the wait).
    ASSERT_TRUE(waitUntil([&] { return core->isPlaying() && !core->isLoading() && core->position() >= 11000; }, 60s));
    ASSERT_TRUE(core->hasNextEpisode());
    // The page's entrance over (the keys reach it then); select brings the controls, Down goes
    // to the seek bar (a busy machine may hide the controls again meanwhile: the user goes on).
    ASSERT_TRUE(test::waitSettledInWindow(session->window, [&] { return item(QStringLiteral("tvPlayerOverlay")); }, 10s));
    ASSERT_TRUE(waitUntil([&] {
        press(core->showControls() ? Qt::Key_Down : Qt::Key_Return);
        return core->showControls() && focusOn(QStringLiteral("tvSeekBar"));
    }, 20s)) << focusedName().toStdString();
    ASSERT_LT(core->position(), 19000) << "too late for the walk: the card comes by itself at 20 s";
    press(Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return core->showNextEpisodeCountdown() && focusOn(QStringLiteral("tvPlayNow")); }, 10s))
        << focusedName().toStdString() << " at " << core->position() << " of " << core->duration();
    test::screenshot(session->window, QStringLiteral("tv_episode_end_card"));
    // The seek lands and playback goes on short of the end: no spinner stays.
    ASSERT_TRUE(waitUntil([&] { return !core->isBuffering() && !core->isResolving() && core->isPlaying(); }, 10s))
        << "buffering " << core->isBuffering() << " at " << core->position() << " of " << core->duration();
    EXPECT_LT(core->position(), core->duration() - 3000) << "the seek ran on to the end";

    press(Qt::Key_Right);
    ASSERT_TRUE(focusOn(QStringLiteral("tvNotNow"))) << focusedName().toStdString();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !core->showNextEpisodeCountdown(); }));
    EXPECT_EQ(core->episodeNumber(), 1);
    ASSERT_TRUE(waitUntil([&] {
        if (!core->showControls())
            press(Qt::Key_Return);
        return core->showControls() && !core->isBuffering();
    }, 10s));

    // Left and Right move along the transport row, Select on play/pause answers.
    const auto towardPlayPause = [&] {
        const QString at = focusedName();
        return at == QLatin1String("tvSeekBar") ? Qt::Key_Up
             : at == QLatin1String("tvBackButton") ? Qt::Key_Down
             : at == QLatin1String("tvRewind") ? Qt::Key_Right : Qt::Key_Left;
    };
    ASSERT_TRUE(waitUntil([&] {
        if (!focusOn(QStringLiteral("tvPlayPause")))
            press(towardPlayPause());
        return focusOn(QStringLiteral("tvPlayPause"));
    }, 10s)) << focusedName().toStdString();
    press(Qt::Key_Left);
    EXPECT_TRUE(waitUntil([&] { return focusOn(QStringLiteral("tvRewind")); })) << focusedName().toStdString();
    press(Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return focusOn(QStringLiteral("tvPlayPause")); })) << focusedName().toStdString();
    const bool playing = core->isPlaying();
    press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return core->isPlaying() != playing; }, 10s)) << "Select on play/pause did nothing";
    EXPECT_FALSE(core->isExiting());
}
