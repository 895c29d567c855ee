// The MovieBox player page in the real application, on a virtual display with the real video
// engine, against the stand-in backend: "/moviebox-player" looks the streams up (the status
// line meanwhile), plays the stand-in's HLS stream past 2 seconds reading only the variant and
// audio that play, draws the cues of its SRT track at the position minus a +2 s offset, resumes
// a later start with its notice, and each close reaches the application's one library state
// machine with the position. Through the
// overlay's drawer: a track is picked, a style edit shows at once and is there after a
// restart, and Server 3 takes the title over without a final report from this page.

#include "player_page_e2e.h"

#include "core/theme/app_theme.h"

#include <QFont>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::findItem;
using velmora::test::screenshot;
using velmora::test::waitUntil;

namespace {

constexpr int offsetMs = 2000;

// The cue of the stand-in's MovieBox track at a time: cue i runs from 1 s + 2 s i for 1.5 s.
QString cueAt(qint64 t)
{
    static const QStringList texts = {"Velmora test stream", "Second cue", "Third cue", "Fourth cue\nwith two lines",
                                      "Fifth cue", "Sixth cue", "Seventh cue", "Eighth cue", "Ninth cue", "Tenth cue",
                                      "Eleventh cue", "Twelfth cue", "Thirteenth cue", "Fourteenth cue"};
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const qint64 start = 1000 + 2000 * i;
        if (start <= t && t <= start + 1500)
            return texts.at(i);
    }
    return QString();
}

class MovieBoxPlayerPage : public test::PlayerPageE2E {
protected:
    PlayerCore *open(QVariantMap extra, bool byName = false)
    {
        return PlayerPageE2E::open(byName ? QStringLiteral("moviebox_player") : QStringLiteral("/moviebox-player"),
                                   QStringLiteral("movieBoxPlayerScreen"), std::move(extra), byName);
    }
    void closeWithBack() { PlayerPageE2E::closeWithBack(QStringLiteral("movieBoxPlayerScreen")); }
    int movieBoxTrack(PlayerCore *core)
    {
        for (int row = 0; row < core->subtitleTracks()->rowCount(); ++row)
            if (core->subtitles().tracks().at(row).url.endsWith(QLatin1String("moviebox_en.srt")))
                return row;
        return -1;
    }
};

} // namespace

