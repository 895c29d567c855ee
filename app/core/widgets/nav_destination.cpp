#include "core/widgets/nav_destination.h"

#include "l10n/current_catalogue.h"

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
    const AppLocalizations &messages = CurrentCatalogue::instance().messages();
    static const QHash<QByteArray, QString (AppLocalizations::*)() const> texts = {
        {"navHome", &AppLocalizations::navHome},
        {"navSearch", &AppLocalizations::navSearch},
        {"navWatchlist", &AppLocalizations::navWatchlist},
        {"navLibrary", &AppLocalizations::navLibrary},
        {"navExpandSidebar", &AppLocalizations::navExpandSidebar},
        {"navCollapseSidebar", &AppLocalizations::navCollapseSidebar},
        {"navCollapse", &AppLocalizations::navCollapse},
    };
    const auto text = texts.value(QByteArray(key));
    return text ? (messages.*text)() : QString();
}

QString localizedNavLabel(int index)
{
    static const char *keys[] = {"navHome", "navSearch", "navWatchlist", "navLibrary"};
    if (index < 0 || index > 3)
        return {};
    return navText(keys[index]);
}

NavDestinations::NavDestinations(QObject *parent) : QObject(parent)
{
    connect(&CurrentCatalogue::instance(), &CurrentCatalogue::languageChanged, this, &NavDestinations::labelsChanged);
}

QStringList NavDestinations::labels() const
{
    QStringList labels;
    for (int index = 0; index < 4; ++index)
        labels << localizedNavLabel(index);
    return labels;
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
