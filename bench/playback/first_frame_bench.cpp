// Time from opening a local HLS stream to its first frame: the application's engine (Qt event
// loop, MpvPlayerEngine) beside a bare libmpv client with no Qt, on the same stream in the
// same run. Both decode without drawing (vo=null, ao=null) and stop at libmpv's
// playback-restart event, which follows the first decoded frame.

#include "core/video/mpv_player_engine.h"

#include <benchmark/benchmark.h>
#include <mpv/client.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <clocale>
#include <memory>
#include <stdexcept>

namespace {

QString g_stream;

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
    g_stream = QStringLiteral("http://127.0.0.1:%1/media/hls/master.m3u8").arg(port);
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
            return;
        QThread::msleep(100);
    }
    throw std::runtime_error("stand-in backend gave no stream");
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

} // namespace

BENCHMARK(BareLibmpv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(VelmoraEngine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    QProcess backend;
    openBackend(backend, dir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    backend.kill();
    backend.waitForFinished();
    return 0;
}
