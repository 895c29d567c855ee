#pragma once

// One page of all films or series of a streaming platform, named by the platform's name.

#include "core/media_grid/discover_page.h"

#include <memory>

namespace velmora {

class NetworkMediaRepository {
public:
    explicit NetworkMediaRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

    // A name outside the platform table still asks, with an empty id.
    // Bound to the context when one is given.
    QCoro::Task<QList<MediaListModel>> fetchMediaByNetwork(QString networkName, QString languageCode, int page,
                                                           QString mediaType, QObject *context = nullptr);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace velmora
