#include "features/downloads/data/models/download_model.h"

#include "core/models/media_list_model.h"

#include <QVariantList>

#include <climits>
#include <cmath>

namespace velmora {

namespace {

BoxValue optionalInt(const std::optional<int> &value)
{
    return value ? BoxValue(*value) : BoxValue();
}

QString requiredText(const BoxValue &json, const char *key)
{
    const BoxValue value = json.value(QString::fromLatin1(key));
    if (!value.isString())
        throw DownloadModelError(std::string("a download record needs the text ") + key);
    return value.toString();
}

std::optional<int> readOptionalInt(const BoxValue &json, const char *key)
{
    const BoxValue value = json.value(QString::fromLatin1(key));
    if (value.isNull())
        return std::nullopt;
    if (!value.isInt())
        throw DownloadModelError(std::string("a download record's ") + key + " is not a whole number");
    return int(value.toInt());
}

// Half up, as the size texts want (printf rounds exact halves to even).
QString fixed(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return QString::number(std::floor(value * scale + 0.5) / scale, 'f', decimals);
}

} // namespace

BoxValue DownloadedSubtitle::toJson() const
{
    return BoxMap{{"language", language},     {"languageName", languageName}, {"filePath", filePath},
                  {"format", format},         {"provider", provider},         {"providerId", providerId}};
}

DownloadedSubtitle DownloadedSubtitle::fromJson(const BoxValue &json)
{
    auto text = [&json](const char *key, const QString &fallback = {}) {
        const BoxValue value = json.value(QString::fromLatin1(key));
        if (value.isNull())
            return fallback;
        return value.isString() ? value.toString() : value.toString(value.toJson().toVariant().toString());
    };
    DownloadedSubtitle track;
    track.language = text("language");
    track.languageName = text("languageName");
    track.filePath = text("filePath");
    track.format = text("format", QStringLiteral("srt"));
    track.provider = text("provider");
    track.providerId = text("providerId");
    return track;
}

SubtitleSource DownloadedSubtitle::toSubtitleSource() const
{
    const QString shownName = languageName.isEmpty() ? language : languageName;
    SubtitleSource source;
    source.id = filePath;
    source.provider = provider;
    source.providerId = providerId;
    source.language = language;
    source.languageName = shownName;
    source.name = shownName;
    source.format = format;
    source.url = filePath;
    source.trusted = true;
    source.score = 0;
    source.localFilePath = filePath;
    return source;
}

QVariantMap DownloadedSubtitle::toVariantMap() const
{
    return {{QStringLiteral("language"), language},     {QStringLiteral("languageName"), languageName},
            {QStringLiteral("filePath"), filePath},     {QStringLiteral("format"), format},
            {QStringLiteral("provider"), provider},     {QStringLiteral("providerId"), providerId}};
}

QString downloadStorageKey(int id, const QString &quality, std::optional<int> season, std::optional<int> episode)
{
    return QStringLiteral("%1_%2_%3_%4").arg(id).arg(quality).arg(season.value_or(0)).arg(episode.value_or(0));
}

QString downloadSizeText(qint64 bytes)
{
    const double megabytes = double(std::max<qint64>(bytes, 0)) / 1048576.0;
    if (megabytes >= 1024.0)
        return fixed(megabytes / 1024.0, 1) + QStringLiteral(" GB");
    return fixed(megabytes, 0) + QStringLiteral(" MB");
}

QString storageUsageText(double bytes)
{
    static const char *units[] = {"B", "KB", "MB", "GB", "TB"};
    if (!(bytes >= 1.0))
        return QStringLiteral("0 MB");
    const int index = int(std::floor(std::log(bytes) / std::log(1024.0)));
    if (index < 0 || index > 4)
        return QStringLiteral("0 MB");
    return QString::number(bytes / std::pow(1024.0, index), 'f', 1) + QLatin1Char(' ') + QLatin1String(units[index]);
}

QString DownloadModel::formatDownloadedAt(const QDateTime &when)
{
    return when.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

BoxValue DownloadModel::toJson() const
{
    BoxList tracks;
    for (const DownloadedSubtitle &track : subtitles)
        tracks.append(track.toJson());
    BoxMap map;
    map.insert("id", id);
    map.insert("title", title);
    map.insert("posterUrl", posterUrl ? BoxValue(*posterUrl) : BoxValue());
    map.insert("filePath", filePath);
    map.insert("mediaType", mediaType);
    map.insert("fileSize", fileSize);
    map.insert("quality", quality);
    map.insert("downloadedAt", formatDownloadedAt(downloadedAt));
    map.insert("seasonNumber", optionalInt(seasonNumber));
    map.insert("episodeNumber", optionalInt(episodeNumber));
    map.insert("subtitles", BoxValue::list(tracks));
    return BoxValue(std::move(map));
}

QList<DownloadedSubtitle> DownloadModel::_subtitlesFromJson(const BoxValue &value)
{
    QList<DownloadedSubtitle> tracks;
    if (!value.isList())
        return tracks;
    for (const BoxValue &entry : value.toList()) {
        if (!entry.isMap())
            continue;
        DownloadedSubtitle track = DownloadedSubtitle::fromJson(entry);
        if (track.filePath.trimmed().isEmpty())
            continue;
        tracks.append(std::move(track));
    }
    return tracks;
}

DownloadModel DownloadModel::fromJson(const BoxValue &json)
{
    if (!json.isMap())
        throw DownloadModelError("a download record is not a map");
    const BoxValue id = json.value(QStringLiteral("id"));
    if (!id.isInt() || id.toInt() < INT_MIN || id.toInt() > INT_MAX)
        throw DownloadModelError("a download record's id is not a whole number");
    DownloadModel model;
    model.id = int(id.toInt());
    model.title = requiredText(json, "title");
    const BoxValue poster = json.value(QStringLiteral("posterUrl"));
    if (!poster.isNull() && !poster.isString())
        throw DownloadModelError("a download record's posterUrl is not a text");
    if (poster.isString())
        model.posterUrl = poster.toString();
    model.filePath = requiredText(json, "filePath");
    model.mediaType = requiredText(json, "mediaType");
    model.fileSize = requiredText(json, "fileSize");
    const BoxValue quality = json.value(QStringLiteral("quality"));
    if (!quality.isNull() && !quality.isString())
        throw DownloadModelError("a download record's quality is not a text");
    model.quality = quality.isString() ? quality.toString() : QStringLiteral("Default");
    const QString when = requiredText(json, "downloadedAt");
    model.downloadedAt = QDateTime::fromString(when, Qt::ISODateWithMs);
    if (!model.downloadedAt.isValid())
        throw DownloadModelError("a download record's downloadedAt is not a date and time");
    model.seasonNumber = readOptionalInt(json, "seasonNumber");
    model.episodeNumber = readOptionalInt(json, "episodeNumber");
    model.subtitles = _subtitlesFromJson(json.value(QStringLiteral("subtitles")));
    return model;
}

DownloadModel DownloadModel::copyWith(const QList<DownloadedSubtitle> &newSubtitles) const
{
    DownloadModel copy = *this;
    copy.subtitles = newSubtitles;
    return copy;
}

QVariant downloadPosterForScreens(const std::optional<QString> &posterUrl)
{
    const std::optional<QString> address = tmdbImageUrl(posterUrl, "w500");
    return address ? QVariant(*address) : QVariant();
}

QVariantMap DownloadModel::toVariantMap() const
{
    QVariantList tracks;
    for (const DownloadedSubtitle &track : subtitles)
        tracks.append(track.toVariantMap());
    return {{QStringLiteral("id"), id},
            {QStringLiteral("title"), title},
            {QStringLiteral("posterUrl"), downloadPosterForScreens(posterUrl)},
            {QStringLiteral("filePath"), filePath},
            {QStringLiteral("mediaType"), mediaType},
            {QStringLiteral("fileSize"), fileSize},
            {QStringLiteral("quality"), quality},
            {QStringLiteral("downloadedAt"), downloadedAt},
            {QStringLiteral("seasonNumber"), seasonNumber ? QVariant(*seasonNumber) : QVariant()},
            {QStringLiteral("episodeNumber"), episodeNumber ? QVariant(*episodeNumber) : QVariant()},
            {QStringLiteral("subtitles"), tracks},
            {QStringLiteral("storageKey"), storageKey()}};
}

} // namespace velmora
