/*
 * Passes the address to ApiConstants::isSecureEndpoint() and returns its answer unchanged.
 */
#include "features/player/presentation/embed_player/embed_address.h"

#include "core/constants/api_constants.h"

namespace velmora {

bool EmbedAddress::allows(const QUrl &address)
{
    return ApiConstants::isSecureEndpoint(address);
}

} // namespace velmora
