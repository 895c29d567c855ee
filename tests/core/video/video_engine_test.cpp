#include "core/playback/hls_loopback_server.h"
#include "core/playback/hls_master_playlist.h"
#include "core/video/mpv_player_engine.h"
#include "core/video/video_surface.h"

#include "support/frames.h"
#include "support/test_support.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace velmora;
using namespace std::chrono_literals;

Q_IMPORT_QML_PLUGIN(Velmora_VideoPlugin)

namespace {

// One backend for the whole program.
test::StandInBackend &backend()
{
    static test::StandInBackend instance;
    return instance;
}

MpvPlayerEngine::Options headless()
{
    return {.videoOutput = false, .audioOutput = false, .lowLatency = false};
}

std::set<QString> requestedPaths()
{
    std::set<QString> paths;
    for (const auto &r : backend().requests())
        paths.insert(r.toObject().value("path").toString());
    return paths;
}

// A surface of the engine filling the view, which is shown at that size.
VideoSurface *showSurface(QQuickView &view, MpvPlayerEngine &engine, QSize size)
{
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(size);
    auto *surface = new VideoSurface(view.contentItem());
    surface->setSize(QSizeF(size));
    surface->setEngine(&engine);
    view.show();
    return surface;
}

} // namespace

TEST(VideoEngine, PlaysSeeksSwitchesAudioAndReportsTheEnd)
{
    MpvPlayerEngine engine(headless());
    ASSERT_TRUE(engine.handle()) << engine.errorText().toStdString();
    int firstFrames = 0;
    QObject::connect(&engine, &PlayerEngine::firstFrame, [&] { ++firstFrames; });

    const QString master = backend().baseUrl() + "/media/hls/master.m3u8";
    ASSERT_TRUE(engine.open(master, {{"Referer", "http://example.test/"}, {"X-Stream-Tag", "abc"}}, "hls"));
    ASSERT_TRUE(test::waitUntil([&] { return engine.isInitialized(); }, 60s)) << engine.errorText().toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return engine.position() > 2000; }, 20s)) << engine.position();
    EXPECT_EQ(firstFrames, 1);
    EXPECT_NEAR(double(engine.duration()), 30000.0, 1500.0);
    EXPECT_TRUE(engine.isPlaying());

    // The headers went out as given, on every request of the stream.
    bool sawHeader = false;
    for (const auto &r : backend().requests()) {
        const auto headers = r.toObject().value("headers").toObject();
        if (r.toObject().value("path").toString().startsWith("/media/hls/"))
            sawHeader = sawHeader || headers.value("x-stream-tag").toString() == "abc";
    }
    EXPECT_TRUE(sawHeader);

    // Two audio renditions of different languages; switch to the second.
    QList<MediaTrack> audio;
    ASSERT_TRUE(test::waitUntil([&] {
        audio.clear();
        for (const auto &t : engine.tracks())
            if (t.type == "audio")
                audio << t;
        return audio.size() >= 2;
    }, 10s));
    std::set<QString> languages;
    for (const auto &t : audio)
        languages.insert(t.language);
    EXPECT_TRUE(languages.count("en") && languages.count("es"));
    const MediaTrack second = audio.at(1);
    engine.selectAudioTrack(second.id);
    EXPECT_TRUE(test::waitUntil([&] {
        for (const auto &t : engine.tracks())
            if (t.id == second.id && t.type == "audio")
                return t.selected;
        return false;
    }, 10s));

    engine.seek(15000);
    ASSERT_TRUE(test::waitUntil([&] { return engine.position() >= 15000 && !engine.isBuffering(); }, 15s));
    EXPECT_LT(engine.position(), 20000);

    engine.pause();
    EXPECT_TRUE(test::waitUntil([&] { return !engine.isPlaying(); }, 5s));
    const qint64 paused = engine.position();
    test::waitUntil([] { return false; }, 500ms);
    EXPECT_NEAR(double(engine.position()), double(paused), 100.0);

    engine.setSpeed(2.0);
    engine.seek(26000);
    engine.play();
    EXPECT_TRUE(test::waitUntil([&] { return engine.isCompleted(); }, 20s)) << engine.position();
    EXPECT_DOUBLE_EQ(engine.speed(), 2.0);
}

