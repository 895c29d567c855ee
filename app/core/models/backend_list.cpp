#include "core/models/backend_list.h"

#include "core/storage/box.h"

#include <QJsonDocument>

namespace velmora {

std::optional<QJsonArray> backendListOf(const QJsonObject &body, const QString &name)
{
    const QJsonValue list = body.value(name);
    if (body.value(QStringLiteral("success")) != QJsonValue(true) || !list.isArray())
        return std::nullopt;
    return list.toArray();
}

std::optional<QJsonArray> readStoredList(const QString &boxName, const QString &key)
{
    const BoxPtr box = BoxStore::box(boxName);
    if (!box)
        return std::nullopt;
    const BoxValue stored = box->get(key);
    if (stored.isNull())
        return std::nullopt;
    const QByteArray text = QJsonDocument(QJsonArray{stored.toJson()}).toJson(QJsonDocument::Compact);
    const QJsonArray wrapped = QJsonDocument::fromJson(text).array();
    if (wrapped.size() != 1 || !wrapped.first().isArray())
        return std::nullopt;
    return wrapped.first().toArray();
}

} // namespace velmora
