// The TV controls and their settings dialog: the hold step and the dialog's categories as
// tables, and the real QML of a player page in a TV session (a process of its own, since the
// layout is chosen once per process) over a real player core with the fake engine and clock:
// a held arrow seeks in growing steps with its badge, the dialog opens on the first category
// that has a choice, left and right step the style where the focus stays, and Back closes the
// dialog, then the player. Screenshots of the TV player and the dialog land in the build folder.

#include "features/player/presentation/overlay/tv_controls.h"
#include "features/player/presentation/overlay/tv_settings_model.h"
#include "features/varavir_player/presentation/varavir_player_page.h"
#include "overlay_scene.h"

using namespace velmora;
using namespace velmora::test;

namespace {

using Choice = StreamSource::Choice;

TEST(TvHoldSeek, StepsGrowWithTheHold)
{
    const std::pair<int, int> cases[] = {{0, 10}, {2, 10}, {3, 30}, {7, 30}, {8, 60},
                                         {14, 60}, {15, 120}, {24, 120}, {25, 300}, {200, 300}};
    for (const auto &[ticks, seconds] : cases)
        EXPECT_EQ(HoldSeek::stepSeconds(ticks), seconds) << ticks;
}

TEST(TvSettingsCategories, ListsTheChoicesToMakeAndStartsAtTheFirst)
{
    struct Case {
        OverlayProfile profile;
        int servers, sources, qualities, audio;
        QStringList keys;
    };
    const QStringList always{"subtitles", "subtitleStyle", "speed"};
    const Case cases[] = {
        {varavirOverlayProfile(), 1, 1, 1, 1, QStringList{"quality"} + always},
        {varavirOverlayProfile(), 0, 0, 0, 0, QStringList{"quality"} + always},
        {varavirOverlayProfile(), 2, 1, 3, 2, QStringList{"server", "quality", "audio"} + always},
        {varavirOverlayProfile(), 1, 2, 1, 1, QStringList{"source", "quality"} + always},
        {movieBoxOverlayProfile(), 0, 1, 1, 0, always},
        {movieBoxOverlayProfile(), 0, 1, 2, 0, QStringList{"quality"} + always},
        {movieBoxOverlayProfile(), 0, 3, 2, 0, QStringList{"source", "quality"} + always},
    };
    for (const Case &c : cases) {
        const QStringList keys = tvSettingsCategories(c.profile, [&c](Choice choice) {
            switch (choice) {
            case Choice::Server: return c.servers;
            case Choice::Source: return c.sources;
            case Choice::Quality: return c.qualities;
            case Choice::Audio: return c.audio;
            }
            return 0;
        });
        EXPECT_EQ(keys, c.keys);
    }
}

class TvOverlayScene : public OverlayScene {
protected:
    void SetUp() override
    {
        tvSession = true;
        // The page in the remote-control focus root every page lies in.
        pageSource = "import QtQuick\nimport Velmora.Core\nimport Velmora.Player\nimport Velmora.PlayerOverlay\n"
                     "RemoteFocusRoot { id: r; required property PlayerCore core;"
                     " required property PlayerOverlayModel overlay; focus: true\n"
                     " OverlayPlayerView { anchors.fill: parent; core: r.core; overlay: r.overlay } }";
        OverlayScene::SetUp();
    }
    QQuickItem *focused() const { return window->activeFocusItem(); }
    bool focusIs(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->hasActiveFocus();
    }
    void press(int k)
    {
        key(k);
        key(k, false, QEvent::KeyRelease);
        QTest::qWait(10);
    }
    // Plays a film with the controls gone (the page hides them 4 s after the start).
    void playWithControlsHidden(OverlayProfile profile)
    {
        make(film(), std::move(profile));
        playFrom(600000);
        show({1280, 720});
        clock->advance(PlayerCore::controlsHideMs);
        ASSERT_FALSE(overlay->showControls());
        QTest::qWait(20);
    }
    QQuickItem *openDialog()
    {
        press(Qt::Key_Return); // the controls, focus on play and pause
        EXPECT_TRUE(focusIs(QStringLiteral("tvPlayPause")));
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        EXPECT_TRUE(focusIs(QStringLiteral("tvSettingsButton")));
        press(Qt::Key_Return);
        QTest::qWait(30);
        return item(QStringLiteral("tvSettingsDialog"));
    }
};

} // namespace

