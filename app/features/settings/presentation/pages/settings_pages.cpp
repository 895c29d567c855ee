#include "features/settings/presentation/pages/settings_pages.h"

#include "core/router/app_router.h"
#include "core/settings/settings_bloc.h"
#include "core/settings/language_controller.h"

namespace velmora {

namespace {

const QString screens = QStringLiteral("qrc:/qt/qml/Velmora/SettingsScreens/pages/");

// The app-wide state machines every settings screen may use, as screen arguments.
void passProvided(RoutePage &page, const ProvidedBloc &provided)
{
    for (const char *type : {"SettingsBloc", "VersionBloc", "LibraryBloc", "WatchlistBloc"}) {
        QString name = QString::fromLatin1(type);
        QObject *bloc = provided(name);
        name[0] = name[0].toLower();
        page.setArgument(name, QVariant::fromValue(bloc));
    }
}

} // namespace

bool isSettingsRoute(const QString &path)
{
    return path == QLatin1String("/library/settings") || path == QLatin1String("/library/settings/language");
}

void buildSettingsRoutePage(RoutePage &page, const ProvidedBloc &provided, const SettingsRouteTargets &targets)
{
    passProvided(page, provided);
    auto *settings = qobject_cast<SettingsBloc *>(provided(QStringLiteral("SettingsBloc")));
    if (page.path() == QLatin1String("/library/settings")) {
        std::shared_ptr<OfflineTitles> downloads = targets.downloads ? targets.downloads() : nullptr;
        QObject *measured = downloads ? page.own(std::move(downloads)) : nullptr;
        page.setArgument(QStringLiteral("downloads"), QVariant::fromValue(measured));
        page.setScreen(screens + QStringLiteral("SettingsScreen.qml"));
    } else if (page.path() == QLatin1String("/library/settings/language")) {
        LanguageController *language = page.own(
            std::make_shared<LanguageController>(settings, MetadataLocaleFanOut(targets.metadataLocale)));
        page.setArgument(QStringLiteral("language"), QVariant::fromValue(language));
        page.setScreen(screens + QStringLiteral("LanguageSettingsScreen.qml"));
    }
}

} // namespace velmora
