#pragma once

// Press-to-shrink feedback around a tappable control. It watches the pointer events that go to
// its children without taking any of them (the child handles its own taps) and springs its
// own scale, so the child shrinks about its centre and hit testing follows. While animations
// are switched off (and, for uses that follow it, while effects are reduced) it keeps its size
// and only the haptic remains.

#include "core/widgets/spring_simulation.h"

#include <QAbstractAnimation>
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmora {

// The press decisions, apart from any item so they can be checked with plain numbers.
class PressTracker {
public:
    static constexpr double cancelDistance = 10.0;
    static constexpr qint64 hapticWindowMs = 350;

    void down(QPointF position, qint64 timestampMs);
    // True when this move cancels the press (the first move beyond the distance).
    bool move(QPointF position);
    // True when the release earns a light haptic (with haptics on).
    bool up(qint64 timestampMs, bool haptics);
    void cancel() { m_down.reset(); }
    bool cancelled() const { return m_cancelled; }
    bool pressed() const { return m_down.has_value(); }

private:
    std::optional<QPointF> m_down;
    std::optional<qint64> m_downTime;
    bool m_cancelled = false;
};

class Pressable : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double pressedScale READ pressedScale WRITE setPressedScale NOTIFY pressedScaleChanged)
    Q_PROPERTY(bool haptics READ haptics WRITE setHaptics NOTIFY hapticsChanged)
    Q_PROPERTY(bool honoursReduceEffects READ honoursReduceEffects WRITE setHonoursReduceEffects NOTIFY hapticsChanged)
    Q_PROPERTY(bool pressed READ pressed NOTIFY pressStateChanged)
    Q_PROPERTY(bool cancelled READ cancelled NOTIFY pressStateChanged)
    Q_PROPERTY(double targetScale READ targetScale NOTIFY pressStateChanged)

public:
    static constexpr double springMass = 1.0;
    static constexpr double springStiffness = 520.0;
    static constexpr double springDamping = 30.0;

    explicit Pressable(QQuickItem *parent = nullptr);
    ~Pressable() override;

    double pressedScale() const { return m_pressedScale; }
    void setPressedScale(double value);
    bool haptics() const { return m_haptics; }
    void setHaptics(bool value);
    bool honoursReduceEffects() const { return m_honoursReduceEffects; }
    void setHonoursReduceEffects(bool value);
    bool pressed() const { return m_tracker.pressed(); }
    bool cancelled() const { return m_tracker.cancelled(); }
    double targetScale() const { return m_target; }

Q_SIGNALS:
    void pressedScaleChanged();
    void hapticsChanged();
    void pressStateChanged();

protected:
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    class Driver;
    void observe(QEvent *event);
    void springTo(double target);
    bool motionAllowed() const;
    void step(double seconds);

    PressTracker m_tracker;
    double m_pressedScale = 0.95;
    bool m_haptics = true;
    bool m_honoursReduceEffects = false;
    double m_target = 1.0;
    double m_velocity = 0.0;
    std::optional<SpringSimulation> m_spring;
    Driver *m_driver = nullptr;
};

} // namespace velmora
