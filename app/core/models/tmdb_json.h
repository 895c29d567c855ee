#pragma once

// Strict readers of TMDB answers: a missing or null key takes the rule's default, a value of
// the wrong JSON kind throws TmdbReadError, so a malformed answer fails as a whole instead of
// turning into a half-empty record.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

namespace velmora::tmdb {

class TmdbReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The built-in image host with its fixed size paths ("w500", "original", "w185").
QString imageUrl(const std::optional<QString> &path, const char *size);

std::optional<QString> optionalText(const QJsonObject &json, const char *key);
QString text(const QJsonObject &json, const char *key);
qint64 integer(const QJsonObject &json, const char *key);
std::optional<qint64> optionalInteger(const QJsonObject &json, const char *key);
double real(const QJsonObject &json, const char *key);
bool flag(const QJsonObject &json, const char *key);
// An object, or nullopt when missing or null; anything else throws.
std::optional<QJsonObject> optionalObject(const QJsonObject &json, const char *key);
// A list (empty when missing or null); anything else throws.
QJsonArray list(const QJsonObject &json, const char *key);

// A value as text the way a dynamic language prints it: null reads "null", 1.0 reads "1".
QString textForm(const QJsonValue &value);

// Each element must be an object, read with `read`.
template <typename T>
QList<T> objects(const QJsonObject &json, const char *key, const std::function<T(const QJsonObject &)> &read)
{
    QList<T> out;
    for (const QJsonValue &value : list(json, key)) {
        if (!value.isObject())
            throw TmdbReadError(std::string("TMDB: an element of '") + key + "' is not an object");
        out << read(value.toObject());
    }
    return out;
}

} // namespace velmora::tmdb
