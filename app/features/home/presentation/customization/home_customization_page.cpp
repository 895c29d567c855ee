#include "features/home/presentation/customization/home_customization_page.h"

#include "core/router/app_router.h"
#include "core/settings/settings_bloc.h"
#include "features/home/presentation/customization/home_customization_controller.h"
#include "features/home/presentation/home_bloc.h"

#include <QPointer>

namespace velmora {

void buildHomeCustomizationPage(RoutePage &page, const std::function<QObject *(const QString &)> &provided)
{
    auto *settings = qobject_cast<SettingsBloc *>(provided(QStringLiteral("SettingsBloc")));
    const QPointer<HomeBloc> home = qobject_cast<HomeBloc *>(provided(QStringLiteral("HomeBloc")));
    HomeCustomizationController *controller =
        page.own(std::make_shared<HomeCustomizationController>(settings, [home](const HomeListConfig &config) {
            if (home && !home->isClosed())
                home->add(HomeCustomizationChanged{config});
        }));
    page.setArgument(QStringLiteral("controller"), QVariant::fromValue(controller));
    page.setArgument(QStringLiteral("settingsBloc"), QVariant::fromValue(static_cast<QObject *>(settings)));
    page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/Home/presentation/customization/HomeCustomizationScreen.qml"));
}

} // namespace velmora
