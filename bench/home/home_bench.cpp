// Home start-up figures: the parent times process start to two frames of this program run with
// --home (the application's own start-up, runVelmora, against the stand-in backend): the frame
// on which its rows, the hero's picture and every poster inside the window are decoded with
// their fade-in begun, and the frame on which the home is fully drawn (the fades ended). It
// runs alternately with bench_startup_bare (a bare Qt Quick window) in interleaved rounds, each
// round on a virtual display with OpenGL (Xvfb) and then offscreen (software scene graph, the
// second block). A picture that failed or had nothing to fetch shows its fallback: it is
// counted apart rather than as drawn. The --home child then scrolls the feed and every row to
// its end, lets their posters load, and reports its resident memory. The --home child prints
// "decoded <resident kB>", "frame <kB> failed <failed> of <shown>" and "scrolled <kB>"; the
// bare window "frame <kB>".

#include "core/router/quick_items.h"
#include "program/startup.h"
#include "program/velmora_application.h"
#include "support/bench_support.h"
#include "support/first_frame.h"
#include "support/home_drawn.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using velmora::bench::ChildBackend;
using velmora::bench::Surface;
using velmora::bench::residentKb;
using velmora::bench::spread;
using velmora::test::findItem;
using velmora::test::findItems;
using namespace std::chrono_literals;

// Polls the event loop every 5 ms until the condition holds (or 30 s pass).
QCoro::Task<bool> until(std::function<bool()> condition)
{
    QDeadlineTimer deadline(30000);
    while (!condition()) {
        if (deadline.hasExpired())
            co_return false;
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(5ms);
        co_await timer;
    }
    co_return true;
}

QCoro::Task<> nextFrame(QQuickWindow *window)
{
    bool swapped = false;
    velmora::test::atNextFrame(window, [&] { swapped = true; });
    co_await until([&] { return swapped; });
}

// The feed to its end and, on the way, every row to its end, each time until its posters are in.
QCoro::Task<> scrollEverything(QQuickWindow *window)
{
    auto *feed = qobject_cast<QQuickItem *>(findItem(window->contentItem(), QStringLiteral("homeFeed")));
    if (!feed)
        co_return;
    QSet<QQuickItem *> done;
    for (;;) {
        for (QQuickItem *row : findItems(feed, QStringLiteral("mediaRowList"))) {
            if (done.contains(row))
                continue;
            done.insert(row);
            QMetaObject::invokeMethod(row, "positionViewAtEnd");
            co_await nextFrame(window);
            co_await until([&] { return velmora::bench::picturesSettled(window); });
        }
        if (feed->property("atYEnd").toBool())
            break;
        const double step = feed->height() * 0.8;
        feed->setProperty("contentY", feed->property("contentY").toDouble() + step);
        co_await nextFrame(window);
        co_await until([&] { return velmora::bench::picturesSettled(window); });
    }
}

QCoro::Task<> measureHome(QQuickWindow *window)
{
    if (!co_await until([&] { return velmora::bench::homeDecoded(window); })) {
        std::fprintf(stderr, "the home's pictures were not decoded\n");
        QCoreApplication::exit(1);
        co_return;
    }
    co_await nextFrame(window);
    std::printf("decoded %ld\n", residentKb());
    std::fflush(stdout);
    if (!co_await until([&] { return velmora::bench::homeFullyDrawn(window); })) {
        std::fprintf(stderr, "the home was not fully drawn\n");
        QCoreApplication::exit(1);
        co_return;
    }
    co_await nextFrame(window);
    const velmora::bench::PictureCount pictures = velmora::bench::picturesShown(window);
    std::printf("frame %ld failed %d of %d\n", residentKb(), pictures.failed, pictures.shown);
    std::fflush(stdout);
    co_await scrollEverything(window);
    std::printf("scrolled %ld\n", residentKb());
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

int runHome(int argc, char **argv)
{
    QCoro::Task<> measuring;
    return velmora::runVelmora(argc, argv, [&](velmora::VelmoraSession &session) {
        measuring = measureHome(session.window);
    });
}

struct Sample {
    double decodedMs = -1;
    double ms = -1;
    long rssKb = -1;
    long scrolledKb = -1;
    int failedPictures = 0;
    int shownPictures = 0;
};

// Runs one child and reads its lines; ms to its "frame" line.
Sample sample(const QString &program, const QString &mode, const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    child.start(program, mode.isEmpty() ? QStringList() : QStringList{mode});
    Sample result;
    QByteArray out;
    QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired() && child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(5);
        out += child.readAllStandardOutput();
        if (result.decodedMs < 0 && out.contains("decoded "))
            result.decodedMs = clock.nsecsElapsed() / 1e6;
        if (result.ms < 0 && out.contains("frame "))
            result.ms = clock.nsecsElapsed() / 1e6;
        if (mode.isEmpty() ? result.ms >= 0 : out.contains("scrolled "))
            break;
    }
    child.waitForFinished(10000);
    out += child.readAllStandardOutput();
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("frame ")) {
            const QList<QByteArray> fields = line.mid(6).trimmed().split(' ');
            result.rssKb = fields.value(0).toLong();
            result.failedPictures = fields.value(2).toInt();
            result.shownPictures = fields.value(4).toInt();
        }
        else if (line.startsWith("scrolled "))
            result.scrolledKb = line.mid(9).trimmed().toLong();
    }
    if (result.ms < 0 || (!mode.isEmpty() && (result.decodedMs < 0 || result.scrolledKb < 0)))
        std::fprintf(stderr, "%s %s: %s\n", qPrintable(program), qPrintable(mode), child.readAllStandardError().constData());
    return result;
}

