#include "features/live_sports/data/live_event_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace velmora {

namespace {

bool absent(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }

// The text form of whatever stands under the key.
QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        return number == double(qint64(number)) ? QString::number(qint64(number)) : QString::number(number);
    }
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default: return {};
    }
}

QString text(const QJsonObject &json, const char *key, const QString &fallback = {})
{
    const QJsonValue value = json.value(QLatin1String(key));
    return absent(value) ? fallback : textForm(value);
}

std::optional<QString> optionalText(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return absent(value) ? std::nullopt : std::optional<QString>(textForm(value));
}

// ISO-8601; the wall clock of this device, whatever zone the backend wrote.
std::optional<QDateTime> time(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (absent(value))
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(textForm(value).trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}

QJsonArray list(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (absent(value))
        return {};
    if (!value.isArray())
        throw LiveSportsFormatError(std::string("'") + key + "' is not a list");
    return value.toArray();
}

} // namespace

LiveEventStatus liveEventStatusFromString(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == u"live")
        return LiveEventStatus::live;
    if (lower == u"finished")
        return LiveEventStatus::finished;
    return LiveEventStatus::upcoming;
}

QString liveEventStatusName(LiveEventStatus status)
{
    switch (status) {
    case LiveEventStatus::live: return QStringLiteral("live");
    case LiveEventStatus::finished: return QStringLiteral("finished");
    case LiveEventStatus::upcoming: break;
    }
    return QStringLiteral("upcoming");
}

LiveStreamType liveStreamTypeFromString(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == u"hls")
        return LiveStreamType::hls;
    if (lower == u"mp4")
        return LiveStreamType::mp4;
    return LiveStreamType::embed;
}

LiveLeagueModel LiveLeagueModel::fromJson(const QJsonObject &json) { return {text(json, "name")}; }

LiveTeamModel LiveTeamModel::fromJson(const QJsonObject &json) { return {text(json, "name"), optionalText(json, "logo")}; }

LiveStreamModel LiveStreamModel::fromJson(const QJsonObject &json)
{
    LiveStreamModel stream;
    stream.id = text(json, "id");
    stream.provider = text(json, "provider");
    stream.providerStreamId = optionalText(json, "providerStreamId");
    stream.providerEventId = optionalText(json, "providerEventId");
    stream.type = liveStreamTypeFromString(text(json, "type"));
    stream.url = text(json, "url");
    stream.label = optionalText(json, "label");
    stream.quality = optionalText(json, "quality");
    stream.language = optionalText(json, "language");
    const QJsonValue viewers = json.value(QStringLiteral("viewers"));
    if (!absent(viewers)) {
        if (!viewers.isDouble())
            throw LiveSportsFormatError("'viewers' is not a number");
        stream.viewers = qint64(viewers.toDouble());
    }
    if (const QJsonValue metadata = json.value(QStringLiteral("metadata")); metadata.isObject())
        stream.metadata = metadata.toObject();
    return stream;
}

QString LiveStreamModel::openableUrl() const
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    if (!address.isValid() || address.scheme() != u"https" || address.host().isEmpty())
        return {};
    return address.toString();
}

LiveEventModel LiveEventModel::fromJson(const QJsonObject &json)
{
    LiveEventModel event;
    event.id = text(json, "id");
    event.sport = text(json, "sport", QStringLiteral("other"));
    event.title = text(json, "title");
    event.status = liveEventStatusFromString(text(json, "status"));
    event.startTime = time(json, "startTime").value_or(QDateTime::currentDateTime());
    event.endTime = time(json, "endTime");
    if (const QJsonValue league = json.value(QStringLiteral("league")); league.isObject())
        event.league = LiveLeagueModel::fromJson(league.toObject());
    if (const QJsonValue home = json.value(QStringLiteral("homeTeam")); home.isObject())
        event.homeTeam = LiveTeamModel::fromJson(home.toObject());
    if (const QJsonValue away = json.value(QStringLiteral("awayTeam")); away.isObject())
        event.awayTeam = LiveTeamModel::fromJson(away.toObject());
    event.poster = optionalText(json, "poster");
    for (const QJsonValue &value : list(json, "streams")) {
        if (!value.isObject())
            continue;
        LiveStreamModel stream = LiveStreamModel::fromJson(value.toObject());
        if (!stream.url.isEmpty())
            event.streams.append(std::move(stream));
    }
    if (!absent(json.value(QStringLiteral("providers")))) {
        QList<QJsonObject> providers;
        for (const QJsonValue &value : list(json, "providers"))
            if (value.isObject())
                providers.append(value.toObject());
        event.providers = providers;
    }
    event.createdAt = time(json, "createdAt");
    event.updatedAt = time(json, "updatedAt");
    return event;
}

QString LiveEventModel::displayTitle() const
{
    if (homeTeam && awayTeam)
        return homeTeam->name + QStringLiteral(" vs ") + awayTeam->name;
    return title;
}

QList<LiveStreamModel> LiveEventModel::openableStreams() const
{
    QList<LiveStreamModel> out;
    for (const LiveStreamModel &stream : streams)
        if (!stream.openableUrl().isEmpty())
            out.append(stream);
    return out;
}

} // namespace velmora
