#include "features/player/presentation/core/player_page.h"

#include "core/di/service_locator.h"
#include "core/platform/process_heap/process_heap.h"
#include "core/playback/subtitle_selection_service.h"
#include "core/router/app_router.h"
#include "core/video/mpv_player_engine.h"
#include "core/video/video_surface.h"
#include "couchmode/is_tv.h"
#include "features/player/intro_skip/presentation/intro_skip_bloc.h"
#include "core/library/library_bloc.h"
#include "features/player/presentation/core/player_core.h"
#include "core/settings/settings_repository.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRunnable>

#include <memory>

namespace velmora {

namespace {

bool isTvSession()
{
    try {
        return IsTv::instance().isTv();
    } catch (const std::exception &) {
        return false; // an answer not known counts as not TV
    }
}

// The router's root navigator, where every player page is shown; null before the window.
QQuickItem *rootNavigator()
{
    return qobject_cast<QQuickItem *>(AppRouter::instance().rootNavigatorKey());
}

// The graphics objects released with a page are handed back over the frames that follow (the
// software driver frees their memory then), after the release's own trim: the heap's free pages
// go back once more when the window has drawn this many frames since.
constexpr int framesAfterTheRelease = 3;

void releaseFreePagesOnceDrawn(QQuickWindow *window, int frames)
{
    auto left = std::make_shared<int>(frames);
    auto counting = std::make_shared<QMetaObject::Connection>();
    *counting = QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, left, counting] {
        if (--*left > 0) {
            window->update();
            return;
        }
        QObject::disconnect(*counting);
        ProcessHeap::releaseFreePages();
    });
    window->update();
}

// What showing a player page leaves behind once it has gone: the scene graph's pipelines and
// shader programs made for its materials (software GL keeps their compiled code on the heap),
// the script objects of its screen and then its compiled types, and last the heap's free
// pages. What the window shows next makes its own again.
void releaseWhatThePageLeft()
{
    QQuickItem *navigator = rootNavigator();
    if (QQmlEngine *engine = navigator ? qmlEngine(navigator) : nullptr) {
        engine->collectGarbage();
        engine->trimComponentCache();
    }
    QQuickWindow *window = navigator ? navigator->window() : nullptr;
    if (!window) {
        ProcessHeap::releaseFreePages();
        return;
    }
    window->releaseResources();
    // Queued behind the release on the render thread, so the pages freed there go back too.
    window->scheduleRenderJob(QRunnable::create(&ProcessHeap::releaseFreePages), QQuickWindow::NoStage);
    releaseFreePagesOnceDrawn(window, framesAfterTheRelease);
}

} // namespace

PlayerCore *buildPlayerPage(RoutePage &page, std::unique_ptr<StreamSource> source, PlayerRules rules,
                            std::function<SettingsBloc *()> settings, const QString &screenUrl)
{
    const PlayerTitle title = PlayerTitle::fromArguments(page.arguments());
    IntroSkipBloc *introSkip = page.own(sl.get<IntroSkipBloc>());
    // The library lives with the process; the page keeps a hold on it while it is open.
    const std::shared_ptr<LibraryBloc> library = sl.get<LibraryBloc>();
    page.own(library);

    PlayerEnvironment environment;
    environment.introSkip = introSkip;
    environment.settings = std::make_shared<AppPlayerSettings>(std::move(settings), sl.get<SettingsRepository>());
    environment.subtitleSelection = sl.get<SubtitleSelectionService>();
    environment.isTv = &isTvSession;

    // Made while the stream lookup is on its way, so both costs overlap.
    auto engine = std::make_shared<MpvPlayerEngine>();
    // Its render context too, so the stream need not wait for the page's first frame.
    QQuickItem *navigator = rootNavigator();
    VideoSurface::prepare(navigator ? navigator->window() : nullptr, *engine);
    PlayerCore *core = page.own(std::make_shared<PlayerCore>(title, engine, *library, std::move(source),
                                                             std::move(rules), std::move(environment)));
    core->start();

    RouteArguments arguments;
    arguments.screen = {{QStringLiteral("core"), QVariant::fromValue(core)},
                        {QStringLiteral("introSkip"), QVariant::fromValue(introSkip)}};
    arguments.startEvent = page.startEvent();
    page.setArguments(std::move(arguments));
    page.setScreen(screenUrl);
    // With the router as context: nothing is released while the router itself goes at exit.
    QObject::connect(&page, &QObject::destroyed, &AppRouter::instance(), &releaseWhatThePageLeft);
    return core;
}

} // namespace velmora
