#pragma once

// The "/onboarding" page: the flow's state machine from the registry (closed with the page),
// the language choices and the flow operations, handed to OnboardingScreen. The platform
// gate keeps the route unreachable; the page is complete behind it. Replay mode (return to
// where the flow was opened from) is asked for with the extra {"replay": "1"}.

#include "features/settings/presentation/pages/settings_pages.h"

namespace velmora {

class RoutePage;

void buildOnboardingPage(RoutePage &page, const ProvidedBloc &provided);

} // namespace velmora
