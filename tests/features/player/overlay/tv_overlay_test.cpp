// The TV controls and their settings dialog: the hold step and the dialog's categories as
// tables, and the real QML of a player page in a TV session (a process of its own, since the
// layout is chosen once per process) over a real player core with the fake engine and clock:
// a held arrow seeks in growing steps with its badge, the dialog opens on the first category
// that has a choice, left and right step the style where the focus stays, and Back closes the
// dialog, then the player. Screenshots of the TV player and the dialog land in the build folder.

#include "core/models/locale_settings.h"
#include "features/player/presentation/overlay/tv_controls.h"
#include "features/player/presentation/overlay/tv_settings_model.h"
#include "features/varavir_player/presentation/varavir_player_page.h"
#include "overlay_scene.h"

#include <QSignalSpy>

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

// The TV rules over a real core, without the scene.
class TvRules : public OverlayFixture {
protected:
    void SetUp() override
    {
        tvSession = true;
        OverlayFixture::SetUp();
    }
    void makePlaying(OverlayProfile profile)
    {
        make(film(), std::move(profile));
        playFrom(600000);
        overlay->tv()->setActive(true);
        clock->advance(PlayerCore::controlsHideMs);
        ASSERT_FALSE(core->showControls());
    }
    QVariantMap row(TvSettingsModel &dialog, const char *key) { return dialog.styleRows().value(key).toMap(); }
};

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
    // The focus, or an item, may reach its place only once the scene has handled the key.
    bool focusComes(const QString &name) const
    {
        return waitUntil([&] { return focusIs(name); }, std::chrono::seconds(5));
    }
    bool itemGone(const QString &name) const
    {
        return waitUntil([&] { return !item(name); }, std::chrono::seconds(5));
    }
    // As a user presses a key: on what the screen shows (laid out and drawn: the focus moves by
    // the items' places), and then its effect drawn.
    void press(int k)
    {
        ASSERT_TRUE(waitForFrame(window.get()));
        key(k);
        key(k, false, QEvent::KeyRelease);
        ASSERT_TRUE(waitForFrame(window.get()));
    }
    // Plays a film with the controls gone (the page hides them 4 s after the start).
    void playWithControlsHidden(OverlayProfile profile)
    {
        make(film(), std::move(profile));
        playFrom(600000);
        show({1280, 720});
        clock->advance(PlayerCore::controlsHideMs);
        ASSERT_FALSE(overlay->showControls());
        ASSERT_TRUE(focusComes(QStringLiteral("tvIdleTarget")));
    }
    // Episode 4 of a series, 100 s long, on screen and playing at 80 s.
    void playEpisodeNearItsEnd()
    {
    make(episode(1, 4), movieBoxOverlayProfile());
    source->emitReady(stream(QStringLiteral("https://cdn.example/s1e4.m3u8"), 1, 4));
    engine->initialize(100000);
    playTo(80000);
    show({1280, 720});
    }
    QQuickItem *openDialog()
    {
        press(Qt::Key_Return); // the controls, focus on play and pause
        EXPECT_TRUE(focusComes(QStringLiteral("tvPlayPause")));
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        EXPECT_TRUE(focusComes(QStringLiteral("tvSettingsButton")));
        press(Qt::Key_Return);
        waitUntil([&] { return item(QStringLiteral("tvSettingsDialog")); }, std::chrono::seconds(5));
        return item(QStringLiteral("tvSettingsDialog"));
    }
};

} // namespace

