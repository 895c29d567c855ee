// Both source players in a TV session of the real application (a process of its own: the
// layout is chosen once per process), on a virtual display with the real video engine,
// against the stand-in backend: the TV controls come with select, the settings button opens
// the TV settings dialog, a subtitle style step applies in place, Back closes the dialog and
// then the player. Screenshots of each page's controls and dialog land in the build folder.

#include "tv_page_e2e.h"

#include "l10n/current_catalogue.h"

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::screenshot;
using velmora::test::waitUntil;

namespace {

class TvPlayerPages : public test::TvPageE2E {
protected:    void press(int key)
    {
        QTest::keyClick(session->window.data(), Qt::Key(key));
        QTest::qWait(60);
    }
    bool focusOn(const QString &name)
    {
        QQuickItem *focused = session->window->activeFocusItem();
        return focused && focused->objectName() == name;
    }
    // Plays, shows the controls with select and opens the dialog from the settings button.
    void openDialog(PlayerCore &core, const QString &shot)
    {
        ASSERT_TRUE(waitUntil([&] { return core.isPlaying() && !core.isLoading() && core.position() > 1000; }, 60s));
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
        ASSERT_TRUE(focusOn(QStringLiteral("tvSettingsButton")));
        press(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("tvSettingsDialog")); }));
        QTest::qWait(300);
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
};

} // namespace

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
