#include "support/bench_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace velmora::bench {

bool VirtualDisplay::start()
{
    // Xvfb picks a free display number and writes it to the descriptor given (its stdout here).
    m_server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp"});
    QByteArray number;
    QDeadlineTimer ready(15000);
    while (!number.contains('\n') && !ready.hasExpired() && m_server.state() != QProcess::NotRunning) {
        m_server.waitForReadyRead(100);
        number += m_server.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return false;
    }
    m_name = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return true;
}

VirtualDisplay::~VirtualDisplay()
{
    m_server.terminate();
    m_server.waitForFinished(3000);
}

bool ChildBackend::start()
{
    if (!m_display.start())
        return false;
    const QString env = envFile();
    m_backend.start(QStringLiteral(VELMORA_STAND_IN_BINARY), {"--port", "0", "--env-out", env});
    QByteArray banner;
    QDeadlineTimer ready(15000);
    while (!banner.contains("listening") && !ready.hasExpired()) {
        m_backend.waitForReadyRead(100);
        banner += m_backend.readAllStandardOutput();
    }
    if (!banner.contains("listening")) {
        std::fprintf(stderr, "the stand-in backend did not start\n");
        return false;
    }
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert("HOME", m_home.path());
    m_environment.insert("XDG_CACHE_HOME", m_home.filePath(".cache"));
    m_environment.insert("VELMORA_ENV_FILE", env);
    return true;
}

QProcessEnvironment ChildBackend::environment(Surface surface) const
{
    QProcessEnvironment environment = m_environment;
    if (surface == Surface::Display) {
        environment.insert("DISPLAY", m_display.name());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QSG_RHI_BACKEND", "opengl");
    } else {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.remove("QSG_RHI_BACKEND");
    }
    return environment;
}

ChildBackend::~ChildBackend()
{
    m_backend.terminate();
    m_backend.waitForFinished(3000);
}

int runCount(int argc, char **argv, int fallback)
{
    return argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : fallback;
}

QString bareWindowProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/bench_startup_bare");
}

namespace {

// The kB figure of the line starting with `key` in a /proc file; -1 when it cannot be read.
long procKb(const QString &path, const QByteArray &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

long residentKb()
{
    return procKb(QStringLiteral("/proc/self/status"), "VmRSS:");
}

long anonymousKb()
{
    return procKb(QStringLiteral("/proc/self/smaps_rollup"), "Anonymous:");
}

double median(std::vector<double> values)
{
    return spread(std::move(values)).median;
}

Spread spread(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return {values[n / 2], values[n / 4], values[(3 * n) / 4]};
}

} // namespace velmora::bench