TEST_F(MovieBoxPlayerPage, PlaysTheStandInStreamWithItsSubtitlesAndReportsThePosition)
{
    // A slow lookup shows the status line.
    backend->setFault(QStringLiteral("/moviebox/api/moviebox/streams"), 0, 1500);
    PlayerCore *core = open({});
    ASSERT_TRUE(core);
    ASSERT_TRUE(waitUntil([&] { return item("statusLine") && item("statusLine")->isVisible(); }));
    EXPECT_EQ(item("statusLine")->property("text").toString(), QString::fromUtf8("Fetching Server 1 streams\u2026"));
    // The page's entrance, for the picture only: the line goes once the slow lookup answers.
    test::waitSettledInWindow(session->window, [&] { return item("statusLine"); }, 1s);
    EXPECT_FALSE(screenshot(session->window, "moviebox_player_resolving").isEmpty());
    backend->clearFaults();

    // The original-audio HLS source comes first with the default preference, and plays.
    ASSERT_TRUE(waitUntil([&] { return core->position() > 2000; }, 60s)) << core->streamUrl().toStdString();
    EXPECT_TRUE(core->streamUrl().contains(QLatin1String("/media/hls/master.m3u8")));
    EXPECT_TRUE(core->isPlaying());
    EXPECT_GT(item("videoSurface")->property("renderedFrames").toInt(), 0);
    EXPECT_NEAR(double(core->duration()), 30000.0, 1500.0);
    // Opened as HLS: only what plays is read, the top variant and the default audio, not the
    // 180p variant, the Spanish audio or the subtitle rendition.
    QStringList media;
    for (const auto &request : backend->requests())
        if (const QString path = request.toObject().value("path").toString(); path.startsWith("/media/hls/"))
            media << path;
    EXPECT_TRUE(media.contains("/media/hls/video/360/index.m3u8")) << media.join(' ').toStdString();
    EXPECT_TRUE(media.contains("/media/hls/audio/en/index.m3u8"));
    for (const char *unused : {"/media/hls/video/180/", "/media/hls/audio/es/", "/media/hls/subs/"})
        EXPECT_FALSE(std::any_of(media.begin(), media.end(), [&](const QString &p) { return p.startsWith(QLatin1String(unused)); }))
            << unused << " in " << media.join(' ').toStdString();

    // The MovieBox track (CRLF, italics) with the cues 2 s later.
    PlayerChoiceModel *tracks = core->subtitleTracks();
    ASSERT_TRUE(waitUntil([&] { return tracks->rowCount() >= 1; }));
    const int movieBoxTrack = this->movieBoxTrack(core);
    ASSERT_GE(movieBoxTrack, 0);
    core->trigger(QStringLiteral("selectSubtitle"), movieBoxTrack);
    core->updateSubtitleStyle({{QStringLiteral("offsetMs"), offsetMs}});
    ASSERT_TRUE(waitUntil([&] { return !core->subtitles().cues().isEmpty(); }));

    // Every frame of the page draws the cue of the picture it shows, minus the offset: over 4 s
    // of the film and at least 21 frames (a loaded machine draws fewer a second).
    int checked = 0;
    int drawn = 0;
    QString shot;
    const qint64 until = core->position() + 4000;
    while ((core->position() < until || checked <= 20) && core->position() < 26000) {
        ASSERT_TRUE(test::waitForFrame(session->window));
        ASSERT_GE(core->pictureTime(), 0);
        const QString expected = cueAt(qint64(core->pictureTime()) - offsetMs);
        EXPECT_EQ(core->subtitleText(), expected) << core->pictureTime();
        ++checked;
        QQuickItem *text = item("subtitleText");
        if (!expected.isEmpty() && text && text->isVisible() && text->property("text").toString() == expected) {
            ++drawn;
            if (shot.isEmpty() && expected.contains(QLatin1Char('\n')) == false)
                shot = screenshot(session->window, "moviebox_player_subtitle");
        }
    }
    EXPECT_GT(checked, 20);
    EXPECT_GT(drawn, 0);
    EXPECT_FALSE(shot.isEmpty());

    // Back: the page leaves and the final position reaches the library.
    const qint64 before = core->position();
    closeWithBack();
    ASSERT_TRUE(waitUntil([&] { return storedPosition() >= before; }));
    EXPECT_LT(storedPosition(), before + 2000);
    EXPECT_TRUE(library->loaded());
}

TEST_F(MovieBoxPlayerPage, AtTheEndThePlayIconShowsAndTheControlsStay)
{
    PlayerCore *core = open({});
    ASSERT_TRUE(core);
    ASSERT_TRUE(waitUntil([&] { return core->isPlaying() && !core->isLoading() && core->position() > 1000; }, 60s));
    // The page's entrance over and the keys its own.
    QQuickItem *screen = test::waitSettledInWindow(session->window, [&] { return item("movieBoxPlayerScreen"); }, 10s);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *focused = session->window->activeFocusItem();
        return focused && (focused == screen || screen->isAncestorOf(focused));
    }));
    // Two steps on with the keys: some ten seconds before the end of the 30-second stream.
    QTest::keyClick(session->window.data(), Qt::Key_Right);
    QTest::keyClick(session->window.data(), Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return core->position() > 20000 && !core->isBuffering(); }, 20s));
    // The last ten seconds play in real time, slower on a loaded machine.
    ASSERT_TRUE(waitUntil([&] { return core->engine()->isCompleted(); }, 90s)) << core->position();

    EXPECT_FALSE(core->isPlaying());
    EXPECT_TRUE(core->showControls());
    // The controls come back as the stream ends.
    QQuickItem *playPause = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (playPause = shown(QStringLiteral("playPauseButton"))); }));
    EXPECT_EQ(playPause->property("icon").toString(), QStringLiteral("play_arrow"));
    // The pointer moves, and the controls are still there well after their hiding delay.
    wakeControls();
    test::waitPastTimers(std::chrono::milliseconds(PlayerCore::controlsHideMs + 1000));
    EXPECT_TRUE(core->showControls());
    EXPECT_TRUE(shown(QStringLiteral("bottomBar")));
    EXPECT_FALSE(core->isPlaying());
    EXPECT_FALSE(screenshot(session->window, "moviebox_player_ended").isEmpty());

    // Space then plays the film again from its start.
    QTest::keyClick(session->window.data(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return core->isPlaying() && core->position() < 10000; }, 20s)) << core->position();
}

