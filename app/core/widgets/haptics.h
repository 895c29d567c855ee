#pragma once

// Haptic feedback. Linux desktops and TV sessions have no actuator, so every call only tells
// its listeners (tests, and a future platform layer) which feedback was asked for.

#include "core/theme/process_singleton.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class Haptics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    VELMORA_PROCESS_SINGLETON(Haptics)

public:
    Q_INVOKABLE void lightImpact() { Q_EMIT feedback(QStringLiteral("lightImpact")); }
    Q_INVOKABLE void mediumImpact() { Q_EMIT feedback(QStringLiteral("mediumImpact")); }
    Q_INVOKABLE void heavyImpact() { Q_EMIT feedback(QStringLiteral("heavyImpact")); }
    Q_INVOKABLE void selectionClick() { Q_EMIT feedback(QStringLiteral("selectionClick")); }

Q_SIGNALS:
    void feedback(const QString &kind);

private:
    Haptics() = default;
};

} // namespace velmora
