#pragma once

// One page of a TMDB discover grid, shared by the genre and the platform grids: always asked
// of the network, never stored, entries without a poster left out.

#include "core/api/api_client.h"
#include "core/models/media_list_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <stdexcept>

namespace velmora {

// The page could not be asked for (time-out, no connection, an error status): unlike an
// empty page it must not end the grid.
class DiscoverPageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// GETs the address with the language added, bound to the context when one is given. An
// unreadable answer reads as an empty page; a transport failure (a gone context included)
// throws DiscoverPageError.
QCoro::Task<QList<MediaListModel>> fetchDiscoverPage(std::shared_ptr<ApiClient> client, QString url,
                                                     QString languageCode, QString mediaType,
                                                     QObject *context = nullptr);

} // namespace velmora
