#pragma once

// The page of "/downloads": the downloads screen over the root's app-wide downloads state
// machine (`provided` finds it by type name; none on TV, where the screen shows nothing).

#include <QObject>
#include <QString>

#include <functional>

namespace velmora {

class RoutePage;

void buildDownloadsPage(RoutePage &page, const std::function<QObject *(const QString &type)> &provided);

} // namespace velmora
