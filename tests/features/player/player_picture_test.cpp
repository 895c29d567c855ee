// The player page over the real video engine, on a virtual display with OpenGL, playing the
// stand-in's clock stream (every frame shows its number as ten blocks, 25 frames a second):
// while it plays, the subtitle on screen is the cue of the picture on screen.

#include "core/platform/keep_awake/screen_keep_awake.h"
#include "core/router/quick_items.h"
#include "core/video/mpv_player_engine.h"
#include "features/player/presentation/core/player_core.h"
#include "features/player/support/fake_stream_source.h"
#include "features/player/support/library_on_boxes.h"
#include "program/qml_modules.h"
#include "support/frames.h"
#include "support/screenshot.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;
using namespace std::chrono_literals;

namespace {

StandInBackend &backend()
{
    static StandInBackend instance;
    return instance;
}

// The frame number the clock shows in that part of the grab: ten blocks across, bit 0 leftmost.
int shownFrame(const QImage &shot, const QRect &picture)
{
    int number = 0;
    for (int bit = 0; bit < 10; ++bit) {
        const QPoint at(picture.x() + bit * picture.width() / 10 + picture.width() / 20, picture.y() + 8);
        if (qGray(shot.pixel(at)) > 128)
            number |= 1 << bit;
    }
    return number;
}

class PlayerPicture : public ::testing::Test, public LibraryOnBoxes {
protected:
    static constexpr const char *styleBox = "subtitle_style_box";

    void SetUp() override
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        importQmlModules();
        openLibrary({QString::fromLatin1(styleBox)});
        auto own = std::make_unique<FakeStreamSource>(); // the lookup: this test gives the stream
        source = own.get();
        PlayerEnvironment environment;
        environment.keepAwake = &keepAwake;
        environment.subtitleStyleBox = []() -> QCoro::Task<BoxPtr> { co_return BoxStore::box(QString::fromLatin1(styleBox)); };
        PlayerTitle title;
        title.mediaId = filmId;
        title.title = QStringLiteral("Clock");
        engine = std::make_shared<MpvPlayerEngine>(
            MpvPlayerEngine::Options{.videoOutput = true, .audioOutput = false, .lowLatency = true});
        core = std::make_unique<PlayerCore>(title, engine, *library, std::move(own), PlayerRules{}, std::move(environment));
        core->start();
    }
    void TearDown() override
    {
        delete page;
        window.reset();
        qml.reset();
        core.reset();
        closeLibrary();
    }

    // The main player's page over the core, in a window of that size.
    void show(QSize size)
    {
        qml = std::make_unique<QQmlEngine>();
        qml->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(qml.get());
        component.setData("import Velmora.Player\nPlayerView {}", QUrl(QStringLiteral("qrc:/test/Page.qml")));
        page = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{QStringLiteral("core"), QVariant::fromValue(core.get())}}));
        ASSERT_TRUE(page) << component.errorString().toStdString();
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        page->setParentItem(window->contentItem());
        page->setSize(size);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->isExposed(); }, 10s));
    }
    QQuickItem *item(const QString &name) const { return findItem(window->contentItem(), name); }

    // A track whose cues last 100 ms each and read their own start: "0", "100", ... "11900".
    PlayableStream clockWithSubtitles()
    {
        QFile file(dir.filePath(QStringLiteral("clock.srt")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const auto stamp = [](int ms) {
            return QStringLiteral("00:00:%1,%2").arg(ms / 1000, 2, 10, QLatin1Char('0')).arg(ms % 1000, 3, 10, QLatin1Char('0'));
        };
        for (int i = 0; i < 120; ++i)
            file.write(QStringLiteral("%1\n%2 --> %3\n%4\n\n").arg(i + 1).arg(stamp(i * 100), stamp(i * 100 + 99)).arg(i * 100).toUtf8());
        file.close();
        SubtitleSource track;
        track.id = QStringLiteral("clock");
        track.language = QStringLiteral("en");
        track.languageName = track.name = QStringLiteral("English");
        track.url = QStringLiteral("local:clock.srt");
        track.localFilePath = file.fileName();
        PlayableStream stream;
        stream.url = backend().baseUrl() + QStringLiteral("/media/clock/video/64/index.m3u8"); // no sound: real time
        stream.hls = true;
        stream.reloadCount = 1;
        stream.title = QStringLiteral("Clock");
        stream.subtitles = SubtitleSourceList{track};
        return stream;
    }

    FakeStreamSource *source = nullptr;
    ScreenKeepAwake keepAwake;
    std::shared_ptr<MpvPlayerEngine> engine;
    std::unique_ptr<PlayerCore> core;
    std::unique_ptr<QQmlEngine> qml;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *page = nullptr;
};

} // namespace

