#include "features/network_media/data/network_media_repository.h"

#include "core/constants/api_constants.h"

namespace velmora {

QCoro::Task<QList<MediaListModel>> NetworkMediaRepository::fetchMediaByNetwork(QString networkName,
                                                                               QString languageCode, int page,
                                                                               QString mediaType, QObject *context)
{
    QString url = ApiConstants::discoverByNetwork(ApiConstants::networkIdFromTitle(networkName, mediaType), page,
                                                  mediaType);
    co_return co_await fetchDiscoverPage(m_client, std::move(url), std::move(languageCode), std::move(mediaType), context);
}

} // namespace velmora
