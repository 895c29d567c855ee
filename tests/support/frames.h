#pragma once

// Waiting for a scene to be drawn as it stands, or for an item to come to rest on it, instead of
// for a fixed time.

#include "support/test_support.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <chrono>
#include <functional>
#include <memory>

namespace velmora::test {

// Waits until the window has drawn two frames asked for after this call, so every item changed
// before it is polished, laid out and drawn (a frame already under way when asked is not enough).
// False when the window draws nothing in time (hidden, or not exposed).
inline bool waitForFrame(QQuickWindow *window, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    // Shared with the slot: a frame signalled from the render thread may arrive after this returns.
    const auto frames = std::make_shared<int>(0);
    const QMetaObject::Connection counting =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [frames, window] {
            if (++*frames < 2)
                window->update();
        });
    window->update();
    const bool drawn = waitUntil([&] { return *frames >= 2; }, timeout);
    QObject::disconnect(counting);
    return drawn;
}

// No image on show is still loading: each has its picture, or its error.
inline bool imagesLoaded(const QQuickItem *under)
{
    constexpr int loading = 2; // Image.Loading
    if (!under || !under->isVisible())
        return true;
    if (under->inherits("QQuickImageBase") && under->property("status").toInt() == loading)
        return false;
    for (const QQuickItem *child : under->childItems())
        if (!imagesLoaded(child))
            return false;
    return true;
}

// The window as a user sees it once its pictures have come: every image on show loaded, then drawn.
inline bool waitPicturesShown(QQuickWindow *window, std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    return waitUntil([&] { return imagesLoaded(window->contentItem()); }, timeout) && waitForFrame(window);
}

// The window's picture stays the same for a fifth of a second: entrances, fades and image loads
// are over. False when it never comes to rest in time (a spinner that turns on).
inline bool waitStill(QQuickWindow *window, std::chrono::milliseconds timeout = std::chrono::seconds(3))
{
    QImage last;
    QElapsedTimer since;
    return waitUntil([&] {
        if (since.isValid() && since.elapsed() < 200)
            return false;
        const QImage now = window->grabWindow();
        const bool same = !last.isNull() && now == last;
        last = now;
        since.start();
        return same;
    }, timeout);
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

// Shown and at rest: fully opaque and in the same place for a tenth of a second and over two
// frames drawn since, so a click lands where the user would see the item once its sheet's or
// page's entrance has ended (an animation and a layout move items when a frame is made, and a
// busy machine may take longer than that tenth to make one). An unexposed window draws nothing,
// so there the time alone counts. `find` is asked again on every look: a list may make its rows
// anew while it loads, and the item found first may be gone. Gives the item at rest, or null
// once the time is up.
inline QQuickItem *waitSettledInWindow(QQuickWindow *window, const std::function<QQuickItem *()> &find,
                                       std::chrono::milliseconds timeout)
{
    // Shared with the slot: a frame signalled from the render thread may arrive after this returns.
    const auto frames = std::make_shared<int>(0);
    const QMetaObject::Connection counting =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [frames] { ++*frames; });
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
            *frames = 0;
            window->update();
            return false;
        }
        if (*frames < 2 && window->isExposed()) {
            window->update();
            return false;
        }
        return still.elapsed() >= 100;
    }, timeout);
    QObject::disconnect(counting);
    return settled ? last.data() : nullptr;
}

inline bool waitSettledInWindow(QQuickWindow *window, QQuickItem *target, std::chrono::milliseconds timeout)
{
    return waitSettledInWindow(window, [kept = QPointer<QQuickItem>(target)] { return kept.data(); }, timeout);
}

} // namespace velmora::test
