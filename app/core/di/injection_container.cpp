#include "core/di/injection_container.h"

#include "core/di/service_locator.h"

namespace velmora {

void initDependencies()
{
}

} // namespace velmora
