#pragma once

// Animation timings shared by the shell: the easing curves, and the platform's request to
// switch animations off (GNOME's enable-animations, read once without waiting), under which
// durations become zero.

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace velmora {

class Motion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool disableAnimations READ disableAnimations WRITE setDisableAnimations NOTIFY disableAnimationsChanged)
    // Easing.Bezier control points, as Easing.bezierCurve wants them.
    Q_PROPERTY(QVariantList panel READ panel CONSTANT)
    Q_PROPERTY(QVariantList easeOut READ easeOut CONSTANT)
    Q_PROPERTY(QVariantList easeIn READ easeIn CONSTANT)
    Q_PROPERTY(QVariantList easeOutCubic READ easeOutCubic CONSTANT)
    Q_PROPERTY(QVariantList easeOutBack READ easeOutBack CONSTANT)

public:
    static Motion &instance();
    static Motion *create(QQmlEngine *, QJSEngine *);

    bool disableAnimations() const { return m_disable; }
    void setDisableAnimations(bool value);
    // `ms`, or 0 while animations are switched off.
    Q_INVOKABLE int duration(int ms) const { return m_disable ? 0 : ms; }
    // Starts reading the platform setting (once per process).
    void readPlatformSetting();

    static QVariantList panel() { return {0.22, 1.0, 0.36, 1.0, 1.0, 1.0}; }
    static QVariantList easeOut() { return {0.0, 0.0, 0.58, 1.0, 1.0, 1.0}; }
    static QVariantList easeIn() { return {0.42, 0.0, 1.0, 1.0, 1.0, 1.0}; }
    static QVariantList easeOutCubic() { return {0.215, 0.61, 0.355, 1.0, 1.0, 1.0}; }
    static QVariantList easeOutBack() { return {0.175, 0.885, 0.32, 1.275, 1.0, 1.0}; }

Q_SIGNALS:
    void disableAnimationsChanged();

private:
    Motion() = default;
    bool m_disable = false;
    bool m_read = false;
    bool m_overridden = false;
};

} // namespace velmora
