#include "features/settings/presentation/pages/settings_pages.h"

#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/services/localized_title_service.h"
#include "features/home/presentation/home_bloc.h"
#include "core/library/library_bloc.h"
#include "features/settings/presentation/pages/home_customization_controller.h"
#include "core/settings/settings_bloc.h"
#include "core/settings/language_controller.h"
#include "core/watchlist/watchlist_bloc.h"

#include <QPointer>

namespace velmora {

namespace {

const QString screens = QStringLiteral("qrc:/qt/qml/Velmora/SettingsScreens/pages/");

// The app-wide state machines every settings screen may use, as screen arguments.
void passProvided(RoutePage &page, const ProvidedBloc &provided)
{
    for (const char *type : {"SettingsBloc", "VersionBloc", "DownloadsBloc", "LibraryBloc", "WatchlistBloc", "HomeBloc"}) {
        QString name = QString::fromLatin1(type);
        QObject *bloc = provided(name);
        name[0] = name[0].toLower();
        page.setArgument(name, QVariant::fromValue(bloc));
    }
}

template <typename T>
QPointer<T> providedAs(const ProvidedBloc &provided, const char *type)
{
    return qobject_cast<T *>(provided(QString::fromLatin1(type)));
}

template <typename T, typename Event>
std::function<void()> sender(QPointer<T> bloc)
{
    return [bloc] {
        if (bloc && !bloc->isClosed())
            bloc->add(Event{});
    };
}

} // namespace

MetadataLocaleTargets metadataLocaleTargets(const ProvidedBloc &provided)
{
    const QPointer<HomeBloc> home = providedAs<HomeBloc>(provided, "HomeBloc");
    MetadataLocaleTargets targets;
    targets.refreshHome = [home](const QString &code) {
        if (home && !home->isClosed())
            home->add(HomeRefreshRequested{code});
    };
    if (sl.isRegistered<LocalizedTitleService>()) {
        std::shared_ptr<LocalizedTitleService> titles = sl.get<LocalizedTitleService>();
        targets.refreshTitles = [titles](QString code) { return titles->refreshStaleTitles(code); };
    }
    targets.updateContinueWatching = sender<HomeBloc, HomeUpdateContinueWatchingRequested>(home);
    targets.reloadLibrary = sender<LibraryBloc, LibraryLoadRequested>(providedAs<LibraryBloc>(provided, "LibraryBloc"));
    targets.reloadWatchlist =
        sender<WatchlistBloc, WatchlistLoadRequested>(providedAs<WatchlistBloc>(provided, "WatchlistBloc"));
    return targets;
}

bool isSettingsRoute(const QString &path)
{
    return path == QLatin1String("/library/settings") || path == QLatin1String("/library/settings/language")
        || path == QLatin1String("/library/settings/home-customization");
}

void buildSettingsRoutePage(RoutePage &page, const ProvidedBloc &provided)
{
    passProvided(page, provided);
    auto *settings = qobject_cast<SettingsBloc *>(provided(QStringLiteral("SettingsBloc")));
    if (page.path() == QLatin1String("/library/settings")) {
        page.setScreen(screens + QStringLiteral("SettingsScreen.qml"));
    } else if (page.path() == QLatin1String("/library/settings/language")) {
        LanguageController *language = page.own(
            std::make_shared<LanguageController>(settings, MetadataLocaleFanOut(metadataLocaleTargets(provided))));
        page.setArgument(QStringLiteral("language"), QVariant::fromValue(language));
        page.setScreen(screens + QStringLiteral("LanguageSettingsScreen.qml"));
    } else if (page.path() == QLatin1String("/library/settings/home-customization")) {
        const QPointer<HomeBloc> home = providedAs<HomeBloc>(provided, "HomeBloc");
        HomeCustomizationController *controller =
            page.own(std::make_shared<HomeCustomizationController>(settings, [home](const HomeListConfig &config) {
                if (home && !home->isClosed())
                    home->add(HomeCustomizationChanged{config});
            }));
        page.setArgument(QStringLiteral("controller"), QVariant::fromValue(controller));
        page.setScreen(screens + QStringLiteral("HomeCustomizationScreen.qml"));
    }
}

} // namespace velmora