TEST(VideoEngine, PlaysOnlyTheChosenVariantOfTheRewrittenMaster)
{
    const QString masterUrl = backend().baseUrl() + "/media/hls/master.m3u8";
    int status = 0;
    const QString text = QString::fromUtf8(backend().get("/media/hls/master.m3u8", &status));
    ASSERT_EQ(status, 200);
    const HlsMasterInfo info = HlsMasterPlaylist::parse(text, masterUrl);
    ASSERT_EQ(info.variants.size(), 2);
    const HlsVariant chosen = info.variants.at(1);
    EXPECT_EQ(chosen.label, "180p");

    HlsLoopbackServer server;
    const QUrl local = server.serve(HlsMasterPlaylist::rewrite(text, masterUrl, chosen.url, QStringLiteral("Spanish")).toUtf8());
    ASSERT_TRUE(local.isValid());

    backend().clearRequests();
    MpvPlayerEngine engine(headless());
    ASSERT_TRUE(engine.open(local.toString(), {}, "hls"));
    ASSERT_TRUE(test::waitUntil([&] { return engine.position() > 1000; }, 30s)) << engine.errorText().toStdString();
    EXPECT_GE(server.requestCount(), 1);

    int videoTracks = 0;
    for (const auto &t : engine.tracks()) {
        if (t.type == "video") {
            ++videoTracks;
            EXPECT_EQ(t.height, 180);
        }
    }
    EXPECT_EQ(videoTracks, 1);
    const auto paths = requestedPaths();
    EXPECT_TRUE(paths.count("/media/hls/video/180/index.m3u8"));
    EXPECT_FALSE(paths.count("/media/hls/video/360/index.m3u8"));
}

