#pragma once

// The "/media/:type/:id" page: a details state machine from the registry, asked at once for
// the path's title (type "movie" when the path gives none, id 0 when it is not a number), and
// MediaDetailsScreen with the route's record, or with the placeholder titled with the loading
// text when the route came without one. The app-wide state machines the layouts use (watchlist,
// library, feature flags, downloads) are read from the root's providers.

#include <QObject>
#include <functional>

namespace velmora {

class RoutePage;

// `provided` finds an app-wide state machine of the root by type name (null when none).
void buildMediaDetailsPage(RoutePage &page, const std::function<QObject *(const QString &)> &provided);

} // namespace velmora
