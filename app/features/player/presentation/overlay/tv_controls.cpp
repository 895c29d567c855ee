#include "features/player/presentation/overlay/tv_controls.h"

#include "features/player/presentation/core/player_core.h"

#include <QTimer>

namespace velmora {

namespace {

constexpr int mediaSkipSeconds = 30;
constexpr int firstStepSeconds = 10;

bool isPlayPauseKey(int key)
{
    return key == Qt::Key_MediaPlay || key == Qt::Key_MediaPause || key == Qt::Key_MediaTogglePlayPause;
}

// Keys that wake the controls (the keypad's Enter is not among them).
bool isWakeKey(int key)
{
    return key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Space || key == Qt::Key_Up ||
           key == Qt::Key_Down;
}

} // namespace

// ---- hold to seek ------------------------------------------------------------------------------

int HoldSeek::stepSeconds(int ticks)
{
    // The timer counts a tick before asking, so the first tick asks for 1. Ticks 1 and 2 give 10
    // s, 3 to 7 give 30 s, 8 to 14 give 60 s, 15 to 24 give 120 s, and from tick 25, after 6.25 s
    // of holding, each gives 300 s.
    if (ticks < 3)
        return 10;
    if (ticks < 8)
        return 30;
    if (ticks < 15)
        return 60;
    if (ticks < 25)
        return 120;
    return 300;
}

HoldSeek::HoldSeek(PlayerCore &core, bool aliveAtStart, QObject *parent)
    : QObject(parent), m_core(core), m_aliveAtStart(aliveAtStart)
{
    m_timer = makePlayerTimer(*core.clock(), this, [this] {
        ++m_ticks;
        step(stepSeconds(m_ticks), true);
    });
}

void HoldSeek::start(bool forward)
{
    if (m_holding)
        return;
    m_holding = true;
    m_forward = forward;
    m_ticks = 0;
    // The first step may end the hold at once (the focus moved on with it): the timer first.
    m_timer->start(tickMs, true);
    step(firstStepSeconds, m_aliveAtStart);
}

void HoldSeek::step(int seconds, bool keepAlive)
{
    // Stored before the seek, so that a badge read again while the core handles the seek already
    // finds the new step.
    m_lastStep = m_forward ? seconds : -seconds;
    m_core.seekBy(m_lastStep);
    if (keepAlive)
        m_core.keepControlsAlive();
    Q_EMIT stepped();
}

// The last step outlives the hold; idleKey clears it separately on release, which empties the
// badge label.
void HoldSeek::stop()
{
    m_timer->stop();
    m_holding = false;
    m_ticks = 0;
}

void HoldSeek::clearLastStep()
{
    if (m_lastStep == 0)
        return;
    m_lastStep = 0;
    Q_EMIT stepped();
}

// ---- the TV controls -----------------------------------------------------------------------------

TvControls::TvControls(PlayerCore &core, bool dialogHoldsControls, QObject *parent)
    : LayoutControls(core, parent), m_idleHold(core, false), m_barHold(core, true),
      m_dialogHoldsControls(dialogHoldsControls), m_controlsShown(controlsVisible()), m_cardShown(nextCardShown())
{
    connect(&m_idleHold, &HoldSeek::stepped, this, &TvControls::changed);
    connect(&core, &PlayerCore::controlsChanged, this, &TvControls::onCoreControlsChanged);
    connect(&core, &PlayerCore::playbackChanged, this, [this] {
        const bool playing = m_core.isPlaying();
        if (m_active && playing && !m_wasPlaying)
            m_core.keepControlsAlive();
        m_wasPlaying = playing;
    });
}

void TvControls::activated()
{
    // Both flags start from what shows now, so that the next core change is not measured against
    // an older state.
    m_hadControls = m_core.showControls();
    m_hadCard = m_core.showNextEpisodeCountdown();
    if (m_wasPlaying)
        m_core.keepControlsAlive();
}

void TvControls::deactivated()
{
    // A hold still running would go on seeking from its timer after the layout has left the
    // screen.
    m_idleHold.stop();
    m_barHold.stop();
}

bool TvControls::controlsVisible() const
{
    return (m_core.showControls() || m_dialogOpen) && !m_core.isExiting();
}

bool TvControls::backBadgeShown() const
{
    const bool shown = !m_core.isExiting() && !m_core.isLoadingNextEpisode() && !controlsVisible();
    // Either source is enough: the core's own indicator, or an idle hold whose last step was
    // negative.
    return shown && (m_core.showSeekBackIndicator() || holdSeconds() < 0);
}

bool TvControls::forwardBadgeShown() const
{
    const bool shown = !m_core.isExiting() && !m_core.isLoadingNextEpisode() && !controlsVisible();
    return shown && (m_core.showSeekForwardIndicator() || holdSeconds() > 0);
}

QString TvControls::badgeLabel() const
{
    const int s = holdSeconds();
    if (s == 0)
        return {};
    // Only the plus is written out, as a negative number brings its own sign: 30 gives "+30s" and
    // -30 gives "-30s".
    return (s > 0 ? QStringLiteral("+%1s") : QStringLiteral("%1s")).arg(s);
}

bool TvControls::nextCardShown() const
{
    return m_core.showNextEpisodeCountdown();
}

bool TvControls::idleKey(int key, bool released, bool repeated)
{
    if (!m_active)
        return false;
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        if (released) {
            m_idleHold.stop();
            m_idleHold.clearLastStep();
        } else if (!repeated) {
            // Repeated presses are taken but start nothing, because the hold's own timer sets the
            // pace.
            m_idleHold.start(key == Qt::Key_Right);
        }
        return true;
    }
    if (released || repeated)
        return false;
    if (isPlayPauseKey(key)) {
        m_core.togglePlayPause();
        wake();
        return true;
    }
    if (key == Qt::Key_AudioForward || key == Qt::Key_AudioRewind) {
        m_core.seekBy(key == Qt::Key_AudioForward ? mediaSkipSeconds : -mediaSkipSeconds);
        return true;
    }
    if (isWakeKey(key)) {
        wake();
        return true;
    }
    return false;
}

