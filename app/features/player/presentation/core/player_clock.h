#pragma once

// Time as the players see it: the wall clock and one-shot or repeating timers. The system
// clock runs on QTimer; tests hand in a clock they move by hand, so every timing rule of a
// player (debounces, hiding, countdowns, the long-pause check) runs without waiting.

#include <QObject>

#include <functional>
#include <memory>

namespace velmora {

class PlayerTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts (or restarts) the timer: one shot, or every interval until stopped.
    virtual void start(int intervalMs, bool repeating = false) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    void fired();
};

class PlayerClock {
public:
    virtual ~PlayerClock() = default;
    // Milliseconds since the epoch.
    virtual qint64 nowMs() const = 0;
    // A stopped timer owned by the caller (given as parent).
    virtual PlayerTimer *makeTimer(QObject *parent) = 0;

    // The system clock and QTimer.
    static std::shared_ptr<PlayerClock> system();
};

// A timer that calls `onFired` while `owner` lives.
PlayerTimer *makePlayerTimer(PlayerClock &clock, QObject *owner, std::function<void()> onFired);

} // namespace velmora
