#include "core/playback/source_player_support.h"

#include "core/constants/api_constants.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace velmora {

QString sourceJsonText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9e15)
            return QString::number(qint64(d));
        return QString::number(d);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    default:
        return QString();
    }
}

std::optional<int> sourceArgumentInt(const QVariantMap &arguments, const QString &key)
{
    const QVariant value = arguments.value(key);
    bool ok = false;
    const int number = value.toInt(&ok);
    return value.isValid() && !value.isNull() && ok ? std::optional<int>(number) : std::nullopt;
}

void SourcePlayerStartArguments::readFrom(const QVariantMap &arguments)
{
    mediaId = arguments.value(QStringLiteral("mediaId")).toInt();
    const QString type = arguments.value(QStringLiteral("mediaType")).toString();
    if (!type.isEmpty())
        mediaType = type;
    title = arguments.value(QStringLiteral("title")).toString();
    const QVariant line = arguments.value(QStringLiteral("subtitle"));
    if (line.isValid() && !line.isNull())
        subtitle = line.toString();
    seasonNumber = sourceArgumentInt(arguments, QStringLiteral("seasonNumber"));
    episodeNumber = sourceArgumentInt(arguments, QStringLiteral("episodeNumber"));
    if (sourceArgumentInt(arguments, QStringLiteral("startPositionMs")))
        startPositionMs = arguments.value(QStringLiteral("startPositionMs")).toLongLong();
    isContinuation = arguments.value(QStringLiteral("isContinuation")).toBool();
    if (arguments.contains(QStringLiteral("preferredAudioLanguage")))
        preferredAudioLanguage = arguments.value(QStringLiteral("preferredAudioLanguage")).toString();
    lastSelectedAudioLanguage = arguments.value(QStringLiteral("lastSelectedAudioLanguage")).toString();
}

void PlayerReadyTitle::takeTitle(const SourcePlayerStartArguments &start, std::optional<qint64> startPosition,
                                 const SubtitleSourceList &tracks)
{
    title = start.title;
    subtitle = start.subtitle;
    mediaId = start.mediaId;
    seasonNumber = start.seasonNumber;
    episodeNumber = start.episodeNumber;
    startPositionMs = startPosition;
    subtitles = tracks;
}

QVariantMap SeasonEpisodeCounts::toVariantMap(const QMap<int, int> &counts)
{
    QVariantMap map;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        map.insert(QString::number(it.key()), it.value());
    return map;
}

QMap<int, int> SeasonEpisodeCounts::fromSeries(const QJsonValue &body)
{
    QMap<int, int> counts;
    const QJsonValue seasons = body.toObject().value(QLatin1String("seasons"));
    for (const QJsonValue &entry : seasons.toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonValue number = entry.toObject().value(QLatin1String("season_number"));
        const QJsonValue episodes = entry.toObject().value(QLatin1String("episode_count"));
        if (!number.isDouble() || !episodes.isDouble())
            continue;
        const double n = std::trunc(number.toDouble());
        const double e = std::trunc(episodes.toDouble());
        if (n >= 1 && e > 0 && n < 1e9 && e < 1e9)
            counts.insert(int(n), int(e));
    }
    return counts;
}

QCoro::Task<QMap<int, int>> SeasonEpisodeCounts::fetch(std::shared_ptr<ApiClient> client, int tmdbId)
{
    try {
        RequestOptions options;
        options.cache = CacheOptions::standard(staleness);
        options.receiveTimeout = receiveTimeout;
        auto request = client->get(ApiConstants::seriesSeasons(tmdbId), std::move(options));
        const ApiResponse response = co_await std::move(request);
        if ((response.status != 200 && response.status != 304) || !response.json.isObject())
            co_return {};
        co_return fromSeries(response.json);
    } catch (const std::exception &) {
        co_return {};
    }
}

} // namespace velmora
