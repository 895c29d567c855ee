#pragma once

// The application's routes: the four shell branches and the top-level pages above them,
// matched by path with ":name" segments bound as parameters.

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora {

enum class PageKind { Slide, Default, FadeRise, Player };

struct RouteDef {
    QString path;
    QString name;   // "" for the routes that have none
    PageKind page = PageKind::Slide;
    int branch = -1; // shell branch index; -1 for a top-level route
    bool branchRoot = false;
};

struct RouteMatch {
    const RouteDef *route = nullptr;
    QString location;
    QVariantMap params; // path parameters as texts
};

// Shell routes first (in branch order), then the top-level routes, in table order.
const QList<RouteDef> &routeTable();
const RouteDef *routeNamed(const QString &name);
const RouteDef *branchRoot(int branch);

// The path part of a location ("?query" and "#fragment" dropped) matched against the table.
std::optional<RouteMatch> matchLocation(const QString &location);

// "/onboarding" lands on "/"; at most this many redirects in a row.
QString redirectLocation(const QString &location);
constexpr int maxRedirects = 5;

// Fills a route's ":name" segments; "" when a parameter is missing.
QString locationFor(const RouteDef &route, const QVariantMap &params);

} // namespace velmora