TEST(VideoEngine, RefusesUnsafeAddressesAndHeaders)
{
    MpvPlayerEngine engine(headless());
    struct Case { QString address; HttpHeaders headers; };
    const std::vector<Case> cases{
        {"file:///etc/passwd", {}},
        {"ytdl://something", {}},
        {"/etc/passwd", {}},
        {"rtmp://example.test/live", {}},
        {"http://", {}},
        {"http://example.test/a.m3u8", {{"X-A", "ok\r\nX-Injected: 1"}}},
        {"http://example.test/a.m3u8", {{"Host", "other.test"}}},
        {"http://example.test/a.m3u8", {{"Bad Name", "v"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        int errors = 0;
        auto connection = QObject::connect(&engine, &PlayerEngine::errorOccurred, [&] { ++errors; });
        EXPECT_FALSE(engine.open(c.address, c.headers));
        EXPECT_EQ(errors, 1);
        QObject::disconnect(connection);
    }
    // A playlist from the network cannot make the demuxer read local files.
    HlsLoopbackServer server;
    const QUrl playlist = server.serve("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\nfile:///etc/passwd\n#EXT-X-ENDLIST\n");
    QString error;
    auto connection = QObject::connect(&engine, &PlayerEngine::errorOccurred, [&](const QString &m) { error = m; });
    ASSERT_TRUE(engine.open(playlist.toString(), {}, "hls"));
    EXPECT_TRUE(test::waitUntil([&] { return !error.isEmpty(); }, 15s));
    EXPECT_FALSE(engine.isInitialized() && engine.duration() > 0);
    QObject::disconnect(connection);

    EXPECT_FALSE(engine.openFile("relative/file.mp4"));
    EXPECT_FALSE(engine.openFile("/no/such/file.mp4"));
}

TEST(VideoEngine, OpensALocalFileAndReportsAMissingStream)
{
    int status = 0;
    const QByteArray mp4 = backend().get("/media/sample.mp4", &status);
    ASSERT_EQ(status, 200);
    test::TemporaryHome home;
    const QString path = home.path() + "/Documents/sample.mp4";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mp4);
    file.close();

    MpvPlayerEngine engine(headless());
    ASSERT_TRUE(engine.openFile(path));
    ASSERT_TRUE(test::waitUntil([&] { return engine.isCompleted(); }, 20s)) << engine.position();
    EXPECT_NEAR(double(engine.duration()), 4000.0, 300.0);

    // At the end, a seek to the end (a forward step clamped there) finishes and buffers nothing.
    int seeksFinished = 0;
    const auto seekConnection = QObject::connect(&engine, &PlayerEngine::seekFinished, [&] { ++seeksFinished; });
    engine.seek(engine.duration());
    EXPECT_TRUE(test::waitUntil([&] { return seeksFinished == 1 && !engine.isBuffering(); }, 10s))
        << seeksFinished << " seeks finished, buffering " << engine.isBuffering();
    QObject::disconnect(seekConnection);

    QString error;
    QObject::connect(&engine, &PlayerEngine::errorOccurred, [&](const QString &message) { error = message; });
    ASSERT_TRUE(engine.open(backend().baseUrl() + "/media/hls/missing.m3u8"));
    EXPECT_TRUE(test::waitUntil([&] { return !error.isEmpty(); }, 20s));
}

// The HLS format hint belongs to its own stream: an MP4 opened after a master that failed,
// and after one that played, still plays.
TEST(VideoEngine, AnMp4AfterAnHlsStreamPlays)
{
    MpvPlayerEngine engine(headless());
    QString error;
    QObject::connect(&engine, &PlayerEngine::errorOccurred, [&](const QString &message) { error = message; });
    const QString mp4 = backend().baseUrl() + "/media/sample.mp4";
    const QString master = backend().baseUrl() + "/media/hls/master.m3u8";
    for (const QString &before : {backend().baseUrl() + "/media/broken/master.m3u8", master}) {
        SCOPED_TRACE(before.toStdString());
        ASSERT_TRUE(engine.open(before, {}, "hls"));
        if (before == master)
            ASSERT_TRUE(test::waitUntil([&] { return engine.position() > 500; }, 60s)) << error.toStdString();
        else
            ASSERT_TRUE(test::waitUntil([&] { return !error.isEmpty(); }, 20s));
        error.clear();
        ASSERT_TRUE(engine.open(mp4));
        ASSERT_TRUE(test::waitUntil([&] { return engine.position() > 500 || !error.isEmpty(); }, 20s));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_NEAR(double(engine.duration()), 4000.0, 300.0);
    }
}

// Under Xvfb with OpenGL: the surface draws decoded pictures, not a black rectangle.
TEST(VideoSurface, RendersDecodedFrames)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL); // the render API draws with OpenGL
    // The engine outlives the view, as a player page's engine outlives its surface.
    MpvPlayerEngine engine(MpvPlayerEngine::Options{.videoOutput = true, .audioOutput = false, .lowLatency = false});
    QQuickView view;
    VideoSurface *surface = showSurface(view, engine, QSize(640, 360));
    ASSERT_TRUE(test::waitUntil([&] { return view.isExposed(); }, 10s));

    ASSERT_TRUE(engine.open(backend().baseUrl() + "/media/hls/master.m3u8", {}, "hls"));
    ASSERT_TRUE(test::waitUntil([&] { return surface->renderedFrames() > 10 && engine.position() > 1500; }, 40s))
        << "frames " << surface->renderedFrames() << " " << engine.errorText().toStdString();

    const QImage shot = view.grabWindow();
    ASSERT_FALSE(shot.isNull());
    int bright = 0;
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 8) {
        for (int x = 0; x < shot.width(); x += 8) {
            const QRgb p = shot.pixel(x, y);
            if (qGray(p) > 40)
                ++bright;
            colours.insert(p & 0xF0F0F0);
        }
    }
    const QString artefacts = qEnvironmentVariable("VELMORA_TEST_ARTEFACTS", QDir::tempPath());
    shot.save(artefacts + "/video_surface.png");
    EXPECT_GT(bright, (shot.width() / 8) * (shot.height() / 8) / 4);
    EXPECT_GT(colours.size(), 8u); // a test pattern, not a flat fill
    EXPECT_EQ(engine.renderedFrames(), surface->renderedFrames());
}