TEST_F(TvRules, TheIdleKeysPlaySkipAndWakeAndPassTheRestOn)
{
    makePlaying(movieBoxOverlayProfile());
    TvControls &tv = *overlay->tv();
    const qint64 start = core->position();

    // Keys that are not the idle target's, and repeats of those that act once, go on.
    EXPECT_FALSE(tv.idleKey(Qt::Key_Back, false, false));
    EXPECT_FALSE(tv.idleKey(Qt::Key_Enter, false, false)); // the keypad's Enter
    EXPECT_FALSE(tv.idleKey(Qt::Key_AudioRewind, false, true));
    // An arrow's key up without a hold is taken and changes nothing.
    EXPECT_TRUE(tv.idleKey(Qt::Key_Left, true, false));
    EXPECT_EQ(core->position(), start);

    EXPECT_TRUE(tv.idleKey(Qt::Key_AudioRewind, false, false));
    EXPECT_EQ(core->position(), start - 30000);
    EXPECT_TRUE(tv.backBadgeShown());
    EXPECT_EQ(tv.badgeLabel(), QString()); // the badge's own "-10s"-style label
    EXPECT_FALSE(core->showControls());

    // A held Left: a Right meanwhile starts nothing, the key up of either ends it.
    EXPECT_TRUE(tv.idleKey(Qt::Key_Left, false, false));
    EXPECT_TRUE(tv.idleKey(Qt::Key_Right, false, false));
    EXPECT_EQ(tv.badgeLabel(), QLatin1String("-10s"));
    EXPECT_EQ(core->position(), start - 40000);
    EXPECT_TRUE(tv.idleKey(Qt::Key_Right, true, false));
    clock->advance(1000);
    EXPECT_EQ(core->position(), start - 40000);

    // The play key pauses and brings the controls; the badges give way to them.
    EXPECT_TRUE(tv.idleKey(Qt::Key_MediaTogglePlayPause, false, false));
    EXPECT_FALSE(core->isPlaying());
    EXPECT_TRUE(core->showControls());
    EXPECT_FALSE(tv.backBadgeShown());
}

TEST_F(TvRules, TheDialogStepsTheStyleWithinItsEndsAndClosesOnAChoice)
{
    makePlaying(varavirOverlayProfile());
    source->setList(Choice::Quality, {{"Auto", true}, {"720p", false}});
    source->setList(Choice::Audio, {{"English", true}, {"Spanish", false}});
    TvSettingsModel dialog;
    dialog.setOverlay(overlay.get());
    QSignalSpy closing(&dialog, &TvSettingsModel::closeRequested);
    EXPECT_EQ(dialog.firstKey(), QLatin1String("quality"));

    core->setSubtitleStyle(SubtitleStyleSettings::platformDefault(true)); // 20px, 70px, 65 %, 0 s
    QStringList opacities;
    for (int i = 0; i < 7; ++i) {
        dialog.stepStyle(QStringLiteral("opacity"), -1);
        opacities << row(dialog, "opacity").value("value").toString();
    }
    EXPECT_EQ(opacities, (QStringList{"55%", "45%", "35%", "25%", "15%", "5%", "Removed"}));
    EXPECT_FALSE(row(dialog, "opacity").value("canDecrease").toBool());
    dialog.stepStyle(QStringLiteral("opacity"), -1);
    EXPECT_EQ(core->subtitleBackgroundOpacity(), 0);

    core->updateSubtitleStyle({{"fontSize", 32}, {"bottomOffset", 235}, {"offsetMs", 60000}});
    EXPECT_FALSE(row(dialog, "size").value("canIncrease").toBool());
    dialog.stepStyle(QStringLiteral("size"), 1);
    EXPECT_EQ(core->subtitleFontSize(), 32);
    dialog.stepStyle(QStringLiteral("size"), -1);
    EXPECT_EQ(core->subtitleFontSize(), 31);
    dialog.stepStyle(QStringLiteral("position"), 1);
    EXPECT_EQ(row(dialog, "position").value("value").toString(), QLatin1String("240px from bottom"));
    EXPECT_FALSE(row(dialog, "position").value("canIncrease").toBool());
    EXPECT_EQ(row(dialog, "offset").value("value").toString(), QLatin1String("+60s"));
    dialog.stepStyle(QStringLiteral("offset"), -1);
    EXPECT_EQ(row(dialog, "offset").value("value").toString(), QLatin1String("+59s"));
    dialog.resetStyle();
    EXPECT_EQ(core->subtitles().style(), SubtitleStyleSettings::platformDefault(true));
    EXPECT_EQ(closing.count(), 0);

    // An audio track is taken with the dialog open and its marks as they were.
    dialog.setActiveCategory(QStringLiteral("audio"));
    dialog.choose(1);
    EXPECT_EQ(closing.count(), 0);
    EXPECT_EQ(source->choices.back().choice, Choice::Audio);
    source->setList(Choice::Audio, {{"English", false}, {"Spanish", true}});
    EXPECT_TRUE(dialog.options().at(0).toMap().value("selected").toBool());

    // Speed: "1.0x (Normal)" among the factors; 1.25x closes the dialog and sets it.
    dialog.setActiveCategory(QStringLiteral("speed"));
    ASSERT_EQ(dialog.options().size(), 6);
    EXPECT_EQ(dialog.options().at(2).toMap().value("label").toString(), QLatin1String("1.0x (Normal)"));
    dialog.choose(3);
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(core->playbackSpeed(), 1.25);
}

