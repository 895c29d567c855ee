#include "features/home/data/home_repository.h"

#include "core/constants/api_constants.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <exception>

namespace velmora {

namespace {

bool isWhole(const QJsonValue &value)
{
    return value.isDouble() && value.toDouble() == double(value.toInteger());
}

int wholeOr(const QJsonObject &json, const char *key, int fallback)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!isWhole(value))
        throw std::runtime_error(std::string("MediaListResponse: '") + key + "' is not an integer");
    return int(value.toInteger());
}

bool isMovieOrSeries(const MediaListModel &item)
{
    return item.mediaType == u"movie" || item.mediaType == u"tv";
}

struct RowOutcome {
    QList<MediaListModel> items;
    std::exception_ptr error;
    int failedAt = -1; // order among the failures of one getHomeData call
};

// Runs one row to its end, recording when it failed.
QCoro::Task<RowOutcome> settle(QCoro::Task<QList<MediaListModel>> row, std::shared_ptr<int> failures)
{
    RowOutcome outcome;
    try {
        outcome.items = co_await std::move(row);
    } catch (...) {
        outcome.error = std::current_exception();
        outcome.failedAt = (*failures)++;
    }
    co_return outcome;
}

QString messageOf(const QJsonValue &body, const char *key)
{
    const QJsonValue value = body.toObject().value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return {};
    return value.isString() ? value.toString() : value.toVariant().toString();
}

} // namespace

// ---- Records ----------------------------------------------------------------------------------

MediaListResponse MediaListResponse::fromJson(const QJsonObject &json, const QString &mediaType)
{
    MediaListResponse response;
    response.page = wholeOr(json, "page", 1);
    const QJsonValue results = json.value(QStringLiteral("results"));
    if (!results.isUndefined() && !results.isNull()) {
        if (!results.isArray())
            throw std::runtime_error("MediaListResponse: 'results' is not a list");
        for (const QJsonValue &element : results.toArray()) {
            if (!element.isObject())
                throw std::runtime_error("MediaListResponse: a result is not an object");
            response.results.append(MediaListModel::fromJson(element.toObject(), mediaType));
        }
    }
    response.totalPages = wholeOr(json, "total_pages", 1);
    response.totalResults = wholeOr(json, "total_results", 0);
    return response;
}

HomeData::Field HomeData::field(HomeListId id)
{
    switch (id) {
    case HomeListId::trending: return &HomeData::trending;
    case HomeListId::indiaTop: return &HomeData::indiaTopMovies;
    case HomeListId::popularMovies: return &HomeData::popularMovies;
    case HomeListId::popularSeries: return &HomeData::popularSeries;
    case HomeListId::anime: return &HomeData::popularAnime;
    case HomeListId::kdramas: return &HomeData::popularKDramas;
    case HomeListId::action: return &HomeData::actionMovies;
    case HomeListId::horror: return &HomeData::horrorMovies;
    case HomeListId::topTen: return &HomeData::topTenMovies;
    case HomeListId::southIndian: return &HomeData::southIndianMovies;
    case HomeListId::global: return &HomeData::globalMovies;
    case HomeListId::bollywood: return &HomeData::bollywoodMovies;
    case HomeListId::hollywood: return &HomeData::hollywoodMovies;
    case HomeListId::topRated: return &HomeData::topRatedMovies;
    case HomeListId::upcoming: return &HomeData::upcomingMovies;
    case HomeListId::continueWatching:
    case HomeListId::movieRecommendations:
    case HomeListId::tvRecommendations:
        break;
    }
    return nullptr;
}

const QList<MediaListModel> *HomeData::row(HomeListId id) const
{
    const Field member = field(id);
    return member ? &(this->*member) : nullptr;
}

QList<MediaListModel> *HomeData::row(HomeListId id)
{
    const Field member = field(id);
    return member ? &(this->*member) : nullptr;
}

// ---- Catalogue rows ---------------------------------------------------------------------------

HomeRepository::HomeRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

