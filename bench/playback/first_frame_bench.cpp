// Time from opening a local HLS stream to its first frame: the application's engine (Qt event
// loop, MpvPlayerEngine) beside a bare libmpv client with no Qt given the engine's own options,
// on the same stream, in alternate runs. Both decode without drawing (vo=null, ao=null) and stop
// at libmpv's playback-restart event, which follows the first decoded frame.
//
// On a display (run it under tests/core/storage/run_with_keyring.sh and
// tests/core/video/run_under_xvfb.sh) it also times each of the three players from where the
// user starts a play to the first frame the page's video surface has drawn: the click on the
// player's row of the chooser (opened a second before, as a user reads it), or Watch Now with
// that player preferred (ServerSelectorHelper::show, no chooser). First the first play of a
// fresh process (this program with --first-play, the application's own start-up, a play once
// its home is fully drawn and a second has passed, with the row's preference saved by an
// uncounted process before), then repeat plays in this process; and the
// MovieBox page pushed directly. Every play runs alternately with the mpv command line's whole
// run to its first frame on the same stream (skipped without the mpv program); each row gives
// its median beside the mpv median of the same rounds. And the memory of fresh processes over
// twenty plays with each player, read once each page has gone and the process has settled:
// what the first play keeps, and the trend over the plays after it. The end prints the
// headline: each row's median beside its bare figure and its aim.

#include "core/api/api_client.h"
#include "core/api/response_cache.h"
#include "core/router/app_router.h"
#include "core/video/mpv_player_engine.h"
#include "core/video/video_surface.h"
#include "features/player/presentation/server_selector/server_selector_helper.h"
#include "core/settings/settings_repository.h"
#include "program/startup.h"
#include "program/velmora_application.h"
#include "support/bench_support.h"
#include "support/home_drawn.h"

#include <benchmark/benchmark.h>
#include <mpv/client.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <clocale>
#include <cmath>
#include <malloc.h>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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
                  {"--port", QString::number(port), "--env-out", dir.filePath(".env")});
    if (!process.waitForStarted())
        throw std::runtime_error("stand-in backend did not start");
    g_backend = QStringLiteral("http://127.0.0.1:%1").arg(port);
    g_stream = g_backend + QStringLiteral("/media/hls/master.m3u8");
    g_envFile = dir.filePath(".env");
    // Wait outside the measurements until it serves the stream (making its media first where
    // this tree has none).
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

// The engine's own start options and load properties, for the bare client.
velmora::MpvPlayerEngine::Options decodeOnly(bool lowLatency)
{
    return {.videoOutput = false, .audioOutput = false, .lowLatency = lowLatency};
}

// One open to first frame by a bare libmpv client given `options`; ms, or -1.
double bareLibmpvOnce(const velmora::MpvPlayerEngine::OptionList &options, bool lowLatency)
{
    std::setlocale(LC_NUMERIC, "C");
    const QByteArray url = g_stream.toUtf8();
    mpv_handle *h = mpv_create();
    for (const auto &[name, value] : options)
        mpv_set_option_string(h, name.constData(), value.constData());
    mpv_initialize(h);
    for (const auto &[name, value] : velmora::MpvPlayerEngine::loadProperties(
             QStringLiteral("http,https,tcp,tls,crypto,data"), lowLatency, QStringLiteral("hls")))
        mpv_set_property_string(h, name.constData(), value.constData());
    const QByteArray fileOptions = velmora::MpvPlayerEngine::fileOptions(QStringLiteral("hls"));
    QElapsedTimer timer;
    timer.start();
    const char *command[] = {"loadfile", url.constData(), "replace", fileOptions.constData(), nullptr};
    mpv_command(h, command);
    double ms = -1;
    for (;;) {
        mpv_event *event = mpv_wait_event(h, 10);
        if (event->event_id == MPV_EVENT_PLAYBACK_RESTART) {
            ms = timer.nsecsElapsed() / 1e6;
            break;
        }
        if (event->event_id == MPV_EVENT_END_FILE || event->event_id == MPV_EVENT_NONE)
            break;
    }
    mpv_terminate_destroy(h);
    return ms;
}

