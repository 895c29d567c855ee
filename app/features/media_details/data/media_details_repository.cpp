#include "features/media_details/data/media_details_repository.h"

#include "core/constants/api_constants.h"

namespace velmora {

namespace {

QString causeOf(const std::exception &error)
{
    if (const auto *api = dynamic_cast<const ApiError *>(&error))
        return QStringLiteral("%1: %2").arg(QLatin1String(ApiError::kindName(api->kind())), api->message());
    return QString::fromUtf8(error.what());
}

// The "results" list of a discover answer; a missing list is empty, anything else fails.
QJsonArray resultsOf(const QJsonObject &answer) { return tmdb::list(answer, "results"); }

} // namespace

MediaDetailsRepository::MediaDetailsRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<QJsonObject> MediaDetailsRepository::fetchObject(QString address, RequestOptions options)
{
    auto client = m_client; // the client outlives the request even if the repository goes
    const ApiResponse response = co_await client->get(address, std::move(options));
    if (!response.json.isObject())
        throw tmdb::TmdbReadError("the answer is not a JSON object");
    co_return response.json.toObject();
}

QCoro::Task<MovieDetailsModel> MediaDetailsRepository::getMovieDetails(int id, QString language, QObject *context)
{
    try {
        const QJsonObject json = co_await fetchObject(ApiConstants::withLanguage(ApiConstants::movieDetails(id), language),
                                                      RequestOptions::boundTo(context));
        co_return MovieDetailsModel::fromJson(json);
    } catch (const std::exception &error) {
        throw MediaDetailsFetchError(("Failed to fetch movie details: " + causeOf(error)).toStdString());
    }
}

QCoro::Task<SeriesDetailsModel> MediaDetailsRepository::getSeriesDetails(int id, QString language, QObject *context)
{
    try {
        const QJsonObject json = co_await fetchObject(
            ApiConstants::withLanguage(ApiConstants::seriesDetails(id), language), RequestOptions::boundTo(context));
        co_return SeriesDetailsModel::fromJson(json);
    } catch (const std::exception &error) {
        throw MediaDetailsFetchError(("Failed to fetch TV series details: " + causeOf(error)).toStdString());
    }
}

QCoro::Task<QList<EpisodeModel>> MediaDetailsRepository::getSeasonEpisodes(int seriesId, int seasonNumber,
                                                                           QString language, QObject *context)
{
    try {
        const QJsonObject json = co_await fetchObject(
            ApiConstants::withLanguage(ApiConstants::tvSeasonDetails(seriesId, seasonNumber), language),
            RequestOptions::boundTo(context));
        co_return tmdb::objects<EpisodeModel>(json, "episodes", [](const QJsonObject &o) { return EpisodeModel::fromJson(o); });
    } catch (const std::exception &) {
        co_return QList<EpisodeModel>();
    }
}

QCoro::Task<QList<MediaListModel>> MediaDetailsRepository::getSimilars(int titleId, QList<int> genreIds,
                                                                       QString language, std::optional<int> castId,
                                                                       QString mediaType, QObject *context)
{
    // Taken before the first wait: the context may be gone by the second request.
    const RequestOptions options = RequestOptions::boundTo(context);
    try {
        auto addressFor = [&](std::optional<int> cast) {
            return ApiConstants::withLanguage(
                ApiConstants::customHistoryRecommendations(genreIds, titleId, cast, mediaType), language);
        };
        QJsonArray results = resultsOf(co_await fetchObject(addressFor(castId), options));
        // Too few with the actor: widen to the genres alone and append (duplicates stay).
        if (results.size() <= 4 && castId) {
            const QJsonArray more = resultsOf(co_await fetchObject(addressFor(std::nullopt), options));
            for (const QJsonValue &value : more)
                results.append(value);
        }
        QList<MediaListModel> similar;
        for (const QJsonValue &value : results) {
            if (!value.isObject())
                throw tmdb::TmdbReadError("a result is not an object");
            MediaListModel item = MediaListModel::fromJson(value.toObject(), mediaType);
            if (item.id != titleId)
                similar << item;
        }
        co_return similar;
    } catch (const std::exception &) {
        co_return QList<MediaListModel>();
    }
}

} // namespace velmora
