#include "program/startup.h"

#include "core/api/app_directory.h"
#include "core/constants/dot_env.h"
#include "core/di/service_locator.h"
#include "core/platform/process_heap/process_heap.h"
#include "core/router/app_router.h"
#include "core/storage/box.h"
#include "core/storage/secure_box_service.h"
#include "core/video/mpv_player_engine.h"
#include "core/widgets/shell_navigation.h"
#include "couchmode/is_tv.h"
#include "core/analytics/data/analytics_repository.h"
#include "features/downloads/data/services/download_tracker_service.h"
#include "features/player/presentation/server_selector/server_selector_helper.h"
#include "l10n/current_catalogue.h"
#include "program/app_providers.h"
#include "program/backup_sections.h"
#include "program/first_frame_warm_up.h"
#include "program/injection_container.h"
#include "program/keyring_wait.h"
#include "program/qml_modules.h"
#include "program/route_pages.h"
#include "program/single_instance.h"
#include "program/velmora_application.h"
#include "program/window_placement.h"
#include "program/window_share_context.h"

#include <QCoroTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>

#include <chrono>

namespace velmora {

VelmoraSession::VelmoraSession() = default;

VelmoraSession::~VelmoraSession()
{
    if (root)
        delete root.data();
    engine.reset();
}

namespace {

constexpr QSize windowSize(1280, 720);
constexpr QSize minimumWindowSize(1060, 640);

// Lets other work run between the window's own steps.
QCoro::Task<> yieldToLoop()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
}

// Step 4: brings the window up as a normal 1280 x 720 window in the centre of its screen (from
// the top left of a screen too small for it, so that its title bar is on it). It is
// shown at once, before the boxes open: the window system's answer and the set-up of the
// window's graphics then run while the boxes open rather than after the root is built.
QCoro::Task<> prepareWindow(QPointer<QQuickWindow> window, QPointer<VelmoraSession> session)
{
    if (!window)
        co_return;
    // The frameless flag (our own title bar) is set by the window itself.
    if (window->windowStates() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized))
        window->setWindowStates(Qt::WindowNoState);
    window->resize(windowSize);
    if (QScreen *screen = window->screen())
        window->setPosition(windowPosition(screen->availableGeometry(), windowSize));
    window->setMinimumSize(minimumWindowSize);
    window->setColor(Qt::transparent);
    window->setFlag(Qt::Tool, false); // kept in the task bar
    WindowShareContext::install();
    window->show();
    co_await yieldToLoop();
    if (!window)
        co_return;
    window->setMinimumSize(minimumWindowSize);
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(Qt::WindowNoState);
    window->raise();
    window->requestActivate();
    if (session)
        session->windowPrepared = true;
}

// Once the root has drawn: the threads share the heaps made so far, then the window's icon
// (every size decoded for the window system), then a second later libmpv (about two hundred
// libraries) on a worker thread and the preferred player's screen on the engine's loader thread,
// so that the first play need not load them and the home's own loading (its image decoders)
// does not wait behind the loader's lock.
void finishOnceDrawn(QQuickWindow *window)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window] {
        ProcessHeap::shareThreadHeaps();
        showApplicationIcon();
        QTimer::singleShot(std::chrono::seconds(1), window, [window] {
            MpvPlayerEngine::preloadLibrary();
            ServerSelectorHelper::preloadPreferredScreen(qmlEngine(window));
        });
    }, Qt::SingleShotConnection);
}

// The boxes start-up opens, in this order; the others are opened by their users.
const char *const startupBoxes[] = {
    "search_history", "settings_box", "library_box", "playlists_box", "analytics_box",
    "feature_flags_box", "ad_links_box", "ad_manager_box", "subtitle_style_box",
};