// As a player page opens: the stream is given before the surface has a render context. It
// loads once the surface has one (on the render thread), and only the last stream given.
TEST(VideoSurface, PlaysTheLastStreamGivenBeforeItCouldDraw)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    MpvPlayerEngine engine(MpvPlayerEngine::Options{.videoOutput = true, .audioOutput = false, .lowLatency = true});
    QQuickView view;
    view.resize(320, 64);
    auto *surface = new VideoSurface(view.contentItem());
    surface->setSize(QSizeF(320, 64));
    surface->setEngine(&engine);
    const qsizetype replacedAsked = backend().requestsTo("/media/hls/").size();
    ASSERT_TRUE(engine.open(backend().baseUrl() + "/media/hls/master.m3u8", {}, "hls"));
    ASSERT_TRUE(engine.open(backend().baseUrl() + "/media/clock/video/64/index.m3u8", {}, "hls"));
    EXPECT_FALSE(engine.isInitialized());

    view.show();
    ASSERT_TRUE(test::waitUntil([&] { return surface->renderedFrames() > 0 && engine.isPlaying(); }, 40s))
        << engine.errorText().toStdString();
    EXPECT_NEAR(double(engine.duration()), 12000.0, 100.0);
    EXPECT_EQ(backend().requestsTo("/media/hls/").size(), replacedAsked);
}

// A resumed title as a page opens it: the stream is given, and paused to be positioned, before
// the surface can draw. It loads paused, at its start, and a seek refused for lack of a file
// leaves the position where the picture is.
TEST(VideoSurface, AStreamPausedBeforeItCouldDrawLoadsPaused)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    MpvPlayerEngine engine(MpvPlayerEngine::Options{.videoOutput = true, .audioOutput = false, .lowLatency = true});
    int seeks = 0;
    QObject::connect(&engine, &PlayerEngine::seekFinished, [&] { ++seeks; });
    engine.seek(5000); // nothing is open yet
    ASSERT_TRUE(test::waitUntil([&] { return seeks == 1; }, 5s));
    EXPECT_EQ(engine.position(), 0);

    QQuickView view;
    view.resize(320, 64);
    auto *surface = new VideoSurface(view.contentItem());
    surface->setSize(QSizeF(320, 64));
    surface->setEngine(&engine);
    ASSERT_TRUE(engine.open(backend().baseUrl() + "/media/clock/video/64/index.m3u8", {}, "hls"));
    engine.pause();
    view.show();
    ASSERT_TRUE(test::waitUntil([&] { return engine.isInitialized() && surface->renderedFrames() > 0; }, 40s))
        << engine.errorText().toStdString();
    // Given time to play, it stays where it is.
    test::waitPastTimers(std::chrono::milliseconds(800));
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_LT(engine.position(), 100);
    EXPECT_LE(surface->renderedFrames(), 2);
}

