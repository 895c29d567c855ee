#include "core/widgets/pressable.h"

#include "core/theme/device_perf.h"
#include "core/widgets/haptics.h"
#include "core/widgets/motion.h"

#include <QMouseEvent>
#include <QTouchEvent>

#include <cmath>

namespace velmora {

void PressTracker::down(QPointF position, qint64 timestampMs)
{
    m_down = position;
    m_downTime = timestampMs;
    m_cancelled = false;
}

bool PressTracker::move(QPointF position)
{
    if (!m_down || m_cancelled)
        return false;
    const QPointF delta = position - *m_down;
    if (std::hypot(delta.x(), delta.y()) <= cancelDistance)
        return false;
    m_cancelled = true;
    return true;
}

bool PressTracker::up(qint64 timestampMs, bool haptics)
{
    const bool earned = !m_cancelled && m_downTime && timestampMs - *m_downTime < hapticWindowMs && haptics;
    m_down.reset();
    return earned;
}

// Runs on Qt's animation clock (the frame ticker) for as long as the spring moves.
class Pressable::Driver : public QAbstractAnimation {
public:
    explicit Driver(Pressable *owner) : QAbstractAnimation(owner), m_owner(owner) {}
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int ms) override { m_owner->step(ms / 1000.0); }

private:
    Pressable *m_owner;
};

Pressable::Pressable(QQuickItem *parent) : QQuickItem(parent), m_driver(new Driver(this))
{
    setFiltersChildMouseEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptTouchEvents(false);
}

Pressable::~Pressable()
{
    m_driver->stop(); // no step after the item is gone
}

void Pressable::setPressedScale(double value)
{
    if (qFuzzyCompare(m_pressedScale, value))
        return;
    m_pressedScale = value;
    Q_EMIT pressedScaleChanged();
}

void Pressable::setHaptics(bool value)
{
    if (m_haptics == value)
        return;
    m_haptics = value;
    Q_EMIT hapticsChanged();
}

void Pressable::setHonoursReduceEffects(bool value)
{
    if (m_honoursReduceEffects == value)
        return;
    m_honoursReduceEffects = value;
    Q_EMIT hapticsChanged();
}

bool Pressable::motionAllowed() const
{
    return !Motion::instance().disableAnimations() && !(m_honoursReduceEffects && DevicePerf::instance().reduceEffects());
}

bool Pressable::childMouseEventFilter(QQuickItem *, QEvent *event)
{
    observe(event);
    return false; // every event goes on to the child
}

void Pressable::mousePressEvent(QMouseEvent *event)
{
    // A press on no child at all: nothing to give feedback for.
    event->ignore();
}

void Pressable::observe(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_tracker.down(mouse->scenePosition(), qint64(mouse->timestamp()));
        springTo(m_pressedScale);
        Q_EMIT pressStateChanged();
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_tracker.move(mouse->scenePosition())) {
            springTo(1.0);
            Q_EMIT pressStateChanged();
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_tracker.pressed())
            break;
        if (m_tracker.up(qint64(mouse->timestamp()), m_haptics))
            Haptics::instance().lightImpact();
        springTo(1.0);
        Q_EMIT pressStateChanged();
        break;
    }
    case QEvent::UngrabMouse:
    case QEvent::TouchCancel:
        if (m_tracker.pressed()) {
            m_tracker.cancel();
            springTo(1.0);
            Q_EMIT pressStateChanged();
        }
        break;
    default:
        break;
    }
}

void Pressable::springTo(double target)
{
    m_target = target;
    if (!motionAllowed()) {
        m_driver->stop();
        m_spring.reset();
        m_velocity = 0;
        setScale(1.0);
        return;
    }
    m_spring.emplace(springMass, springStiffness, springDamping, scale(), target, m_velocity);
    m_driver->stop();
    m_driver->start();
}

void Pressable::step(double seconds)
{
    if (!m_spring)
        return;
    if (m_spring->isDone(seconds)) {
        setScale(m_spring->target());
        m_velocity = 0;
        m_spring.reset();
        m_driver->stop();
        return;
    }
    setScale(m_spring->x(seconds));
    m_velocity = m_spring->dx(seconds);
}

} // namespace velmora
