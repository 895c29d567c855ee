#pragma once

// The records behind a film or series details page, read from TMDB's details answers with
// appended credits and videos. Immutable; fromJson throws tmdb::TmdbReadError on a value of
// the wrong kind. toJson writes the keys in the order the readers take them (an ordered map).

#include "core/storage/box_value.h"
#include "core/models/tmdb_json.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

struct MediaVideo {
    QString key;
    QString name;
    QString type = QStringLiteral("Trailer");
    bool official = false;
    QString site;

    static MediaVideo fromJson(const QJsonObject &json);
    QString thumbnailUrl() const;
    bool operator==(const MediaVideo &) const = default;
};

class TrailerUtils {
public:
    // The playable YouTube videos of a "videos" value, best first (see _score).
    static QList<MediaVideo> pickYouTubeVideos(const QJsonValue &raw);
    static std::optional<QString> pickYouTubeKey(const QJsonValue &raw);
    // Keys end up inside addresses; only plain YouTube ids are let through.
    static bool isSafeKey(const QString &key);

private:
    static double _score(const MediaVideo &video);
};

struct MovieGenre {
    qint64 id = 0;
    QString name;
    static MovieGenre fromJson(const QJsonObject &json);
    BoxValue toJson() const;
    bool operator==(const MovieGenre &) const = default;
};
using SeriesGenre = MovieGenre;

// The genres' TMDB ids, in their order.
QList<int> genreIdsOf(const QList<MovieGenre> &genres);

struct MovieSpokenLanguage {
    QString englishName;
    QString iso6391;
    QString name;
    static MovieSpokenLanguage fromJson(const QJsonObject &json);
    BoxValue toJson() const;
    bool operator==(const MovieSpokenLanguage &) const = default;
};

struct SeriesSpokenLanguage {
    std::optional<QString> englishName;
    std::optional<QString> iso6391;
    QString name;
    static SeriesSpokenLanguage fromJson(const QJsonObject &json);
    BoxValue toJson() const;
    bool operator==(const SeriesSpokenLanguage &) const = default;
};

struct MovieProductionCountry {
    QString iso31661;
    QString name;
    static MovieProductionCountry fromJson(const QJsonObject &json);
    BoxValue toJson() const;
    bool operator==(const MovieProductionCountry &) const = default;
};
using SeriesProductionCountry = MovieProductionCountry;

struct MovieProductionCompany {
    qint64 id = 0;
    std::optional<QString> logoPath;
    QString name;
    QString originCountry;
    static MovieProductionCompany fromJson(const QJsonObject &json);
    BoxValue toJson() const;
    bool operator==(const MovieProductionCompany &) const = default;
};

struct SeriesProductionCompany {
    qint64 id = 0;
    std::optional<QString> logoPath;
    QString name;
    std::optional<QString> originCountry;
    static SeriesProductionCompany fromJson(const QJsonObject &json);
    BoxValue toJson() const;
    bool operator==(const SeriesProductionCompany &) const = default;
};

struct SeriesNetwork {
    qint64 id = 0;
    std::optional<QString> logoPath;
    QString name;
    std::optional<QString> originCountry;
    static SeriesNetwork fromJson(const QJsonObject &json);
    BoxValue toJson() const;
    bool operator==(const SeriesNetwork &) const = default;
};

struct MovieCastMember {
    qint64 id = 0;
    QString name;
    QString character;
    std::optional<QString> profilePath;
    static MovieCastMember fromJson(const QJsonObject &json);
    BoxValue toJson() const;
    QString profileUrl() const;
    bool operator==(const MovieCastMember &) const = default;
};
using SeriesCastMember = MovieCastMember;

struct SeriesCreatedBy {
    qint64 id = 0;
    std::optional<QString> creditId;
    QString name;
    qint64 gender = 0;
    std::optional<QString> profilePath;
    static SeriesCreatedBy fromJson(const QJsonObject &json);
    BoxValue toJson() const;
    bool operator==(const SeriesCreatedBy &) const = default;
};

struct MovieCollectionRef {
    qint64 id = 0;
    QString name;
    std::optional<QString> posterPath;
    std::optional<QString> backdropPath;
    static MovieCollectionRef fromJson(const QJsonObject &json);
    BoxValue toJson() const;
    bool operator==(const MovieCollectionRef &) const = default;
};

