#pragma once

// The first-frame signal that start-up measurements and the installed-program test wait for.

#include <functional>

class QQuickWindow;

namespace velmora::test {

// Calls `done` once, when the window has swapped its next frame (one is asked for at once).
void atNextFrame(QQuickWindow *window, std::function<void()> done);

} // namespace velmora::test
