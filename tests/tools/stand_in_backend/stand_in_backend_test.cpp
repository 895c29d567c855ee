// The stand-in backend as a real process on loopback: signatures, request log, faults, .env,
// and the TMDB answers for every address the application builds.

#include "core/constants/api_constants.h"
#include "core/constants/dot_env.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <map>
#include <vector>

using namespace velmora;
using velmora::test::StandInBackend;

namespace {

struct Answer {
    int status = 0;
    QByteArray body;
    QString contentType;

    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
};

using Headers = QList<QPair<QByteArray, QByteArray>>;

Answer fetch(const QString &url, const Headers &headers = {})
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                  reply->header(QNetworkRequest::ContentTypeHeader).toString()};
    reply->deleteLater();
    return answer;
}

QByteArray sign(const QByteArray &path, const QByteArray &timestamp, const QByteArray &key)
{
    return QMessageAuthenticationCode::hash(path + ":" + timestamp, key, QCryptographicHash::Sha256).toHex();
}

QByteArray now()
{
    return QByteArray::number(QDateTime::currentMSecsSinceEpoch());
}

// The headers the application's signing step adds: path (no query) and timestamp, keyed with the .env secret.
Headers signatureFor(const QString &url)
{
    const QByteArray timestamp = now();
    const QByteArray path = QUrl(url).path(QUrl::FullyEncoded).toUtf8();
    return {{"X-Timestamp", timestamp},
            {"X-Signature", sign(path, timestamp, DotEnv::get(QStringLiteral("BACKEND_SECRET_KEY")).toUtf8())}};
}

std::map<QString, QString> readEnvFile(const QString &path, QStringList *keysInOrder = nullptr)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<QString, QString> values;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        values[line.left(eq)] = line.mid(eq + 1);
        if (keysInOrder)
            *keysInOrder << line.left(eq);
    }
    return values;
}

QSet<int> ids(const QJsonArray &results)
{
    QSet<int> found;
    for (const auto &item : results)
        found.insert(item.toObject().value("id").toInt());
    return found;
}

// No stand-in bookkeeping key ("_translations", ...) may leak into an answer.
bool hasPrivateKey(const QJsonValue &value)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if ((it.key().startsWith(u'_') && it.key() != u"_id") || hasPrivateKey(it.value()))
                return true;
        }
    } else if (value.isArray()) {
        for (const auto &item : value.toArray()) {
            if (hasPrivateKey(item))
                return true;
        }
    }
    return false;
}

class StandInBackendTest : public ::testing::Test {
protected:
    void SetUp() override { backend.loadEnv(); }
    void TearDown() override { DotEnv::reset(); }

    QString tmdb(const QString &pathAndQuery) const { return ApiConstants::baseUrl() + pathAndQuery; }
    Answer signedGet(const QString &url) const { return fetch(url, signatureFor(url)); }

    StandInBackend backend;
};

} // namespace

TEST_F(StandInBackendTest, WritesEnvWithEveryServiceKeyPointingAtItself)
{
    QStringList order;
    const auto env = readEnvFile(backend.envFile(), &order);
    const QString base = backend.baseUrl();
    EXPECT_EQ(env.at("TMDB_BASE_URL"), base + "/tmdb/3");
    EXPECT_EQ(env.at("TMDB_IMAGE_BASE_URL"), base + "/tmdb-images/");
    EXPECT_EQ(env.at("YOUTUBE_IMAGE_BASE_URL"), base + "/youtube-images");
    EXPECT_EQ(env.at("BOX_KEY_NAME"), "velmora_box_key");
    EXPECT_EQ(env.at("BACKEND_HOST"), "127.0.0.1");
    EXPECT_EQ(env.at("TMDB_HOST"), "127.0.0.1");
    EXPECT_EQ(env.at("STAND_IN_ORIGIN"), base);
    EXPECT_GE(env.at("BACKEND_SECRET_KEY").size(), 16);
    EXPECT_TRUE(env.at("TELEGRAM_LINK").startsWith(base + "/"));
    EXPECT_EQ(fetch(env.at("TELEGRAM_LINK")).status, 200);
    for (const auto &[key, value] : env)
        EXPECT_FALSE(value.contains("{base}")) << key.toStdString();
    EXPECT_EQ(order.size(), QSet<QString>(order.begin(), order.end()).size()) << "a key written twice";
    // The application's loader reads the same file.
    EXPECT_EQ(DotEnv::get("TMDB_BASE_URL"), env.at("TMDB_BASE_URL"));

    // Every run has a key of its own.
    StandInBackend other;
    EXPECT_NE(readEnvFile(other.envFile()).at("BACKEND_SECRET_KEY"), env.at("BACKEND_SECRET_KEY"));
}

