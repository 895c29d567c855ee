#pragma once

// What the start-up benches share: the stand-in backend the measured children talk to, the
// virtual display they draw on, the environments they start in, the resident memory a child
// reports, and medians with their spread.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace velmora::bench {

// Where a measured child draws: a virtual X display with OpenGL (Xvfb, Mesa), as a user's
// window does, or the offscreen platform (software scene graph, no OpenGL).
enum class Surface { Display, Offscreen };

// An Xvfb display of its own on a free number while this lives.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // False, with a message on stderr, when Xvfb did not start.
    bool start();
    // ":N" once started.
    QString name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

// The stand-in backend on a free port and a virtual display while this lives, and the
// children's environments: a home of their own, the backend's address file, the surface.
class ChildBackend {
public:
    ChildBackend() = default;
    ~ChildBackend();
    ChildBackend(const ChildBackend &) = delete;
    ChildBackend &operator=(const ChildBackend &) = delete;

    // False, with a message on stderr, when the backend or the display did not start.
    bool start();
    QProcessEnvironment environment(Surface surface) const;
    QString envFile() const { return m_backendDir.filePath(QStringLiteral(".env")); }

private:
    QTemporaryDir m_home;
    QTemporaryDir m_backendDir;
    QProcess m_backend;
    VirtualDisplay m_display;
    QProcessEnvironment m_environment;
};

// The run count a bench was given (its first argument), at least 1; `fallback` without one.
int runCount(int argc, char **argv, int fallback);

// bench_startup_bare beside this program: the bare Qt Quick window the start-up is measured
// against.
QString bareWindowProgram();

// This process's resident memory in kB ("VmRSS"); -1 when it cannot be read.
long residentKb();
// Of it, the private memory not backed by a file (heaps, stacks, a software GL driver's
// buffers) in kB; -1 when it cannot be read.
long anonymousKb();

// The middle value (the upper one of an even count); 0 for none.
double median(std::vector<double> values);

// The median with the first and third quartiles, to show how noisy a series is.
struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};
Spread spread(std::vector<double> values);

} // namespace velmora::bench
