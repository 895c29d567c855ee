#include "features/player/presentation/core/player_clock.h"

#include <QDateTime>
#include <QTimer>

namespace velmora {

namespace {

class SystemTimer : public PlayerTimer {
public:
    explicit SystemTimer(QObject *parent) : PlayerTimer(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &PlayerTimer::fired);
    }
    void start(int intervalMs, bool repeating) override
    {
        m_timer.setSingleShot(!repeating);
        m_timer.start(intervalMs);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class SystemClock : public PlayerClock {
public:
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    PlayerTimer *makeTimer(QObject *parent) override { return new SystemTimer(parent); }
};

} // namespace

std::shared_ptr<PlayerClock> PlayerClock::system()
{
    static const std::shared_ptr<PlayerClock> clock = std::make_shared<SystemClock>();
    return clock;
}

PlayerTimer *makePlayerTimer(PlayerClock &clock, QObject *owner, std::function<void()> onFired)
{
    PlayerTimer *timer = clock.makeTimer(owner);
    QObject::connect(timer, &PlayerTimer::fired, owner, std::move(onFired));
    return timer;
}

} // namespace velmora
