#include "features/genre_media/data/genre_media_repository.h"

#include "core/constants/api_constants.h"

namespace velmora {

QCoro::Task<QList<MediaListModel>> GenreMediaRepository::fetchMediaByGenre(int genreId, QString languageCode, int page,
                                                                           QString mediaType, QObject *context)
{
    // Built before the request: a missing configuration fails the call itself.
    QString url = ApiConstants::discoverByGenre(genreId, page, mediaType);
    co_return co_await fetchDiscoverPage(m_client, std::move(url), std::move(languageCode), std::move(mediaType), context);
}

} // namespace velmora
