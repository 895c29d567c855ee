// Start-up figures: the parent times process start to the first frame of two children, run
// alternately in interleaved rounds: bench_startup_bare (a bare Qt Quick window, its own small
// program) and this program with --shell (the application's own start-up, runVelmora, until the
// first frame that shows its root). Each round runs both on a virtual display with OpenGL
// (Xvfb), as a user's window draws, then both offscreen (software scene graph), the second line.
// Each child prints "frame <resident kB>" from its render thread the moment that frame is on
// screen (swapped), and exits.

#include "program/startup.h"
#include "program/velmora_application.h"
#include "support/bench_support.h"
#include "support/first_frame.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QQuickWindow>

#include <cstdio>
#include <vector>

namespace {

using velmora::bench::ChildBackend;
using velmora::bench::Surface;
using velmora::bench::residentKb;
using velmora::bench::spread;

int runShell(int argc, char **argv)
{
    return velmora::runVelmora(argc, argv, [](velmora::VelmoraSession &session) {
        velmora::test::whenNextFrameIsOnScreen(session.window, [] {
            std::printf("frame %ld\n", residentKb());
            std::fflush(stdout);
            // Posted: the frame is reported from the render thread.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        });
    });
}

struct Sample { double ms; long rssKb; };

// Runs one child; {-1, -1} on failure.
Sample sample(const QString &program, const QString &mode, const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    child.start(program, mode.isEmpty() ? QStringList() : QStringList{mode});
    QByteArray out;
    QDeadlineTimer deadline(30000);
    while (!out.contains('\n') && !deadline.hasExpired() && child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(5);
        out += child.readAllStandardOutput();
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    child.waitForFinished(10000);
    if (!out.startsWith("frame ")) {
        std::fprintf(stderr, "%s %s: %s\n", qPrintable(program), qPrintable(mode), child.readAllStandardError().constData());
        return {-1, -1};
    }
    return {ms, out.mid(6).trimmed().toLong()};
}

struct Series {
    std::vector<double> bare, shell, bareRss, shellRss;
};

// The aim is the display's: offscreen the bare window draws without loading GL at all.
void report(const char *surface, const Series &series, bool aimed)
{
    const auto bare = spread(series.bare);
    const auto shell = spread(series.shell);
    std::printf("%s\n", surface);
    std::printf("  bare Qt Quick window: %7.1f ms to first frame (quartiles %.0f-%.0f), %6.1f MB resident\n",
                bare.median, bare.low, bare.high, spread(series.bareRss).median);
    std::printf("  Velmora shell:        %7.1f ms to first frame (quartiles %.0f-%.0f), %6.1f MB resident\n",
                shell.median, shell.low, shell.high, spread(series.shellRss).median);
    const double ratio = shell.median / bare.median;
    std::printf("  ratio %.2fx beside the bare window of the same rounds%s\n", ratio,
                !aimed ? "" : ratio <= 1.75 ? " (aim <= 1.75x: met)" : " (aim <= 1.75x: NOT MET)");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--shell")
        return runShell(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = velmora::bench::runCount(argc, argv, 9);
    ChildBackend backend;
    if (!backend.start())
        return 1;

    const QString self = QCoreApplication::applicationFilePath();
    const QString bareProgram = velmora::bench::bareWindowProgram();
    const Surface surfaces[] = {Surface::Display, Surface::Offscreen};
    // One warm-up of each: the first shell run also creates the box key and files.
    for (const Surface surface : surfaces) {
        sample(bareProgram, QString(), backend.environment(surface));
        sample(self, "--shell", backend.environment(surface));
    }
    Series series[2];
    for (int i = 0; i < runs; ++i) {
        for (int s = 0; s < 2; ++s) {
            const QProcessEnvironment environment = backend.environment(surfaces[s]);
            const Sample b = sample(bareProgram, QString(), environment);
            const Sample v = sample(self, "--shell", environment);
            if (b.ms < 0 || v.ms < 0)
                return 1;
            series[s].bare.push_back(b.ms);
            series[s].shell.push_back(v.ms);
            series[s].bareRss.push_back(b.rssKb / 1024.0);
            series[s].shellRss.push_back(v.rssKb / 1024.0);
        }
    }
    std::printf("runs %d, interleaved (medians)\n", runs);
    report("on a display with OpenGL (Xvfb, Mesa):", series[0], true);
    report("offscreen (software scene graph; reported beside it):", series[1], false);
    return 0;
}