TEST_F(StandInBackendTest, TmdbAnswersOnlyCorrectlySignedRequests)
{
    const QString url = ApiConstants::movieDetails(550);
    const QByteArray key = DotEnv::get("BACKEND_SECRET_KEY").toUtf8();
    const QByteArray path = "/tmdb/3/movie/550";
    const QByteArray ts = now();
    const QByteArray stale = QByteArray::number(QDateTime::currentMSecsSinceEpoch() - 20 * 60 * 1000);
    struct Case {
        const char *name;
        Headers headers;
        int status;
    };
    const Case cases[] = {
        {"valid", {{"X-Timestamp", ts}, {"X-Signature", sign(path, ts, key)}}, 200},
        {"no headers", {}, 401},
        {"signature without timestamp", {{"X-Signature", sign(path, ts, key)}}, 401},
        {"wrong key", {{"X-Timestamp", ts}, {"X-Signature", sign(path, ts, "not-the-key")}}, 401},
        {"other path", {{"X-Timestamp", ts}, {"X-Signature", sign("/tmdb/3/movie/551", ts, key)}}, 401},
        {"query included", {{"X-Timestamp", ts}, {"X-Signature", sign(path + "?append_to_response=credits,videos", ts, key)}}, 401},
        {"upper-case hex", {{"X-Timestamp", ts}, {"X-Signature", sign(path, ts, key).toUpper()}}, 401},
        {"timestamp changed after signing", {{"X-Timestamp", ts + "1"}, {"X-Signature", sign(path, ts, key)}}, 401},
        {"stale timestamp", {{"X-Timestamp", stale}, {"X-Signature", sign(path, stale, key)}}, 401},
        {"timestamp beyond range", {{"X-Timestamp", "9999999999999999999"}, {"X-Signature", sign(path, "9999999999999999999", key)}}, 401},
        {"timestamp not a number", {{"X-Timestamp", "12ab"}, {"X-Signature", sign(path, "12ab", key)}}, 401},
    };
    for (const auto &c : cases) {
        const Answer answer = fetch(url, c.headers);
        EXPECT_EQ(answer.status, c.status) << c.name;
        if (c.status == 200)
            EXPECT_EQ(answer.object().value("title").toString(), "Paper Fists") << c.name;
        else
            EXPECT_FALSE(answer.object().value("status_message").toString().isEmpty()) << c.name;
    }
    // The images are fetched by the image loader, which does not sign; trailer thumbnails too.
    EXPECT_EQ(fetch(ApiConstants::imageBaseUrl() + "w500/poster_550.jpg").status, 200);
    const Answer thumbnail = fetch(ApiConstants::youtubeImageBaseUrl() + "/vi/SrTrailer01/mqdefault.jpg");
    EXPECT_EQ(thumbnail.status, 200);
    EXPECT_FALSE(QImage::fromData(thumbnail.body).isNull());
}

