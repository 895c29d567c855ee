#include "features/movie_collection/data/movie_collection_repository.h"

#include "core/constants/api_constants.h"
#include "core/models/tmdb_json.h"

namespace velmora {

MovieCollectionRepository::MovieCollectionRepository(std::shared_ptr<ApiClient> client, Clock clock)
    : m_client(std::move(client)), m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

QCoro::Task<MovieCollectionModel> MovieCollectionRepository::getCollection(int id, QString language, QObject *context)
{
    auto client = m_client;
    const Clock clock = m_clock;
    const ApiResponse response = co_await client->get(
        ApiConstants::withLanguage(ApiConstants::collectionDetails(id), language), RequestOptions::boundTo(context));
    if (!response.json.isObject())
        throw tmdb::TmdbReadError("TMDB: the collection answer is not an object");
    co_return MovieCollectionModel::fromJson(response.json.toObject(), clock());
}

} // namespace velmora
