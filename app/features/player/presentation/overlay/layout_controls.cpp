#include "features/player/presentation/overlay/layout_controls.h"

#include "features/player/presentation/core/player_core.h"

namespace velmora {

LayoutControls::LayoutControls(PlayerCore &core, QObject *parent) : QObject(parent), m_core(core) {}

void LayoutControls::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    if (active) {
        m_wasPlaying = m_core.isPlaying();
        activated();
        return;
    }
    deactivated();
}

} // namespace velmora
