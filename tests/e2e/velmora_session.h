#pragma once

// A test's run of the real application: started, its window shown, and at its end the
// session, its boxes, the registry, the configuration and the router let go, so the next test
// starts afresh.

#include "core/api/app_directory.h"
#include "core/constants/dot_env.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/storage/box.h"
#include "program/startup.h"
#include "program/velmora_application.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <chrono>
#include <functional>
#include <memory>

namespace velmora::test {

// The web engine is set up before the test program's application object, as the program does:
// a route of the application may show a web page.
inline const bool webEngineReady = [] {
    prepareWebEngine();
    return true;
}();

// Starts the application (against the backend the env file names) into `session` and waits
// until its window is prepared and shown; `started` runs in between, to hear the engine from
// the first load on.
inline void startVelmoraShown(std::unique_ptr<VelmoraSession> &session, const std::function<void()> &started = {},
                              std::chrono::milliseconds shownWithin = std::chrono::seconds(10))
{
    session = await(startVelmora(), std::chrono::seconds(60));
    ASSERT_TRUE(session && session->window);
    if (started)
        started();
    ASSERT_TRUE(waitUntil([&] { return session->windowPrepared && session->window->isExposed(); }, shownWithin));
}

// On screen for a user: visible, not faded out, and its middle inside the window.
inline bool shownInWindow(const QQuickWindow *window, QQuickItem *target)
{
    if (!target || !target->isVisible() || target->width() <= 0 || target->height() <= 0)
        return false;
    for (QQuickItem *at = target; at; at = at->parentItem())
        if (at->opacity() <= 0.01)
            return false;
    const QRectF box = target->mapRectToScene(target->boundingRect());
    return QRectF(QPointF(0, 0), window->size()).contains(box.center());
}

// Shown and at rest: fully opaque and in the same place for a tenth of a second, so a click
// lands where the user would see the item once its sheet's or page's entrance has ended.
// `find` is asked again on every look: a list may make its rows anew while it loads, and the
// item found first may be gone. Gives the item at rest, or null once the time is up.
inline QQuickItem *waitSettledInWindow(const QQuickWindow *window, const std::function<QQuickItem *()> &find,
                                       std::chrono::milliseconds timeout)
{
    QPointer<QQuickItem> last;
    QRectF lastBox;
    QElapsedTimer still;
    const bool settled = waitUntil([&] {
        QQuickItem *target = find();
        bool opaque = shownInWindow(window, target);
        for (QQuickItem *at = target; opaque && at; at = at->parentItem())
            opaque = at->opacity() >= 0.99;
        const QRectF box = opaque ? target->mapRectToScene(target->boundingRect()) : QRectF();
        if (!opaque || target != last || box != lastBox || !still.isValid()) {
            last = target;
            lastBox = box;
            still.start();
            return false;
        }
        return still.elapsed() >= 100;
    }, timeout);
    return settled ? last.data() : nullptr;
}

inline bool waitSettledInWindow(const QQuickWindow *window, QQuickItem *target, std::chrono::milliseconds timeout)
{
    return waitSettledInWindow(window, [kept = QPointer<QQuickItem>(target)] { return kept.data(); }, timeout);
}

inline void endVelmora(std::unique_ptr<VelmoraSession> &session)
{
    session.reset();
    await(BoxStore::closeAll());
    sl.reset();
    DotEnv::reset();
    AppDirectory::reset();
    AppRouter::instance().reset();
}

} // namespace velmora::test