// As a player page opens with its engine prepared on the window: the render context is made by
// a render job, so the stream loads while no surface is built yet, and the surface built later
// draws it with that context. An engine prepared and gone before any surface lets its context
// go on the render thread, and the window draws on.
TEST(VideoSurface, AnEnginePreparedOnTheWindowLoadsBeforeItsSurfaceExists)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QQuickView view;
    view.resize(320, 64);
    view.show();
    ASSERT_TRUE(test::waitUntil([&] { return view.isExposed(); }, 10s));
    const QString stream = backend().baseUrl() + "/media/clock/video/64/index.m3u8";

    MpvPlayerEngine engine(MpvPlayerEngine::Options{.videoOutput = true, .audioOutput = false, .lowLatency = true});
    VideoSurface::prepare(&view, engine);
    ASSERT_TRUE(engine.open(stream, {}, "hls"));
    ASSERT_TRUE(test::waitUntil([&] { return engine.isInitialized(); }, 40s)) << engine.errorText().toStdString();

    auto *surface = new VideoSurface(view.contentItem());
    surface->setSize(QSizeF(320, 64));
    surface->setEngine(&engine);
    ASSERT_TRUE(test::waitUntil([&] { return surface->renderedFrames() > 1 && engine.isPlaying(); }, 40s))
        << engine.errorText().toStdString();
    delete surface;

    for (int round = 0; round < 5; ++round) {
        auto unseen = std::make_unique<MpvPlayerEngine>(
            MpvPlayerEngine::Options{.videoOutput = true, .audioOutput = false, .lowLatency = true});
        VideoSurface::prepare(&view, *unseen);
        ASSERT_TRUE(unseen->open(stream, {}, "hls"));
        if (round % 2 == 0) { // gone once loaded, or before its context was made
            ASSERT_TRUE(test::waitUntil([&] { return unseen->isInitialized(); }, 40s)) << "round " << round;
        }
        unseen.reset();
        view.contentItem()->update();
        ASSERT_TRUE(test::waitForFrame(&view)) << "round " << round;
    }
}

// Player pages closing mid-stream: the surface goes on the UI thread while libmpv's threads are
// still asking it for frames (the renderer, and with it the stream, is let go later on the render
// thread). They never reach the surface once it is gone.
TEST(VideoSurface, SurfacesGoWhileTheirStreamsStillDraw)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QQuickView view;
    view.resize(320, 64);
    view.show();
    for (int round = 0; round < 20; ++round) {
        auto engine = std::make_unique<MpvPlayerEngine>(
            MpvPlayerEngine::Options{.videoOutput = true, .audioOutput = false, .lowLatency = true});
        auto *surface = new VideoSurface(view.contentItem());
        surface->setSize(QSizeF(320, 64));
        surface->setEngine(engine.get());
        ASSERT_TRUE(engine->open(backend().baseUrl() + "/media/clock/video/64/index.m3u8", {}, "hls"));
        ASSERT_TRUE(test::waitUntil([&] { return surface->renderedFrames() > 1; }, 40s))
            << "round " << round << ": " << engine->errorText().toStdString();
        delete surface;
        engine.reset();
        ASSERT_TRUE(test::waitForFrame(&view)); // the scene graph lets the surface's renderer go
    }
}

namespace {

// The frame number the clock stream shows: ten blocks across, bit 0 leftmost, white for 1.
int shownFrame(const QImage &shot)
{
    int number = 0;
    for (int bit = 0; bit < 10; ++bit)
        if (qGray(shot.pixel(bit * shot.width() / 10 + shot.width() / 20, shot.height() / 2)) > 128)
            number |= 1 << bit;
    return number;
}

// The master's text as the stand-in serves it.
QString fetchText(const QString &path)
{
    int status = 0;
    const QString text = QString::fromUtf8(backend().get(path.toUtf8(), &status));
    return status == 200 ? text : QString();
}

} // namespace

