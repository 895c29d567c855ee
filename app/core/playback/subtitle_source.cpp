#include "core/playback/subtitle_source.h"

#include <QJsonValue>

#include <cmath>

namespace velmora {

namespace {

QString text(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9e15)
            return QString::number(qint64(d));
        return QString::number(d);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

bool flag(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    if (value.isString()) {
        const QString s = value.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("1") || s == QLatin1String("yes");
    }
    return false;
}

std::optional<double> real(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

std::optional<qint64> whole(const QJsonValue &value)
{
    const auto d = real(value);
    if (!d || std::abs(*d) > 9e15)
        return std::nullopt;
    return qint64(*d);
}

} // namespace

SubtitleSource SubtitleSource::fromJson(const QJsonObject &json)
{
    SubtitleSource s;
    s.id = text(json.value(QLatin1String("id")));
    s.provider = text(json.value(QLatin1String("provider")));
    s.providerId = text(json.value(QLatin1String("provider_id")));
    s.fileId = text(json.value(QLatin1String("file_id")));
    s.language = text(json.value(QLatin1String("language")));
    s.languageName = text(json.value(QLatin1String("language_name")));
    s.name = text(json.value(QLatin1String("name")));
    s.release = text(json.value(QLatin1String("release")));
    s.format = text(json.value(QLatin1String("format")));
    s.url = text(json.value(QLatin1String("url")));
    s.hearingImpaired = flag(json.value(QLatin1String("hearing_impaired")));
    s.machineTranslated = flag(json.value(QLatin1String("machine_translated")));
    s.aiTranslated = flag(json.value(QLatin1String("ai_translated")));
    s.foreignPartsOnly = flag(json.value(QLatin1String("foreign_parts_only")));
    s.trusted = flag(json.value(QLatin1String("trusted")));
    s.score = real(json.value(QLatin1String("score"))).value_or(0);
    s.fps = real(json.value(QLatin1String("fps")));
    s.framerate = text(json.value(QLatin1String("framerate")));
    if (const auto v = whole(json.value(QLatin1String("season"))))
        s.season = int(*v);
    if (const auto v = whole(json.value(QLatin1String("episode"))))
        s.episode = int(*v);
    s.size = whole(json.value(QLatin1String("size")));
    s.md5 = text(json.value(QLatin1String("md5")));
    s.downloadCount = int(whole(json.value(QLatin1String("download_count"))).value_or(0));
    const QString local = text(json.value(QLatin1String("local_file_path")));
    if (!local.isEmpty())
        s.localFilePath = local;
    return s;
}

QJsonObject SubtitleSource::toJson() const
{
    QJsonObject o{
        {QStringLiteral("id"), id},
        {QStringLiteral("provider"), provider},
        {QStringLiteral("provider_id"), providerId},
        {QStringLiteral("file_id"), fileId},
        {QStringLiteral("language"), language},
        {QStringLiteral("language_name"), languageName},
        {QStringLiteral("name"), name},
        {QStringLiteral("release"), release},
        {QStringLiteral("format"), format},
        {QStringLiteral("url"), url},
        {QStringLiteral("hearing_impaired"), hearingImpaired},
        {QStringLiteral("machine_translated"), machineTranslated},
        {QStringLiteral("ai_translated"), aiTranslated},
        {QStringLiteral("foreign_parts_only"), foreignPartsOnly},
        {QStringLiteral("trusted"), trusted},
        {QStringLiteral("score"), score},
        {QStringLiteral("framerate"), framerate},
        {QStringLiteral("md5"), md5},
        {QStringLiteral("download_count"), downloadCount},
    };
    o.insert(QStringLiteral("fps"), fps ? QJsonValue(*fps) : QJsonValue());
    o.insert(QStringLiteral("season"), season ? QJsonValue(*season) : QJsonValue());
    o.insert(QStringLiteral("episode"), episode ? QJsonValue(*episode) : QJsonValue());
    o.insert(QStringLiteral("size"), size ? QJsonValue(double(*size)) : QJsonValue());
    if (localFilePath)
        o.insert(QStringLiteral("local_file_path"), *localFilePath);
    return o;
}

SubtitleSource SubtitleSource::copyWith(const Changes &changes) const
{
    SubtitleSource s = *this;
    if (changes.id) s.id = *changes.id;
    if (changes.language) s.language = *changes.language;
    if (changes.languageName) s.languageName = *changes.languageName;
    if (changes.name) s.name = *changes.name;
    if (changes.format) s.format = *changes.format;
    if (changes.url) s.url = *changes.url;
    if (changes.localFilePath) s.localFilePath = *changes.localFilePath;
    return s;
}

} // namespace velmora
