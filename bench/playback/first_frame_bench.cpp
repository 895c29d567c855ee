// Time from opening a local HLS stream to its first frame: the application's engine (Qt event
// loop, MpvPlayerEngine) beside a bare libmpv client with no Qt, on the same stream in the
// same run. Both decode without drawing (vo=null, ao=null) and stop at libmpv's
// playback-restart event, which follows the first decoded frame.
//
// On a display (run it under tests/core/storage/run_with_keyring.sh and
// tests/core/video/run_under_xvfb.sh) it also starts the application and times the MovieBox
// page: from pushing "/moviebox-player" (the stream lookup included, its cache emptied) to the
// first frame the page's video surface has drawn; and the door to playback for each of the
// three players: from ServerSelectorHelper::show with that player preferred (so no chooser) to
// the first frame drawn, beside the mpv command line's whole run to its first frame on the
// same stream (MpvCommandLine; skipped without the mpv program).

#include "core/api/api_client.h"
#include "core/api/response_cache.h"
#include "core/router/app_router.h"
#include "core/video/mpv_player_engine.h"
#include "features/player/presentation/server_selector/server_selector_helper.h"
#include "features/settings/data/settings_repository.h"
#include "program/startup.h"

#include <benchmark/benchmark.h>
#include <mpv/client.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <clocale>
#include <memory>
#include <stdexcept>

namespace {

QString g_stream;
QString g_envFile;
QString g_backend;
std::unique_ptr<velmora::VelmoraSession> g_session;

// A fault or a canned answer of the stand-in backend for `path`.
void setFault(const QJsonObject &fault)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(g_backend + QStringLiteral("/__control/faults")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = network.post(request, QJsonDocument(fault).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    delete reply;
}

void openBackend(QProcess &process, QTemporaryDir &dir)
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    process.start(QStringLiteral(VELMORA_STAND_IN_BINARY),
                  {"--port", QString::number(port), "--work-dir", dir.path(), "--env-out", dir.filePath(".env")});
    if (!process.waitForStarted())
        throw std::runtime_error("stand-in backend did not start");
    g_backend = QStringLiteral("http://127.0.0.1:%1").arg(port);
    g_stream = g_backend + QStringLiteral("/media/hls/master.m3u8");
    g_envFile = dir.filePath(".env");
    // The first request makes the media with ffmpeg; wait for it outside the measurements.
    QNetworkAccessManager network;
    for (int attempt = 0; attempt < 200; ++attempt) {
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(g_stream)));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        delete reply;
        if (status == 200)
            break;
        QThread::msleep(100);
        if (attempt == 199)
            throw std::runtime_error("stand-in backend gave no stream");
    }
    // Every player offered and no advertising before a start, as on a configured backend.
    QFile flags(QStringLiteral(VELMORA_ALL_PLAYERS_FLAGS));
    if (!flags.open(QIODevice::ReadOnly))
        throw std::runtime_error("no feature flags fixture");
    setFault({{"path", "/backend/api/app/feature-flags"}, {"status", 200}, {"body", QString::fromUtf8(flags.readAll())}});
}

void BareLibmpv(benchmark::State &state)
{
    std::setlocale(LC_NUMERIC, "C");
    const QByteArray url = g_stream.toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        mpv_handle *h = mpv_create();
        mpv_set_option_string(h, "config", "no");
        mpv_set_option_string(h, "vo", "null");
        mpv_set_option_string(h, "ao", "null");
        mpv_set_option_string(h, "hwdec", "auto-safe");
        mpv_initialize(h);
        state.ResumeTiming();
        const char *command[] = {"loadfile", url.constData(), "replace", nullptr};
        mpv_command(h, command);
        bool started = false;
        while (!started) {
            mpv_event *event = mpv_wait_event(h, 10);
            if (event->event_id == MPV_EVENT_PLAYBACK_RESTART)
                started = true;
            else if (event->event_id == MPV_EVENT_END_FILE || event->event_id == MPV_EVENT_NONE) {
                state.SkipWithError("no first frame");
                break;
            }
        }
        state.PauseTiming();
        mpv_terminate_destroy(h);
        state.ResumeTiming();
    }
}

void VelmoraEngine(benchmark::State &state)
{
    const bool lowLatency = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<velmora::MpvPlayerEngine>(
            velmora::MpvPlayerEngine::Options{.videoOutput = false, .audioOutput = false, .lowLatency = lowLatency});
        bool started = false;
        QObject::connect(engine.get(), &velmora::PlayerEngine::firstFrame, [&] { started = true; });
        QDeadlineTimer deadline(10000);
        state.ResumeTiming();
        engine->open(g_stream, {}, QStringLiteral("hls"));
        while (!started && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.PauseTiming();
        if (!started)
            state.SkipWithError("no first frame");
        engine.reset();
        state.ResumeTiming();
    }
}

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

void waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The iteration's time: from `timer`'s start until the page's video surface has drawn a frame.
void timeFirstDrawnFrame(benchmark::State &state, QQuickItem *content, const QElapsedTimer &timer)
{
    QQuickItem *surface = nullptr;
    waitFor([&] {
        surface = findItem(content, QStringLiteral("videoSurface"));
        return surface && surface->property("renderedFrames").toInt() > 0;
    }, 60000);
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    if (!surface || surface->property("renderedFrames").toInt() == 0)
        state.SkipWithError("no first frame");
}

// Back from the player page: until it has gone, and a short settling pause after.
void closePlayer(QQuickItem *content, const QString &screen)
{
    velmora::AppRouter::instance().pop();
    waitFor([&] { return !findItem(content, screen); }, 5000);
    waitFor([] { return false; }, 300);
}

void MovieBoxPage(benchmark::State &state)
{
    if (!g_session) {
        state.SkipWithError("needs a display and the keyring session");
        return;
    }
    velmora::AppRouter &router = velmora::AppRouter::instance();
    const QVariantMap title{{"mediaId", 550}, {"mediaType", "movie"}, {"title", "Fight Club"}, {"year", "1999"}};
    QQuickItem *content = g_session->window->contentItem();
    for (auto _ : state) {
        velmora::ApiClient::cacheOptions().store->clear();
        QElapsedTimer timer;
        timer.start();
        router.push(QStringLiteral("/moviebox-player"), title);
        timeFirstDrawnFrame(state, content, timer);
        closePlayer(content, QStringLiteral("movieBoxPlayerScreen"));
    }
}

// The three players as the preferred-player setting names them, in the chooser's order.
const char *const preferredPlayers[] = {"Native Player", "Server 2", "Server 3"};
const char *const playerScreens[] = {"movieBoxPlayerScreen", "videoPlayerScreen", "varavirPlayerScreen"};

void StartToFirstFrame(benchmark::State &state)
{
    if (!g_session) {
        state.SkipWithError("needs a display and the keyring session");
        return;
    }
    const int player = int(state.range(0));
    bool saved = false;
    auto save = [&]() -> QCoro::Task<> {
        co_await velmora::SettingsRepository().savePreferredServer(QString::fromLatin1(preferredPlayers[player]));
        saved = true;
    };
    auto saving = save();
    waitFor([&] { return saved; }, 5000);
    // The main player starts on the first scraper server that answers: the HLS one, here.
    setFault({{"path", "/qorbi/sources/2"}, {"status", 0}, {"delayMs", 3000}});
    velmora::MediaListModel film;
    film.id = 550;
    film.title = QStringLiteral("Fight Club");
    film.mediaType = QStringLiteral("movie");
    film.releaseDate = QStringLiteral("1999-10-15");
    QQuickItem *content = g_session->window->contentItem();
    for (auto _ : state) {
        velmora::ApiClient::cacheOptions().store->clear();
        QElapsedTimer timer;
        timer.start();
        velmora::ServerSelectorHelper::show(g_session->root, film, std::nullopt, std::nullopt,
                                            velmora::ServerSelectorHelper::Resume::StartOver);
        timeFirstDrawnFrame(state, content, timer);
        closePlayer(content, QString::fromLatin1(playerScreens[player]));
    }
    setFault({{"path", "/qorbi/sources/2"}, {"status", 0}, {"delayMs", 0}});
}

// The yardstick: the mpv program's whole run, process start included, to its first frame.
void MpvCommandLine(benchmark::State &state)
{
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty()) {
        state.SkipWithError("the mpv program is not installed");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        process.start(mpv, {"--no-config", "--vo=null", "--ao=null", "--frames=1", g_stream});
        if (!process.waitForFinished(20000) || process.exitCode() != 0)
            state.SkipWithError("mpv did not reach its first frame");
    }
}

void startApplication()
{
    qputenv("VELMORA_ENV_FILE", g_envFile.toUtf8());
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
        try {
            g_session = co_await velmora::startVelmora();
        } catch (const std::exception &error) {
            std::fprintf(stderr, "start-up failed: %s\n", error.what());
        }
        done = true;
    };
    auto running = run();
    waitFor([&] { return done && g_session && g_session->windowPrepared && g_session->window && g_session->window->isExposed(); }, 60000);
}

} // namespace

BENCHMARK(MovieBoxPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(StartToFirstFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(MpvCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BareLibmpv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(VelmoraEngine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char **argv)
{
    // A display draws the page; without one only the engines are measured.
    const bool display = qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("xcb");
    if (!display)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The sound card of the player tests, which plays into nothing: without one the engine
    // drops the audio tracks.
    if (qEnvironmentVariableIsEmpty("ALSA_CONFIG_PATH"))
        qputenv("ALSA_CONFIG_PATH", VELMORA_NULL_SOUND_CARD);
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    QProcess backend;
    openBackend(backend, dir);
    if (display)
        startApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_session.reset();
    backend.kill();
    backend.waitForFinished();
    return 0;
}
