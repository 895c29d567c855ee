#include "core/theme/device_perf.h"

namespace velmora {

void DevicePerf::setReduceEffects(bool value)
{
    if (m_reduceEffects == value)
        return;
    m_reduceEffects = value;
    Q_EMIT reduceEffectsChanged();
}

} // namespace velmora