HomeRepositoryError HomeRepository::transportFailure(const ApiError &error, const QString &failureText)
{
    QString detail;
    if (error.hasResponse()) {
        const QJsonDocument document = QJsonDocument::fromJson(error.body());
        if (document.isObject())
            detail = messageOf(document.object(), "status_message");
    }
    const QString rest = detail.isEmpty() ? failureText : detail;
    if (error.hasResponse() && error.status() > 0)
        return HomeRepositoryError(QString::number(error.status()) + u' ' + rest);
    return HomeRepositoryError(rest);
}

QCoro::Task<QList<MediaListModel>> HomeRepository::fetchRow(QString url, QString failureText, QString languageCode,
                                                            QString defaultType, bool onlyMoviesAndSeries)
{
    RequestOptions options;
    options.cache = CacheOptions::standard(std::chrono::hours(24));
    ApiResponse response;
    try {
        response = co_await m_client->get(ApiConstants::withLanguage(url, languageCode), options);
    } catch (const ApiError &error) {
        if (error.kind() != ApiError::Kind::BadJson)
            throw transportFailure(error, failureText);
        throw HomeRepositoryError(failureText);
    }
    QList<MediaListModel> items;
    try {
        if (!response.json.isObject())
            throw std::runtime_error("not an object");
        items = MediaListResponse::fromJson(response.json.toObject(), defaultType).results;
    } catch (const std::exception &) {
        throw HomeRepositoryError(failureText);
    }
    if (onlyMoviesAndSeries)
        items.removeIf([](const MediaListModel &item) { return !isMovieOrSeries(item); });
    co_return items;
}

QCoro::Task<QList<MediaListModel>> HomeRepository::_fetchDiscoverList(QString url, QString failureText,
                                                                      QString languageCode)
{
    return fetchRow(std::move(url), std::move(failureText), std::move(languageCode), QStringLiteral("movie"), false);
}

#define VELMORA_HOME_ROW(method, builder, failure, type, onlyMoviesAndSeries)                                      \
    QCoro::Task<QList<MediaListModel>> HomeRepository::method(QString languageCode)                                \
    {                                                                                                              \
        return fetchRow(ApiConstants::builder(), QStringLiteral(failure), std::move(languageCode),                 \
                        QStringLiteral(type), onlyMoviesAndSeries);                                                \
    }
#define VELMORA_DISCOVER_ROW(method, builder, failure)                                                             \
    QCoro::Task<QList<MediaListModel>> HomeRepository::method(QString languageCode)                                \
    {                                                                                                              \
        return _fetchDiscoverList(ApiConstants::builder(), QStringLiteral(failure), std::move(languageCode));     \
    }

VELMORA_HOME_ROW(getTrending, trending, "Failed to fetch trending content", "movie", true)
VELMORA_HOME_ROW(getIndiaTopMovies, indiaTopMovies, "Failed to fetch India top movies", "movie", true)
VELMORA_HOME_ROW(getPopularMovies, popularMovies, "Failed to fetch popular movies", "movie", false)
VELMORA_HOME_ROW(getPopularSeries, popularSeries, "Failed to fetch popular TV series", "tv", false)
VELMORA_HOME_ROW(getPopularAnime, popularAnime, "Failed to fetch anime content", "tv", false)
VELMORA_HOME_ROW(getPopularKDramas, popularKDramas, "Failed to fetch K-Dramas", "tv", false)
VELMORA_HOME_ROW(getHorrorContent, horrorContent, "Failed to fetch horror content", "movie", false)
VELMORA_HOME_ROW(getActionAdventureContent, actionAdventureContent, "Failed to fetch action & adventure content",
                 "movie", false)
VELMORA_DISCOVER_ROW(getTopTenMovies, topTenMovies, "Failed to fetch top 10 movies")
VELMORA_DISCOVER_ROW(getSouthIndianMovies, southIndianMovies, "Failed to fetch South Indian movies")
VELMORA_DISCOVER_ROW(getGlobalMovies, globalMovies, "Failed to fetch global movies")
VELMORA_DISCOVER_ROW(getBollywoodMovies, bollywoodMovies, "Failed to fetch Bollywood movies")
VELMORA_DISCOVER_ROW(getHollywoodMovies, hollywoodMovies, "Failed to fetch Hollywood movies")
VELMORA_DISCOVER_ROW(getTopRatedMovies, topRatedMovies, "Failed to fetch top rated movies")
VELMORA_DISCOVER_ROW(getUpcomingMovies, upcomingMovies, "Failed to fetch upcoming movies")

