#include "core/models/tmdb_json.h"

#include <QJsonDocument>

#include <cmath>

namespace velmora::tmdb {

namespace {

constexpr auto kImageHost = "https://image.tmdb.org/t/p/";

[[noreturn]] void wrongKind(const char *key, const char *expected)
{
    throw TmdbReadError(std::string("TMDB: '") + key + "' is not " + expected);
}

QJsonValue valueOf(const QJsonObject &json, const char *key) { return json.value(QLatin1String(key)); }

bool absent(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }

} // namespace

QString imageUrl(const std::optional<QString> &path, const char *size)
{
    if (!path || path->isEmpty())
        return {};
    return QLatin1String(kImageHost) + QLatin1String(size) + *path;
}

std::optional<QString> optionalText(const QJsonObject &json, const char *key)
{
    const QJsonValue value = valueOf(json, key);
    if (absent(value))
        return std::nullopt;
    if (!value.isString())
        wrongKind(key, "a text");
    return value.toString();
}

QString text(const QJsonObject &json, const char *key) { return optionalText(json, key).value_or(QString()); }

std::optional<qint64> optionalInteger(const QJsonObject &json, const char *key)
{
    const QJsonValue value = valueOf(json, key);
    if (absent(value))
        return std::nullopt;
    if (!value.isDouble())
        wrongKind(key, "a number");
    const double number = value.toDouble();
    if (!std::isfinite(number))
        wrongKind(key, "a finite number");
    return qint64(std::trunc(number));
}

qint64 integer(const QJsonObject &json, const char *key) { return optionalInteger(json, key).value_or(0); }

double real(const QJsonObject &json, const char *key)
{
    const QJsonValue value = valueOf(json, key);
    if (absent(value))
        return 0;
    if (!value.isDouble())
        wrongKind(key, "a number");
    return value.toDouble();
}

bool flag(const QJsonObject &json, const char *key)
{
    const QJsonValue value = valueOf(json, key);
    if (absent(value))
        return false;
    if (!value.isBool())
        wrongKind(key, "a boolean");
    return value.toBool();
}

std::optional<QJsonObject> optionalObject(const QJsonObject &json, const char *key)
{
    const QJsonValue value = valueOf(json, key);
    if (absent(value))
        return std::nullopt;
    if (!value.isObject())
        wrongKind(key, "an object");
    return value.toObject();
}

QJsonArray list(const QJsonObject &json, const char *key)
{
    const QJsonValue value = valueOf(json, key);
    if (absent(value))
        return {};
    if (!value.isArray())
        wrongKind(key, "a list");
    return value.toArray();
}

QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (std::trunc(number) == number && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

} // namespace velmora::tmdb
