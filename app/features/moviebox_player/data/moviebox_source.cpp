/*
 * Reads one stream entry of the service's JSON into a value object and turns that object into the
 * texts and the map the screens use. Parsing rejects nothing: a missing field still yields a
 * source, and the repository drops those with a blank url afterwards. Both labels are computed
 * from the stored fields on each call, so they follow any later change to provider or quality.
 */
#include "features/moviebox_player/data/moviebox_source.h"

#include "core/playback/source_player_support.h"

namespace velmora {

QString MovieBoxSource::label() const
{
    if (!provider.isEmpty() && !quality.isEmpty())
        return provider + QStringLiteral(" \u2022 ") + quality;
    // With both texts empty the label is empty too.
    return provider.isEmpty() ? quality : provider;
}

QString MovieBoxSource::languageLabel() const
{
    const QString lower = provider.toLower();
    // Hindi is tested first, so a provider such as "Original Hindi" gives "Hindi".
    if (lower.contains(QLatin1String("hindi")))
        return QStringLiteral("Hindi");
    if (lower.contains(QLatin1String("original")))
        return QStringLiteral("Original Audio");
    return provider;
}

QString MovieBoxSource::toString() const
{
    return QStringLiteral("MovieBoxSource(provider: ") + provider + QStringLiteral(", quality: ") + quality
        + QStringLiteral(", url: ") + url + QLatin1Char(')');
}

MovieBoxSource MovieBoxSource::fromJson(const QJsonObject &json)
{
    MovieBoxSource source;
    source.url = sourceJsonText(json.value(QLatin1String("url")));
    source.quality = sourceJsonText(json.value(QLatin1String("quality")));
    source.format = sourceJsonText(json.value(QLatin1String("format")));
    source.provider = sourceJsonText(json.value(QLatin1String("provider")));
    const QJsonValue headers = json.value(QLatin1String("headers"));
    // Headers that are absent or not an object leave the map empty; the source is returned all the
    // same.
    if (headers.isObject()) {
        const QJsonObject object = headers.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            source.headers.insert(it.key(), sourceJsonText(it.value()));
    }
    return source;
}

QVariantMap MovieBoxSource::toVariantMap() const
{
    QVariantMap headerMap;
    for (auto it = headers.begin(); it != headers.end(); ++it)
        headerMap.insert(it.key(), it.value());
    return {
        {QStringLiteral("url"), url},
        {QStringLiteral("quality"), quality},
        {QStringLiteral("format"), format},
        {QStringLiteral("provider"), provider},
        {QStringLiteral("headers"), headerMap},
        {QStringLiteral("label"), label()},
        {QStringLiteral("languageLabel"), languageLabel()},
    };
}

} // namespace velmora
