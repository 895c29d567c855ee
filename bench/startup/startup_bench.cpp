// Start-up figures: the parent times process start to the first frame of two children, run
// alternately: bench_startup_bare (a bare Qt Quick window, its own small program) and this
// program with --shell (the application's start-up sequence until the shell's first frame).
// Each child prints "frame <resident kB>" at its first frame and exits.

#include "program/startup.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void reportFirstFrame(QQuickWindow *window)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        std::printf("frame %ld\n", residentKb());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }, Qt::SingleShotConnection);
    window->update();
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--shell")
        return runShell(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;
    QTemporaryDir home;
    QTemporaryDir backendDir;
    const QString envFile = backendDir.filePath(QStringLiteral(".env"));
    QProcess backend;
    backend.start(QStringLiteral(VELMORA_STAND_IN_BINARY), {"--port", "0", "--env-out", envFile});
    QByteArray banner;
    QDeadlineTimer ready(15000);
    while (!banner.contains("listening") && !ready.hasExpired()) {
        backend.waitForReadyRead(100);
        banner += backend.readAllStandardOutput();
    }
    if (!banner.contains("listening")) {
        std::fprintf(stderr, "the stand-in backend did not start\n");
        return 1;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CACHE_HOME", home.filePath(".cache"));
    environment.insert("VELMORA_ENV_FILE", envFile);
    if (!environment.contains("QT_QPA_PLATFORM"))
        environment.insert("QT_QPA_PLATFORM", "offscreen");

    const QString self = QCoreApplication::applicationFilePath();
    const QString bareProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup_bare");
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
    backend.terminate();
    backend.waitForFinished(3000);
    return 0;
}