struct SeriesSeason {
    std::optional<QString> airDate;
    qint64 episodeCount = 0;
    qint64 id = 0;
    QString name;
    QString overview;
    std::optional<QString> posterPath;
    qint64 seasonNumber = 0;
    double voteAverage = 0;
    static SeriesSeason fromJson(const QJsonObject &json);
    BoxValue toJson() const;
    QString posterUrl() const;
    bool operator==(const SeriesSeason &) const = default;
};

struct SeriesLastEpisodeToAir {
    qint64 id = 0;
    std::optional<QString> name;
    QString overview;
    double voteAverage = 0;
    qint64 voteCount = 0;
    std::optional<QString> airDate;
    qint64 episodeNumber = 0;
    std::optional<QString> episodeType;
    std::optional<QString> productionCode;
    qint64 runtime = 0;
    qint64 seasonNumber = 0;
    qint64 showId = 0;
    std::optional<QString> stillPath;
    static SeriesLastEpisodeToAir fromJson(const QJsonObject &json);
    BoxValue toJson() const;
    bool operator==(const SeriesLastEpisodeToAir &) const = default;
};

struct EpisodeModel {
    qint64 id = 0;
    QString name;
    QString overview;
    qint64 episodeNumber = 0;
    qint64 seasonNumber = 0;
    std::optional<QString> stillPath;
    std::optional<qint64> runtime;
    static EpisodeModel fromJson(const QJsonObject &json);
    QString durationText() const;
    QString stillUrl() const; // the configured image base, unlike every other image here
    bool operator==(const EpisodeModel &) const = default;
};

struct MovieDetailsModel {
    bool adult = false;
    std::optional<QString> backdropPath;
    qint64 budget = 0;
    QList<MovieGenre> genres;
    std::optional<QString> homepage;
    qint64 id = 0;
    std::optional<QString> imdbId;
    QStringList originCountry;
    std::optional<QString> originalLanguage;
    std::optional<QString> originalTitle;
    QString overview;
    double popularity = 0;
    std::optional<QString> posterPath;
    QList<MovieProductionCompany> productionCompanies;
    QList<MovieProductionCountry> productionCountries;
    std::optional<QString> releaseDate;
    qint64 revenue = 0;
    qint64 runtime = 0;
    QList<MovieSpokenLanguage> spokenLanguages;
    std::optional<QString> status;
    std::optional<QString> tagline;
    std::optional<QString> title;
    bool video = false;
    double voteAverage = 0;
    qint64 voteCount = 0;
    QList<MovieCastMember> cast;
    std::optional<MovieCollectionRef> belongsToCollection;
    std::optional<QString> trailerKey;
    QList<MediaVideo> youtubeVideos;

    static MovieDetailsModel fromJson(const QJsonObject &json);
    BoxValue toJson() const;
    QString posterUrl() const;
    QString backdropUrl() const;
    QStringList genreNames() const;
    QString formattedRuntime() const;
    bool operator==(const MovieDetailsModel &) const = default;
};

struct SeriesDetailsModel {
    bool adult = false;
    std::optional<QString> backdropPath;
    QList<SeriesCreatedBy> createdBy;
    QList<qint64> episodeRunTime;
    std::optional<QString> firstAirDate;
    QList<SeriesGenre> genres;
    std::optional<QString> homepage;
    qint64 id = 0;
    bool inProduction = false;
    QStringList languages;
    std::optional<QString> lastAirDate;
    std::optional<SeriesLastEpisodeToAir> lastEpisodeToAir;
    std::optional<QString> name;
    QList<SeriesNetwork> networks;
    qint64 numberOfEpisodes = 0;
    qint64 numberOfSeasons = 0;
    QStringList originCountry;
    std::optional<QString> originalLanguage;
    std::optional<QString> originalName;
    QString overview;
    double popularity = 0;
    std::optional<QString> posterPath;
    QList<SeriesProductionCompany> productionCompanies;
    QList<SeriesProductionCountry> productionCountries;
    QList<SeriesSeason> seasons;
    QList<SeriesSpokenLanguage> spokenLanguages;
    std::optional<QString> status;
    std::optional<QString> tagline;
    std::optional<QString> type;
    double voteAverage = 0;
    qint64 voteCount = 0;
    QList<SeriesCastMember> cast;
    std::optional<QString> trailerKey;
    QList<MediaVideo> youtubeVideos;

    static SeriesDetailsModel fromJson(const QJsonObject &json);
    BoxValue toJson() const;
    QString posterUrl() const;
    QString backdropUrl() const;
    QStringList genreNames() const;
    QString seasonsLabel() const;
    bool operator==(const SeriesDetailsModel &) const = default;
};

} // namespace velmora
