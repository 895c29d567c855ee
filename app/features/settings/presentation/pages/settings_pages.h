#pragma once

// The pages of the settings routes: "/library/settings", its language page and its home
// customization page. Each screen gets the root's app-wide state machines it works with
// (`provided` finds one by type name; none on TV) and the page owns what it makes itself.

#include "core/settings/metadata_locale_fan_out.h"

#include <QObject>
#include <QString>

#include <functional>

namespace velmora {

class RoutePage;

using ProvidedBloc = std::function<QObject *(const QString &type)>;

// Whether the path is one of these routes; then buildSettingsRoutePage builds it.
bool isSettingsRoute(const QString &path);
void buildSettingsRoutePage(RoutePage &page, const ProvidedBloc &provided);

// The metadata fan-out over the root's home, library and watchlist state machines and the
// registry's title re-localisation; a target that is gone by then is skipped.
MetadataLocaleTargets metadataLocaleTargets(const ProvidedBloc &provided);

} // namespace velmora
