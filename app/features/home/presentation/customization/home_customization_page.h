#pragma once

// The "/library/settings/home-customization" page: the rows' editor over the root's settings
// state machine; every arrangement it stores goes to the root's home feed at once.

#include <QObject>
#include <QString>

#include <functional>

namespace velmora {

class RoutePage;

void buildHomeCustomizationPage(RoutePage &page, const std::function<QObject *(const QString &)> &provided);

} // namespace velmora
