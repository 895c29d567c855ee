#include "core/router/route_table.h"

#include <QRegularExpression>
#include <QUrl>

namespace velmora {

const QList<RouteDef> &routeTable()
{
    static const QList<RouteDef> table = {
        {"/", "Home", PageKind::Slide, 0, true},
        {"/search", "search", PageKind::Default, 1, true},
        {"/active-search", "Active Search", PageKind::FadeRise, 1, false},
        {"/library/watchlist", "Watchlist", PageKind::Slide, 2, true},
        {"/library", "Library", PageKind::Slide, 3, true},

        {"/onboarding", "Onboarding", PageKind::FadeRise},
        {"/library/history", "History", PageKind::Slide},
        {"/media/:type/:id", "Media Details", PageKind::Slide},
        {"/collection/:id", "Movie Collection", PageKind::Slide},
        {"/player", "player", PageKind::Player},
        {"/moviebox-player", "moviebox_player", PageKind::Player},
        {"/embed-player", "", PageKind::Player},
        {"/person/:id", "person_details", PageKind::Slide},
        {"/genre/:id", "genre_media", PageKind::Slide},
        {"/network/:id", "network_media", PageKind::Slide},
        {"/varavir-player", "varavir_player", PageKind::Player},
        {"/library/settings", "Settings", PageKind::Slide},
        {"/library/settings/language", "Language Settings", PageKind::Slide},
        {"/library/settings/home-customization", "Home Customization", PageKind::Slide},
        {"/downloads", "Downloads", PageKind::Slide},
        {"/playlist-details", "", PageKind::Slide},
        {"/live-sports", "", PageKind::Slide},
    };
    return table;
}

const RouteDef *routeNamed(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (const RouteDef &route : routeTable())
        if (route.name == name)
            return &route;
    return nullptr;
}

const RouteDef *branchRoot(int branch)
{
    for (const RouteDef &route : routeTable())
        if (route.branch == branch && route.branchRoot)
            return &route;
    return nullptr;
}

static QString pathOf(const QString &location)
{
    QString path = location;
    const qsizetype cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0)
        path.truncate(cut);
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

std::optional<RouteMatch> matchLocation(const QString &location)
{
    const QString path = pathOf(location);
    if (!path.startsWith(u'/'))
        return std::nullopt;
    const QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
    for (const RouteDef &route : routeTable()) {
        const QStringList pattern = route.path.split(u'/', Qt::SkipEmptyParts);
        if (pattern.size() != segments.size())
            continue;
        RouteMatch match;
        bool ok = true;
        for (qsizetype i = 0; i < pattern.size() && ok; ++i) {
            if (pattern[i].startsWith(u':'))
                match.params.insert(pattern[i].mid(1), QUrl::fromPercentEncoding(segments[i].toUtf8()));
            else
                ok = pattern[i] == segments[i];
        }
        if (!ok)
            continue;
        match.route = &route;
        match.location = path;
        return match;
    }
    return std::nullopt;
}

QString redirectLocation(const QString &location)
{
    if (pathOf(location) == QLatin1String("/onboarding"))
        return QStringLiteral("/");
    return location;
}

QString locationFor(const RouteDef &route, const QVariantMap &params)
{
    QStringList out;
    for (const QString &segment : route.path.split(u'/', Qt::SkipEmptyParts)) {
        if (!segment.startsWith(u':')) {
            out << segment;
            continue;
        }
        const QString value = params.value(segment.mid(1)).toString();
        if (value.isEmpty())
            return {};
        out << QString::fromUtf8(QUrl::toPercentEncoding(value));
    }
    return u'/' + out.join(u'/');
}

} // namespace velmora