TEST_F(StandInBackendTest, RecordsRequestsWithSecretsMasked)
{
    backend.clearRequests();
    const QString url = tmdb("/movie/603?language=de&append_to_response=credits");
    Headers headers = signatureFor(url);
    const QByteArray timestamp = headers.first().second;
    headers << Headers{{"Authorization", "Bearer very-secret"},
                       {"X-Varavir-Token", "tok-123"},
                       {"X-Api-Key", "k-456"},
                       {"X-Client", "velmora-test"}};
    ASSERT_EQ(fetch(url, headers).status, 200);
    backend.get("/__control/health");

    const QJsonArray log = backend.requests();
    ASSERT_EQ(log.size(), 1) << "control requests are not recorded";
    const QJsonObject entry = log.first().toObject();
    EXPECT_EQ(entry.value("method").toString(), "GET");
    EXPECT_EQ(entry.value("path").toString(), "/tmdb/3/movie/603");
    EXPECT_EQ(entry.value("query").toObject(),
              (QJsonObject{{"language", "de"}, {"append_to_response", "credits"}}));
    const QJsonObject logged = entry.value("headers").toObject();
    for (const char *secret : {"x-signature", "authorization", "x-varavir-token", "x-api-key"})
        EXPECT_EQ(logged.value(secret).toString(), "***") << secret;
    EXPECT_EQ(logged.value("x-timestamp").toString(), QString::fromLatin1(timestamp));
    EXPECT_EQ(logged.value("x-client").toString(), "velmora-test");
    const QByteArray whole = QJsonDocument(log).toJson();
    for (const char *leak : {"very-secret", "tok-123", "k-456"})
        EXPECT_FALSE(whole.contains(leak)) << leak;

    backend.clearRequests();
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(StandInBackendTest, FaultsAnswerStatusJunkOrDelayPerPath)
{
    const QString movie = ApiConstants::movieDetails(550);
    struct Case {
        const char *name;
        QString faultPath;
        int status;
        bool junk;
        int expectedStatus;
        bool expectJson;
    };
    const Case cases[] = {
        {"status", "/tmdb/3/movie/550", 503, false, 503, true},
        {"junk", "/tmdb/3/movie/550", 0, true, 200, false},
        {"prefix", "/tmdb/3/movie/*", 500, false, 500, true},
        {"other path untouched", "/tmdb/3/movie/551", 503, false, 200, true},
        {"prefix of another tree", "/tmdb/3/tv/*", 500, false, 200, true},
    };
    for (const auto &c : cases) {
        backend.setFault(c.faultPath, c.status, 0, c.junk);
        const Answer answer = signedGet(movie);
        EXPECT_EQ(answer.status, c.expectedStatus) << c.name;
        QJsonParseError error;
        QJsonDocument::fromJson(answer.body, &error);
        EXPECT_EQ(error.error == QJsonParseError::NoError, c.expectJson) << c.name;
        backend.clearFaults();
    }
    EXPECT_EQ(signedGet(movie).status, 200) << "cleared faults leave nothing behind";

    // A delayed path holds its own answer only: a request to another path overtakes it.
    backend.setFault("/tmdb/3/movie/550", 0, 600);
    QNetworkAccessManager manager;
    QStringList finished;
    QElapsedTimer clock;
    clock.start();
    qint64 slowMs = 0;
    for (const QString &url : {movie, ApiConstants::movieDetails(603)}) {
        QNetworkRequest request{QUrl(url)};
        for (const auto &[name, value] : signatureFor(url))
            request.setRawHeader(name, value);
        QNetworkReply *reply = manager.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply, url] {
            EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200) << url.toStdString();
            finished << QUrl(url).path();
            if (url == movie)
                slowMs = clock.elapsed();
            reply->deleteLater();
        });
    }
    ASSERT_TRUE(velmora::test::waitUntil([&] { return finished.size() == 2; }));
    EXPECT_EQ(finished, (QStringList{"/tmdb/3/movie/603", "/tmdb/3/movie/550"}));
    EXPECT_GE(slowMs, 600);

    // A fault may be limited to a number of requests (first attempt fails, the retry works).
    QNetworkRequest control{QUrl(backend.baseUrl() + "/__control/faults")};
    control.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *set = manager.post(control, R"({"path":"/tmdb/3/movie/550","status":502,"times":1})");
    ASSERT_TRUE(velmora::test::waitUntil([&] { return set->isFinished(); }));
    set->deleteLater();
    EXPECT_EQ(signedGet(movie).status, 502);
    EXPECT_EQ(signedGet(movie).status, 200);

    // A held path answers only once the test lets it go, however long that takes.
    backend.holdAnswers("/tmdb/3/movie/550");
    QNetworkRequest held{QUrl(movie)};
    for (const auto &[name, value] : signatureFor(movie))
        held.setRawHeader(name, value);
    QNetworkReply *heldReply = manager.get(held);
    velmora::test::waitPastTimers(std::chrono::milliseconds(800));
    EXPECT_FALSE(heldReply->isFinished()) << "answered while held";
    backend.letGo("/tmdb/3/movie/550");
    ASSERT_TRUE(velmora::test::waitUntil([&] { return heldReply->isFinished(); }));
    EXPECT_EQ(heldReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    heldReply->deleteLater();
}

