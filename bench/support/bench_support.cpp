#include "support/bench_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace velmora::bench {

bool ChildBackend::start()
{
    const QString envFile = m_backendDir.filePath(QStringLiteral(".env"));
    m_backend.start(QStringLiteral(VELMORA_STAND_IN_BINARY), {"--port", "0", "--env-out", envFile});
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
    m_environment.insert("VELMORA_ENV_FILE", envFile);
    if (!m_environment.contains("QT_QPA_PLATFORM"))
        m_environment.insert("QT_QPA_PLATFORM", "offscreen");
    return true;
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace velmora::bench
