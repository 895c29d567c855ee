#pragma once

// The details page's access to TMDB: a film or series with credits and videos, one season's
// episodes, and similar titles from a discover query of its own. Keeps no state; every
// address carries the metadata language given by the caller.

#include "core/api/api_client.h"
#include "core/models/media_list_model.h"
#include "features/media_details/data/media_details_models.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>
#include <stdexcept>

namespace velmora {

// A details request that failed; the message names the kind of title and the cause.
class MediaDetailsFetchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MediaDetailsRepository {
public:
    explicit MediaDetailsRepository(std::shared_ptr<ApiClient> client);

    // Every request is bound to the context when one is given.
    // Throw MediaDetailsFetchError ("Failed to fetch movie details: ..." / "... TV series details: ...").
    QCoro::Task<MovieDetailsModel> getMovieDetails(int id, QString language, QObject *context = nullptr);
    QCoro::Task<SeriesDetailsModel> getSeriesDetails(int id, QString language, QObject *context = nullptr);
    // Never fail: an empty list on any error.
    QCoro::Task<QList<EpisodeModel>> getSeasonEpisodes(int seriesId, int seasonNumber, QString language,
                                                       QObject *context = nullptr);
    QCoro::Task<QList<MediaListModel>> getSimilars(int titleId, QList<int> genreIds, QString language,
                                                   std::optional<int> castId, QString mediaType,
                                                   QObject *context = nullptr);

private:
    QCoro::Task<QJsonObject> fetchObject(QString address, RequestOptions options);
    std::shared_ptr<ApiClient> m_client;
};

} // namespace velmora