TEST_F(StandInBackendTest, AnswersEveryAddressTheApplicationBuilds)
{
    struct Case {
        const char *name;
        QString url;
        bool list;
    };
    const Case cases[] = {
        {"trending", ApiConstants::trending(), true},
        {"topTenMovies", ApiConstants::topTenMovies(), true},
        {"upcomingMovies", ApiConstants::upcomingMovies(), true},
        {"topRatedMovies", ApiConstants::topRatedMovies(), true},
        {"hollywoodMovies", ApiConstants::hollywoodMovies(), true},
        {"bollywoodMovies", ApiConstants::bollywoodMovies(), true},
        {"globalMovies", ApiConstants::globalMovies(), true},
        {"southIndianMovies", ApiConstants::southIndianMovies(), true},
        {"indiaTopMovies", ApiConstants::indiaTopMovies(), true},
        {"popularMovies", ApiConstants::popularMovies(), true},
        {"popularSeries", ApiConstants::popularSeries(), true},
        {"popularKDramas", ApiConstants::popularKDramas(), true},
        {"popularAnime", ApiConstants::popularAnime(), true},
        {"actionAdventureContent", ApiConstants::actionAdventureContent(), true},
        {"horrorContent", ApiConstants::horrorContent(), true},
        {"discoverByGenre movie", ApiConstants::discoverByGenre(18, 1, "movie"), true},
        {"discoverByGenre tv", ApiConstants::discoverByGenre(878, 1, "tv"), true},
        {"discoverByNetwork movie", ApiConstants::discoverByNetwork(ApiConstants::networkIdFromTitle("Netflix", "movie"), 1, "movie"), true},
        {"discoverByNetwork tv", ApiConstants::discoverByNetwork(ApiConstants::networkIdFromTitle("Netflix", "tv"), 1, "tv"), true},
        {"similar films with cast", ApiConstants::customHistoryRecommendations({18, 53, 35}, 550, 819, "movie"), true},
        {"similar series", ApiConstants::customHistoryRecommendations({18, 9648, 10765}, 42, std::nullopt, "tv"), true},
        {"searchMulti", ApiConstants::searchMulti("glass horizon", 1), true},
        {"movieDetails", ApiConstants::movieDetails(550), false},
        {"seriesDetails", ApiConstants::seriesDetails(42), false},
        {"seriesSeasons", ApiConstants::seriesSeasons(42), false},
        {"tvSeasonDetails", ApiConstants::tvSeasonDetails(42, 1), false},
        {"movieTitleDetails", ApiConstants::movieTitleDetails(550), false},
        {"seriesTitleDetails", ApiConstants::seriesTitleDetails(42), false},
        {"collectionDetails", ApiConstants::collectionDetails(1001), false},
        {"personDetails", ApiConstants::personDetails(819), false},
    };
    for (const auto &c : cases) {
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("hi")}) {
            const QString url = ApiConstants::withLanguage(c.url, language);
            const Answer answer = signedGet(url);
            ASSERT_EQ(answer.status, 200) << c.name << " " << url.toStdString();
            const QJsonObject body = answer.object();
            EXPECT_FALSE(hasPrivateKey(body)) << c.name;
            if (!c.list) {
                EXPECT_GT(body.value("id").toInt(), 0) << c.name;
                continue;
            }
            const QJsonArray results = body.value("results").toArray();
            EXPECT_FALSE(results.isEmpty()) << c.name;
            EXPECT_EQ(body.value("page").toInt(), 1) << c.name;
            for (const auto &value : results) {
                const QJsonObject item = value.toObject();
                EXPECT_GT(item.value("id").toInt(), 0) << c.name;
                EXPECT_TRUE(item.contains("title") || item.contains("name")) << c.name;
                EXPECT_TRUE(item.value("genre_ids").isArray()) << c.name;
            }
        }
    }
}

