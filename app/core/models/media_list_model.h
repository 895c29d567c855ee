#pragma once

// The one record of a title in any list: a film, a series or a film collection, with the
// viewer's progress. Reads TMDB answers and its own stored form; immutable.

#include "core/storage/box_value.h"

#include <QMetaType>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace velmora {

// A value of the wrong kind under a text or number key.
class MediaListModelTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MediaListModel {
    bool adult = false;
    std::optional<QString> backdropPath;
    int id = 0;
    std::optional<QString> title;
    std::optional<QString> originalLanguage;
    std::optional<QString> originalTitle;
    QString overview;
    std::optional<QString> posterPath;
    QString mediaType = QStringLiteral("movie");
    QList<int> genreIds;
    double popularity = 0;
    std::optional<QString> releaseDate;
    double voteAverage = 0;
    int voteCount = 0;
    QStringList originCountries;
    double progress = 0;
    qint64 lastPositionMs = 0;
    qint64 durationMs = 0;
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
    std::optional<QDateTime> lastWatchedAt; // local time

    // Reads a map (TMDB answer or the stored form). Throws MediaListModelTypeError for a
    // wrong kind of value under a text or number key; a value that is not a map reads as {}.
    static MediaListModel fromJson(const BoxValue &json, const QString &mediaType = QStringLiteral("movie"));
    static MediaListModel fromJson(const QJsonObject &json, const QString &mediaType = QStringLiteral("movie"));
    // Snake_case keys in field order, then "snapshot_locale" (the metadata language now),
    // as the box store's ordered map (genre ids an int list, countries a string list).
    BoxValue toJson() const;
    // The same as a JSON object (route arguments, backup files).
    QJsonObject toJsonObject() const;

    struct CopyOptions {
        std::optional<qint64> durationMs = std::nullopt;
        std::optional<int> episodeNumber = std::nullopt;
        std::optional<qint64> lastPositionMs = std::nullopt;
        std::optional<QDateTime> lastWatchedAt = std::nullopt;
        std::optional<int> seasonNumber = std::nullopt;
    };
    // A given value replaces the old one; a missing one keeps it.
    MediaListModel copyWith(double progress, const CopyOptions &options) const;
    MediaListModel copyWith(double progress) const;

    // The image paths as addresses (tmdbImageUrl at w500 and at full size).
    std::optional<QString> posterUrl() const;
    std::optional<QString> backdropUrl() const;
    QString year() const;
    QString rating() const;
    bool isSameSavedItem(const MediaListModel &other) const;

    // ISO-8601 local time without zone: seconds, milliseconds, and microseconds when not zero.
    static QString formatDateTime(const QDateTime &value);

    bool operator==(const MediaListModel &other) const = default;
};

// A stored image path as an address the network may see. Stored and restored records can
// hold any text there, so only a TMDB path (made an address on the TMDB image host at that
// size) and an https address on the TMDB image host or on the configured image service
// (TMDB_IMAGE_BASE_URL) pass; anything else gives none, as an empty path does.
std::optional<QString> tmdbImageUrl(const std::optional<QString> &path, const char *size);

} // namespace velmora

Q_DECLARE_METATYPE(velmora::MediaListModel)
