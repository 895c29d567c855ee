#include "features/varavir_player/data/varavir_streaming_repository.h"

#include "core/constants/api_constants.h"
#include "core/constants/dot_env.h"
#include "core/playback/audio_language_utils.h"
#include "core/playback/source_player_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace velmora {

namespace {

QByteArray jsonString(const QString &text)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

} // namespace

VaravirStreamingRepository::VaravirStreamingRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client))
{
}

bool VaravirStreamingRepository::isConfigured() { return !ApiConstants::varavirUrl().trimmed().isEmpty(); }

QString VaravirStreamingRepository::embedOrigin()
{
    QString origin = DotEnv::get(QStringLiteral("VARAVIR_EMBED_ORIGIN")).trimmed();
    if (origin.isEmpty()) {
        const QUrl service(ApiConstants::varavirUrl().trimmed());
        if (!isWebAddress(service))
            return QString();
        origin = service.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                     .toString();
    }
    return origin.endsWith(QLatin1Char('/')) ? origin : origin + QLatin1Char('/');
}

QString VaravirStreamingRepository::embedOriginWithoutSlash()
{
    QString origin = embedOrigin();
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    return origin;
}

QString VaravirStreamingRepository::resolveSubtitleListUrl(const QString &value)
{
    if (value.isEmpty())
        return QString();
    if (value.startsWith(QLatin1String("http")))
        return isWebAddress(QUrl(value)) ? value : QString();
    const QUrl base(embedOrigin());
    if (!isWebAddress(base))
        return QString();
    const QUrl resolved = base.resolved(QUrl(value));
    return isWebAddress(resolved) ? resolved.toString() : QString();
}

RequestOptions VaravirStreamingRepository::requestOptions(std::chrono::milliseconds receiveTimeout)
{
    const QString key = QStringLiteral("VARAVIR_BEARER_TOKEN");
    const QString token = DotEnv::contains(key) ? DotEnv::get(key).trimmed() : QString();
    if (token.isEmpty())
        throw DotEnvError("VARAVIR_BEARER_TOKEN is not configured");
    RequestOptions options;
    options.connectTimeout = connectTimeout;
    options.receiveTimeout = receiveTimeout;
    options.headers = {
        {"Authorization", "Bearer " + token.toUtf8()},
        {"Referer", embedOrigin().toUtf8()},
        {"Origin", embedOriginWithoutSlash().toUtf8()},
        {"Accept", "application/json"},
    };
    return options;
}

