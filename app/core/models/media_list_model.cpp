#include "core/models/media_list_model.h"

#include "core/constants/api_constants.h"
#include "core/models/locale_settings.h"

#include <QTimeZone>
#include <QUrl>

namespace velmora {

namespace {

constexpr auto imageHost = "https://image.tmdb.org/t/p/";

// The value under the first key, or under the second when the first is absent or null.
BoxValue pick(const BoxValue &json, const char *first, const char *second = nullptr)
{
    BoxValue value = json.value(QString::fromLatin1(first));
    if (value.isNull() && second)
        value = json.value(QString::fromLatin1(second));
    return value;
}

[[noreturn]] void typeError(const char *key, const BoxValue &value, const char *expected)
{
    throw MediaListModelTypeError(QStringLiteral("MediaListModel: '%1' holds %2, expected %3")
                                      .arg(QLatin1String(key), QLatin1String(BoxValue::typeName(value.type())),
                                           QLatin1String(expected))
                                      .toStdString());
}

std::optional<QString> optionalText(const BoxValue &value, const char *key)
{
    if (value.isNull())
        return std::nullopt;
    if (!value.isString())
        typeError(key, value, "a text");
    return value.toString();
}

std::optional<double> optionalNumber(const BoxValue &value, const char *key)
{
    if (value.isNull())
        return std::nullopt;
    if (!value.isNumber())
        typeError(key, value, "a number");
    return value.toDouble();
}

qint64 wholeNumber(const BoxValue &value, const char *key)
{
    if (value.isNull())
        return 0;
    if (!value.isNumber())
        typeError(key, value, "a number");
    return value.isInt() ? value.toInt() : qint64(value.toDouble()); // truncates
}

std::optional<int> optionalWhole(const BoxValue &value, const char *key)
{
    if (value.isNull())
        return std::nullopt;
    return int(wholeNumber(value, key));
}

double realNumber(const BoxValue &value, const char *key) { return optionalNumber(value, key).value_or(0); }

qint64 truncated(const BoxValue &number) { return number.isInt() ? number.toInt() : qint64(number.toDouble()); }

std::optional<QDateTime> parseDateTime(const BoxValue &value)
{
    if (!value.isString())
        return std::nullopt;
    QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text.size() > 10 && text[10] == u' ')
        text[10] = u'T';
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    if (parsed.timeSpec() != Qt::LocalTime)
        parsed = parsed.toLocalTime();
    return parsed;
}

QList<int> readGenreIds(const BoxValue &json)
{
    QList<int> ids;
    const BoxValue genreIds = json.value(QStringLiteral("genre_ids"));
    if (genreIds.isList()) {
        for (const BoxValue &item : genreIds.toList())
            if (item.isNumber())
                ids << int(truncated(item));
        return ids;
    }
    const BoxValue genres = json.value(QStringLiteral("genres"));
    if (genres.isList()) {
        for (const BoxValue &item : genres.toList()) {
            if (!item.isMap())
                continue;
            const BoxValue id = item.value(QStringLiteral("id"));
            if (id.isNumber())
                ids << int(truncated(id));
        }
    }
    return ids;
}

QStringList readOriginCountries(const BoxValue &json)
{
    QStringList countries;
    auto addCode = [&](const BoxValue &value) {
        if (!value.isString())
            return;
        const QString code = value.toString().trimmed().toUpper();
        if (!code.isEmpty() && !countries.contains(code))
            countries << code;
    };
    const BoxValue originCountry = json.value(QStringLiteral("origin_country"));
    if (originCountry.isList())
        for (const BoxValue &item : originCountry.toList())
            addCode(item);
    const BoxValue production = json.value(QStringLiteral("production_countries"));
    if (production.isList())
        for (const BoxValue &item : production.toList())
            if (item.isMap())
                addCode(item.value(QStringLiteral("iso_3166_1")));
    const BoxValue stored = pick(json, "origin_countries", "originCountries");
    if (stored.isList())
        for (const BoxValue &item : stored.toList())
            addCode(item);
    return countries;
}

// An https address on the host and port of one of the image services.
bool isImageServiceAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    QList<QUrl> services{QUrl(QString::fromLatin1(imageHost))};
    try {
        services << QUrl(ApiConstants::imageBaseUrl().trimmed());
    } catch (const std::exception &) {
        // No configuration loaded (a tool or a test): the TMDB image host alone.
    }
    for (const QUrl &service : services)
        if (!service.host().isEmpty() && service.host() == url.host() && service.port(443) == url.port(443))
            return true;
    return false;
}

BoxValue orNull(const std::optional<QString> &text) { return text ? BoxValue(*text) : BoxValue(); }
BoxValue orNull(const std::optional<int> &number) { return number ? BoxValue(*number) : BoxValue(); }

} // namespace

