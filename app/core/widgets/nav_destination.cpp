#include "core/widgets/nav_destination.h"

#include <QHash>
#include <QVariantMap>

namespace velmora {

const QList<NavItem> &navItems()
{
    static const QList<NavItem> items = {
        {NavDestination::home, QStringLiteral("home"), QStringLiteral("home"), 0xE9B2, QStringLiteral("/")},
        {NavDestination::search, QStringLiteral("search"), QStringLiteral("search"), 0xEF7A, QStringLiteral("/search")},
        {NavDestination::watchlist, QStringLiteral("bookmark"), QStringLiteral("bookmark"), 0xE8E7,
         QStringLiteral("/library/watchlist")},
        {NavDestination::library, QStringLiteral("video_library"), QStringLiteral("video_library"), 0xE04A,
         QStringLiteral("/library")},
    };
    return items;
}

QString toString(NavDestination destination)
{
    static const char *names[] = {"home", "search", "watchlist", "library"};
    return QStringLiteral("NavDestination.") + QLatin1String(names[int(destination)]);
}

QString navText(const char *key)
{
    // English texts of the catalogue messages the shell shows; the one place that switches
    // to the message catalogue.
    static const QHash<QByteArray, QString> english = {
        {"navHome", QStringLiteral("Home")},
        {"navSearch", QStringLiteral("Search")},
        {"navWatchlist", QStringLiteral("Watchlist")},
        {"navLibrary", QStringLiteral("Library")},
        {"navExpandSidebar", QStringLiteral("Expand sidebar")},
        {"navCollapseSidebar", QStringLiteral("Collapse sidebar")},
        {"navCollapse", QStringLiteral("Collapse")},
    };
    return english.value(QByteArray(key));
}

QString localizedNavLabel(int index)
{
    static const char *keys[] = {"navHome", "navSearch", "navWatchlist", "navLibrary"};
    if (index < 0 || index > 3)
        return {};
    return navText(keys[index]);
}

QVariantList NavDestinations::items() const
{
    QVariantList list;
    for (const NavItem &item : navItems()) {
        const int index = int(item.destination);
        list.append(QVariantMap{{QStringLiteral("index"), index},
                                {QStringLiteral("destination"), toString(item.destination)},
                                {QStringLiteral("icon"), item.icon},
                                {QStringLiteral("selectedIcon"), item.selectedIcon},
                                {QStringLiteral("path"), item.path}});
    }
    return list;
}

} // namespace velmora
