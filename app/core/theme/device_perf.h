#pragma once

// An app-wide switch for components that have a cheaper variant. Nothing sets it today: it is
// false from the start, and components with the value false draw their full effects.

#include "core/theme/process_singleton.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class DevicePerf : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduceEffects READ reduceEffects WRITE setReduceEffects NOTIFY reduceEffectsChanged)
    VELMORA_PROCESS_SINGLETON(DevicePerf)

public:
    bool reduceEffects() const { return m_reduceEffects; }
    void setReduceEffects(bool value);

Q_SIGNALS:
    void reduceEffectsChanged();

private:
    DevicePerf() = default;
    bool m_reduceEffects = false;
};

} // namespace velmora
