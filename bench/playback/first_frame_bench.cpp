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
// its home is fully drawn and a second has passed), then repeat plays in this process; and the
// MovieBox page pushed directly. Every play runs alternately with the mpv command line's whole
// run to its first frame on the same stream (skipped without the mpv program); each row gives
// its median beside the mpv median of the same rounds. And the resident memory of a fresh
// process over twenty plays with each player: on the home before, after the first page has
// gone, and after the last, with the anonymous and live heap memory of the first. The end
// prints the headline: each row's median beside its bare figure and its aim.

#include "core/api/api_client.h"
#include "core/api/response_cache.h"
#include "core/router/app_router.h"
#include "core/video/mpv_player_engine.h"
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
#include <QElapsedTimer>
#include <QFile>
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
#include <QTimer>

#include <algorithm>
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

// From `timer`'s start until the page's video surface has drawn a frame; ms, or -1.
double untilFirstDrawnFrame(QQuickItem *content, const QElapsedTimer &timer)
{
    QQuickItem *surface = nullptr;
    waitFor([&] {
        surface = findItem(content, QStringLiteral("videoSurface"));
        return surface && surface->property("renderedFrames").toInt() > 0;
    }, 60000);
    const double ms = timer.nsecsElapsed() / 1e6;
    return surface && surface->property("renderedFrames").toInt() > 0 ? ms : -1;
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

// Resident memory of this process, MB.
double residentMb()
{
    return double(velmora::bench::residentKb()) / 1024.0;
}

// Of it, the memory not backed by a file, MB: the resident memory less the library pages that
// playing read in.
double anonymousMb()
{
    return double(velmora::bench::anonymousKb()) / 1024.0;
}

// The blocks the heap has handed out and not had back, MB: live memory, without the free
// memory the heap keeps between them.
double heapInUseMb()
{
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

constexpr int memoryPlays = 20;

// The child of MemoryAfterPlays: the resident, anonymous and heap-in-use memory on the home and
// after each of 20 plays from the chooser, each read once the page has gone and a second has
// passed; prints "rss <before> <after 1> ...;<anonymous ...>;<heap in use ...>".
int runMemory(int argc, char **argv, int player)
{
    return runChildPlays(argc, argv, player, Start::ChooserClick, [player](velmora::VelmoraSession &app) {
        QByteArray resident, anonymous, inUse;
        auto read = [&] {
            resident += ' ' + QByteArray::number(residentMb(), 'f', 1);
            anonymous += ' ' + QByteArray::number(anonymousMb(), 'f', 1);
            inUse += ' ' + QByteArray::number(heapInUseMb(), 'f', 1);
        };
        read();
        for (int play = 0; play < memoryPlays; ++play) {
            if (playOnce(app, player, Start::ChooserClick) < 0)
                return QByteArray("no first frame");
            waitFor([] { return false; }, 1000);
            read();
        }
        return "rss" + resident + ';' + anonymous + ';' + inUse;
    });
}

// False, and the row skipped, without a display.
bool onDisplay(benchmark::State &state)
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("xcb"))
        return true;
    state.SkipWithError("needs a display and the keyring session");
    return false;
}

// This program in a fresh process in `mode` with `player` started at `start`: what its output
// says after `answer`, or none (its errors printed) when it did not finish or gave no answer.
std::optional<QByteArray> runChild(const char *mode, int player, Start start, int timeoutMs, const QByteArray &answer)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(mode), QString::number(player), QString::number(int(start))});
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
    timeBesideMpvCommandLine(state, [player, start] {
        const std::optional<QByteArray> out = runChild("--first-play", player, start, 120000, "play ");
        const double ms = out ? out->toDouble() : -1;
        return ms > 0 ? ms : -1.0;
    }, std::string("first play after launch, ") + playerNames[player] + ", " + startNames[int(start)], 0.6);
    holdBackSecondScraperServer(false);
}

// The memory a fresh process keeps after its player pages have gone: on the home before the
// first play, after the first play, and over 20 plays (kept: after a play less before;
// growth: after the last play less after the second). Resident memory, and beside it for the
// first play the anonymous memory and the heap's live blocks, which tell library pages read
// in and free memory the heap keeps from what is still in use.
void MemoryAfterPlays(benchmark::State &state)
{
    if (!onDisplay(state))
        return;
    const int player = int(state.range(0));
    holdBackSecondScraperServer(true);
    for (auto _ : state) {
        const std::optional<QByteArray> out = runChild("--memory", player, Start::ChooserClick, 300000, "rss ");
        std::vector<std::vector<double>> series;
        for (const QByteArray &part : out ? out->split(';') : QList<QByteArray>()) {
            series.emplace_back();
            for (const QByteArray &field : part.trimmed().split(' '))
                series.back().push_back(field.toDouble());
        }
        if (series.size() != 3 || series.front().size() != memoryPlays + 1) {
            state.SkipWithError("no figures");
            break;
        }
        const std::vector<double> &mb = series.at(0);
        state.counters["before_mb"] = mb.front();
        state.counters["kept_first_mb"] = mb.at(1) - mb.front();
        state.counters["kept_last_mb"] = mb.back() - mb.front();
        state.counters["growth_2_to_20_mb"] = mb.back() - mb.at(2);
        state.counters["peak_kept_mb"] = *std::max_element(mb.begin() + 1, mb.end()) - mb.front();
        state.counters["kept_first_anon_mb"] = series.at(1).at(1) - series.at(1).front();
        state.counters["kept_first_heap_live_mb"] = series.at(2).at(1) - series.at(2).front();
        state.counters["growth_2_to_20_anon_mb"] = series.at(1).back() - series.at(1).at(2);
        const std::vector<double> &live = series.at(2);
        const std::string name = playerNames[player];
        char figure[160];
        std::snprintf(figure, sizeof figure, "%+.1f MB beside %.1f MB on the home before", mb.at(1) - mb.front(),
                      mb.front());
        g_headlines.push_back({"resident kept after the first play, " + name, figure, "<= +25 MB",
                               mb.at(1) - mb.front() <= 25});
        std::snprintf(figure, sizeof figure, "resident %+.1f MB, live heap %.1f -> %.1f MB", mb.back() - mb.at(2),
                      live.at(2), live.back());
        g_headlines.push_back({"growth from the 2nd to the 20th play, " + name, figure, "within 5 MB",
                               std::abs(mb.back() - mb.at(2)) <= 5 && std::abs(live.back() - live.at(2)) <= 5});
    }
    holdBackSecondScraperServer(false);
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
BENCHMARK(MemoryAfterPlays)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RepeatPlay)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(MovieBoxPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(EngineBesideBareLibmpv)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BareLibmpvDefaults)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

int main(int argc, char **argv)
{
    if (argc > 3 && QByteArray(argv[1]) == "--first-play")
        return runFirstPlay(argc, argv, QByteArray(argv[2]).toInt(), Start(QByteArray(argv[3]).toInt()));
    if (argc > 2 && QByteArray(argv[1]) == "--memory")
        return runMemory(argc, argv, QByteArray(argv[2]).toInt());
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