// The page refreshes its shown position at most every 250 ms; the cue drawn follows the frame.
TEST_F(PlayerPicture, WhilePlayingTheSubtitleIsTheCueOfThePictureOnScreen)
{
    ASSERT_NO_FATAL_FAILURE(show({640, 480}));
    source->emitReady(clockWithSubtitles());
    core->selectSubtitle(0);
    ASSERT_TRUE(waitUntil([&] { return core->subtitles().cues().size() == 120 && engine->isPlaying() && core->position() > 500; }, 40s))
        << engine->errorText().toStdString();
    QQuickItem *surface = item(QStringLiteral("videoSurface"));
    QQuickItem *text = item(QStringLiteral("subtitleText"));
    ASSERT_TRUE(surface && text);
    const QRect picture = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height())).toAlignedRect();

    // A grab each time the picture has moved on by about 100 ms; the cue shown with it runs
    // within 100 ms of it (the cue drawn is at most a frame older than the picture grabbed).
    // The grab draws the newest frame, which the page hears of only afterwards: the picture it
    // moved on past the frame after the one the page last drew (a busy machine draws seldom)
    // is not the cue's lag.
    qint64 worst = 0;
    int grabs = 0;
    for (QDeadlineTimer deadline(20s); engine->position() < 10500 && !deadline.hasExpired();) {
        const qint64 from = engine->position();
        waitUntil([&] { return engine->position() >= from + 100; }, 2s);
        const qint64 drawnMs = qint64(surface->property("frameTime").toDouble());
        const QImage shot = window->grabWindow();
        const qint64 pictureMs = shownFrame(shot, picture) * 40;
        const qint64 movedOn = std::max<qint64>(0, pictureMs - drawnMs - 40);
        bool isCue = false;
        const qint64 cueStart = text->property("text").toString().toLongLong(&isCue);
        ASSERT_TRUE(isCue) << "no cue at " << pictureMs;
        const qint64 offset = pictureMs < cueStart ? cueStart - pictureMs
                                                   : std::min<qint64>(0, cueStart + 99 - pictureMs + movedOn);
        worst = std::abs(offset) > std::abs(worst) ? offset : worst;
        ++grabs;
    }
    EXPECT_GT(grabs, 30);
    EXPECT_LE(std::abs(worst), 100) << "worst cue - picture while playing: " << worst;
    EXPECT_FALSE(screenshot(window.get(), QStringLiteral("player_clock_subtitle")).isEmpty());
}

// As a page opens a resumed title: its stream is known before the surface can draw, so the
// engine waits for the surface to open it. The title is positioned before it plays, and what
// plays once the notice shows is where the notice says.
TEST_F(PlayerPicture, AResumedStartPlaysFromWhereItsNoticeSays)
{
    qint64 playedBeforeTheSeek = 0;
    bool seekAsked = false;
    int drawnAtTheSeek = -1;
    QObject::connect(engine.get(), &PlayerEngine::positionChanged, [&] {
        if (!seekAsked && engine->isPlaying())
            playedBeforeTheSeek = std::max(playedBeforeTheSeek, engine->position());
    });
    QObject::connect(engine.get(), &PlayerEngine::durationChanged, [&] { seekAsked = seekAsked || engine->duration() > 0; });
    QObject::connect(engine.get(), &PlayerEngine::seekFinished, [&] { drawnAtTheSeek = engine->renderedFrames(); });
    PlayableStream stream = clockWithSubtitles();
    stream.startPositionMs = 6000;
    source->emitReady(stream);
    ASSERT_NO_FATAL_FAILURE(show({640, 480}));

    QQuickItem *notice = item(QStringLiteral("resumeNotice"));
    ASSERT_TRUE(notice);
    ASSERT_TRUE(waitUntil([&] { return notice->opacity() > 0 && engine->isPlaying() && !engine->isBuffering(); }, 40s))
        << engine->errorText().toStdString();
    EXPECT_EQ(item(QStringLiteral("resumeText"))->property("text").toString(), QStringLiteral("Resuming from 00:06"));
    EXPECT_LT(playedBeforeTheSeek, 500) << "the title played from its start before it was positioned";
    QQuickItem *surface = item(QStringLiteral("videoSurface"));
    const QRect picture = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height())).toAlignedRect();
    // The picture read is one drawn after the seek (the second: the first may have been under
    // way as the seek landed), not what the surface held before it.
    ASSERT_GE(drawnAtTheSeek, 0) << "the title was positioned";
    ASSERT_TRUE(waitUntil([&] { return engine->renderedFrames() >= drawnAtTheSeek + 2; }, 20s))
        << engine->renderedFrames() << " frames drawn, " << drawnAtTheSeek << " at the seek";
    const qint64 pictureMs = shownFrame(window->grabWindow(), picture) * 40;
    EXPECT_GE(pictureMs, 5900);
    EXPECT_LT(pictureMs, 8000);
}