TEST_F(StandInBackendTest, DetailsCarryAppendedPartsAndLocalisedTexts)
{
    const QJsonObject film = signedGet(ApiConstants::movieDetails(550)).object();
    EXPECT_EQ(film.value("original_title").toString(), "Paper Fists");
    EXPECT_EQ(film.value("credits").toObject().value("cast").toArray().first().toObject().value("id").toInt(), 819);
    const QJsonArray videos = film.value("videos").toObject().value("results").toArray();
    ASSERT_FALSE(videos.isEmpty());
    EXPECT_EQ(videos.first().toObject().value("site").toString(), "YouTube");
    EXPECT_FALSE(signedGet(ApiConstants::movieTitleDetails(550)).object().contains("credits"));

    // Re-localisation: the same title in the metadata language, English where no translation exists.
    struct Case {
        QString url;
        const char *key;
        QString expected;
    };
    const Case cases[] = {
        {ApiConstants::withLanguage(ApiConstants::movieTitleDetails(550), "de"), "title", "Papierfäuste"},
        {ApiConstants::withLanguage(ApiConstants::movieTitleDetails(550), "hi"), "title", "पेपर फ़िस्ट्स"},
        {ApiConstants::withLanguage(ApiConstants::movieTitleDetails(550), "pt-BR"), "title", "Paper Fists"},
        {ApiConstants::withLanguage(ApiConstants::seriesTitleDetails(42), "de"), "name", "Die Antwortstation"},
        {ApiConstants::withLanguage(ApiConstants::collectionDetails(1001), "de"), "name", "Gläserner Horizont – Filmreihe"},
        {ApiConstants::withLanguage(tmdb("/discover/movie?with_genres=53&sort_by=popularity.desc"), "de"), "", "Papierfäuste"},
    };
    for (const auto &c : cases) {
        const QJsonObject body = signedGet(c.url).object();
        if (*c.key) {
            EXPECT_EQ(body.value(c.key).toString(), c.expected) << c.url.toStdString();
        } else {
            QStringList titles;
            for (const auto &item : body.value("results").toArray())
                titles << item.toObject().value("title").toString();
            EXPECT_TRUE(titles.contains(c.expected)) << titles.join(", ").toStdString();
        }
    }

    // Unknown ids answer TMDB's own not-found body.
    for (const QString &url : {ApiConstants::movieDetails(999999), ApiConstants::seriesDetails(1),
                               ApiConstants::tvSeasonDetails(42, 9), ApiConstants::personDetails(999999),
                               ApiConstants::collectionDetails(7), tmdb("/movie/abc"), tmdb("/no/such/thing")}) {
        const Answer answer = signedGet(url);
        EXPECT_EQ(answer.status, 404) << url.toStdString();
        EXPECT_EQ(answer.object().value("status_code").toInt(), 34) << url.toStdString();
    }
}

