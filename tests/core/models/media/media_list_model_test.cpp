// The shared media record: readers with their fallbacks, the writer, copies and derived texts.

#include "core/constants/dot_env.h"
#include "core/models/media_list_model.h"
#include "core/storage/box.h"
#include "support/test_support.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace velmora;

namespace {

QJsonObject parse(const char *json) { return QJsonDocument::fromJson(json).object(); }

} // namespace

TEST(MediaListModel, ReaderCases)
{
    struct Case {
        const char *name;
        const char *json;
        const char *mediaType;
        std::function<void(const MediaListModel &)> check;
    };
    const Case cases[] = {
        {"TMDB series keys", R"({"id": 1399, "name": "Game", "original_name": "Orig", "first_air_date": "2011-04-17",
                                 "origin_country": ["in", " us "]})",
         "tv",
         [](const MediaListModel &m) {
             EXPECT_EQ(m.title, QStringLiteral("Game"));
             EXPECT_EQ(m.originalTitle, QStringLiteral("Orig"));
             EXPECT_EQ(m.releaseDate, QStringLiteral("2011-04-17"));
             EXPECT_EQ(m.mediaType, QStringLiteral("tv"));
             EXPECT_EQ(m.originCountries, (QStringList{"IN", "US"}));
             EXPECT_EQ(m.year(), QStringLiteral("2011"));
         }},
        {"countries gathered in order without repeats",
         R"({"origin_country": ["IN"], "production_countries": [{"iso_3166_1": "IN"}, {"iso_3166_1": "GB"}, 5, {"iso_3166_1": 3}],
             "origin_countries": ["gb", "FR", "", 7]})",
         "movie", [](const MediaListModel &m) { EXPECT_EQ(m.originCountries, (QStringList{"IN", "GB", "FR"})); }},
        {"camelCase countries when the snake key is absent", R"({"originCountries": ["de"]})", "movie",
         [](const MediaListModel &m) { EXPECT_EQ(m.originCountries, QStringList{"DE"}); }},
        {"genre ids keep numbers, truncated", R"({"genre_ids": [28, "x", 12.0, 16.9]})", "movie",
         [](const MediaListModel &m) { EXPECT_EQ(m.genreIds, (QList<int>{28, 12, 16})); }},
        {"genres list when genre_ids is absent", R"({"genres": [{"id": 16, "name": "Animation"}, "x", {"id": "7"}]})",
         "movie", [](const MediaListModel &m) { EXPECT_EQ(m.genreIds, QList<int>{16}); }},
        {"adult only for the truth value", R"({"adult": "true"})", "movie",
         [](const MediaListModel &m) { EXPECT_FALSE(m.adult); }},
        {"adult true", R"({"adult": true})", "movie", [](const MediaListModel &m) { EXPECT_TRUE(m.adult); }},
        {"empty last_watched_at wins over the camelCase key",
         R"({"last_watched_at": "", "lastWatchedAt": "2024-03-01T10:00:00.000"})", "movie",
         [](const MediaListModel &m) { EXPECT_FALSE(m.lastWatchedAt.has_value()); }},
        {"null last_watched_at falls back to camelCase", R"({"last_watched_at": null, "lastWatchedAt": "2024-03-01T10:00:00.250"})",
         "movie",
         [](const MediaListModel &m) {
             ASSERT_TRUE(m.lastWatchedAt.has_value());
             EXPECT_EQ(m.lastWatchedAt->time().msec(), 250);
         }},
        {"unparsable date gives none", R"({"last_watched_at": "yesterday"})", "movie",
         [](const MediaListModel &m) { EXPECT_FALSE(m.lastWatchedAt.has_value()); }},
        {"absent fields take their defaults", R"({})", "collection",
         [](const MediaListModel &m) {
             EXPECT_EQ(m.id, 0);
             EXPECT_EQ(m.overview, QString());
             EXPECT_EQ(m.mediaType, QStringLiteral("collection"));
             EXPECT_FALSE(m.title.has_value());
             EXPECT_FALSE(m.seasonNumber.has_value());
             EXPECT_EQ(m.rating(), QStringLiteral("0.0"));
             EXPECT_EQ(m.year(), QString());
             EXPECT_FALSE(m.posterUrl().has_value());
         }},
        {"numbers widen and truncate", R"({"id": 550.7, "vote_average": 7, "voteCount": 12.9, "season_number": 2.5,
                                           "lastPositionMs": 1500, "media_type": "movie", "mediaType": "tv"})",
         "tv",
         [](const MediaListModel &m) {
             EXPECT_EQ(m.id, 550);
             EXPECT_DOUBLE_EQ(m.voteAverage, 7.0);
             EXPECT_EQ(m.voteCount, 12);
             EXPECT_EQ(m.seasonNumber, 2);
             EXPECT_EQ(m.lastPositionMs, 1500);
             EXPECT_EQ(m.mediaType, QStringLiteral("movie"));
             EXPECT_EQ(m.rating(), QStringLiteral("7.0"));
         }},
        {"image addresses", R"({"poster_path": "https://image.tmdb.org/t/p/w342/p.jpg", "backdrop_path": "/b.jpg", "vote_average": 7.25})",
         "movie",
         [](const MediaListModel &m) {
             EXPECT_EQ(m.posterUrl(), QStringLiteral("https://image.tmdb.org/t/p/w342/p.jpg"));
             EXPECT_EQ(m.backdropUrl(), QStringLiteral("https://image.tmdb.org/t/p/original/b.jpg"));
             EXPECT_EQ(m.rating(), QStringLiteral("7.3"));
         }},
        {"empty poster path gives none", R"({"poster_path": "", "release_date": "202"})", "movie",
         [](const MediaListModel &m) {
             EXPECT_FALSE(m.posterUrl().has_value());
             EXPECT_EQ(m.year(), QString());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.check(MediaListModel::fromJson(parse(c.json), QLatin1String(c.mediaType)));
    }
}