TEST_F(TvOverlayScene, HoldingRightSeeksInGrowingStepsWithItsBadge)
{
    playWithControlsHidden(movieBoxOverlayProfile());
    ASSERT_TRUE(focusComes(QStringLiteral("tvIdleTarget")));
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
    EXPECT_TRUE(focusComes(QStringLiteral("tvPlayPause")));
    screenshot(QStringLiteral("tv_player_controls"));

    // On the seek bar, down keeps the focus and up goes back to the buttons.
    press(Qt::Key_Down);
    ASSERT_TRUE(focusComes(QStringLiteral("tvSeekBar")));
    press(Qt::Key_Down);
    EXPECT_TRUE(focusComes(QStringLiteral("tvSeekBar")));
    press(Qt::Key_Up);
    EXPECT_TRUE(focusComes(QStringLiteral("tvPlayPause")));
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
    EXPECT_TRUE(focusComes(QStringLiteral("category_quality")));
    EXPECT_FALSE(item(QStringLiteral("category_server")));
    screenshot(QStringLiteral("tv_settings_dialog_quality"));

    // Select goes into the pane; choosing 720p closes the dialog and takes the quality.
    press(Qt::Key_Return);
    ASSERT_TRUE(focused() && focused()->objectName().startsWith(QLatin1String("option")));
    press(Qt::Key_Up);
    ASSERT_TRUE(focusComes(QStringLiteral("option0")));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_TRUE(itemGone(QStringLiteral("tvSettingsDialog")));
    EXPECT_FALSE(overlay->tv()->settingsDialogOpen());
    ASSERT_FALSE(source->choices.empty());
    EXPECT_EQ(source->choices.back().choice, Choice::Quality);
    EXPECT_EQ(source->choices.back().index, 1);
}

TEST_F(TvOverlayScene, EveryCategoryLabelShowsWholeInEveryLanguageFocusedOrNot)
{
    playWithControlsHidden(varavirOverlayProfile());
    source->setList(Choice::Server, {{"Orion", true}, {"Vega", false}});
    source->setList(Choice::Source, {{"1080p", true}, {"720p", false}});
    source->setList(Choice::Quality, {{"Auto", true}, {"720p", false}});
    source->setList(Choice::Audio, {{"English", true}, {"Spanish", false}});
    ASSERT_TRUE(openDialog());
    const QStringList keys = {"server", "source", "quality", "audio", "subtitles", "subtitleStyle", "speed"};
    for (const SupportedLocale &language : SupportedLocale::values()) {
        // The dialog takes its labels as it opens.
        press(Qt::Key_Escape);
        ASSERT_TRUE(itemGone(QStringLiteral("tvSettingsDialog")));
        CurrentCatalogue::instance().setLanguage(language.code());
        ASSERT_TRUE(focusComes(QStringLiteral("tvSettingsButton")));
        press(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("tvSettingsDialog")); }));
        ASSERT_EQ(findItems(item(QStringLiteral("tvSettingsDialog")), QStringLiteral("categoryLabel")).size(), keys.size());
        for (const QString &key : keys) {
            const QString category = QStringLiteral("category_") + key;
            ASSERT_TRUE(item(category)) << category.toStdString();
            if (key != keys.first())
                press(Qt::Key_Down);
            ASSERT_TRUE(focusComes(category)) << language.code().toStdString() << " " << key.toStdString();
            // Focused (bold), the others plain; then active with its chevron, the focus in the pane.
            EXPECT_EQ(cutLabels(item(QStringLiteral("tvSettingsDialog")), QStringLiteral("categoryLabel")), QStringList())
                << language.code().toStdString() << ", " << key.toStdString() << " focused";
            press(Qt::Key_Right);
            ASSERT_FALSE(focusIs(category));
            EXPECT_EQ(cutLabels(item(QStringLiteral("tvSettingsDialog")), QStringLiteral("categoryLabel")), QStringList())
                << language.code().toStdString() << ", " << key.toStdString() << " active";
            item(category)->forceActiveFocus();
        }
        if (language.code() == QLatin1String("ml") || language.code() == QLatin1String("de"))
            screenshot(QStringLiteral("tv_settings_dialog_categories_") + language.code());
    }
    CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
}

