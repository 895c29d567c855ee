#pragma once

// The web players of the application's backend, whose embed pages the player chooser offers.

#include "core/api/api_client.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace velmora {

struct WebPlayer {
    QString id;
    QString name;
    QString movieUrl; // with {id}
    QString tvUrl;    // with {id}, {season}, {episode}
    bool enabled = true;

    static WebPlayer fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    // The embed address of a title; "" when the player has none for that kind.
    QString embedUrl(const QString &mediaType, int mediaId, std::optional<int> season = std::nullopt,
                     std::optional<int> episode = std::nullopt) const;
    friend bool operator==(const WebPlayer &, const WebPlayer &) = default;
};

class StreamingServerRepository {
public:
    static constexpr std::chrono::seconds listStaleness{86400};

    explicit StreamingServerRepository(std::shared_ptr<ApiClient> client);

    // Enabled players with a name and an address, in the backend's order. Throws ApiError.
    QCoro::Task<QList<WebPlayer>> getWebPlayers();

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace velmora
