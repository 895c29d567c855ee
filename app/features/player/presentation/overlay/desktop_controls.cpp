/*
 * Turns mouse and key input into calls on the player core, and hides the pointer and controls
 * after a while without input during playback. Moves and keys go through noteActivity(), which
 * shows the pointer and restarts the inactivity timer; when that fires, onIdle() hides both.
 * Signals of the core lead to onCoreChanged(), which keeps everything shown during a pause, and
 * onVolumeChanged(), which shows the level briefly.
 */
#include "features/player/presentation/overlay/desktop_controls.h"

#include "features/player/presentation/core/player_core.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace velmora {

DesktopControls::DesktopControls(PlayerCore &core, QObject *parent) : LayoutControls(core, parent)
{
    PlayerClock &clock = *core.clock();
    m_inactivity = makePlayerTimer(clock, this, [this] { onIdle(); });
    m_singleClick = makePlayerTimer(clock, this, [this] {
        if (!m_active)
            return;
        // Does not reveal the controls, or the toggle below would hide them again at once.
        noteActivity(false);
        m_core.toggleControls();
    });
    m_level = makePlayerTimer(clock, this, [this] {
        m_levelShown = false;
        Q_EMIT levelChanged();
    });
    // The starting value, so the first preferences signal does not pass for a volume change.
    m_volume = core.volume();
    connect(&core, &PlayerCore::playbackChanged, this, &DesktopControls::onCoreChanged);
    connect(&core, &PlayerCore::controlsChanged, this, &DesktopControls::onCoreChanged);
    connect(&core, &PlayerCore::preferencesChanged, this, &DesktopControls::onVolumeChanged);
}

void DesktopControls::activated()
{
    restartInactivity();
}

void DesktopControls::deactivated()
{
    // A click still waiting must not toggle the controls after deactivation.
    for (PlayerTimer *timer : {m_inactivity, m_singleClick, m_level})
        timer->stop();
}

bool DesktopControls::controlsVisible() const
{
    return m_core.showControls() && !m_core.isExiting();
}

void DesktopControls::setCursorVisible(bool visible)
{
    if (visible == m_cursorVisible)
        return;
    m_cursorVisible = visible;
    Q_EMIT cursorVisibleChanged();
}

void DesktopControls::noteActivity(bool revealControls)
{
    if (!m_active)
        return;
    setCursorVisible(true);
    // Input also holds off the page's own hiding, so the controls stay while the user is busy.
    if (revealControls)
        m_core.revealControls();
    else
        m_core.startControlsTimer();
    restartInactivity();
}

void DesktopControls::userActivity()
{
    noteActivity(true);
}

void DesktopControls::pointerMoved(const QPointF &point)
{
    // An event at the same point is no movement and must not bring the pointer back.
    if (m_pointer == point)
        return;
    m_pointer = point;
    noteActivity(true);
}

bool DesktopControls::keyPressed(int key)
{
    // Does nothing while inactive, but the key still goes to the core.
    noteActivity(true);
    return m_core.handleKey(key);
}

void DesktopControls::clicked()
{
    if (!m_active)
        return;
    // Acts once the double click's interval has passed without a second click.
    m_singleClick->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void DesktopControls::doubleClicked()
{
    if (!m_active)
        return;
    // Cancels the toggle that the first click scheduled.
    m_singleClick->stop();
    m_core.toggleFullScreen();
}

void DesktopControls::restartInactivity()
{
    m_inactivity->stop();
    // No timer runs during a pause, so nothing is hidden then.
    if (m_core.isPlaying())
        m_inactivity->start(inactivityMs);
}

void DesktopControls::onIdle()
{
    if (!m_active || !m_core.isPlaying() || (!m_cursorVisible && !m_core.showControls()))
        return;
    setCursorVisible(false);
    // Checked because the call toggles: on hidden controls it would show them.
    if (controlsVisible())
        m_core.toggleControls();
}

void DesktopControls::onCoreChanged()
{
    if (!m_active)
        return;
    const bool playing = m_core.isPlaying();
    if (!playing) {
        // A pause brings the pointer and the controls back and keeps them.
        m_inactivity->stop();
        setCursorVisible(true);
        if (!m_core.showControls())
            m_core.toggleControls();
    } else if (!m_wasPlaying) {
        // Only the change from paused to playing restarts the timer; doing so at every core signal
        // would keep putting off the hiding.
        restartInactivity();
    }
    m_wasPlaying = playing;
}

void DesktopControls::onVolumeChanged()
{
    const double volume = m_core.volume();
    if (volume == m_volume)
        return;
    // Stored before the checks below, so a change made while inactive or hovered is not shown
    // later.
    m_volume = volume;
    if (!m_active || m_volumeHovered)
        return;
    m_levelShown = true;
    m_level->start(levelShownMs);
    Q_EMIT levelChanged();
}

void DesktopControls::setVolumeHovered(bool hovered)
{
    if (hovered == m_volumeHovered)
        return;
    m_volumeHovered = hovered;
    // Hovering ends the level display at once, and leaving does not bring it back.
    if (hovered) {
        m_levelShown = false;
        m_level->stop();
    }
    Q_EMIT levelChanged();
}

} // namespace velmora
