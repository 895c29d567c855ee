#pragma once

// The "/onboarding" page: the flow's state machine from the registry (closed with the page),
// the language choices and the flow operations, handed to OnboardingScreen. The platform
// gate keeps the route unreachable; the page is complete behind it. Replay mode (return to
// where the flow was opened from) is asked for with the extra {"replay": "1"}. Where the
// metadata language and the chosen home rows go comes from the composition root.

#include "core/settings/home_list_config.h"
#include "core/settings/metadata_locale_fan_out.h"

#include <QObject>
#include <QString>

#include <functional>

namespace velmora {

class RoutePage;

struct OnboardingTargets {
    MetadataLocaleTargets metadataLocale;
    std::function<void(const HomeListConfig &)> homeChosen;
};

void buildOnboardingPage(RoutePage &page, const std::function<QObject *(const QString &)> &provided,
                         const OnboardingTargets &targets);

} // namespace velmora