TEST_F(StandInBackendTest, SeriesSeasonsPeopleAndCollectionsAgree)
{
    const QJsonObject series = signedGet(ApiConstants::seriesDetails(42)).object();
    int episodes = 0;
    for (const auto &value : series.value("seasons").toArray()) {
        const QJsonObject season = value.toObject();
        const int number = season.value("season_number").toInt();
        const QJsonObject details = signedGet(ApiConstants::tvSeasonDetails(42, number)).object();
        const QJsonArray list = details.value("episodes").toArray();
        EXPECT_EQ(list.size(), season.value("episode_count").toInt()) << "season " << number;
        for (qsizetype i = 0; i < list.size(); ++i)
            EXPECT_EQ(list.at(i).toObject().value("episode_number").toInt(), i + 1);
        if (number > 0)
            episodes += list.size();
    }
    EXPECT_EQ(series.value("number_of_episodes").toInt(), episodes);

    const QJsonArray first = signedGet(ApiConstants::tvSeasonDetails(42, 1)).object().value("episodes").toArray();
    EXPECT_EQ(first.at(0).toObject().value("name").toString(), "Arrival");
    EXPECT_EQ(first.at(0).toObject().value("still_path").toString(), "/still_42_1_1.jpg");
    EXPECT_TRUE(first.at(1).toObject().value("runtime").isNull());
    EXPECT_TRUE(first.at(2).toObject().value("still_path").isNull());
    const QJsonArray german =
        signedGet(ApiConstants::withLanguage(ApiConstants::tvSeasonDetails(42, 2), "de")).object().value("episodes").toArray();
    EXPECT_EQ(german.at(0).toObject().value("name").toString(), "Folge 1");

    // A person's combined credits are the titles that list them.
    const QJsonObject person = signedGet(ApiConstants::personDetails(819)).object();
    EXPECT_EQ(person.value("known_for_department").toString(), "Acting");
    EXPECT_FALSE(person.value("biography").toString().isEmpty());
    QSet<QString> credits;
    for (const auto &value : person.value("combined_credits").toObject().value("cast").toArray()) {
        const QJsonObject credit = value.toObject();
        credits.insert(credit.value("media_type").toString() + "_" + QString::number(credit.value("id").toInt()));
    }
    EXPECT_EQ(credits, (QSet<QString>{"movie_550", "movie_603", "movie_706", "tv_42"}));
    // Everyone in a cast list can be opened, fixture or not.
    const int minor = series.value("credits").toObject().value("cast").toArray().at(1).toObject().value("id").toInt();
    EXPECT_EQ(signedGet(ApiConstants::personDetails(minor)).status, 200);

    const QJsonObject collection = signedGet(ApiConstants::collectionDetails(1001)).object();
    EXPECT_EQ(ids(collection.value("parts").toArray()), (QSet<int>{603, 604, 605}));
    EXPECT_EQ(signedGet(ApiConstants::movieDetails(603)).object().value("belongs_to_collection").toObject().value("id").toInt(),
              1001);
}

