#pragma once

// Asks the backend for the published versions and picks the latest one when it is newer than
// the installed version. A check that cannot be made throws VersionCheckError, so that a
// failure is never mistaken for "up to date".

#include "core/api/api_client.h"
#include "core/version_manager/data/app_version_model.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace velmora {

class VersionManagerService {
public:
    explicit VersionManagerService(std::shared_ptr<ApiClient> client);

    // The newer entry, or nullopt when the installed version is current (or the list is
    // empty). Throws VersionCheckError when the backend cannot be asked or answers badly.
    QCoro::Task<std::optional<AppVersionModel>> checkForUpdate();

    // Parts before "+" and then "-", split at "."; numbers compared position by position.
    static bool isVersionNewer(const QString &candidate, const QString &installed);
    // The application's version name without a build number.
    static QString installedVersion();

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace velmora
