#include "core/di/service_locator.h"

namespace velmora {

void ServiceLocator::reset()
{
    m_entries.clear();
    while (!m_creationOrder.empty())
        m_creationOrder.pop_back();
}

ServiceLocator &serviceLocator()
{
    static ServiceLocator instance;
    return instance;
}

} // namespace velmora
