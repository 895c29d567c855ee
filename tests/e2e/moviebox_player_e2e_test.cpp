// The MovieBox player page in the real application, on a virtual display with the real video
// engine, against the stand-in backend: "/moviebox-player" looks the streams up (the status
// line meanwhile), plays the stand-in's HLS stream past 2 seconds, draws the cues of its SRT
// track at the position minus a +2 s offset, resumes a later start with its notice, and each
// close reaches the application's one library state machine with the position. Through the
// overlay's drawer: a track is picked, a style edit shows at once and is there after a
// restart, and Server 3 takes the title over without a final report from this page.

#include "core/api/app_directory.h"
#include "core/constants/dot_env.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/quick_items.h"
#include "core/storage/box.h"
#include "features/library/presentation/library_bloc.h"
#include "features/player/presentation/core/player_core.h"
#include "program/startup.h"
#include "support/test_support.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::await;
using velmora::test::findItem;
using velmora::test::findItemWhere;
using velmora::test::waitUntil;

namespace {

constexpr int filmId = 550;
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

QString screenshot(QQuickWindow *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("VELMORA_BINARY_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    const QImage image = window->grabWindow();
    return !image.isNull() && image.save(path) ? path : QString();
}

class MovieBoxPlayerPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { backend = new test::StandInBackend; }
    static void TearDownTestSuite()
    {
        delete backend;
        backend = nullptr;
    }
    void SetUp() override { start(); }
    void TearDown() override { stop(); }
    void start()
    {
        qputenv("VELMORA_ENV_FILE", backend->envFile().toUtf8());
        AppRouter::instance().reset();
        session = await(startVelmora(), 60s);
        ASSERT_TRUE(session && session->window);
        ASSERT_TRUE(waitUntil([&] { return session->windowPrepared && session->window->isExposed(); }));
        library = sl.get<LibraryBloc>();
        // What the player chooser does before it opens a player.
        MediaListModel film;
        film.id = filmId;
        film.title = QStringLiteral("Fight Club");
        film.mediaType = QStringLiteral("movie");
        library->add(LibraryPlaybackStarted{film});
        ASSERT_TRUE(waitUntil([&] { return library->runningHandlers() == 0; }));
    }
    // The application closes as at exit; the home and its boxes stay.
    void stop()
    {
        library.reset();
        session.reset();
        await(BoxStore::closeAll());
        sl.reset();
        DotEnv::reset();
        AppDirectory::reset();
        AppRouter::instance().reset();
    }

    // By the route's path, or by its name as another player hands over to it.
    PlayerCore *open(QVariantMap extra, bool byName = false)
    {
        extra.insert(QStringLiteral("mediaId"), filmId);
        extra.insert(QStringLiteral("mediaType"), QStringLiteral("movie"));
        extra.insert(QStringLiteral("title"), QStringLiteral("Fight Club"));
        extra.insert(QStringLiteral("year"), QStringLiteral("1999"));
        if (byName)
            AppRouter::instance().pushNamed(QStringLiteral("moviebox_player"), {}, extra);
        else
            AppRouter::instance().push(QStringLiteral("/moviebox-player"), extra);
        if (!waitUntil([&] { return item("movieBoxPlayerScreen"); }))
            return nullptr;
        return item("movieBoxPlayerScreen")->property("core").value<PlayerCore *>();
    }
    QQuickItem *item(const QString &name) { return findItem(session->window->contentItem(), name); }
    // The one of that name on screen (the drawer builds all its pages and shows one).
    QQuickItem *shown(const QString &name)
    {
        return findItemWhere(session->window->contentItem(), name, "visible", true);
    }
    void click(const QString &name)
    {
        QQuickItem *target = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (target = shown(name)); })) << name.toStdString();
        QTest::qWait(300); // the drawer's slide and the pages' cross-fade
        const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(session->window.data(), Qt::LeftButton, {}, at);
    }
    int movieBoxTrack(PlayerCore *core)
    {
        for (int row = 0; row < core->subtitleTracks()->rowCount(); ++row)
            if (core->subtitles().tracks().at(row).url.endsWith(QLatin1String("moviebox_en.srt")))
                return row;
        return -1;
    }
    // What the library store holds (ticks write without reloading the library's lists).
    qint64 storedPosition()
    {
        return BoxStore::box(QString::fromLatin1(LibraryRepository::boxName))
            ->get(BoxKey(filmId))
            .value(QStringLiteral("last_position_ms"))
            .toInt();
    }
    void closeWithBack()
    {
        QTest::keyClick(session->window.data(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return AppRouter::instance().rootDepth() == 0; }));
        ASSERT_TRUE(waitUntil([&] { return !item("movieBoxPlayerScreen"); }));
    }

    static test::StandInBackend *backend;
    test::TemporaryHome home;
    std::unique_ptr<VelmoraSession> session;
    std::shared_ptr<LibraryBloc> library;
};