TEST_F(StandInBackendTest, SearchFiltersTitlesAndPeopleAndPages)
{
    struct Case {
        QString query;
        QSet<QString> expected;
    };
    const Case cases[] = {
        {"glass", {"movie_603", "movie_604", "movie_605", "movie_709"}},
        {"MARLOW", {"person_819"}},
        {"answer station", {"tv_42"}},
        {"Papierfäuste", {"movie_550"}},
        {"no such title", {}},
    };
    for (const auto &c : cases) {
        const QJsonObject body = signedGet(ApiConstants::searchMulti(c.query, 1)).object();
        QSet<QString> found;
        for (const auto &value : body.value("results").toArray()) {
            const QJsonObject item = value.toObject();
            found.insert(item.value("media_type").toString() + "_" + QString::number(item.value("id").toInt()));
        }
        EXPECT_EQ(found, c.expected) << c.query.toStdString();
        EXPECT_EQ(body.value("total_results").toInt(), c.expected.size()) << c.query.toStdString();
    }
    const QJsonObject person = signedGet(ApiConstants::searchMulti("marlow", 1)).object().value("results").toArray().first().toObject();
    EXPECT_FALSE(person.value("known_for").toArray().isEmpty());
    EXPECT_EQ(person.value("profile_path").toString(), "/profile_819.jpg");

    // Pages split one ordered list; past the end is empty, a page of 0 is refused.
    const QJsonObject page1 = signedGet(ApiConstants::searchMulti("e", 1)).object();
    const QJsonObject page2 = signedGet(ApiConstants::searchMulti("e", 2)).object();
    const int total = page1.value("total_results").toInt();
    ASSERT_GT(total, 10);
    EXPECT_EQ(page1.value("results").toArray().size(), 10);
    EXPECT_EQ(page1.value("total_pages").toInt(), (total + 9) / 10);
    EXPECT_EQ(page2.value("page").toInt(), 2);
    EXPECT_TRUE((ids(page1.value("results").toArray()) & ids(page2.value("results").toArray())).isEmpty());
    EXPECT_TRUE(signedGet(ApiConstants::searchMulti("e", 99)).object().value("results").toArray().isEmpty());
    EXPECT_EQ(signedGet(ApiConstants::searchMulti("e", 0)).status, 400);
}