TEST_F(MovieBoxPlayerPage, AResumedStartSeeksThereAndShowsTheNotice)
{
    PlayerCore *core = open({{QStringLiteral("startPositionMs"), 12000}}, true);
    ASSERT_TRUE(core);
    ASSERT_TRUE(waitUntil([&] { return core->isPlaying() && core->position() >= 12000; }, 60s));
    EXPECT_LT(core->position(), 16000);
    // The notice is set once the engine says the seek landed, which may come after the position.
    ASSERT_TRUE(waitUntil([&] { return core->resumePositionMs() == 12000; })) << core->resumePositionMs();
    QQuickItem *notice = item("resumeNotice");
    ASSERT_TRUE(notice);
    ASSERT_TRUE(waitUntil([&] { return notice->opacity() == 1.0; }));
    EXPECT_EQ(item("resumeText")->property("text").toString(), "Resuming from 00:12");
    EXPECT_FALSE(screenshot(session->window, "moviebox_player_resumed").isEmpty());
    // It hides itself after its delay.
    ASSERT_TRUE(waitUntil([&] { return !notice->isVisible(); }, 8s));
    // Ticks follow the position from the resume point on.
    ASSERT_TRUE(waitUntil([&] { return storedPosition() > 12000 + PlayerCore::progressStepMs; }, 20s));
    closeWithBack();
    EXPECT_GT(storedPosition(), 17000);
}

TEST_F(MovieBoxPlayerPage, TheSkipPromptSitsInsideTheSafeAreaInTheReadableTextColour)
{
    // The stand-in's film has an intro from 1 s to 9 s.
    PlayerCore *core = open({});
    ASSERT_TRUE(core);
    QQuickItem *prompt = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        prompt = item("introSkipPrompt");
        return prompt && prompt->isVisible() && prompt->property("active").toBool() && prompt->opacity() == 1.0;
    }, 60s)) << core->position();
    const QRectF box = prompt->mapRectToScene(QRectF(0, 0, prompt->width(), prompt->height()));
    const QRectF safe = QRectF(0, 0, session->window->width(), session->window->height()).adjusted(32, 32, -32, -32);
    EXPECT_TRUE(safe.contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    QQuickItem *button = item("skipButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->property("text").toString(), "Skip Intro");
    auto *label = button->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->property("color").value<QColor>().rgba(), AppTheme::instance().textPrimary().rgba());
    EXPECT_FALSE(screenshot(session->window, "moviebox_player_skip_prompt").isEmpty());
}

