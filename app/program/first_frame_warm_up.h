#pragma once

// One item of each kind that the root's first frame draws, drawn once outside the window while
// the root is being built (FirstFrameWarmUp.qml). On a software GL driver the first use of each
// kind's shader program (its compile, and the driver's own code for its state) took most of
// the root's first frame; drawn beforehand, that work runs on the render thread beside the
// root's build.

#include <QCoroTask>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace velmora {

// Asks the window for its next frame at once: its own request for one (QQuickWindow::update)
// first waits out the platform's update timer, 5 ms on X11, each time start-up hands the
// render thread something to draw.
void askForFrameNow(QQuickWindow *window);

class FirstFrameWarmUp {
public:
    // Starts reading its file in the background.
    FirstFrameWarmUp(QQmlEngine &engine, QQuickWindow *window);
    ~FirstFrameWarmUp();
    FirstFrameWarmUp(const FirstFrameWarmUp &) = delete;
    FirstFrameWarmUp &operator=(const FirstFrameWarmUp &) = delete;

    // Builds the items once the file is read and returns once a frame has taken them; each
    // wait is bounded. Nothing on the software scene graph, which has no shaders to compile.
    QCoro::Task<> drawOnce();
    // True once a frame has taken the items.
    bool drawn() const { return *m_synced; }
    // The items, until they are removed.
    QQuickItem *items() const { return m_items; }
    // Removes the items (start-up does before it builds the root).
    void clear();

    static constexpr std::chrono::milliseconds fileWaitsAtMost{150};
    static constexpr std::chrono::milliseconds frameWaitsAtMost{50};

private:
    QPointer<QQuickWindow> m_window;
    QPointer<QQmlComponent> m_component;
    QPointer<QQuickItem> m_items;
    // Set on the render thread.
    std::shared_ptr<std::atomic_bool> m_synced = std::make_shared<std::atomic_bool>(false);
};

} // namespace velmora