MediaListModel MediaListModel::fromJson(const BoxValue &json, const QString &mediaType)
{
    MediaListModel m;
    m.adult = [&] {
        const BoxValue value = json.value(QStringLiteral("adult"));
        return value.isBool() && value.toBool();
    }();
    m.backdropPath = optionalText(pick(json, "backdrop_path"), "backdrop_path");
    m.id = int(wholeNumber(pick(json, "id"), "id"));
    m.title = optionalText(pick(json, "title", "name"), "title");
    m.originalLanguage = optionalText(pick(json, "original_language", "originalLanguage"), "original_language");
    m.originalTitle = optionalText(pick(json, "original_title", "original_name"), "original_title");
    m.overview = optionalText(pick(json, "overview"), "overview").value_or(QString());
    m.posterPath = optionalText(pick(json, "poster_path"), "poster_path");
    m.mediaType = optionalText(pick(json, "media_type", "mediaType"), "media_type").value_or(mediaType);
    m.genreIds = readGenreIds(json);
    m.popularity = realNumber(pick(json, "popularity"), "popularity");
    m.releaseDate = optionalText(pick(json, "release_date", "first_air_date"), "release_date");
    m.voteAverage = realNumber(pick(json, "vote_average", "voteAverage"), "vote_average");
    m.voteCount = int(wholeNumber(pick(json, "vote_count", "voteCount"), "vote_count"));
    m.originCountries = readOriginCountries(json);
    m.progress = realNumber(pick(json, "progress"), "progress");
    m.lastPositionMs = wholeNumber(pick(json, "last_position_ms", "lastPositionMs"), "last_position_ms");
    m.durationMs = wholeNumber(pick(json, "duration_ms", "durationMs"), "duration_ms");
    m.seasonNumber = optionalWhole(pick(json, "season_number"), "season_number");
    m.episodeNumber = optionalWhole(pick(json, "episode_number"), "episode_number");
    m.lastWatchedAt = parseDateTime(pick(json, "last_watched_at", "lastWatchedAt"));
    return m;
}

MediaListModel MediaListModel::fromJson(const QJsonObject &json, const QString &mediaType)
{
    return fromJson(BoxValue::fromJson(json), mediaType);
}

BoxValue MediaListModel::toJson() const
{
    BoxMap map;
    map.reserve(22);
    map.append(QStringLiteral("adult"), adult);
    map.append(QStringLiteral("backdrop_path"), orNull(backdropPath));
    map.append(QStringLiteral("id"), id);
    map.append(QStringLiteral("title"), orNull(title));
    map.append(QStringLiteral("original_language"), orNull(originalLanguage));
    map.append(QStringLiteral("original_title"), orNull(originalTitle));
    map.append(QStringLiteral("overview"), overview);
    map.append(QStringLiteral("poster_path"), orNull(posterPath));
    map.append(QStringLiteral("media_type"), mediaType);
    map.append(QStringLiteral("genre_ids"), BoxValue::intList(QList<qint64>(genreIds.begin(), genreIds.end())));
    map.append(QStringLiteral("popularity"), popularity);
    map.append(QStringLiteral("release_date"), orNull(releaseDate));
    map.append(QStringLiteral("vote_average"), voteAverage);
    map.append(QStringLiteral("vote_count"), voteCount);
    map.append(QStringLiteral("origin_countries"), BoxValue::stringList(originCountries));
    map.append(QStringLiteral("progress"), progress);
    map.append(QStringLiteral("last_position_ms"), lastPositionMs);
    map.append(QStringLiteral("duration_ms"), durationMs);
    map.append(QStringLiteral("season_number"), orNull(seasonNumber));
    map.append(QStringLiteral("episode_number"), orNull(episodeNumber));
    map.append(QStringLiteral("last_watched_at"), lastWatchedAt ? BoxValue(formatDateTime(*lastWatchedAt)) : BoxValue());
    map.append(QStringLiteral("snapshot_locale"), readMetadataLocaleCode());
    return BoxValue(std::move(map));
}

QJsonObject MediaListModel::toJsonObject() const { return toJson().toJson().toObject(); }

MediaListModel MediaListModel::copyWith(double newProgress, const CopyOptions &options) const
{
    MediaListModel copy = *this;
    copy.progress = newProgress;
    if (options.durationMs)
        copy.durationMs = *options.durationMs;
    if (options.episodeNumber)
        copy.episodeNumber = options.episodeNumber;
    if (options.lastPositionMs)
        copy.lastPositionMs = *options.lastPositionMs;
    if (options.lastWatchedAt)
        copy.lastWatchedAt = options.lastWatchedAt;
    if (options.seasonNumber)
        copy.seasonNumber = options.seasonNumber;
    return copy;
}

MediaListModel MediaListModel::copyWith(double newProgress) const { return copyWith(newProgress, CopyOptions{}); }

std::optional<QString> MediaListModel::posterUrl() const { return tmdbImageUrl(posterPath, "w500"); }
std::optional<QString> MediaListModel::backdropUrl() const { return tmdbImageUrl(backdropPath, "original"); }

std::optional<QString> tmdbImageUrl(const std::optional<QString> &path, const char *size)
{
    if (!path || path->isEmpty())
        return std::nullopt;
    if (path->startsWith(QLatin1String("http")))
        return isImageServiceAddress(*path) ? path : std::nullopt;
    return QLatin1String(imageHost) + QLatin1String(size) + *path;
}

QString MediaListModel::year() const
{
    if (!releaseDate || releaseDate->size() < 4)
        return {};
    return releaseDate->left(4);
}

QString MediaListModel::rating() const { return QString::number(voteAverage, 'f', 1); }

bool MediaListModel::isSameSavedItem(const MediaListModel &other) const
{
    const QString collection = QStringLiteral("collection");
    if (mediaType != collection && other.mediaType != collection)
        return id == other.id;
    return id == other.id && mediaType == other.mediaType;
}

QString MediaListModel::formatDateTime(const QDateTime &value)
{
    return value.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace velmora
