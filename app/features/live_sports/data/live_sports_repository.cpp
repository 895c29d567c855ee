#include "features/live_sports/data/live_sports_repository.h"

#include "core/constants/api_constants.h"

#include <QJsonArray>

namespace velmora {

QCoro::Task<QList<LiveEventModel>> LiveSportsRepository::getEvents(QObject *context)
{
    const ApiResponse response = co_await m_client->get(ApiConstants::liveSportsEvents(), RequestOptions::boundTo(context));
    if (!response.json.isObject())
        throw LiveSportsRequestError(QStringLiteral("Invalid sports API response"));
    const QJsonObject envelope = response.json.toObject();
    const QJsonValue success = envelope.value(QStringLiteral("success"));
    if (success.isBool() && success.toBool()) {
        QList<LiveEventModel> events;
        const QJsonValue data = envelope.value(QStringLiteral("data"));
        if (data.isArray())
            for (const QJsonValue &value : data.toArray())
                if (value.isObject())
                    events.append(LiveEventModel::fromJson(value.toObject()));
        co_return events;
    }
    const QJsonValue error = envelope.value(QStringLiteral("error"));
    if (error.isUndefined() || error.isNull())
        throw LiveSportsRequestError(QStringLiteral("Failed to load live sports events"));
    throw LiveSportsRequestError(error.isString() ? error.toString() : error.toVariant().toString());
}

} // namespace velmora