// One open to first frame by the application's engine; ms, or -1.
double engineOnce(bool lowLatency)
{
    velmora::MpvPlayerEngine engine(decodeOnly(lowLatency));
    bool started = false;
    QObject::connect(&engine, &velmora::PlayerEngine::firstFrame, [&] { started = true; });
    QDeadlineTimer deadline(10000);
    QElapsedTimer timer;
    timer.start();
    engine.open(g_stream, {}, QStringLiteral("hls"));
    while (!started && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return started ? timer.nsecsElapsed() / 1e6 : -1;
}

// The yardstick: the mpv program's whole run, process start included, to its first frame; ms,
// or -1 (also without the mpv program).
double mpvCommandLineOnce()
{
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty())
        return -1;
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(mpv, {"--no-config", "--vo=null", "--ao=null", "--frames=1", g_stream});
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

// One line of the headline the run ends with: a row's figure beside the bare figure of the same
// rounds and the aim.
struct Headline {
    std::string what;
    std::string figure;
    std::string aim;
    bool met = false;
};
std::vector<Headline> g_headlines;

std::string format(const char *pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Medians of what ran alternately with the measured iterations, as the row's counters; with
// `aimRatio`, a headline line for `what` (the Time column is Google Benchmark's mean).
void reportBeside(benchmark::State &state, const std::vector<double> &measured, const char *otherName,
                  const std::vector<double> &other, const std::string &what = {}, double aimRatio = 0)
{
    const double mine = velmora::bench::median(measured);
    state.counters["median_ms"] = mine;
    if (other.empty())
        return;
    const double theirs = velmora::bench::median(other);
    const double ratio = theirs > 0 ? mine / theirs : 0;
    state.counters[otherName] = theirs;
    state.counters["ratio"] = ratio;
    if (aimRatio <= 0 || what.empty())
        return;
    char figure[160];
    std::snprintf(figure, sizeof figure, "%.1f ms vs %s %.1f ms = %.2fx (%zu rounds)", mine, otherName, theirs, ratio,
                  measured.size());
    g_headlines.push_back({what, figure, format("<= %.2fx", aimRatio), ratio <= aimRatio});
}

// Times `play` (ms to a first frame, -1 for none) for every iteration, each followed by one
// run of the mpv command line; the row gets both medians, and the headline `what` with its aim.
void timeBesideMpvCommandLine(benchmark::State &state, const std::function<double()> &play,
                              const std::string &what = {}, double aimRatio = 0)
{
    std::vector<double> plays, mpv;
    for (auto _ : state) {
        const double ms = play();
        if (ms < 0) {
            state.SkipWithError("no first frame");
            break;
        }
        state.SetIterationTime(ms / 1000);
        plays.push_back(ms);
        if (const double m = mpvCommandLineOnce(); m >= 0)
            mpv.push_back(m);
    }
    reportBeside(state, plays, "mpv_ms", mpv, what, aimRatio);
}

void printHeadlines()
{
    std::printf("\nHeadline (medians beside the bare figure of the same rounds; the aims of this run):\n");
    for (const Headline &line : g_headlines)
        std::printf("  %-58s %-52s aim %-12s %s\n", line.what.c_str(), line.figure.c_str(), line.aim.c_str(),
                    line.met ? "met" : "NOT MET");
}

// The engine and a bare libmpv client with the engine's options, alternately.
void EngineBesideBareLibmpv(benchmark::State &state)
{
    const bool lowLatency = state.range(0) != 0;
    const velmora::MpvPlayerEngine::OptionList options = velmora::MpvPlayerEngine::startOptions(decodeOnly(lowLatency));
    std::vector<double> engine, bare;
    for (auto _ : state) {
        const double e = engineOnce(lowLatency);
        const double b = bareLibmpvOnce(options, lowLatency);
        if (e < 0 || b < 0) {
            state.SkipWithError("no first frame");
            break;
        }
        state.SetIterationTime(e / 1000);
        engine.push_back(e);
        bare.push_back(b);
    }
    reportBeside(state, engine, "bare_libmpv_ms", bare);
}

// A bare libmpv client with libmpv's defaults (decode only): what the engine's options change.
void BareLibmpvDefaults(benchmark::State &state)
{
    const velmora::MpvPlayerEngine::OptionList defaults{{"config", "no"}, {"vo", "null"}, {"ao", "null"}, {"hwdec", "auto-safe"}};
    std::vector<double> times;
    for (auto _ : state) {
        const double ms = bareLibmpvOnce(defaults, false);
        if (ms < 0) {
            state.SkipWithError("no first frame");
            break;
        }
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
    }
    reportBeside(state, times, "", {});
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

// From `timer`'s start until the page's video surface has drawn a frame; ms, or -1. The time
// is taken as the surface reports its frame: read at the next poll, it also counted what the
// UI thread did first in the same pass of the event loop (the page's own work on its first
// picture, up to 30 ms).
double untilFirstDrawnFrame(QQuickItem *content, const QElapsedTimer &timer)
{
    QPointer<velmora::VideoSurface> surface;
    waitFor([&] {
        surface = qobject_cast<velmora::VideoSurface *>(findItem(content, QStringLiteral("videoSurface")));
        return !surface.isNull();
    }, 60000);
    if (!surface)
        return -1;
    double ms = surface->renderedFrames() > 0 ? timer.nsecsElapsed() / 1e6 : -1;
    const QMetaObject::Connection noted =
        QObject::connect(surface, &velmora::VideoSurface::renderedFramesChanged, surface, [&ms, &timer] {
            if (ms < 0)
                ms = timer.nsecsElapsed() / 1e6;
        });
    waitFor([&] { return ms >= 0 || !surface; }, 60000);
    QObject::disconnect(noted);
    return ms;
}

// Back from the player page: until it has gone, and a short settling pause after.
void closePlayer(QQuickItem *content, const QString &screen)
{
    velmora::AppRouter::instance().pop();
    waitFor([&] { return !findItem(content, screen); }, 5000);
    waitFor([] { return false; }, 300);
}

// The application in this process, started on first use (after the fresh processes of the
// first plays, which hold the box store while they run).
velmora::VelmoraSession *session()
{
    static const bool display = qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("xcb");
    static bool started = false;
    if (!display || std::exchange(started, true))
        return g_session.get();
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
    return g_session.get();
}

void MovieBoxPage(benchmark::State &state)
{
    velmora::VelmoraSession *app = session();
    if (!app) {
        state.SkipWithError("needs a display and the keyring session");
        return;
    }
    velmora::AppRouter &router = velmora::AppRouter::instance();
    const QVariantMap title{{"mediaId", 550}, {"mediaType", "movie"}, {"title", "Fight Club"}, {"year", "1999"}};
    QQuickItem *content = app->window->contentItem();
    timeBesideMpvCommandLine(state, [&] {
        velmora::ApiClient::cacheOptions().store->clear();
        QElapsedTimer timer;
        timer.start();
        router.push(QStringLiteral("/moviebox-player"), title);
        const double ms = untilFirstDrawnFrame(content, timer);
        closePlayer(content, QStringLiteral("movieBoxPlayerScreen"));
        return ms;
    });
}

// The three players as the preferred-player setting names them, in the chooser's order, with
// their chooser rows and pages.
const char *const preferredPlayers[] = {"Native Player", "Server 2", "Server 3"};
const char *const playerNames[] = {"MovieBox", "main", "Varavir"};
const char *const chooserRows[] = {"serverOption_native", "serverOption_server_2", "serverOption_server_3"};
const char *const playerScreens[] = {"movieBoxPlayerScreen", "videoPlayerScreen", "varavirPlayerScreen"};

// Where the user starts a play: the click on the player's row of the chooser, or Watch Now
// with the player preferred (no chooser).
enum class Start { ChooserClick = 0, WatchNow = 1 };
const char *const startNames[] = {"chooser click", "Watch Now, player preferred"};

// Saves the player as preferred, or "Ask every time" for a start at the chooser.
void preferPlayer(int player, Start start)
{
    const QString value = start == Start::WatchNow ? QString::fromLatin1(preferredPlayers[player])
                                                   : QStringLiteral("Ask every time");
    bool saved = false;
    auto save = [&]() -> QCoro::Task<> {
        co_await velmora::SettingsRepository().savePreferredServer(value);
        saved = true;
    };
    auto saving = save();
    waitFor([&] { return saved; }, 5000);
}

// The chooser opened for the film, once it has been shown for a second (a user reads it
// before choosing): the player's row, or null.
QQuickItem *chooserRowRead(velmora::VelmoraSession &app, int player)
{
    QObject *sheet = nullptr;
    waitFor([&] {
        sheet = app.root->findChild<QObject *>(QStringLiteral("serverSelectorSheet"));
        return sheet && sheet->property("opened").toBool();
    }, 10000);
    if (!sheet)
        return nullptr;
    waitFor([] { return false; }, 1000);
    return findItem(sheet->property("contentItem").value<QQuickItem *>(), QString::fromLatin1(chooserRows[player]));
}

// One play of `player` from where the user starts it to its first drawn frame; ms, or -1.
double playOnce(velmora::VelmoraSession &app, int player, Start start)
{
    velmora::MediaListModel film;
    film.id = 550;
    film.title = QStringLiteral("Fight Club");
    film.mediaType = QStringLiteral("movie");
    film.releaseDate = QStringLiteral("1999-10-15");
    QQuickItem *content = app.window->contentItem();
    velmora::ApiClient::cacheOptions().store->clear();
    QElapsedTimer timer;
    if (start == Start::WatchNow)
        timer.start();
    velmora::ServerSelectorHelper::show(app.root, film, std::nullopt, std::nullopt,
                                        velmora::ServerSelectorHelper::Resume::StartOver);
    if (start == Start::ChooserClick) {
        QQuickItem *row = chooserRowRead(app, player);
        if (!row)
            return -1;
        const QPointF centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
        timer.start();
        QTest::mouseClick(app.window.data(), Qt::LeftButton, {}, centre.toPoint());
    }
    const double ms = untilFirstDrawnFrame(content, timer);
    closePlayer(content, QString::fromLatin1(playerScreens[player]));
    return ms;
}

// A child of this program: the application's own start-up; once its home is fully drawn and a
// second has passed (no user chooses sooner), `plays` of `player` started at `start`, whose line
// it prints.
int runChildPlays(int argc, char **argv, int player, Start start,
                  std::function<QByteArray(velmora::VelmoraSession &)> plays)
{
    return velmora::runVelmora(argc, argv, [player, start, plays](velmora::VelmoraSession &app) {
        QTimer::singleShot(0, [&app, player, start, plays] {
            waitFor([&] { return velmora::bench::homeFullyDrawn(app.window); }, 60000);
            waitFor([] { return false; }, 1000);
            preferPlayer(player, start);
            std::printf("%s\n", plays(app).constData());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    });
}

// The child of FirstPlay: one play; prints "play <ms>".
int runFirstPlay(int argc, char **argv, int player, Start start)
{
    return runChildPlays(argc, argv, player, start, [player, start](velmora::VelmoraSession &app) {
        return "play " + QByteArray::number(playOnce(app, player, start), 'f', 1);
    });
}

// The main player starts on the first scraper server that answers: the HLS one, here.
void holdBackSecondScraperServer(bool on)
{
    setFault({{"path", "/qorbi/sources/2"}, {"status", 0}, {"delayMs", on ? 3000 : 0}});
}

// What a fresh process holds after a play, MB: its resident memory, the part of it not backed
// by a file (heaps, stacks, the software GL driver's buffers; library pages read in are the
// rest), and the heap's live blocks (what is handed out and not had back, without the free
// memory the heap keeps between them).
struct MemoryReading {
    double resident = 0;
    double anonymous = 0;
    double liveHeap = 0;
};

MemoryReading readMemory()
{
    const struct mallinfo2 heap = mallinfo2();
    return {double(velmora::bench::residentKb()) / 1024.0, double(velmora::bench::anonymousKb()) / 1024.0,
            double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0)};
}

// The engine's threads still running: libmpv names each "mpv/...".
int engineThreads()
{
    int running = 0;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("mpv/"))
            ++running;
    }
    return running;
}

// Once what a page that has gone leaves behind has settled: the engine's threads have ended,
// the window has drawn the home again (its render thread has run the release queued there),
// no pool thread is still handing pages back, and the resident memory has held within 0.25 MB
// for a second. Read a fixed second after the page went, they caught the engine's threads and
// the render thread still freeing (up to 12 MB of live heap). False when it did not settle
// within 15 s.
bool settle(velmora::VelmoraSession &app)
{
    QDeadlineTimer deadline(15000);
    while (engineThreads() > 0 && !deadline.hasExpired())
        waitFor([] { return false; }, 50);
    std::atomic<int> swapped = 0; // counted on the render thread
    const QMetaObject::Connection counting =
        QObject::connect(app.window.data(), &QQuickWindow::frameSwapped, [&swapped] { ++swapped; });
    app.window->update();
    waitFor([&] { return swapped >= 1 || deadline.hasExpired(); }, 15000);
    QObject::disconnect(counting);
    std::vector<double> recent;
    while (!deadline.hasExpired()) {
        waitFor([] { return false; }, 100);
        if (QThreadPool::globalInstance()->activeThreadCount() > 0) {
            recent.clear();
            continue;
        }
        recent.push_back(readMemory().resident);
        if (recent.size() > 10)
            recent.erase(recent.begin());
        const auto [low, high] = std::minmax_element(recent.begin(), recent.end());
        if (recent.size() == 10 && *high - *low <= 0.25)
            return engineThreads() == 0;
    }
    return false;
}

constexpr int memoryPlays = 20;

// The child of MemoryAfterPlays: the memory on the home and after each of `plays` plays from
// the chooser, each read once the page has gone and the process has settled; prints
// "memory <resident ...>;<anonymous ...>;<live heap ...>;<readings that did not settle>".
int runMemory(int argc, char **argv, int player, int plays)
{
    return runChildPlays(argc, argv, player, Start::ChooserClick, [player, plays](velmora::VelmoraSession &app) {
        QByteArray resident, anonymous, live;
        int unsettled = 0;
        auto read = [&] {
            unsettled += settle(app) ? 0 : 1;
            const MemoryReading now = readMemory();
            resident += ' ' + QByteArray::number(now.resident, 'f', 2);
            anonymous += ' ' + QByteArray::number(now.anonymous, 'f', 2);
            live += ' ' + QByteArray::number(now.liveHeap, 'f', 2);
        };
        read();
        for (int play = 0; play < plays; ++play) {
            if (playOnce(app, player, Start::ChooserClick) < 0)
                return QByteArray("no first frame");
            read();
        }
        return "memory" + resident + ';' + anonymous + ';' + live + "; " + QByteArray::number(unsettled);
    });
}

// A series' trend over plays 2 to 20: the median of the last five readings less that of the
// first five, which one stray reading does not move.
double trend(const std::vector<double> &afterPlays)
{
    const std::vector<double> first(afterPlays.begin() + 1, afterPlays.begin() + 6);
    const std::vector<double> last(afterPlays.end() - 5, afterPlays.end());
    return velmora::bench::median(last) - velmora::bench::median(first);
}

// The same by a least-squares line through plays 2 to 20: its rise over those plays.
double fittedRise(const std::vector<double> &afterPlays)
{
    const std::vector<double> series(afterPlays.begin() + 1, afterPlays.end());
    const double n = double(series.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < series.size(); ++i) {
        sx += double(i);
        sy += series[i];
        sxx += double(i) * double(i);
        sxy += double(i) * series[i];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx) * (n - 1);
}

// False, and the row skipped, without a display.
bool onDisplay(benchmark::State &state)
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("xcb"))
        return true;
    state.SkipWithError("needs a display and the keyring session");
    return false;
}