TEST_F(TvOverlayScene, HoldingRightSeeksInGrowingStepsWithItsBadge)
{
    playWithControlsHidden(movieBoxOverlayProfile());
    ASSERT_TRUE(focusIs(QStringLiteral("tvIdleTarget")));
    EXPECT_TRUE(item(QStringLiteral("tvPlayerOverlay")));
    EXPECT_FALSE(item(QStringLiteral("desktopPlayerOverlay")));
    const qint64 start = core->position();

    // Held for 2.1 s: +10 at once, +10 twice, +30 five times, +60 once; repeats add nothing.
    key(Qt::Key_Right);
    key(Qt::Key_Right, true);
    QStringList labels{overlay->tv()->badgeLabel()};
    for (int elapsed = 250; elapsed <= 2100; elapsed += 250) {
        clock->advance(250);
        key(Qt::Key_Right, true);
        if (labels.back() != overlay->tv()->badgeLabel())
            labels << overlay->tv()->badgeLabel();
    }
    clock->advance(100);
    EXPECT_EQ(core->position(), start + 240000);
    EXPECT_EQ(labels, (QStringList{"+10s", "+30s", "+60s"}));
    EXPECT_TRUE(item(QStringLiteral("tvForwardBadge")));
    EXPECT_FALSE(overlay->showControls());
    screenshot(QStringLiteral("tv_player_seek_badge"));

    // The key up ends the hold: the badge falls back to its own label, and nothing more seeks.
    key(Qt::Key_Right, false, QEvent::KeyRelease);
    EXPECT_EQ(overlay->tv()->badgeLabel(), QString());
    clock->advance(1000);
    EXPECT_EQ(core->position(), start + 240000);

    // Fast forward skips 30 s and leaves the controls hidden; select shows them.
    press(Qt::Key_AudioForward);
    EXPECT_EQ(core->position(), start + 270000);
    EXPECT_FALSE(overlay->showControls());
    press(Qt::Key_Return);
    EXPECT_TRUE(overlay->showControls());
    EXPECT_TRUE(focusIs(QStringLiteral("tvPlayPause")));
    screenshot(QStringLiteral("tv_player_controls"));

    // On the seek bar, down keeps the focus and up goes back to the buttons.
    press(Qt::Key_Down);
    ASSERT_TRUE(focusIs(QStringLiteral("tvSeekBar")));
    press(Qt::Key_Down);
    EXPECT_TRUE(focusIs(QStringLiteral("tvSeekBar")));
    press(Qt::Key_Up);
    EXPECT_TRUE(focusIs(QStringLiteral("tvPlayPause")));
}

TEST_F(TvOverlayScene, TheDialogOpensOnQualityWithOneServerAndOneSource)
{
    playWithControlsHidden(varavirOverlayProfile());
    source->setList(Choice::Server, {{"Orion", true}});
    source->setList(Choice::Source, {{"1080p", true}});
    source->setList(Choice::Quality, {{"Auto", true}, {"720p", false}});
    QQuickItem *dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(overlay->tv()->settingsDialogOpen());
    EXPECT_TRUE(core->isSettingsOpen()); // this player's hiding waits meanwhile
    EXPECT_TRUE(focusIs(QStringLiteral("category_quality")));
    EXPECT_FALSE(item(QStringLiteral("category_server")));
    screenshot(QStringLiteral("tv_settings_dialog_quality"));

    // Select goes into the pane; choosing 720p closes the dialog and takes the quality.
    press(Qt::Key_Return);
    ASSERT_TRUE(focused() && focused()->objectName().startsWith(QLatin1String("option")));
    press(Qt::Key_Up);
    ASSERT_TRUE(focusIs(QStringLiteral("option0")));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QTest::qWait(30);
    EXPECT_FALSE(item(QStringLiteral("tvSettingsDialog")));
    EXPECT_FALSE(overlay->tv()->settingsDialogOpen());
    ASSERT_FALSE(source->choices.empty());
    EXPECT_EQ(source->choices.back().choice, Choice::Quality);
    EXPECT_EQ(source->choices.back().index, 1);
}

TEST_F(TvOverlayScene, StyleRowsStepInPlaceAndBackClosesTheDialogThenThePlayer)
{
    playWithControlsHidden(movieBoxOverlayProfile());
    source->setLists({{"Original", true}}, {{"1080p", true}});
    ASSERT_TRUE(openDialog());
    // Nothing to choose among sources or qualities: Subtitles first, then Style, then Speed.
    EXPECT_TRUE(focusIs(QStringLiteral("category_subtitles")));
    EXPECT_FALSE(item(QStringLiteral("category_quality")));

    // Down onto Subtitle style shows its pane; select goes into it, and up leads to Size.
    press(Qt::Key_Down);
    ASSERT_TRUE(focusIs(QStringLiteral("category_subtitleStyle")));
    EXPECT_TRUE(item(QStringLiteral("styleSize")));
    press(Qt::Key_Return);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Up); // the pane stops at its top
    ASSERT_TRUE(focusIs(QStringLiteral("styleSize")));
    const double size = core->subtitleFontSize();
    press(Qt::Key_Right);
    EXPECT_EQ(core->subtitleFontSize(), size + 1);
    EXPECT_TRUE(focusIs(QStringLiteral("styleSize")));
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    EXPECT_EQ(core->subtitleFontSize(), size - 1);
    EXPECT_TRUE(focusIs(QStringLiteral("styleSize")));
    screenshot(QStringLiteral("tv_settings_dialog_style"));

    // Opacity steps by a tenth down to Removed; at its end the key stays on the row.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_TRUE(focusIs(QStringLiteral("styleOpacity")));
    for (int i = 0; i < 8; ++i)
        press(Qt::Key_Left);
    EXPECT_EQ(core->subtitleBackgroundOpacity(), 0);
    EXPECT_TRUE(focusIs(QStringLiteral("styleOpacity")));

    // German labels fit the panel.
    CurrentCatalogue::instance().setLanguage(QStringLiteral("de"));
    QTest::qWait(20);
    screenshot(QStringLiteral("tv_settings_dialog_style_de"));

    press(Qt::Key_Escape);
    QTest::qWait(30);
    EXPECT_FALSE(item(QStringLiteral("tvSettingsDialog")));
    EXPECT_FALSE(core->isExiting());
    EXPECT_TRUE(focusIs(QStringLiteral("tvSettingsButton")));
    press(Qt::Key_Escape);
    EXPECT_TRUE(core->isExiting());
}
