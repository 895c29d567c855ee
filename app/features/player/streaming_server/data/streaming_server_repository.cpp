#include "features/player/streaming_server/data/streaming_server_repository.h"

#include "core/constants/api_constants.h"

#include <QJsonArray>
#include <QUrl>

namespace velmora {

WebPlayer WebPlayer::fromJson(const QJsonObject &json)
{
    WebPlayer p;
    p.id = json.value(QLatin1String("id")).toVariant().toString();
    p.name = json.value(QLatin1String("name")).toString();
    p.movieUrl = json.value(QLatin1String("movie_url")).toString();
    p.tvUrl = json.value(QLatin1String("tv_url")).toString();
    const QJsonValue enabled = json.value(QLatin1String("enabled"));
    p.enabled = enabled.isBool() ? enabled.toBool() : true;
    return p;
}

QJsonObject WebPlayer::toJson() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("movie_url"), movieUrl},
            {QStringLiteral("tv_url"), tvUrl}, {QStringLiteral("enabled"), enabled}};
}

QString WebPlayer::embedUrl(const QString &mediaType, int mediaId, std::optional<int> season,
                            std::optional<int> episode) const
{
    const bool tv = mediaType == QLatin1String("tv");
    QString address = tv ? tvUrl : movieUrl;
    if (address.isEmpty())
        return {};
    address.replace(QLatin1String("{id}"), QString::number(mediaId));
    if (tv) {
        address.replace(QLatin1String("{season}"), QString::number(season.value_or(1)));
        address.replace(QLatin1String("{episode}"), QString::number(episode.value_or(1)));
    }
    return address;
}

StreamingServerRepository::StreamingServerRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<QList<WebPlayer>> StreamingServerRepository::getWebPlayers()
{
    RequestOptions options;
    options.cache = CacheOptions::standard(listStaleness);
    std::shared_ptr<ApiClient> client = m_client;
    const QString url = ApiConstants::backendUrl() + QStringLiteral("/api/app/web-players");
    auto request = client->get(url, options);
    const ApiResponse response = co_await std::move(request);
    const QJsonValue body = response.json;
    const QJsonArray list = body.isArray() ? body.toArray() : body.toObject().value(QLatin1String("players")).toArray();
    QList<WebPlayer> players;
    for (const auto &entry : list) {
        if (!entry.isObject())
            continue;
        WebPlayer p = WebPlayer::fromJson(entry.toObject());
        const auto usable = [](const QString &address) {
            const QUrl url(address);
            return address.isEmpty() || (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")));
        };
        // Only http(s) embed pages: the list comes from outside and ends up in a web view.
        if (!p.enabled || p.name.trimmed().isEmpty() || (p.movieUrl.isEmpty() && p.tvUrl.isEmpty())
            || !usable(p.movieUrl) || !usable(p.tvUrl))
            continue;
        players << p;
    }
    co_return players;
}

} // namespace velmora
