#include "program/velmora_application.h"

#include "program/startup.h"

#include <QCoroTask>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace velmora {

int runVelmora(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setOrganizationName(QStringLiteral("Velmora"));

    std::unique_ptr<VelmoraSession> session;
    bool failed = false;
    // A failed step ends the process with its error rather than leaving an empty window.
    auto run = [&]() -> QCoro::Task<> {
        try {
            session = co_await startVelmora();
        } catch (const std::exception &error) {
            std::fprintf(stderr, "velmora: %s\n", error.what());
            failed = true;
            QCoreApplication::exit(1);
        }
    };
    auto running = run();
    if (failed)
        return 1;
    const int status = app.exec();
    session.reset();
    return failed ? 1 : status;
}

} // namespace velmora