// This program in a fresh process in `mode` with `arguments`, in `home` when given: what its
// output says after `answer`, or none (its errors printed) when it did not finish or gave no
// answer.
std::optional<QByteArray> runChild(const char *mode, const QStringList &arguments, int timeoutMs, const QByteArray &answer,
                                   const QString &home = {})
{
    QProcess child;
    if (!home.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment.insert(QString::fromLatin1(name), home);
        child.setProcessEnvironment(environment);
    }
    child.start(QCoreApplication::applicationFilePath(), QStringList{QString::fromLatin1(mode)} + arguments);
    const bool finished = child.waitForFinished(timeoutMs);
    const QByteArray out = child.readAllStandardOutput().trimmed();
    if (finished && out.startsWith(answer))
        return out.mid(answer.size());
    std::fprintf(stderr, "%s\n", child.readAllStandardError().constData());
    return std::nullopt;
}

void FirstPlay(benchmark::State &state)
{
    if (!onDisplay(state))
        return;
    const int player = int(state.range(0));
    const auto start = Start(state.range(1));
    holdBackSecondScraperServer(true);
    const QStringList arguments{QString::number(player), QString::number(int(start))};
    // A play the row does not count: it saves the row's preference, as a user who plays with
    // a preferred player saved it in an earlier session (start-up loads the preferred
    // player's screen ahead only when the setting names it at start).
    runChild("--first-play", arguments, 120000, "play ");
    timeBesideMpvCommandLine(state, [arguments] {
        const std::optional<QByteArray> out = runChild("--first-play", arguments, 120000, "play ");
        const double ms = out ? out->toDouble() : -1;
        return ms > 0 ? ms : -1.0;
    }, std::string("first play after launch, ") + playerNames[player] + ", " + startNames[int(start)], 0.6);
    holdBackSecondScraperServer(false);
}

