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
#include "program/window_share_context.h"
#include "support/frames.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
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
    // Once a process, as the program makes it once its application object exists.
    static WindowShareContext shareContext;
    session = await(startVelmora(), std::chrono::seconds(60));
    ASSERT_TRUE(session && session->window);
    if (started)
        started();
    ASSERT_TRUE(waitUntil([&] { return session->windowPrepared && session->window->isExposed(); }, shownWithin));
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

// The pointer comes to `at` as a user's does: it moves there, whatever point an earlier case
// of the same program left it at. Qt delivers no move to the pointer's own position, and what
// wakes on a move (a player's controls) would not hear it; so it passes a neighbouring point
// first, and each call is a move.
inline void movePointerTo(QWindow *window, QPoint at)
{
    QTest::mouseMove(window, at + QPoint(1, 1));
    QTest::mouseMove(window, at);
}

// A user's click on an item at rest: the pointer comes to its middle and presses there. Each
// move lets the event loop run, and a layout catching up may move the item meanwhile; then the
// pointer follows it once it rests again, so the press lands on the item, not on what came in
// its place. False when the item is gone or never rests.
inline bool clickWhereItRests(QQuickWindow *window, QQuickItem *target, std::chrono::milliseconds timeout)
{
    const QPointer<QQuickItem> kept(target);
    const auto middle = [&] { return kept->mapToScene(QPointF(kept->width() / 2, kept->height() / 2)).toPoint(); };
    QElapsedTimer spent;
    spent.start();
    while (kept && spent.elapsed() < timeout.count()) {
        const QPoint at = middle();
        movePointerTo(window, at);
        if (kept && middle() == at) {
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            return true;
        }
        const auto left = timeout - std::chrono::milliseconds(spent.elapsed());
        if (!kept || !waitSettledInWindow(window, kept, std::max(left, std::chrono::milliseconds(1))))
            return false;
    }
    return false;
}

} // namespace velmora::test
