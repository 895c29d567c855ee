/*
 * Fills in a RoutePage for the search, genre, network and live sports routes. The builder matches
 * the route's pattern, attaches the state machine and arguments the screen needs, then names the
 * QML file to show. The search routes go through provide by type name, while the others get theirs
 * from sl and hand it to the page.
 */
#include "program/discovery_route_pages.h"

#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "features/genre_media/presentation/genre_media_bloc.h"
#include "features/live_sports/presentation/live_sports_bloc.h"
#include "features/network_media/presentation/network_media_bloc.h"
#include "program/route_pages.h"

namespace velmora {

namespace {

// The grid pages take the page's state machine through its controller; each layout starts it.
template <typename GridBloc>
void buildGridPage(RoutePage &page, const char *screen)
{
    const QVariantMap parsed = page.arguments();
    GridBloc *bloc = page.own(sl.get<GridBloc>());
    RouteArguments arguments;
    // The route's id is passed on under the name gridKey, so /genre/28 gives the screen a gridKey
    // of 28.
    arguments.screen = {{QStringLiteral("grid"), QVariant::fromValue(bloc->controller())},
                        {QStringLiteral("gridKey"), parsed.value(QStringLiteral("id"))},
                        {QStringLiteral("title"), parsed.value(QStringLiteral("title"))}};
    page.setArguments(std::move(arguments));
    page.setScreen(QString::fromLatin1(screen));
}

} // namespace

// Compares against the pattern, so the text is "/genre/:id" and not a filled-in path. False means
// no route matched and the page was left unchanged.
bool buildDiscoveryRoutePage(RoutePage &page)
{
    const QString path = page.path();
    if (path == QLatin1String("/search")) {
        provide(page, QStringLiteral("bloc"), QStringLiteral("SearchBloc"));
        page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/Search/presentation/SearchScreen.qml"));
    } else if (path == QLatin1String("/active-search")) {
        provide(page, QStringLiteral("bloc"), QStringLiteral("SearchBloc"));
        const QVariant initial = page.extra().toMap().value(QStringLiteral("initialQuery"));
        // The screen always gets a string: a missing query, or one of another type such as the
        // number 42, becomes an empty one.
        page.setArgument(QStringLiteral("initialQuery"), initial.typeId() == QMetaType::QString ? initial : QVariant(QString()));
        page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/Search/presentation/ActiveSearchScreen.qml"));
    } else if (path == QLatin1String("/genre/:id")) {
        buildGridPage<GenreMediaBloc>(page, "qrc:/qt/qml/Velmora/GenreMedia/presentation/GenreMediaScreen.qml");
    } else if (path == QLatin1String("/network/:id")) {
        buildGridPage<NetworkMediaBloc>(page, "qrc:/qt/qml/Velmora/NetworkMedia/presentation/NetworkMediaScreen.qml");
    } else if (path == QLatin1String("/live-sports")) {
        LiveSportsBloc *bloc = page.own(sl.get<LiveSportsBloc>());
        // Loading starts here, unlike the grid pages, whose layouts start their own.
        bloc->loadRequested();
        page.setArgument(QStringLiteral("bloc"), QVariant::fromValue(bloc));
        page.setScreen(QStringLiteral("qrc:/qt/qml/Velmora/LiveSports/presentation/LiveSportsScreen.qml"));
    } else {
        return false;
    }
    return true;
}

} // namespace velmora