TEST_F(StandInBackendTest, DiscoverHonoursFiltersAndSorting)
{
    struct Case {
        const char *name;
        QString url;
        QSet<int> expected;
    };
    const Case cases[] = {
        {"horror films", ApiConstants::horrorContent(), {700, 705}},
        {"upcoming only in the future", ApiConstants::upcomingMovies(), {605, 708}},
        {"anime", ApiConstants::popularAnime(), {1402}},
        {"Netflix films", ApiConstants::discoverByNetwork("8", 1, "movie"), {550, 603, 700, 701, 703, 706}},
        {"genres all of", tmdb("/discover/movie?with_genres=28,878"), {603, 604, 605}},
        {"genres any of", tmdb("/discover/movie?with_genres=27|99"), {700, 705, 709}},
        {"cast", tmdb("/discover/movie?with_cast=287"), {701, 702, 707}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ids(signedGet(c.url).object().value("results").toArray()), c.expected) << c.name;

    const QJsonArray topRated = signedGet(ApiConstants::topRatedMovies()).object().value("results").toArray();
    for (qsizetype i = 1; i < topRated.size(); ++i)
        EXPECT_GE(topRated.at(i - 1).toObject().value("vote_average").toDouble(),
                  topRated.at(i).toObject().value("vote_average").toDouble());
    const QJsonObject all = signedGet(tmdb("/discover/movie?page=2")).object();
    EXPECT_EQ(all.value("results").toArray().size(), std::min(10, all.value("total_results").toInt() - 10));
}

TEST_F(StandInBackendTest, ServesRealImages)
{
    struct Case {
        const char *path;
        const char *type;
        bool landscape;
    };
    const Case cases[] = {
        {"w500/poster_550.jpg", "image/jpeg", false},
        {"original/backdrop_550.jpg", "image/jpeg", true},
        {"w500/still_42_1_1.jpg", "image/jpeg", true},
        {"w185/profile_819.jpg", "image/jpeg", false},
        {"w92/logo_network_213.png", "image/png", true},
    };
    for (const auto &c : cases) {
        const Answer answer = fetch(ApiConstants::imageBaseUrl() + c.path);
        ASSERT_EQ(answer.status, 200) << c.path;
        EXPECT_EQ(answer.contentType, c.type) << c.path;
        QImage image;
        ASSERT_TRUE(image.loadFromData(answer.body)) << c.path;
        EXPECT_EQ(image.width() > image.height(), c.landscape) << c.path;
    }
}

// Starts a stand-in process; what it printed once it listens.
QByteArray startListening(QProcess &server, const QStringList &arguments)
{
    server.start(QStringLiteral(VELMORA_STAND_IN_BINARY), arguments);
    QByteArray out;
    if (server.waitForStarted()) {
        velmora::test::waitUntil([&] {
            out += server.readAllStandardOutput();
            return out.contains('\n');
        });
    }
    return out;
}

TEST(StandInProcess, StopsCleanlyAndRefusesBadArguments)
{
    QTemporaryDir work;
    QProcess server;
    const QByteArray out = startListening(server, {"--port", "0", "--media-dir", work.path()});
    ASSERT_TRUE(out.endsWith('\n')) << out.toStdString();
    EXPECT_TRUE(QString::fromLatin1(out).contains(QRegularExpression("^listening http://127\\.0\\.0\\.1:\\d+\\n$")))
        << out.toStdString();
    const QString base = QString::fromLatin1(out.mid(10).trimmed());
    EXPECT_EQ(fetch(base + "/__control/health").status, 200);
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(3000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
    EXPECT_TRUE(QFileInfo(work.path()).isDir()) << "a given media folder is the caller's";

    for (const QStringList &arguments :
         {QStringList{"--bogus"}, QStringList{"--port"}, QStringList{"--port", "seventy"},
          QStringList{"--fixtures", work.filePath("missing")}}) {
        QProcess bad;
        bad.start(QStringLiteral(VELMORA_STAND_IN_BINARY), arguments);
        ASSERT_TRUE(bad.waitForFinished(3000)) << arguments.join(' ').toStdString();
        EXPECT_EQ(bad.exitCode(), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(bad.readAllStandardOutput().isEmpty());
    }
}

// Two servers that find their media folder missing, asked at once: one makes the media while
// the other waits, and both serve the same complete files.
TEST(StandInProcess, ServersSharingAMissingMediaFolderMakeItAndServeTheSameFiles)
{
    QTemporaryDir parent;
    const QString media = parent.filePath("media");
    QProcess first, second;
    const QByteArray firstOut = startListening(first, {"--port", "0", "--media-dir", media});
    const QByteArray secondOut = startListening(second, {"--port", "0", "--media-dir", media});
    ASSERT_TRUE(firstOut.startsWith("listening ") && secondOut.startsWith("listening "));

    QNetworkAccessManager manager;
    std::vector<std::pair<QString, QNetworkReply *>> replies;
    for (const QByteArray &out : {firstOut, secondOut}) {
        const QString base = QString::fromLatin1(out.mid(10).trimmed());
        for (const char *path : {"/media/hls/master.m3u8", "/media/clock/master.m3u8", "/media/sample.mp4"})
            replies.emplace_back(path, manager.get(QNetworkRequest(QUrl(base + path))));
    }
    // ffmpeg makes every stream here: a loaded machine needs minutes for it.
    ASSERT_TRUE(velmora::test::waitUntil(
        [&] { return std::all_of(replies.begin(), replies.end(), [](const auto &r) { return r.second->isFinished(); }); },
        std::chrono::minutes(4)));
    std::map<QString, QByteArray> bodies;
    for (const auto &[path, reply] : replies) {
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200) << path.toStdString();
        const QByteArray body = reply->readAll();
        EXPECT_FALSE(body.isEmpty()) << path.toStdString();
        const auto [known, added] = bodies.emplace(path, body);
        EXPECT_TRUE(added || known->second == body) << path.toStdString() << " differs between the servers";
        reply->deleteLater();
    }
    EXPECT_TRUE(bodies["/media/hls/master.m3u8"].startsWith("#EXTM3U"));
    EXPECT_TRUE(QFileInfo::exists(media + "/.done"));
    EXPECT_FALSE(QFileInfo::exists(media + ".making")) << "no maker's folder is left behind";
}