bool TvControls::seekBarKey(int key, bool released, bool repeated)
{
    if (!m_active || repeated)
        return false;
    if (released) {
        if (key != Qt::Key_Left && key != Qt::Key_Right)
            return false;
        m_barHold.stop();
        return true;
    }
    // Comes before the switch, so that a press the bar does not handle also keeps the controls up.
    m_core.keepControlsAlive();
    switch (key) {
    case Qt::Key_Down:
        return true; // focus stays on the bar
    case Qt::Key_Up:
        Q_EMIT focusUpRequested();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        m_barHold.start(key == Qt::Key_Right);
        return true;
    default:
        return false;
    }
}

void TvControls::seekTargetLeft()
{
    m_idleHold.stop();
    m_idleHold.clearLastStep();
    m_barHold.stop();
}

bool TvControls::backKey(int key)
{
    if (key != Qt::Key_Back && key != Qt::Key_Escape)
        return false;
    m_core.back();
    return true;
}

void TvControls::wake()
{
    // This flips the controls rather than showing them, so the idle keys depend on arriving while
    // the controls are hidden.
    m_core.toggleControls();
    m_core.keepControlsAlive();
}

void TvControls::tapped()
{
    wake();
}

void TvControls::keepAlive()
{
    m_core.keepControlsAlive();
}

void TvControls::playPausePressed()
{
    if (m_core.isBuffering() || m_core.isResolving())
        return;
    m_core.togglePlayPause();
    m_core.keepControlsAlive();
}

void TvControls::dialogOpened()
{
    if (m_dialogOpen)
        return;
    m_dialogOpen = true;
    Q_EMIT changed();
    notifyShown();
    if (m_dialogHoldsControls)
        m_core.setSettingsOpen(true);
}

void TvControls::dialogClosed()
{
    if (!m_dialogOpen)
        return;
    m_dialogOpen = false;
    Q_EMIT changed();
    notifyShown();
    if (m_dialogHoldsControls)
        m_core.setSettingsOpen(false); // which restarts the hiding
    else
        m_core.startControlsTimer();
    m_core.keepControlsAlive();
    if (!m_core.showControls())
        Q_EMIT idleFocusRequested();
}

void TvControls::onCoreControlsChanged()
{
    const bool controls = m_core.showControls();
    const bool card = m_core.showNextEpisodeCountdown();
    const bool restore = (m_hadControls && !controls) || (m_hadCard && !card);
    m_hadControls = controls;
    m_hadCard = card;
    Q_EMIT changed();
    notifyShown();
    if (!m_active || !restore || controls)
        return;
    // After this frame, unless the dialog, the controls or the next card came meanwhile (the card
    // takes the focus itself as it shows).
    QTimer::singleShot(0, this, [this] {
        if (m_active && !m_dialogOpen && !m_core.showControls() && !m_core.showNextEpisodeCountdown())
            Q_EMIT idleFocusRequested();
    });
}

void TvControls::notifyShown()
{
    const bool controls = controlsVisible();
    const bool card = nextCardShown();
    const bool controlsChanged = controls != m_controlsShown;
    const bool cardChanged = card != m_cardShown;
    m_controlsShown = controls;
    m_cardShown = card;
    if (controlsChanged)
        Q_EMIT controlsVisibleChanged();
    if (cardChanged)
        Q_EMIT nextCardShownChanged();
}

} // namespace velmora