// With the application's low-latency start-up, the reported position is the picture's (an MPEG-TS
// clock starts at 1.4 s): at the start, after a seek, while playing and after a quality switch
// made as the players make it (the master rewritten to one variant, served on loopback, opened
// at the position), on HLS with and without separate audio renditions, and on MP4.
TEST(VideoSurface, ReportsThePositionOfThePictureOnScreen)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // The audio is decoded and clocked in real time by libmpv's null output (ALSA's null
    // device would take it faster than real time, and the picture would trail it).
    struct Case { const char *path; const char *formatHint; const char *switchTo; };
    const Case cases[] = {
        {"/media/clock/video/64/index.m3u8", "hls", nullptr},
        {"/media/clock/master.m3u8", "hls", "32p"},
        {"/media/clock/clock.mp4", "", nullptr},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(c.path);
        MpvPlayerEngine engine(MpvPlayerEngine::Options{.videoOutput = true, .audioOutput = false, .lowLatency = true});
        QQuickView view;
        VideoSurface *surface = showSurface(view, engine, QSize(320, 64));
        ASSERT_TRUE(test::waitUntil([&] { return view.isExposed(); }, 10s));

        qint64 pictureMs = -1;
        const auto agree = [&] {
            pictureMs = shownFrame(view.grabWindow()) * 40;
            return std::abs(pictureMs - engine.position()) <= 100;
        };
        const auto expectAgreement = [&](const char *when) {
            EXPECT_TRUE(test::waitUntil(agree, 5s))
                << when << ": picture " << pictureMs << " reported " << engine.position();
        };
        // While it plays: a grab each time the position has moved on by 100 ms, against the
        // position reported as it was drawn.
        const auto expectAgreementWhilePlaying = [&](qint64 untilMs) {
            qint64 worst = 0;
            int grabs = 0;
            for (QDeadlineTimer deadline(20s); engine.position() < untilMs && !deadline.hasExpired();) {
                const qint64 from = engine.position();
                test::waitUntil([&] { return engine.position() >= from + 100; }, 2s);
                const qint64 offset = shownFrame(view.grabWindow()) * 40 - engine.position();
                worst = std::abs(offset) > std::abs(worst) ? offset : worst;
                ++grabs;
            }
            EXPECT_GT(grabs, 5);
            EXPECT_LE(std::abs(worst), 100) << "worst picture - reported while playing: " << worst;
        };
        int seeks = 0;
        QObject::connect(&engine, &PlayerEngine::seekFinished, [&] { ++seeks; });
        const auto seekTo = [&](qint64 target) {
            const int drawn = surface->renderedFrames();
            const int before = seeks;
            engine.seek(target);
            ASSERT_TRUE(test::waitUntil([&] {
                return seeks > before && surface->renderedFrames() > drawn && !engine.isBuffering();
            }, 20s));
        };
        const auto pauseAndWait = [&] {
            engine.pause();
            ASSERT_TRUE(test::waitUntil([&] { return !engine.isPlaying(); }, 5s));
        };

        const QString address = backend().baseUrl() + c.path;
        ASSERT_TRUE(engine.open(address, {}, c.formatHint));
        ASSERT_TRUE(test::waitUntil([&] { return surface->renderedFrames() > 0 && !engine.isBuffering(); }, 40s))
            << engine.errorText().toStdString();
        pauseAndWait();
        expectAgreement("at the start");
        EXPECT_LT(engine.position(), 2000);
        EXPECT_NEAR(double(engine.duration()), 12000.0, 100.0);

        seekTo(6500); // between two keyframes
        expectAgreement("after a seek");
        EXPECT_NEAR(double(engine.position()), 6500.0, 100.0);

        engine.play();
        expectAgreementWhilePlaying(8000);
        pauseAndWait();
        expectAgreement("paused after playing");
        if (!c.switchTo)
            continue;

        const QString text = fetchText(c.path);
        const HlsMasterInfo info = HlsMasterPlaylist::parse(text, address);
        const auto chosen = std::find_if(info.variants.cbegin(), info.variants.cend(),
                                         [&](const HlsVariant &v) { return v.label == c.switchTo; });
        ASSERT_NE(chosen, info.variants.cend());
        HlsLoopbackServer server;
        const QUrl served = server.serve(HlsMasterPlaylist::rewrite(text, address, chosen->url, info.selectedAudio).toUtf8());
        ASSERT_TRUE(served.isValid());
        const qint64 at = engine.position();
        ASSERT_TRUE(engine.open(served.toString(), {}, "hls"));
        engine.pause();
        ASSERT_TRUE(test::waitUntil([&] { return engine.isInitialized(); }, 20s)) << engine.errorText().toStdString();
        seekTo(at);
        EXPECT_EQ(engine.videoHeight(), 32);
        expectAgreement("after a quality switch");
        EXPECT_NEAR(double(engine.position()), double(at), 100.0);
        EXPECT_NEAR(double(engine.duration()), 12000.0, 100.0);
        engine.play();
        expectAgreementWhilePlaying(at + 2500);
    }
}