#undef VELMORA_HOME_ROW
#undef VELMORA_DISCOVER_ROW

QCoro::Task<HomeData> HomeRepository::getHomeData(QString languageCode)
{
    // Every request goes out before the first answer is awaited.
    auto failures = std::make_shared<int>(0);
    std::vector<QCoro::Task<RowOutcome>> rows;
    rows.reserve(15);
    rows.push_back(settle(getTrending(languageCode), failures));
    rows.push_back(settle(getIndiaTopMovies(languageCode), failures));
    rows.push_back(settle(getPopularMovies(languageCode), failures));
    rows.push_back(settle(getPopularSeries(languageCode), failures));
    rows.push_back(settle(getPopularAnime(languageCode), failures));
    rows.push_back(settle(getPopularKDramas(languageCode), failures));
    rows.push_back(settle(getHorrorContent(languageCode), failures));
    rows.push_back(settle(getActionAdventureContent(languageCode), failures));
    rows.push_back(settle(getTopTenMovies(languageCode), failures));
    rows.push_back(settle(getSouthIndianMovies(languageCode), failures));
    rows.push_back(settle(getGlobalMovies(languageCode), failures));
    rows.push_back(settle(getBollywoodMovies(languageCode), failures));
    rows.push_back(settle(getHollywoodMovies(languageCode), failures));
    rows.push_back(settle(getTopRatedMovies(languageCode), failures));
    rows.push_back(settle(getUpcomingMovies(languageCode), failures));

    std::vector<RowOutcome> outcomes;
    outcomes.reserve(rows.size());
    for (auto &row : rows)
        outcomes.push_back(co_await std::move(row));

    // Rows 1 to 8 are essential: the earliest of their failures fails the feed.
    const RowOutcome *first = nullptr;
    for (int i = 0; i < 8; ++i)
        if (outcomes[i].error && (!first || outcomes[i].failedAt < first->failedAt))
            first = &outcomes[i];
    if (first)
        std::rethrow_exception(first->error);

    static const HomeData::Field order[] = {
        &HomeData::trending,         &HomeData::indiaTopMovies,  &HomeData::popularMovies,
        &HomeData::popularSeries,    &HomeData::popularAnime,    &HomeData::popularKDramas,
        &HomeData::horrorMovies,     &HomeData::actionMovies,    &HomeData::topTenMovies,
        &HomeData::southIndianMovies, &HomeData::globalMovies,   &HomeData::bollywoodMovies,
        &HomeData::hollywoodMovies,  &HomeData::topRatedMovies,  &HomeData::upcomingMovies};
    HomeData data;
    for (size_t i = 0; i < outcomes.size(); ++i)
        data.*order[i] = std::move(outcomes[i].items); // an optional row that failed stays empty
    co_return data;
}

// ---- Recommendations --------------------------------------------------------------------------

QCoro::Task<QJsonObject> HomeRepository::getMovieRecommendations(QString installationId, QStringList searchHistory,
                                                                 QList<MediaListModel> watchHistory)
{
    return _getRecommendations(std::move(installationId), QStringLiteral("movie"), std::move(searchHistory),
                               std::move(watchHistory));
}

QCoro::Task<QJsonObject> HomeRepository::getTvRecommendations(QString installationId, QStringList searchHistory,
                                                              QList<MediaListModel> watchHistory)
{
    return _getRecommendations(std::move(installationId), QStringLiteral("tv"), std::move(searchHistory),
                               std::move(watchHistory));
}