QCoro::Task<std::optional<QString>> VaravirStreamingRepository::getSessionId(int tmdbId, QString mediaType,
                                                                           std::optional<int> season,
                                                                           std::optional<int> episode)
{
    if (!isConfigured())
        co_return std::nullopt;
    try {
        RequestOptions options = requestOptions(sessionReceiveTimeout);
        options.headers.emplace_back("Content-Type", "application/json");
        options.cache = CacheOptions::noCache();
        // Members in the order the service documents.
        const QByteArray body = "{\"type\":" + jsonString(mediaType == QLatin1String("tv") ? QStringLiteral("tv")
                                                                                          : QStringLiteral("movie"))
            + ",\"tmdbId\":" + QByteArray::number(tmdbId) + ",\"season\":" + QByteArray::number(season.value_or(1))
            + ",\"episode\":" + QByteArray::number(episode.value_or(1))
            + ",\"parentOrigin\":" + jsonString(embedOrigin()) + '}';
        std::shared_ptr<ApiClient> client = m_client;
        std::shared_ptr<std::optional<QString>> stored = m_sessionId;
        auto request = client->post(ApiConstants::varavirUrl() + QStringLiteral("/api/varavir/session"), body,
                                    std::move(options));
        const ApiResponse response = co_await std::move(request);
        if ((response.status != 200 && response.status != 201) || !response.json.isObject())
            co_return std::nullopt;
        const QString session = sourceJsonText(response.json.toObject().value(QLatin1String("sessionId")));
        if (session.isEmpty())
            co_return std::nullopt;
        *stored = session;
        co_return session;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QList<varavir::ScraperSource>>>
VaravirStreamingRepository::getSources(QString provider, QString audioPreference, std::optional<QString> session)
{
    const QString sessionId = session ? *session : m_sessionId->value_or(QString());
    if (sessionId.isEmpty() || !isConfigured())
        co_return std::nullopt;
    try {
        RequestOptions options = requestOptions(sourcesReceiveTimeout);
        const QString address = ApiConstants::varavirUrl() + QStringLiteral("/api/varavir/sources/")
            + QString::fromUtf8(QUrl::toPercentEncoding(sessionId)) + QLatin1Char('/')
            + QString::fromUtf8(QUrl::toPercentEncoding(provider));
        std::shared_ptr<ApiClient> client = m_client;
        auto request = client->get(address, std::move(options));
        const ApiResponse response = co_await std::move(request);
        if (response.status != 200 || response.body.isEmpty() || !response.json.isObject())
            co_return std::nullopt;
        const QJsonValue streams = response.json.toObject().value(QLatin1String("streams"));
        if (!streams.isArray() || streams.toArray().isEmpty())
            co_return std::nullopt;

        QList<varavir::ScraperSource> kept;
        for (const QJsonValue &entry : streams.toArray()) {
            if (!entry.isObject())
                continue;
            const QJsonObject json = entry.toObject();
            const QJsonValue proxied = json.value(QLatin1String("proxyUrl"));
            const QString streamAddress = sourceJsonText(proxied.isUndefined() || proxied.isNull()
                                                       ? json.value(QLatin1String("url"))
                                                       : proxied);
            if (streamAddress.trimmed().isEmpty())
                continue;
            const QString name = sourceJsonText(json.value(QLatin1String("name")));
            const QJsonValue index = json.value(QLatin1String("index"));
            varavir::ScraperSource source;
            source.id = provider + QLatin1Char('-')
                + (index.isUndefined() ? QString::number(kept.size()) : sourceJsonText(index));
            source.url = streamAddress;
            source.quality = name.isEmpty() ? provider : name;
            source.label = source.quality;
            source.subtitleListUrl = resolveSubtitleListUrl(sourceJsonText(json.value(QLatin1String("subtitleListUrl"))));
            kept << source;
        }
        if (kept.isEmpty())
            co_return std::nullopt;
        std::stable_sort(kept.begin(), kept.end(), [&](const varavir::ScraperSource &a, const varavir::ScraperSource &b) {
            return AudioLanguageUtils::preferenceRank(a, audioPreference, a.label)
                < AudioLanguageUtils::preferenceRank(b, audioPreference, b.label);
        });
        co_return kept;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QStringList VaravirStreamingRepository::candidateProviders(const std::optional<QStringList> &extraKeys, bool isAnime)
{
    QStringList keys{QStringLiteral("orion")};
    if (isAnime && extraKeys) {
        static const QRegularExpression pattern(QStringLiteral("^[a-z0-9_-]{2,32}$"),
                                                QRegularExpression::CaseInsensitiveOption);
        for (const QString &key : *extraKeys)
            if (pattern.match(key).hasMatch())
                keys << key;
    }
    keys << QStringLiteral("vela") << QStringLiteral("titan") << QStringLiteral("atlas") << QStringLiteral("lyra");
    keys.removeDuplicates();
    return keys;
}

QCoro::Task<QMap<int, int>> VaravirStreamingRepository::getSeasonEpisodeCounts(int tmdbId)
{
    auto counts = SeasonEpisodeCounts::fetch(m_client, tmdbId);
    co_return co_await std::move(counts);
}

QCoro::Task<SubtitleSourceList> VaravirStreamingRepository::getSubtitles() { co_return {}; }

} // namespace velmora
