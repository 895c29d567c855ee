#pragma once

// One entry of the backend's list of published versions.

#include <QJsonObject>
#include <QString>

#include <stdexcept>

namespace velmora {

// what() is for logs; unreachable() tells the user's two cases apart: the update server could
// not be reached (no answer, a time-out) or it answered with something unusable.
class VersionCheckError : public std::runtime_error {
public:
    explicit VersionCheckError(const std::string &message, bool unreachable = false)
        : std::runtime_error(message), m_unreachable(unreachable) {}
    bool unreachable() const { return m_unreachable; }

private:
    bool m_unreachable;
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
