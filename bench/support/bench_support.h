#pragma once

// What the start-up benches share: the stand-in backend the measured children talk to, with
// the environment they start in, the resident memory a child reports, and medians.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace velmora::bench {

// The stand-in backend on a free port while this lives, and the children's environment: a
// home of their own, the backend's address file, the offscreen platform unless one is set.
class ChildBackend {
public:
    ChildBackend() = default;
    ~ChildBackend();
    ChildBackend(const ChildBackend &) = delete;
    ChildBackend &operator=(const ChildBackend &) = delete;

    // False, with a message on stderr, when the backend did not start listening.
    bool start();
    const QProcessEnvironment &environment() const { return m_environment; }

private:
    QTemporaryDir m_home;
    QTemporaryDir m_backendDir;
    QProcess m_backend;
    QProcessEnvironment m_environment;
};

// The run count a bench was given (its first argument), at least 1; `fallback` without one.
int runCount(int argc, char **argv, int fallback);

// bench_startup_bare beside this program: the bare Qt Quick window the start-up is measured
// against.
QString bareWindowProgram();

// This process's resident memory in kB ("VmRSS"); -1 when it cannot be read.
long residentKb();

// The middle value (the upper one of an even count); 0 for none.
double median(std::vector<double> values);

} // namespace velmora::bench
