#pragma once

// The first-frame signal that start-up measurements and the installed-program test wait for.

#include <functional>

class QQuickWindow;

namespace velmora::test {

// Calls `done` once, when the window has swapped its next frame (one is asked for at once).
void atNextFrame(QQuickWindow *window, std::function<void()> done);

// Calls `done` once, on the thread that renders, the moment the first frame synchronised after
// this call is swapped: when it is on screen. The GUI thread takes the queued swap signal only
// once it is free, which is later while the window goes on building.
void whenNextFrameIsOnScreen(QQuickWindow *window, std::function<void()> done);

} // namespace velmora::test