TEST_F(TvOverlayScene, StyleRowsStepInPlaceAndBackClosesTheDialogThenThePlayer)
{
    playWithControlsHidden(movieBoxOverlayProfile());
    source->setLists({{"Original", true}}, {{"1080p", true}});
    ASSERT_TRUE(openDialog());
    // Nothing to choose among sources or qualities: Subtitles first, then Style, then Speed.
    EXPECT_TRUE(focusComes(QStringLiteral("category_subtitles")));
    EXPECT_FALSE(item(QStringLiteral("category_quality")));

    // Down onto Subtitle style shows its pane; select goes into it, and up leads to Size.
    press(Qt::Key_Down);
    ASSERT_TRUE(focusComes(QStringLiteral("category_subtitleStyle")));
    EXPECT_TRUE(item(QStringLiteral("styleSize")));
    press(Qt::Key_Return);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Up); // the pane stops at its top
    ASSERT_TRUE(focusComes(QStringLiteral("styleSize")));
    const double size = core->subtitleFontSize();
    press(Qt::Key_Right);
    EXPECT_EQ(core->subtitleFontSize(), size + 1);
    EXPECT_TRUE(focusComes(QStringLiteral("styleSize")));
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    EXPECT_EQ(core->subtitleFontSize(), size - 1);
    EXPECT_TRUE(focusComes(QStringLiteral("styleSize")));
    screenshot(QStringLiteral("tv_settings_dialog_style"));

    // Opacity steps by a tenth down to Removed; at its end the key stays on the row.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_TRUE(focusComes(QStringLiteral("styleOpacity")));
    for (int i = 0; i < 8; ++i)
        press(Qt::Key_Left);
    EXPECT_EQ(core->subtitleBackgroundOpacity(), 0);
    EXPECT_TRUE(focusComes(QStringLiteral("styleOpacity")));

    // German labels fit the panel: a value too long to sit beside its label goes under it.
    CurrentCatalogue::instance().setLanguage(QStringLiteral("de"));
    ASSERT_TRUE(waitForFrame(window.get())); // laid out in German
    const auto box = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    for (QQuickItem *label : findItems(window->contentItem(), QStringLiteral("styleLabel"))) {
        QQuickItem *styleRow = label->parentItem();
        for (const char *part : {"decreaseGlyph", "styleValue", "increaseGlyph"})
            for (QQuickItem *other : findItems(styleRow, QString::fromLatin1(part)))
                EXPECT_FALSE(box(label).intersects(box(other)))
                    << label->property("text").toString().toStdString() << " under its " << part;
    }
    screenshot(QStringLiteral("tv_settings_dialog_style_de"));

    press(Qt::Key_Escape);
    EXPECT_TRUE(itemGone(QStringLiteral("tvSettingsDialog")));
    EXPECT_FALSE(core->isExiting());
    EXPECT_TRUE(focusComes(QStringLiteral("tvSettingsButton")));
    press(Qt::Key_Escape);
    EXPECT_TRUE(core->isExiting());
}

TEST_F(TvOverlayScene, TheNextCardTakesTheFocusAndNotNowGivesItBack)
{
    playEpisodeNearItsEnd();
    clock->advance(PlayerCore::controlsHideMs);
    ASSERT_FALSE(overlay->showControls());

    // Ten seconds before the end: "Play now (10)" for episode 5, with the focus.
    playTo(90500);
    ASSERT_TRUE(core->showNextEpisodeCountdown());
    ASSERT_TRUE(focusComes(QStringLiteral("tvPlayNow")));
    clock->advance(2000);
    EXPECT_TRUE(waitUntil([&] {
        return item(QStringLiteral("tvPlayNow"))->property("label").toString() == QLatin1String("Play now (8)");
    }));
    screenshot(QStringLiteral("tv_player_next_card"));

    // Not now: the card goes and the idle target takes the keys again.
    press(Qt::Key_Right);
    ASSERT_TRUE(focusComes(QStringLiteral("tvNotNow")));
    press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !core->showNextEpisodeCountdown(); }));
    EXPECT_TRUE(focusComes(QStringLiteral("tvIdleTarget")));
}

