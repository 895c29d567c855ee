#include "features/onboarding/data/onboarding_platform_gate.h"

#include "couchmode/is_tv.h"

namespace velmora {

bool OnboardingPlatformGate::isTv()
{
    try {
        return IsTv::instance().isTv();
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace velmora
