#include "features/player/presentation/core/seek_coordinator.h"

namespace velmora {

SeekCoordinator::SeekCoordinator(PlayerClock &clock, Driver driver, QObject *parent)
    : QObject(parent), m_driver(std::move(driver))
{
    m_debounce = makePlayerTimer(clock, this, [this] { handOver(); });
}

void SeekCoordinator::choose(qint64 targetMs, int debounceMs)
{
    const bool wasActive = isActive();
    const bool wasPlaying = m_driver.isPlaying();
    // Pending before the pause, so what the pause reports does not move the shown position.
    m_pending = targetMs;
    m_debounce->start(debounceMs);
    if (!wasActive) {
        // A new session: remember whether to play again afterwards.
        m_resumeAfterSeek = wasPlaying;
        if (m_resumeAfterSeek)
            m_driver.pause();
    }
    if (!wasActive)
        Q_EMIT activeChanged();
}

void SeekCoordinator::handOver()
{
    if (!m_pending || m_seeking)
        return;
    const qint64 target = *m_pending;
    m_pending.reset();
    execute(target);
}

void SeekCoordinator::execute(qint64 targetMs)
{
    m_seeking = true;
    m_lastTarget = targetMs;
    if (!m_driver.seek(targetMs))
        engineSeekFinished();
}

void SeekCoordinator::engineSeekFinished()
{
    if (!m_seeking)
        return;
    m_seeking = false;
    if (m_pending && !m_debounce->isActive()) {
        handOver();
        return;
    }
    if (!m_pending)
        finishSession();
    // Otherwise the running debounce hands the next target over.
}

void SeekCoordinator::finishSession()
{
    if (m_resumeAfterSeek && m_driver.mayResume())
        m_driver.play();
    m_resumeAfterSeek = false;
    Q_EMIT activeChanged();
    Q_EMIT landed(m_lastTarget);
}

void SeekCoordinator::cancel()
{
    const bool wasActive = isActive();
    m_debounce->stop();
    m_pending.reset();
    m_seeking = false;
    m_resumeAfterSeek = false;
    if (wasActive)
        Q_EMIT activeChanged();
}

} // namespace velmora
