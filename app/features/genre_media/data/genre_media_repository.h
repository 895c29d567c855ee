#pragma once

// One page of all films or series of a TMDB genre.

#include "core/media_grid/discover_page.h"

#include <memory>

namespace velmora {

class GenreMediaRepository {
public:
    explicit GenreMediaRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

    // Series use TMDB's series genres for action (10759) and science fiction (10765).
    // Bound to the context when one is given.
    QCoro::Task<QList<MediaListModel>> fetchMediaByGenre(int genreId, QString languageCode, int page, QString mediaType,
                                                         QObject *context = nullptr);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace velmora