TEST(MediaListModel, ImagePathsReachTheNetworkOnlyOnTheImageServices)
{
    DotEnv::loadFromText(QStringLiteral("TMDB_IMAGE_BASE_URL=https://images.example.test/t/p/\n"));
    struct Case {
        const char *path;
        std::optional<QString> poster;
    };
    const std::vector<Case> cases{
        {"/p.jpg", QStringLiteral("https://image.tmdb.org/t/p/w500/p.jpg")},
        {"https://image.tmdb.org/t/p/w342/p.jpg", QStringLiteral("https://image.tmdb.org/t/p/w342/p.jpg")},
        {"https://IMAGES.example.test/t/p/w500/p.jpg", QStringLiteral("https://IMAGES.example.test/t/p/w500/p.jpg")},
        {"https://images.example.test:8443/p.jpg", std::nullopt},
        {"http://image.tmdb.org/t/p/w500/p.jpg", std::nullopt},
        {"https://tracker.example/pixel.gif?user=1", std::nullopt},
        {"https://image.tmdb.org.tracker.example/p.jpg", std::nullopt},
        {"https://someone@image.tmdb.org/p.jpg", std::nullopt},
        {"http:/image.tmdb.org/p.jpg", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        MediaListModel m;
        m.posterPath = QString::fromUtf8(c.path);
        m.backdropPath = m.posterPath;
        EXPECT_EQ(m.posterUrl(), c.poster) << c.path;
        EXPECT_EQ(m.backdropUrl().has_value(), c.poster.has_value()) << c.path;
    }

    // Without configuration only the TMDB image host is known.
    DotEnv::reset();
    MediaListModel m;
    m.posterPath = QStringLiteral("https://images.example.test/t/p/w500/p.jpg");
    EXPECT_FALSE(m.posterUrl());
    m.posterPath = QStringLiteral("https://image.tmdb.org/t/p/w500/p.jpg");
    EXPECT_TRUE(m.posterUrl());
}

TEST(MediaListModel, WrongKindsFail)
{
    for (const char *json : {R"({"title": 5})", R"({"vote_count": "12"})", R"({"id": "550"})", R"({"overview": []})",
                             R"({"season_number": "1"})", R"({"name": true})"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(MediaListModel::fromJson(parse(json)), MediaListModelTypeError);
    }
}

TEST(MediaListModel, WriterRoundTripsAndAddsTheSnapshotLocale)
{
    QTemporaryDir home;
    BoxStore::resetForTests(home.path());
    MediaListModel m;
    m.adult = false;
    m.backdropPath = QStringLiteral("/b.jpg");
    m.id = 1399;
    m.title = QStringLiteral("Game");
    m.originalLanguage = QStringLiteral("en");
    m.originalTitle = QStringLiteral("Game");
    m.overview = QStringLiteral("Seven kingdoms");
    m.posterPath = QStringLiteral("/p.jpg");
    m.mediaType = QStringLiteral("tv");
    m.genreIds = {18, 10765};
    m.popularity = 371.5;
    m.releaseDate = QStringLiteral("2011-04-17");
    m.voteAverage = 8.4;
    m.voteCount = 21000;
    m.originCountries = {QStringLiteral("US")};
    m.progress = 0.5;
    m.lastPositionMs = 120000;
    m.durationMs = 3600000;
    m.seasonNumber = 2;
    m.episodeNumber = 3;
    m.lastWatchedAt = QDateTime(QDate(2024, 3, 1), QTime(10, 15, 30, 123));

    const BoxValue written = m.toJson();
    const QList<BoxValue> keys = written.toMap().keys();
    QStringList names;
    for (const BoxValue &key : keys)
        names << key.toString();
    EXPECT_EQ(names, (QStringList{"adult", "backdrop_path", "id", "title", "original_language", "original_title",
                                  "overview", "poster_path", "media_type", "genre_ids", "popularity", "release_date",
                                  "vote_average", "vote_count", "origin_countries", "progress", "last_position_ms",
                                  "duration_ms", "season_number", "episode_number", "last_watched_at",
                                  "snapshot_locale"}));
    EXPECT_EQ(written.value("genre_ids").type(), BoxValue::Type::IntList);
    EXPECT_EQ(written.value("origin_countries").type(), BoxValue::Type::StringList);
    EXPECT_EQ(written.value("last_watched_at").toString(), QStringLiteral("2024-03-01T10:15:30.123"));
    EXPECT_EQ(written.value("snapshot_locale").toString(), QStringLiteral("en"));

    EXPECT_EQ(MediaListModel::fromJson(written, QStringLiteral("movie")), m);
    EXPECT_EQ(MediaListModel::fromJson(m.toJsonObject()), m);

    // An empty record writes nulls and empty typed lists, and reads back equal.
    const MediaListModel empty;
    const BoxValue emptyWritten = empty.toJson();
    EXPECT_TRUE(emptyWritten.value("title").isNull());
    EXPECT_EQ(emptyWritten.value("genre_ids").type(), BoxValue::Type::IntList);
    EXPECT_EQ(MediaListModel::fromJson(emptyWritten), empty);
}

TEST(MediaListModel, CopyAndSameSavedItem)
{
    MediaListModel m;
    m.id = 10;
    m.seasonNumber = 1;
    m.episodeNumber = 4;
    m.lastWatchedAt = QDateTime(QDate(2024, 1, 1), QTime(8, 0));
    const MediaListModel progressed = m.copyWith(0.75, {.lastPositionMs = 9000});
    EXPECT_DOUBLE_EQ(progressed.progress, 0.75);
    EXPECT_EQ(progressed.lastPositionMs, 9000);
    EXPECT_EQ(progressed.seasonNumber, 1); // a copy never clears
    EXPECT_EQ(progressed.episodeNumber, 4);
    EXPECT_EQ(progressed.lastWatchedAt, m.lastWatchedAt);
    const MediaListModel next = progressed.copyWith(0, {.episodeNumber = 5, .seasonNumber = 2});
    EXPECT_EQ(next.episodeNumber, 5);
    EXPECT_EQ(next.seasonNumber, 2);

    auto of = [](int id, const char *type) {
        MediaListModel r;
        r.id = id;
        r.mediaType = QLatin1String(type);
        return r;
    };
    struct Case {
        MediaListModel a, b;
        bool same;
    };
    const Case cases[] = {
        {of(10, "movie"), of(10, "collection"), false},
        {of(10, "movie"), of(10, "tv"), true},
        {of(10, "collection"), of(10, "collection"), true},
        {of(10, "movie"), of(11, "movie"), false},
        {of(10, "collection"), of(11, "collection"), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.a.isSameSavedItem(c.b), c.same) << c.a.mediaType.toStdString() << " " << c.b.mediaType.toStdString();
        EXPECT_EQ(c.b.isSameSavedItem(c.a), c.same);
    }
}