QJsonObject HomeRepository::recommendationBody(const QString &installationId, const QString &mediaType,
                                               const QStringList &searchHistory,
                                               const QList<MediaListModel> &watchHistory)
{
    QList<MediaListModel> titles;
    for (const MediaListModel &item : watchHistory)
        if (item.mediaType == mediaType)
            titles.append(item);
    // Newest first; titles without a date last, in their order.
    std::stable_sort(titles.begin(), titles.end(), [](const MediaListModel &a, const MediaListModel &b) {
        if (a.lastWatchedAt.has_value() != b.lastWatchedAt.has_value())
            return a.lastWatchedAt.has_value();
        return a.lastWatchedAt && *a.lastWatchedAt > *b.lastWatchedAt;
    });
    QJsonArray watched;
    for (const MediaListModel &item : titles.mid(0, 30)) {
        QJsonArray genres;
        for (int genre : item.genreIds)
            genres.append(genre);
        watched.append(QJsonObject{
            {"id", item.id},
            {"mediaType", mediaType},
            {"title", item.title.value_or(QString())},
            {"genreIds", genres},
            {"progress", item.progress},
            {"lastPositionMs", item.lastPositionMs},
            {"lastWatchedAt", item.lastWatchedAt ? QJsonValue(item.lastWatchedAt->toString(Qt::ISODateWithMs))
                                                 : QJsonValue(QJsonValue::Null)},
            {"originalLanguage", item.originalLanguage ? QJsonValue(*item.originalLanguage)
                                                       : QJsonValue(QJsonValue::Null)},
            {"voteAverage", item.voteAverage},
            {"originCountries", QJsonArray::fromStringList(item.originCountries)},
        });
    }
    QStringList searches;
    QSet<QString> seen;
    for (const QString &query : searchHistory) {
        const QString trimmed = query.trimmed();
        if (trimmed.isEmpty() || seen.contains(trimmed.toLower()))
            continue;
        seen.insert(trimmed.toLower());
        searches << trimmed;
        if (searches.size() == 30)
            break;
    }
    return QJsonObject{{"installationId", installationId},
                       {"watchHistory", watched},
                       {"searchHistory", QJsonArray::fromStringList(searches)}};
}

QCoro::Task<QJsonObject> HomeRepository::_getRecommendations(QString installationId, QString mediaType,
                                                             QStringList searchHistory,
                                                             QList<MediaListModel> watchHistory)
{
    if (installationId.trimmed().isEmpty())
        throw HomeRepositoryError(QStringLiteral("Installation ID is missing"));
    if (mediaType != u"movie" && mediaType != u"tv")
        throw HomeRepositoryError(QStringLiteral("Unsupported recommendation media type"));
    const QString generic = QStringLiteral("Failed to fetch %1 recommendations").arg(mediaType);
    // Without a backend address the request would go to the client's base address (TMDB):
    // the watch history never leaves for anywhere but the backend.
    const QString backend = ApiConstants::backendUrl().trimmed();
    if (backend.isEmpty())
        throw HomeRepositoryError(generic);

    RequestOptions options;
    options.cache = CacheOptions::noCache();
    // The answer may take long to compute; the connection time-out stays the client's.
    options.receiveTimeout = std::chrono::seconds(90);
    options.headers = {{"Content-Type", "application/json"}};
    const QJsonObject body = recommendationBody(installationId, mediaType, searchHistory, watchHistory);

    ApiResponse response;
    try {
        const QString url = backend + QStringLiteral("/api/app/recommendations/") + mediaType;
        const QJsonValue payload(body);
        auto request = m_client->post(url, payload, options);
        response = co_await std::move(request);
    } catch (const ApiError &error) {
        if (error.kind() == ApiError::Kind::BadJson)
            throw HomeRepositoryError(QStringLiteral("Invalid recommendation API response"));
        QString message;
        if (error.hasResponse()) {
            const QJsonDocument document = QJsonDocument::fromJson(error.body());
            if (document.isObject())
                for (const char *key : {"message", "error", "status_message"})
                    if (message.isEmpty())
                        message = messageOf(document.object(), key);
        }
        throw HomeRepositoryError(message.isEmpty() ? generic : message);
    } catch (const std::exception &) {
        throw HomeRepositoryError(generic);
    }
    if (!response.json.isObject())
        throw HomeRepositoryError(QStringLiteral("Invalid recommendation API response"));
    const QJsonObject answer = response.json.toObject();
    if (answer.value(QStringLiteral("success")).toBool(false) && answer.value(QStringLiteral("success")).isBool())
        co_return answer;
    const QString message = messageOf(answer, "message");
    throw HomeRepositoryError(message.isEmpty() ? QStringLiteral("Failed to generate recommendations") : message);
}

} // namespace velmora