// Step 10: all nine openings start at once and are awaited together; one failure stops
// start-up once the others have finished (those stay open).
QCoro::Task<> openBoxes()
{
    // The openings hold their names by reference while they run: the names outlive them here.
    QStringList names;
    for (const char *name : startupBoxes)
        names << QString::fromLatin1(name);
    std::vector<QCoro::Task<BoxPtr>> openings;
    for (const QString &name : std::as_const(names))
        openings.push_back(SecureBoxService::openEncryptedBox(name));
    std::exception_ptr failure;
    for (auto &opening : openings) {
        try {
            co_await std::move(opening);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

QString boxFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QUrl rootUrl(bool isTv)
{
    return QUrl(isTv ? QStringLiteral("qrc:/qt/qml/Velmora/App/TvApp.qml") : QStringLiteral("qrc:/qt/qml/Velmora/App/VelmoraApp.qml"));
}

QQuickItem *attachRoot(VelmoraSession &session)
{
    QQmlEngine &engine = *session.engine;
    const QString language = session.isTv ? AppProviders::tvLanguage() : QStringLiteral("en");
    QLocale::setDefault(QLocale(language));
    engine.setUiLanguage(language);
    CurrentCatalogue::instance().setLanguage(language);

    // Ready at once when the preload has finished; otherwise this waits for the rest of it.
    QQmlComponent component(&engine, rootUrl(session.isTv));
    // The root gets its place and size before its bindings run and it completes: built at
    // width 0, the home and the shell would first build their narrow layouts (shimmer, floating
    // bar) and throw them away for the wide ones.
    QObject *object = component.beginCreate(engine.rootContext());
    auto *root = qobject_cast<QQuickItem *>(object);
    if (!root) {
        delete object;
        throw StartupError("cannot build the root: " + component.errorString().toStdString());
    }
    QQuickItem *content = session.window->contentItem();
    if (QQuickItem *slot = session.window->property("content").value<QQuickItem *>())
        content = slot;
    root->setParentItem(content);
    // The content item follows the window's size once the window system has answered the
    // resize; until then the window's own size stands for it.
    root->setSize(content->size().isEmpty() ? QSizeF(session.window->size()) : content->size());
    component.completeCreate();
    QObject::connect(content, &QQuickItem::widthChanged, root, [root, content] { root->setWidth(content->width()); });
    QObject::connect(content, &QQuickItem::heightChanged, root, [root, content] { root->setHeight(content->height()); });
    root->forceActiveFocus();
    return root;
}

} // namespace

QCoro::Task<std::unique_ptr<VelmoraSession>> startVelmora()
{
    // 1. The toolkit is bound: the caller made the QGuiApplication.
    ProcessHeap::keepLargeBlocksMapped();
    auto session = std::make_unique<VelmoraSession>();
    importQmlModules();

    // 2. TV check, taken once here. A missing plug-in stops before any window exists.
    try {
        session->isTv = IsTv::instance().isTv();
    } catch (const IsTvLoadError &error) {
        throw StartupError(error.what());
    }

    // Before any window: a second start would find every box locked once its window shows.
    session->instance = std::make_unique<SingleInstance>(boxFolder());
    if (session->instance->anotherIsRunning())
        throw StartupError("Velmora is already running.");

    // Not awaited: the box key is read on a thread of its own while the window and the engine
    // are made; the openings of step 10 take its answer.
    SecureBoxService::prefetchKey(DotEnv::peekDefault(QStringLiteral("BOX_KEY_NAME")));

    // Not awaited: the font list (fontconfig reads every installed font) is read on a worker
    // thread while the engine and the window are made and the boxes open, before the first
    // text of the root needs it.
    QThreadPool::globalInstance()->start([] { (void)QFontDatabase::families(); });

    // 3. Window control: the window exists (hidden) from here on.
    session->engine = std::make_unique<QQmlApplicationEngine>();
    // Where the application's own QML modules lie (not a default import path before Qt 6.5).
    session->engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // 7 (set before any QML is built): toolkit errors while building, laying out or painting are dropped.
    session->engine->setOutputWarningsToStandardError(false);
    session->engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/App/AppWindow.qml")));
    if (session->engine->rootObjects().isEmpty())
        throw StartupError("cannot create the application window");
    session->window = qobject_cast<QQuickWindow *>(session->engine->rootObjects().constFirst());
    if (!session->window)
        throw StartupError("the application window is not a window");

    // Read first on the QML loader thread; it needs few types, so it is in before the boxes open.
    FirstFrameWarmUp warmUp(*session->engine, session->window);
    // Not awaited: the root's types (its QML, imports and plug-ins) load on the QML loader
    // thread while the boxes open; step 16 builds the root from what is loaded by then.
    QPointer<QQmlComponent> rootPreload =
        new QQmlComponent(session->engine.get(), rootUrl(session->isTv), QQmlComponent::Asynchronous, session->engine.get());

    // 4. Not awaited: runs interleaved with the rest.
    prepareWindow(session->window, QPointer<VelmoraSession>(session.get()));

    // 5. Orientations (a desktop window has no orientation lock; kept for the platforms that do).
    session->allowedOrientations = Qt::PortraitOrientation | Qt::InvertedPortraitOrientation;
    if (session->isTv)
        session->allowedOrientations |= Qt::LandscapeOrientation | Qt::InvertedLandscapeOrientation;
    // 6. System bars: a desktop window has none.

    // 8. Configuration; a missing or empty .env stops start-up.
    DotEnv::loadDefault();

    // 9. The box files lie directly in the documents folder.
    BoxStore::init(boxFolder());
    // 10. The box key first, with the window saying that it waits for the system keyring
    // while it does; the openings then take it at once.
    co_await awaitBoxKeyShowingTheWait(session->window);
    co_await openBoxes();
    // Its frame renders while the steps below and the root's build run.
    co_await warmUp.drawOnce();

    // 11. Before the first HTTP client.
    AppDirectory::initFromStandardPaths();

    // 12. Registers only; nothing is made yet.
    initDependencies();
    registerBackupSections();

    // 13. Not awaited, not on TV: the tracker resumes earlier transfers and follows new ones.
    if (!session->isTv) {
        DownloadTrackerService &tracker = *sl.get<DownloadTrackerService>();
        auto tracking = tracker.initialize();
        session->downloadTrackingStarted = true;
    }

    // 14. Not awaited: the repository never fails and the task finishes on its own.
    sl.get<AnalyticsRepository>()->sendEvent(AnalyticsEvent::appOpen);

    // 15. Every player engine made from now on runs with the low-latency profile.
    MpvPlayerEngine::setLowLatencyDefault(true);

    // 16. The router builds its pages here; shared pieces that navigate without the router in
    // reach (the TV header, the poster tiles) go through it.
    installRoutePages(AppRouter::instance());
    ShellNavigation::instance().setReplaceHandler([](const QString &path) { AppRouter::instance().go(path); });
    ShellNavigation::instance().setPushHandler(
        [](const QString &path, const QVariant &extra) { AppRouter::instance().push(path, extra); });
    // The player chooser offers the web players of the root's list.
    ServerSelectorHelper::environment().webPlayers = &providedWebPlayers;
    warmUp.clear();
    session->root = attachRoot(*session);
    askForFrameNow(session->window);
    delete rootPreload.data();
    finishOnceDrawn(session->window);
    // A location on the command line ("velmora_app /person/819") opens over home.
    for (const QString &argument : QGuiApplication::arguments().mid(1)) {
        if (argument.startsWith(u'/')) {
            AppRouter::instance().push(argument);
            break;
        }
    }
    co_return session;
}

} // namespace velmora
