#pragma once

// The pages of the settings routes: "/library/settings" and its language page (its home
// customization page is the home feature's). Each screen gets the root's app-wide state machines it works with
// (`provided` finds one by type name; none on TV) and the page owns what it makes itself.
// What reaches other features (the metadata language's fan-out, the downloads the storage
// sheet measures) comes from the composition root as SettingsRouteTargets.

#include "core/services/offline_titles.h"
#include "core/settings/metadata_locale_fan_out.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace velmora {

class RoutePage;

using ProvidedBloc = std::function<QObject *(const QString &type)>;

struct SettingsRouteTargets {
    MetadataLocaleTargets metadataLocale;
    // The saved downloads for the storage sheet; none where the root has no downloads.
    std::function<std::shared_ptr<OfflineTitles>()> downloads;
};

// Whether the path is one of these routes; then buildSettingsRoutePage builds it.
bool isSettingsRoute(const QString &path);
void buildSettingsRoutePage(RoutePage &page, const ProvidedBloc &provided, const SettingsRouteTargets &targets);

} // namespace velmora