struct Series {
    std::vector<double> bare, decoded, shown, bareRss, shownRss, scrolledRss, failed;
    int shownPictures = 0;
};

// The aims are the display's: offscreen the bare window draws without loading GL at all.
void report(const char *surface, const Series &series, bool aimed)
{
    const auto bare = spread(series.bare);
    const auto decoded = spread(series.decoded);
    const auto shown = spread(series.shown);
    std::printf("%s\n", surface);
    std::printf("  bare Qt Quick window:         %7.1f ms to first frame (quartiles %.0f-%.0f), %6.1f MB resident\n",
                bare.median, bare.low, bare.high, spread(series.bareRss).median);
    std::printf("  pictures decoded, fades begun: %6.1f ms = %.2fx the bare window (quartiles %.0f-%.0f)%s\n",
                decoded.median, decoded.median / bare.median, decoded.low, decoded.high,
                !aimed ? "" : decoded.median <= 3 * bare.median ? ", aim <= 3x: met" : ", aim <= 3x: NOT MET");
    std::printf("  home fully drawn (fades ended): %5.1f ms = %.2fx the bare window (quartiles %.0f-%.0f), %6.1f MB resident\n",
                shown.median, shown.median / bare.median, shown.low, shown.high, spread(series.shownRss).median);
    const double failedMost = series.failed.empty() ? 0 : *std::max_element(series.failed.begin(), series.failed.end());
    std::printf("  pictures failed or empty (their fallback shows at once; counted apart): median %.0f, most %.0f of %d%s\n",
                spread(series.failed).median, failedMost, series.shownPictures,
                failedMost > 0 ? "  <- the marks above did not wait for these" : "");
    std::printf("  after scrolling every row to its end: %6.1f MB resident (aim <= 250 MB: %s)\n",
                spread(series.scrolledRss).median, spread(series.scrolledRss).median <= 250 ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--home")
        return runHome(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = velmora::bench::runCount(argc, argv, 7);
    ChildBackend backend;
    if (!backend.start())
        return 1;

    const QString self = QCoreApplication::applicationFilePath();
    const QString bareProgram = velmora::bench::bareWindowProgram();
    const Surface surfaces[] = {Surface::Display, Surface::Offscreen};
    // One warm-up of each: the first home run also creates the box key, the files and the caches.
    for (const Surface surface : surfaces) {
        sample(bareProgram, QString(), backend.environment(surface));
        sample(self, "--home", backend.environment(surface));
    }
    Series series[2];
    for (int i = 0; i < runs; ++i) {
        for (int s = 0; s < 2; ++s) {
            const QProcessEnvironment environment = backend.environment(surfaces[s]);
            const Sample b = sample(bareProgram, QString(), environment);
            const Sample h = sample(self, "--home", environment);
            if (b.ms < 0 || h.ms < 0 || h.scrolledKb < 0)
                return 1;
            series[s].bare.push_back(b.ms);
            series[s].decoded.push_back(h.decodedMs);
            series[s].shown.push_back(h.ms);
            series[s].failed.push_back(h.failedPictures);
            series[s].shownPictures = std::max(series[s].shownPictures, h.shownPictures);
            series[s].bareRss.push_back(b.rssKb / 1024.0);
            series[s].shownRss.push_back(h.rssKb / 1024.0);
            series[s].scrolledRss.push_back(h.scrolledKb / 1024.0);
        }
    }
    std::printf("runs %d, interleaved (medians)\n", runs);
    report("on a display with OpenGL (Xvfb, Mesa):", series[0], true);
    report("offscreen (software scene graph; reported beside it):", series[1], false);
    return 0;
}