TEST_F(MovieBoxPlayerPage, TheDrawerPicksTheTrackAndAStyleEditShowsAtOnceAndSurvivesARestart)
{
    PlayerCore *core = open({});
    ASSERT_TRUE(core);
    ASSERT_TRUE(waitUntil([&] { return core->isPlaying() && core->position() > 1000; }, 60s));
    wakeControls();
    ASSERT_TRUE(test::waitSettledInWindow(session->window, [&] { return shown("bottomBar"); }, 10s));
    EXPECT_FALSE(screenshot(session->window, "moviebox_player_overlay").isEmpty());

    // The MovieBox track, picked on the drawer's subtitles page.
    ASSERT_TRUE(waitUntil([&] { return movieBoxTrack(core) >= 0; }));
    click("settingsButton");
    ASSERT_TRUE(test::waitSettledInWindow(session->window, [&] { return shown("settingsMainPage"); }, 10s));
    EXPECT_FALSE(screenshot(session->window, "moviebox_player_drawer_main").isEmpty());
    click("settingsRow_subtitles");
    click(QStringLiteral("subtitleTrack_%1").arg(movieBoxTrack(core)));
    ASSERT_TRUE(waitUntil([&] { return core->selectedSubtitleIndex() == movieBoxTrack(core); }));
    EXPECT_FALSE(core->isSettingsOpen());

    // Three steps up on the style page: the cue on the picture grows with each.
    click("settingsButton");
    click("settingsRow_subtitles");
    click("customizeSubtitlesRow");
    ASSERT_TRUE(waitUntil([&] { return shown("fontSizeSlider"); }));
    const double size = core->subtitleFontSize();
    for (int step = 1; step <= 3; ++step) {
        QQuickItem *plus = findItem(shown("fontSizeSlider"), QStringLiteral("sliderPlus"));
        ASSERT_TRUE(plus);
        const QPoint at = plus->mapToScene(QPointF(plus->width() / 2, plus->height() / 2)).toPoint();
        QTest::mouseClick(session->window.data(), Qt::LeftButton, {}, at);
        EXPECT_EQ(core->subtitleFontSize(), size + step);
        EXPECT_EQ(item("subtitleText")->property("font").value<QFont>().pixelSize(), qRound((size + step) * 1.25));
    }
    EXPECT_TRUE(core->isSettingsOpen());
    ASSERT_TRUE(waitUntil([&] { return shown("subtitleText") != nullptr; }, 5s));
    EXPECT_FALSE(screenshot(session->window, "moviebox_player_drawer_style").isEmpty());

    // Escape closes the drawer first, then the page.
    QTest::keyClick(session->window.data(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !core->isSettingsOpen(); }));
    EXPECT_TRUE(item("movieBoxPlayerScreen"));
    closeWithBack();

    restart();
    core = open({});
    ASSERT_TRUE(core);
    EXPECT_TRUE(waitUntil([&] { return core->subtitleFontSize() == size + 3; }));
}

TEST_F(MovieBoxPlayerPage, ServerThreeTakesTheTitleOverAndThePageWritesNoFinalProgress)
{
    PlayerCore *core = open({});
    ASSERT_TRUE(core);
    ASSERT_TRUE(waitUntil([&] { return core->isPlaying() && core->position() > 1500; }, 60s));
    const qint64 before = storedPosition();
    // The controls may have hidden while it started on a loaded machine: the pointer brings them back.
    wakeControls();
    ASSERT_TRUE(test::waitSettledInWindow(session->window, [&] { return shown("bottomBar"); }, 10s));
    click("settingsButton");
    ASSERT_TRUE(waitUntil([&] { return shown("enginePill_varavir"); }));
    click("enginePill_moviebox"); // this player's own: nothing
    EXPECT_TRUE(core->isSettingsOpen());
    const qint64 position = core->position();
    const QPointer<PlayerCore> left = core;
    click("enginePill_varavir");

    auto *top = qobject_cast<RoutePage *>(AppRouter::instance().topPage());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->name(), QLatin1String("varavir_player"));
    const QVariantMap handed = top->extra().toMap();
    EXPECT_NEAR(double(handed.value("startPositionMs").toLongLong()), double(position), 1000.0);
    EXPECT_EQ(handed.value("mediaId").toInt(), filmId);
    EXPECT_EQ(handed.value("title").toString(), QLatin1String("Fight Club"));
    EXPECT_TRUE(handed.value("streamUrl").toString().contains(QLatin1String("/media/hls/master.m3u8")));
    EXPECT_EQ(AppRouter::instance().rootDepth(), 1);
    // Once the page's core is gone and the library has handled all it was sent, a final report
    // would have been written.
    ASSERT_TRUE(waitUntil([&] { return !item("movieBoxPlayerScreen") && !left; }));
    ASSERT_TRUE(waitUntil([&] { return library->runningHandlers() == 0; }));
    EXPECT_EQ(storedPosition(), before);
}
