#include "core/playback/box_access.h"

#include "core/storage/secure_box_service.h"

namespace velmora {

PlaybackBoxOpener encryptedPlaybackBox(const QString &name)
{
    return [name]() -> QCoro::Task<BoxPtr> { co_return co_await SecureBoxService::openEncryptedBox(name); };
}

} // namespace velmora
