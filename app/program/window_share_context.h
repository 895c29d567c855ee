#pragma once

// The GL context that every window's context shares with: the embed player's web engine draws
// through it. The toolkit would make it inside the application object's constructor when asked
// (Qt::AA_ShareOpenGLContexts), on the UI thread, loading the GL driver first of all. Made here
// on a thread of its own from the moment the application object exists, the driver's load runs
// beside the engine's set-up.

namespace velmora {

class WindowShareContext {
public:
    // Starts making it; the application object must exist. One at a time.
    WindowShareContext();
    // Waits for the making, so that its thread never outlives the application object.
    ~WindowShareContext();
    WindowShareContext(const WindowShareContext &) = delete;
    WindowShareContext &operator=(const WindowShareContext &) = delete;

    // Waits until it is made and hands it to the toolkit, for as long as the application object
    // lives; before the first window shows. Does nothing when none is being made.
    static void install();
};

} // namespace velmora
