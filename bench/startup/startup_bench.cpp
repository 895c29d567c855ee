// Start-up figures: the parent times process start to the first frame of two children, run
// alternately: bench_startup_bare (a bare Qt Quick window, its own small program) and this
// program with --shell (the application's start-up sequence until the shell's first frame).
// Each child prints "frame <resident kB>" at its first frame and exits.

#include "program/startup.h"
#include "support/bench_support.h"
#include "support/first_frame.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using velmora::bench::ChildBackend;
using velmora::bench::median;
using velmora::bench::residentKb;

void reportFirstFrame(QQuickWindow *window)
{
    velmora::test::atNextFrame(window, [] {
        std::printf("frame %ld\n", residentKb());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

int runShell(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    std::unique_ptr<velmora::VelmoraSession> session;
    auto run = [&]() -> QCoro::Task<> {
        try {
            session = co_await velmora::startVelmora();
            reportFirstFrame(session->window);
        } catch (const std::exception &error) {
            std::fprintf(stderr, "start-up failed: %s\n", error.what());
            QCoreApplication::exit(1);
        }
    };
    auto running = run();
    return app.exec();
}

struct Sample { double ms; long rssKb; };

// Runs one child; nullopt-like {-1} on failure.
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
        child.waitForReadyRead(50);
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
    const QProcessEnvironment &environment = backend.environment();

    const QString self = QCoreApplication::applicationFilePath();
    const QString bareProgram = velmora::bench::bareWindowProgram();
    // One warm-up of each: the first shell run also creates the box key and files.
    sample(bareProgram, QString(), environment);
    sample(self, "--shell", environment);
    std::vector<double> bare, shell, bareRss, shellRss;
    for (int i = 0; i < runs; ++i) {
        const Sample b = sample(bareProgram, QString(), environment);
        const Sample s = sample(self, "--shell", environment);
        if (b.ms < 0 || s.ms < 0)
            return 1;
        bare.push_back(b.ms);
        shell.push_back(s.ms);
        bareRss.push_back(b.rssKb / 1024.0);
        shellRss.push_back(s.rssKb / 1024.0);
    }
    const double ratio = median(shell) / median(bare);
    std::printf("runs %d (medians)\n", runs);
    std::printf("bare Qt Quick window: %7.1f ms to first frame, %6.1f MB resident\n", median(bare), median(bareRss));
    std::printf("Velmora shell:        %7.1f ms to first frame, %6.1f MB resident\n", median(shell), median(shellRss));
    std::printf("ratio %.2fx (bar 1.5x), resident %.1f MB (bar 250 MB)\n", ratio, median(shellRss));
    return 0;
}