// The memory a fresh process keeps after its player pages have gone, over several fresh
// processes: after the first play less on the home before (kept), and the trend over plays 2
// to 20 (growth) of the resident memory, the anonymous memory and the heap's live blocks, each
// read once the process has settled. Medians over the processes, with their spread.
void MemoryAfterPlays(benchmark::State &state)
{
    if (!onDisplay(state))
        return;
    const int player = int(state.range(0));
    holdBackSecondScraperServer(true);
    std::vector<double> kept, keptAnonymous, keptLive, growth, growthAnonymous, growthLive, fitted, before;
    int unsettled = 0;
    for (auto _ : state) {
        // A home of its own: with the caches an earlier process left, the home refreshed them
        // from the network after the first reading and the play was charged with it.
        const QTemporaryDir home;
        const std::optional<QByteArray> out = runChild("--memory", {QString::number(player)}, 600000, "memory ", home.path());
        const QList<QByteArray> parts = out ? out->split(';') : QList<QByteArray>();
        std::vector<std::vector<double>> series;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            series.emplace_back();
            for (const QByteArray &field : parts[i].trimmed().split(' '))
                series.back().push_back(field.toDouble());
        }
        if (series.size() != 3 || series.front().size() != memoryPlays + 1) {
            state.SkipWithError("no figures");
            break;
        }
        unsettled += parts.back().trimmed().toInt();
        const std::vector<double> &mb = series.at(0), &anonymous = series.at(1), &live = series.at(2);
        before.push_back(mb.front());
        kept.push_back(mb.at(1) - mb.front());
        keptAnonymous.push_back(anonymous.at(1) - anonymous.front());
        keptLive.push_back(live.at(1) - live.front());
        const std::vector<double> afterPlays(mb.begin() + 1, mb.end());
        growth.push_back(trend(afterPlays));
        fitted.push_back(fittedRise(afterPlays));
        growthAnonymous.push_back(trend({anonymous.begin() + 1, anonymous.end()}));
        growthLive.push_back(trend({live.begin() + 1, live.end()}));
    }
    holdBackSecondScraperServer(false);
    if (kept.empty())
        return;
    using velmora::bench::median;
    state.counters["before_mb"] = median(before);
    state.counters["kept_first_mb"] = median(kept);
    state.counters["kept_first_anon_mb"] = median(keptAnonymous);
    state.counters["kept_first_heap_live_mb"] = median(keptLive);
    state.counters["growth_mb"] = median(growth);
    state.counters["growth_fitted_mb"] = median(fitted);
    state.counters["growth_anon_mb"] = median(growthAnonymous);
    state.counters["growth_heap_live_mb"] = median(growthLive);
    state.counters["unsettled_readings"] = unsettled;
    const std::string name = playerNames[player];
    const velmora::bench::Spread keptSpread = velmora::bench::spread(kept);
    char figure[200];
    std::snprintf(figure, sizeof figure, "%+.1f MB (%+.1f..%+.1f) beside %.1f MB on the home, %zu runs",
                  keptSpread.median, keptSpread.low, keptSpread.high, median(before), kept.size());
    g_headlines.push_back({"resident kept after the first play, " + name, figure, "<= +25 MB", keptSpread.median <= 25});
    const velmora::bench::Spread growthSpread = velmora::bench::spread(growth);
    std::snprintf(figure, sizeof figure, "resident %+.1f MB (%+.1f..%+.1f), live heap %+.1f MB, %zu runs",
                  growthSpread.median, growthSpread.low, growthSpread.high, median(growthLive), growth.size());
    g_headlines.push_back({"growth over plays 2-20 (last 5 vs first 5), " + name, figure, "within 5 MB",
                           std::abs(growthSpread.median) <= 5 && std::abs(median(growthLive)) <= 5});
}

