/*
 * Switches a window in and out of full screen and can give back its earlier state. The first
 * toggle records the states and the always-on-top flag, later toggles keep that record, and
 * restore() applies and clears it.
 */
#include "features/player/presentation/core/player_window.h"

namespace velmora {

bool PlayerWindow::isFullScreen() const
{
    return m_window && m_window->windowStates().testFlag(Qt::WindowFullScreen);
}

void PlayerWindow::rememberOnce()
{
    if (m_states || !m_window)
        return;
    m_states = m_window->windowStates();
    m_stayedOnTop = m_window->flags().testFlag(Qt::WindowStaysOnTopHint);
}

void PlayerWindow::toggleFullScreen()
{
    if (!m_window)
        return;
    rememberOnce();
    if (isFullScreen()) {
        // Removes only the full-screen bit, so a maximized window stays maximized.
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowFullScreen);
        m_window->setFlag(Qt::WindowStaysOnTopHint, false);
    } else {
        m_window->setWindowStates(m_window->windowStates() | Qt::WindowFullScreen);
    }
}

void PlayerWindow::restore()
{
    if (!m_window || !m_states)
        return;
    m_window->setWindowStates(*m_states);
    if (m_window->flags().testFlag(Qt::WindowStaysOnTopHint) != m_stayedOnTop)
        m_window->setFlag(Qt::WindowStaysOnTopHint, m_stayedOnTop);
    m_states.reset();
}

} // namespace velmora
