#pragma once

// One entry of the backend's list of published versions.

#include <QJsonObject>
#include <QString>

#include <stdexcept>

namespace velmora {

class VersionCheckError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AppVersionModel {
    QString id;
    QString version = QStringLiteral("1.0.0");
    bool latest = false;
    bool forceUpdate = false;
    QString releaseNotes;

    // Throws VersionCheckError for a present value of the wrong kind.
    static AppVersionModel fromJson(const QJsonObject &json);
    bool operator==(const AppVersionModel &) const = default;
};

} // namespace velmora
