#include "features/onboarding/presentation/pages/onboarding_page.h"

#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "features/onboarding/presentation/onboarding_cubit.h"
#include "features/onboarding/presentation/pages/onboarding_flow.h"
#include "core/settings/settings_bloc.h"
#include "core/settings/language_controller.h"

namespace velmora {

void buildOnboardingPage(RoutePage &page, const std::function<QObject *(const QString &)> &provided,
                         const OnboardingTargets &targets)
{
    auto *settings = qobject_cast<SettingsBloc *>(provided(QStringLiteral("SettingsBloc")));
    OnboardingCubit *cubit = page.own(sl.get<OnboardingCubit>());
    LanguageController *language = page.own(
        std::make_shared<LanguageController>(settings, MetadataLocaleFanOut(targets.metadataLocale)));
    const bool replay = page.extra().toMap().value(QStringLiteral("replay")).toString() == QLatin1String("1");
    OnboardingFlow::Navigation navigation{[] { return AppRouter::instance().pop(); },
                                          [](const QString &location) { AppRouter::instance().go(location); }};
    OnboardingFlow *flow = page.own(std::make_shared<OnboardingFlow>(
        cubit, settings, targets.homeChosen, std::move(navigation), replay));
    page.setArgument(QStringLiteral("flow"), QVariant::fromValue(flow));
    page.setArgument(QStringLiteral("language"), QVariant::fromValue(language));
    page.setArgument(QStringLiteral("settingsBloc"), QVariant::fromValue(static_cast<QObject *>(settings)));
    page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/Onboarding/presentation/pages/OnboardingScreen.qml"));
}

} // namespace velmora