void RepeatPlay(benchmark::State &state)
{
    velmora::VelmoraSession *app = session();
    if (!app) {
        state.SkipWithError("needs a display and the keyring session");
        return;
    }
    const int player = int(state.range(0));
    const auto start = Start(state.range(1));
    preferPlayer(player, start);
    holdBackSecondScraperServer(true);
    timeBesideMpvCommandLine(state, [app, player, start] { return playOnce(*app, player, start); },
                             std::string("repeat plays, ") + playerNames[player] + ", " + startNames[int(start)], 0.5);
    holdBackSecondScraperServer(false);
}

} // namespace

// Players by index: 0 MovieBox ("Native Player"), 1 the main player ("Server 2"), 2 Varavir;
// starts: 0 the chooser click, 1 Watch Now with the player preferred.
BENCHMARK(FirstPlay)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
// Fresh processes first: this process's own application holds the single-instance lock.
BENCHMARK(MemoryAfterPlays)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RepeatPlay)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(MovieBoxPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(EngineBesideBareLibmpv)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BareLibmpvDefaults)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

int main(int argc, char **argv)
{
    if (argc > 3 && QByteArray(argv[1]) == "--first-play")
        return runFirstPlay(argc, argv, QByteArray(argv[2]).toInt(), Start(QByteArray(argv[3]).toInt()));
    // "--memory <player> [plays]": fewer plays for a profile beside the full run's.
    if (argc > 2 && QByteArray(argv[1]) == "--memory")
        return runMemory(argc, argv, QByteArray(argv[2]).toInt(), argc > 3 ? QByteArray(argv[3]).toInt() : memoryPlays);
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
    // The fresh processes of the first plays start against the same backend.
    qputenv("VELMORA_ENV_FILE", g_envFile.toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printHeadlines();
    g_session.reset();
    backend.kill();
    backend.waitForFinished();
    return 0;
}
