#pragma once

// A TMDB collection in the metadata language over the shared client. Every failure (transport,
// status, a body that is not a collection) reaches the caller.

#include "core/api/api_client.h"
#include "features/movie_collection/data/movie_collection_model.h"

#include <QCoroTask>
#include <QDateTime>

#include <functional>
#include <memory>

namespace velmora {

class MovieCollectionRepository {
public:
    using Clock = std::function<QDateTime()>;

    // `clock` gives "now" for the release filter; the local clock when empty.
    explicit MovieCollectionRepository(std::shared_ptr<ApiClient> client, Clock clock = {});

    // Bound to the context when one is given.
    QCoro::Task<MovieCollectionModel> getCollection(int id, QString language, QObject *context = nullptr);

private:
    std::shared_ptr<ApiClient> m_client;
    Clock m_clock;
};

} // namespace velmora
