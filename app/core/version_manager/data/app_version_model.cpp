#include "core/version_manager/data/app_version_model.h"

#include <QJsonValue>

namespace velmora {

namespace {

bool present(const QJsonValue &value) { return !value.isUndefined() && !value.isNull(); }

QString text(const QJsonObject &json, const char *key, const QString &fallback)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!present(value))
        return fallback;
    if (!value.isString())
        throw VersionCheckError(std::string("version entry: '") + key + "' is not a text");
    return value.toString();
}

bool flag(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!present(value))
        return false;
    if (!value.isBool())
        throw VersionCheckError(std::string("version entry: '") + key + "' is not a truth value");
    return value.toBool();
}

} // namespace

AppVersionModel AppVersionModel::fromJson(const QJsonObject &json)
{
    AppVersionModel model;
    model.id = text(json, "_id", {});
    model.version = text(json, "version", QStringLiteral("1.0.0"));
    flag(json, "minimumSupported"); // read for its type only
    model.latest = flag(json, "latest");
    model.forceUpdate = flag(json, "forceUpdate");
    text(json, "updateUrl", {});    // likewise
    model.releaseNotes = text(json, "releaseNotes", {});
    return model;
}

} // namespace velmora