// Near an episode's end, Right on the focused seek bar seeks into the last ten seconds, so the
// next card comes and takes the focus while the key is still down: the key up reaches the card,
// not the bar. The hold ends with the focus (it went on seeking to the end for ever, the play
// button a spinner, the keys unheard), and after Not now the controls answer again.
TEST_F(TvOverlayScene, AHoldOnTheSeekBarEndsWhenTheNextCardTakesTheFocus)
{
    playEpisodeNearItsEnd();
    if (!overlay->showControls())
        press(Qt::Key_Return);
    ASSERT_TRUE(focusComes(QStringLiteral("tvPlayPause")));
    press(Qt::Key_Down);
    ASSERT_TRUE(focusComes(QStringLiteral("tvSeekBar")));

    // +10 s at once; the engine's next report, still playing where it was, brings the card.
    key(Qt::Key_Right);
    engine->moveTo(80100);
    ASSERT_TRUE(core->showNextEpisodeCountdown());
    ASSERT_TRUE(focusComes(QStringLiteral("tvPlayNow")));
    key(Qt::Key_Right, false, QEvent::KeyRelease);
    for (int i = 0; i < 4; ++i)
        clock->advance(HoldSeek::tickMs);
    EXPECT_EQ(core->position(), 90000) << "the hold went on seeking";
    EXPECT_FALSE(overlay->busy());

    press(Qt::Key_Right);
    ASSERT_TRUE(focusComes(QStringLiteral("tvNotNow")));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !core->showNextEpisodeCountdown(); }));
    if (!overlay->showControls())
        press(Qt::Key_Return);
    ASSERT_TRUE(focusComes(QStringLiteral("tvPlayPause")));
    press(Qt::Key_Left);
    EXPECT_TRUE(focusComes(QStringLiteral("tvRewind"))) << (focused() ? focused()->objectName().toStdString() : "");
    press(Qt::Key_Right);
    ASSERT_TRUE(focusComes(QStringLiteral("tvPlayPause")));
    const bool playing = core->isPlaying();
    press(Qt::Key_Return);
    EXPECT_NE(core->isPlaying(), playing) << "Select plays or pauses";
}

// The controls and the card move the focus only when they come or go. Every other change of the
// core (the countdown's every second, a seek's badge) left the focus where the remote put it: it
// went back to "Play now", so the select meant for "Not now" played the next episode, and to
// play/pause, so a second select on rewind paused.
TEST_F(TvOverlayScene, TheFocusStaysWhereTheRemotePutItWhileTheControlsChange)
{
    playEpisodeNearItsEnd();
    clock->advance(PlayerCore::controlsHideMs);
    playTo(90500);
    ASSERT_TRUE(core->showNextEpisodeCountdown());
    ASSERT_TRUE(focusComes(QStringLiteral("tvPlayNow")));
    press(Qt::Key_Right);
    ASSERT_TRUE(focusComes(QStringLiteral("tvNotNow")));
    clock->advance(1000);
    ASSERT_TRUE(waitForFrame(window.get()));
    EXPECT_EQ(item(QStringLiteral("tvPlayNow"))->property("label").toString(), QStringLiteral("Play now (9)"));
    EXPECT_TRUE(focusIs(QStringLiteral("tvNotNow"))) << (focused() ? focused()->objectName().toStdString() : "");
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !core->showNextEpisodeCountdown(); }));
    EXPECT_EQ(core->episodeNumber(), 4);

    if (!overlay->showControls())
        press(Qt::Key_Return);
    ASSERT_TRUE(focusComes(QStringLiteral("tvPlayPause")));
    press(Qt::Key_Left);
    ASSERT_TRUE(focusComes(QStringLiteral("tvRewind")));
    press(Qt::Key_Return);
    const qint64 once = core->position();
    EXPECT_TRUE(focusIs(QStringLiteral("tvRewind"))) << (focused() ? focused()->objectName().toStdString() : "");
    press(Qt::Key_Return);
    EXPECT_EQ(core->position(), once - 10000) << "the second select did not rewind";
}