test::StandInBackend *MovieBoxPlayerPage::backend = nullptr;

} // namespace

TEST_F(MovieBoxPlayerPage, PlaysTheStandInStreamWithItsSubtitlesAndReportsThePosition)
{
    // A slow lookup shows the status line.
    backend->setFault(QStringLiteral("/moviebox/api/moviebox/streams"), 0, 1500);
    PlayerCore *core = open({});
    ASSERT_TRUE(core);
    ASSERT_TRUE(waitUntil([&] { return item("statusLine") && item("statusLine")->isVisible(); }));
    EXPECT_EQ(item("statusLine")->property("text").toString(), QString::fromUtf8("Fetching Server 1 streams\u2026"));
    QTest::qWait(500); // the page's entrance
    EXPECT_FALSE(screenshot(session->window, "moviebox_player_resolving").isEmpty());
    backend->clearFaults();

    // The original-audio HLS source comes first with the default preference, and plays.
    ASSERT_TRUE(waitUntil([&] { return core->position() > 2000; }, 60s)) << core->streamUrl().toStdString();
    EXPECT_TRUE(core->streamUrl().contains(QLatin1String("/media/hls/master.m3u8")));
    EXPECT_TRUE(core->isPlaying());
    EXPECT_GT(item("videoSurface")->property("renderedFrames").toInt(), 0);
    EXPECT_NEAR(double(core->duration()), 30000.0, 1500.0);

    // The MovieBox track (CRLF, italics) with the cues 2 s later.
    PlayerChoiceModel *tracks = core->subtitleTracks();
    ASSERT_TRUE(waitUntil([&] { return tracks->rowCount() >= 1; }));
    const int movieBoxTrack = this->movieBoxTrack(core);
    ASSERT_GE(movieBoxTrack, 0);
    core->trigger(QStringLiteral("selectSubtitle"), movieBoxTrack);
    core->updateSubtitleStyle({{QStringLiteral("offsetMs"), offsetMs}});
    ASSERT_TRUE(waitUntil([&] { return !core->subtitles().cues().isEmpty(); }));

    // Every refresh of the page draws the cue of the position it shows, minus the offset.
    int checked = 0;
    int drawn = 0;
    QString shot;
    const qint64 until = core->position() + 4000;
    while (core->position() < until && core->position() < 26000) {
        QTest::qWait(60);
        const QString expected = cueAt(core->position() - offsetMs);
        EXPECT_EQ(core->subtitleText(), expected) << core->position();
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

TEST_F(MovieBoxPlayerPage, AResumedStartSeeksThereAndShowsTheNotice)
{
    PlayerCore *core = open({{QStringLiteral("startPositionMs"), 12000}}, true);
    ASSERT_TRUE(core);
    ASSERT_TRUE(waitUntil([&] { return core->isPlaying() && core->position() >= 12000; }, 60s));
    EXPECT_LT(core->position(), 16000);
    EXPECT_EQ(core->resumePositionMs(), 12000);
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

TEST_F(MovieBoxPlayerPage, TheDrawerPicksTheTrackAndAStyleEditShowsAtOnceAndSurvivesARestart)
{
    PlayerCore *core = open({});
    ASSERT_TRUE(core);
    ASSERT_TRUE(waitUntil([&] { return core->isPlaying() && core->position() > 1000; }, 60s));
    QTest::mouseMove(session->window.data(), QPoint(300, 300));
    ASSERT_TRUE(waitUntil([&] { return shown("bottomBar"); }));
    QTest::qWait(400);
    EXPECT_FALSE(screenshot(session->window, "moviebox_player_overlay").isEmpty());

    // The MovieBox track, picked on the drawer's subtitles page.
    ASSERT_TRUE(waitUntil([&] { return movieBoxTrack(core) >= 0; }));
    click("settingsButton");
    ASSERT_TRUE(waitUntil([&] { return shown("settingsMainPage"); }));
    QTest::qWait(400);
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

    stop();
    start();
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
    click("settingsButton");
    ASSERT_TRUE(waitUntil([&] { return shown("enginePill_varavir"); }));
    click("enginePill_moviebox"); // this player's own: nothing
    EXPECT_TRUE(core->isSettingsOpen());
    const qint64 position = core->position();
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
    ASSERT_TRUE(waitUntil([&] { return !item("movieBoxPlayerScreen"); }));
    QTest::qWait(1500);
    EXPECT_EQ(storedPosition(), before);
}
