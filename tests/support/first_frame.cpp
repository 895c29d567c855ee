#include "support/first_frame.h"

#include <QQuickWindow>

#include <atomic>
#include <memory>

namespace velmora::test {

void atNextFrame(QQuickWindow *window, std::function<void()> done)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, std::move(done), Qt::SingleShotConnection);
    window->update();
}

void whenNextFrameIsOnScreen(QQuickWindow *window, std::function<void()> done)
{
    // A swap already under way when this is called shows an older scene; the frame counts only
    // after a synchronisation has taken the scene as it is now.
    struct State {
        std::atomic_bool synced = false;
        std::atomic_bool reported = false;
    };
    auto state = std::make_shared<State>();
    QObject::connect(window, &QQuickWindow::afterSynchronizing, window, [state] { state->synced = true; },
                     Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [state, done = std::move(done)] {
        if (state->synced && !state->reported.exchange(true))
            done();
    }, Qt::DirectConnection);
    window->update();
}

} // namespace velmora::test
