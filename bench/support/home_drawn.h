#pragma once

// When the home a user sees is complete: the hero's picture and every poster and card inside
// the window fully drawn (loaded, and at the end of their fade-in).

class QQuickWindow;

namespace velmora::bench {

// True once the feed shows its rows, the hero's picture is drawn and no picture inside the
// window is still loading or fading in.
bool homeFullyDrawn(QQuickWindow *window);

// True when no picture inside the window is still loading or fading in (after a scroll).
bool picturesSettled(QQuickWindow *window);

} // namespace velmora::bench
