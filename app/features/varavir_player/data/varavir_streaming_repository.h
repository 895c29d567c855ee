#pragma once

// The client of the Varavir API (under VARAVIR_URL, with the bearer token from
// VARAVIR_BEARER_TOKEN and the embed origin): a session per title, then the sources of one
// provider after another within it; the provider keys to try; the season counts. Nothing
// here throws: a failed lookup is an absent answer.

#include "core/api/api_client.h"
#include "core/playback/subtitle_source.h"
#include "features/varavir_player/data/varavir_models.h"

#include <QCoroTask>
#include <QMap>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace velmora {

class VaravirStreamingRepository {
public:
    static constexpr std::chrono::milliseconds connectTimeout{10000};
    static constexpr std::chrono::milliseconds sessionReceiveTimeout{20000};
    static constexpr std::chrono::milliseconds sourcesReceiveTimeout{30000};

    explicit VaravirStreamingRepository(std::shared_ptr<ApiClient> client);

    // Creates a session for the title and keeps it as the current one; absent on any failure.
    QCoro::Task<std::optional<QString>> getSessionId(int tmdbId, QString mediaType, std::optional<int> season,
                                                     std::optional<int> episode);
    // The provider's sources within `session` (the current session when none is given),
    // ranked by the audio preference; absent without a session, on any failure and when
    // nothing usable came back.
    QCoro::Task<std::optional<QList<varavir::ScraperSource>>> getSources(QString provider, QString audioPreference,
                                                                         std::optional<QString> session = std::nullopt);
    // orion, then the valid extra keys (anime titles only), then vela, titan, atlas, lyra.
    static QStringList candidateProviders(const std::optional<QStringList> &extraKeys, bool isAnime);
    QCoro::Task<QMap<int, int>> getSeasonEpisodeCounts(int tmdbId);
    // The API has no subtitle lookup: each source carries its own list address.
    QCoro::Task<SubtitleSourceList> getSubtitles();

    std::optional<QString> sessionId() const { return *m_sessionId; }

    // False, with the reason logged, when VARAVIR_URL is missing, empty or not https
    // (ApiConstants::isSecureEndpoint): then no request is sent at all, since every request
    // carries the bearer token.
    static bool isConfigured();
    // The embed page's address, with its final slash: VARAVIR_EMBED_ORIGIN, else the origin
    // of VARAVIR_URL.
    static QString embedOrigin();
    static QString embedOriginWithoutSlash();
    // A list address made absolute against the embed origin; "" unless http(s).
    static QString resolveSubtitleListUrl(const QString &value);

private:
    // Throws when the token is not configured.
    static RequestOptions requestOptions(std::chrono::milliseconds receiveTimeout);

    std::shared_ptr<ApiClient> m_client;
    // Shared with running requests, which may finish after the repository is gone.
    std::shared_ptr<std::optional<QString>> m_sessionId = std::make_shared<std::optional<QString>>();
};

} // namespace velmora
