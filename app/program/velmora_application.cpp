#include "program/velmora_application.h"

#include "core/platform/process_heap/process_heap.h"
#include "program/startup.h"
#include "program/window_share_context.h"

#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace velmora {

QIcon applicationIcon(const QString &programDir)
{
    const QString name = QStringLiteral(VELMORA_APP_ID ".png");
    for (const char *relative : {VELMORA_ICONDIR_FROM_BINDIR, VELMORA_BUILD_ICONDIR_FROM_BINDIR}) {
        const QDir folder(QDir(programDir).filePath(QString::fromUtf8(relative)));
        QIcon icon;
        for (const QString &size : folder.entryList({QStringLiteral("*x*")}, QDir::Dirs)) {
            const QString file = folder.filePath(size + QStringLiteral("/apps/") + name);
            if (QFileInfo::exists(file))
                icon.addFile(file);
        }
        if (!icon.isNull())
            return icon;
    }
    return QIcon::fromTheme(QStringLiteral(VELMORA_APP_ID));
}

void showApplicationIcon()
{
    if (QGuiApplication::windowIcon().isNull())
        QGuiApplication::setWindowIcon(applicationIcon(QCoreApplication::applicationDirPath()));
}

void prepareWebEngine()
{
    // Chromium's sandbox cannot hold a process running as root (containers, kiosk sessions);
    // there it runs without one instead of refusing to draw any page.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web engine loads with the embed page's QML import, long after the window's GL context
    // exists; it draws through the context every window shares (WindowShareContext), on the
    // OpenGL scene graph (what QtWebEngineQuick::initialize would set up, without linking the
    // engine at start).
    const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
    if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

int runVelmora(int argc, char **argv, const std::function<void(VelmoraSession &)> &started)
{
    // Before the toolkit's threads (the GL driver's among them) take their first heaps.
    ProcessHeap::giveThreadsHeapsOfTheirOwn();
    prepareWebEngine();
    QGuiApplication app(argc, argv);
    WindowShareContext shareContext;
    QGuiApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setOrganizationName(QStringLiteral("Velmora"));
    // A task bar matches the window to its desktop entry by this id and shows its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));

    std::unique_ptr<VelmoraSession> session;
    bool failed = false;
    // A failed step ends the process with its error rather than leaving an empty window.
    auto run = [&]() -> QCoro::Task<> {
        try {
            session = co_await startVelmora();
            if (started)
                started(*session);
        } catch (const std::exception &error) {
            const auto *startup = dynamic_cast<const StartupError *>(&error);
            if (!startup || !startup->wasReported())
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
