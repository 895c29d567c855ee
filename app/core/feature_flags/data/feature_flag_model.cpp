#include "core/feature_flags/data/feature_flag_model.h"

#include <QJsonValue>

namespace velmora {

namespace {
QString optionalText(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        throw FeatureFlagFormatError(std::string("feature flag: '") + key + "' is not a text");
    return value.toString();
}
} // namespace

FeatureFlagModel FeatureFlagModel::fromJson(const QJsonObject &json)
{
    FeatureFlagModel model;
    model.id = optionalText(json, "_id");
    model.key = optionalText(json, "key");
    optionalText(json, "name");        // not kept, but must be a text
    optionalText(json, "description"); // likewise
    const QJsonValue enabled = json.value(QLatin1String("enabled"));
    if (!enabled.isUndefined() && !enabled.isNull()) {
        if (!enabled.isBool())
            throw FeatureFlagFormatError("feature flag: 'enabled' is not a truth value");
        model.enabled = enabled.toBool();
    }
    return model;
}

} // namespace velmora
