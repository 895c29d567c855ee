#pragma once

// The seeks a user asks for reach the engine one at a time, and only once the user has
// stopped choosing: each target restarts a debounce, only the latest target survives while a
// seek runs, playback pauses for the session and resumes after its last seek when it was
// playing when the session began.

#include "features/player/presentation/core/player_clock.h"

#include <QObject>

#include <functional>
#include <optional>

namespace velmora {

class SeekCoordinator : public QObject {
    Q_OBJECT
public:
    struct Driver {
        std::function<bool()> isPlaying;
        std::function<void()> pause;
        std::function<void()> play;
        // Starts a seek; false when the engine cannot seek now (counts as done at once).
        std::function<bool(qint64 targetMs)> seek;
        // Whether a finished session may resume playback (the page is not leaving).
        std::function<bool()> mayResume;
    };

    SeekCoordinator(PlayerClock &clock, Driver driver, QObject *parent = nullptr);

    // A target chosen by the user; handed on after `debounceMs` without a newer one.
    void choose(qint64 targetMs, int debounceMs);
    // The engine finished the seek it was given.
    void engineSeekFinished();
    // Drops the pending target and the session (leaving, or a new stream).
    void cancel();

    std::optional<qint64> pendingTarget() const { return m_pending; }
    bool isSeeking() const { return m_seeking; }
    // A target is pending or a seek runs: the shown position is the user's, not the engine's.
    bool isActive() const { return m_pending.has_value() || m_seeking; }

Q_SIGNALS:
    void activeChanged();
    // A session ended; its last target is where playback now is.
    void landed(qint64 targetMs);

private:
    void handOver();
    void execute(qint64 targetMs);
    void finishSession();

    Driver m_driver;
    PlayerTimer *m_debounce;
    std::optional<qint64> m_pending;
    bool m_seeking = false;
    bool m_resumeAfterSeek = false;
    qint64 m_lastTarget = 0;
};

} // namespace velmora
