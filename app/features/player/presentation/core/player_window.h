#pragma once

// The window a player is shown in: full screen on and off, and the window as it was before
// the player changed it, to give back when the page closes.

#include <QPointer>
#include <QWindow>

#include <optional>

namespace velmora {

class PlayerWindow {
public:
    void attach(QWindow *window) { m_window = window; }
    QWindow *window() const { return m_window; }

    bool isFullScreen() const;
    // Enters full screen; or leaves it and switches always-on-top off.
    void toggleFullScreen();
    // Puts back the full-screen state and always-on-top the window had before the first change.
    void restore();

private:
    void rememberOnce();

    QPointer<QWindow> m_window;
    std::optional<Qt::WindowStates> m_states;
    bool m_stayedOnTop = false;
};

} // namespace velmora
