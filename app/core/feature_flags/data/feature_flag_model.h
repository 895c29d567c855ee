#pragma once

// One remote switch as the backend sends it.

#include <QJsonObject>
#include <QString>

#include <stdexcept>

namespace velmora {

// A value of the wrong kind in a switch: the whole list is unusable.
class FeatureFlagFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FeatureFlagModel {
    QString id;
    QString key;
    bool enabled = false;

    // Absent or null values take their defaults; a present value of another kind throws.
    static FeatureFlagModel fromJson(const QJsonObject &json);

    bool operator==(const FeatureFlagModel &other) const = default;
};

} // namespace velmora
