// Home start-up figures: the parent times process start to two points of this program run
// with --home (the application's start-up against the stand-in backend until the first frame
// of the home tab with its first rows and their posters drawn), run alternately with
// bench_startup_bare (a bare Qt Quick window) in the same run. The --home child then scrolls
// the feed and every row to its end, lets their posters load, and reports its resident memory.
// Each child prints "frame <resident kB>" at its frame; the --home child then "scrolled <kB>".

#include "core/router/quick_items.h"
#include "program/startup.h"
#include "support/bench_support.h"
#include "support/first_frame.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using velmora::bench::ChildBackend;
using velmora::bench::median;
using velmora::bench::residentKb;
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

// The posters and pictures inside the window's bounds that have loaded; -1 while one of them
// is still loading.
int picturesDrawn(QQuickWindow *window)
{
    int ready = 0;
    for (const QString &name : {QStringLiteral("posterImage"), QStringLiteral("heroImage"), QStringLiteral("cardImage")}) {
        for (QQuickItem *image : findItems(window->contentItem(), name)) {
            if (!image->isVisible() || image->width() <= 0)
                continue;
            const QRectF box = image->mapRectToScene(QRectF(0, 0, image->width(), image->height()));
            if (!box.intersects(QRectF(0, 0, window->width(), window->height())))
                continue;
            if (image->property("loading").toBool())
                return -1;
            if (image->property("ready").toBool())
                ++ready;
        }
    }
    return ready;
}

bool rowsShown(QQuickWindow *window)
{
    QQuickItem *feed = findItem(window->contentItem(), QStringLiteral("homeFeed"));
    return feed && !findItems(feed, QStringLiteral("mediaRowList")).isEmpty();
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
            co_await until([&] { return picturesDrawn(window) >= 0; });
        }
        if (feed->property("atYEnd").toBool())
            break;
        const double step = feed->height() * 0.8;
        feed->setProperty("contentY", feed->property("contentY").toDouble() + step);
        co_await nextFrame(window);
        co_await until([&] { return picturesDrawn(window) >= 0; });
    }
}

int runHome(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    std::unique_ptr<velmora::VelmoraSession> session;
    auto run = [&]() -> QCoro::Task<> {
        try {
            session = co_await velmora::startVelmora();
            QQuickWindow *window = session->window;
            if (!co_await until([&] { return rowsShown(window) && picturesDrawn(window) > 0; })) {
                std::fprintf(stderr, "the home tab did not show its rows\n");
                QCoreApplication::exit(1);
                co_return;
            }
            co_await nextFrame(window);
            std::printf("frame %ld\n", residentKb());
            std::fflush(stdout);
            co_await scrollEverything(window);
            std::printf("scrolled %ld\n", residentKb());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        } catch (const std::exception &error) {
            std::fprintf(stderr, "start-up failed: %s\n", error.what());
            QCoreApplication::exit(1);
        }
    };
    auto running = run();
    return app.exec();
}

struct Sample {
    double ms = -1;
    long rssKb = -1;
    long scrolledKb = -1;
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
        child.waitForReadyRead(20);
        out += child.readAllStandardOutput();
        if (result.ms < 0 && out.contains("frame "))
            result.ms = clock.nsecsElapsed() / 1e6;
        if (mode.isEmpty() ? result.ms >= 0 : out.contains("scrolled "))
            break;
    }
    child.waitForFinished(10000);
    out += child.readAllStandardOutput();
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("frame "))
            result.rssKb = line.mid(6).trimmed().toLong();
        else if (line.startsWith("scrolled "))
            result.scrolledKb = line.mid(9).trimmed().toLong();
    }
    if (result.ms < 0 || (!mode.isEmpty() && result.scrolledKb < 0))
        std::fprintf(stderr, "%s %s: %s\n", qPrintable(program), qPrintable(mode), child.readAllStandardError().constData());
    return result;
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
    const QProcessEnvironment &environment = backend.environment();

    const QString self = QCoreApplication::applicationFilePath();
    const QString bareProgram = velmora::bench::bareWindowProgram();
    // One warm-up of each: the first home run also creates the box key, the files and the caches.
    sample(bareProgram, QString(), environment);
    sample(self, "--home", environment);
    std::vector<double> bare, shown, bareRss, shownRss, scrolledRss;
    for (int i = 0; i < runs; ++i) {
        const Sample b = sample(bareProgram, QString(), environment);
        const Sample h = sample(self, "--home", environment);
        if (b.ms < 0 || h.ms < 0 || h.scrolledKb < 0)
            return 1;
        bare.push_back(b.ms);
        shown.push_back(h.ms);
        bareRss.push_back(b.rssKb / 1024.0);
        shownRss.push_back(h.rssKb / 1024.0);
        scrolledRss.push_back(h.scrolledKb / 1024.0);
    }
    std::printf("runs %d (medians)\n", runs);
    std::printf("bare Qt Quick window:       %7.1f ms to first frame, %6.1f MB resident\n", median(bare), median(bareRss));
    std::printf("home with rows and posters: %7.1f ms to that frame,  %6.1f MB resident\n", median(shown), median(shownRss));
    std::printf("after scrolling every row to its end:             %6.1f MB resident\n", median(scrolledRss));
    std::printf("ratio %.2fx (aim 4x), resident %.1f MB (aim 250 MB)\n", median(shown) / median(bare),
                median(scrolledRss));
    return 0;
}
