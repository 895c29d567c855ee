#pragma once

// The record of a finished download (DownloadModel) and of each subtitle track saved beside
// it (DownloadedSubtitle), in the stored map form of downloads_box, plus the storage key that
// ties a record to its background task and to the downloads state.

#include "core/playback/subtitle_source.h"
#include "core/storage/box_value.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

namespace velmora {

// A stored map that does not read as a record.
class DownloadModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DownloadedSubtitle {
    QString language;
    QString languageName;
    QString filePath;
    QString format = QStringLiteral("srt");
    QString provider;
    QString providerId;

    BoxValue toJson() const;
    // Lenient: every field as text, "" when missing or null ("srt" for the format).
    static DownloadedSubtitle fromJson(const BoxValue &json);
    // The player's track for offline playback, read from the file.
    SubtitleSource toSubtitleSource() const;
    QVariantMap toVariantMap() const;

    friend bool operator==(const DownloadedSubtitle &, const DownloadedSubtitle &) = default;
};

// id, quality, season (0 when absent) and episode (0 when absent) joined by "_".
QString downloadStorageKey(int id, const QString &quality, std::optional<int> season, std::optional<int> episode);

// A video file's size as a record shows it: whole megabytes below 1024 MB, else gigabytes
// with one decimal ("700 MB", "1.5 GB", "0 MB").
QString downloadSizeText(qint64 bytes);
// The storage total: one decimal and the unit of its power of 1024 ("512.0 B", "1.5 KB");
// "0 MB" below one byte and from 1024^5 bytes on.
QString storageUsageText(double bytes);

// Copies the fields that name one downloadable title (the title, its poster, type, quality
// and episode) between the records that carry them.
template <typename From, typename To>
void copyDownloadTitle(const From &from, To &to)
{
    to.id = from.id;
    to.title = from.title;
    to.posterUrl = from.posterUrl;
    to.mediaType = from.mediaType;
    to.quality = from.quality;
    to.seasonNumber = from.seasonNumber;
    to.episodeNumber = from.episodeNumber;
}

struct DownloadModel {
    int id = 0;
    QString title;
    std::optional<QString> posterUrl;
    QString filePath;
    QString mediaType;
    QString fileSize;
    QString quality;
    QDateTime downloadedAt;   // local time
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
    QList<DownloadedSubtitle> subtitles;

    BoxValue toJson() const;
    // Throws DownloadModelError when a required field is missing or of another kind.
    static DownloadModel fromJson(const BoxValue &json);
    DownloadModel copyWith(const QList<DownloadedSubtitle> &newSubtitles) const;
    QString storageKey() const { return downloadStorageKey(id, quality, seasonNumber, episodeNumber); }
    // For the screens: the fields plus storageKey and the subtitles as maps.
    QVariantMap toVariantMap() const;

    // "2025-03-01T20:15:42.123": date, time with milliseconds, no zone.
    static QString formatDownloadedAt(const QDateTime &when);

private:
    static QList<DownloadedSubtitle> _subtitlesFromJson(const BoxValue &value);
};

} // namespace velmora
