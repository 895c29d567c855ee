#pragma once

// How the playback services reach their boxes: the encrypted box opened at start-up by
// default; tests may hand in another opener.

#include "core/storage/box.h"

#include <QCoroTask>
#include <QString>

#include <functional>

namespace velmora {

using PlaybackBoxOpener = std::function<QCoro::Task<BoxPtr>()>;

// Opens (or returns the already open) encrypted box of that name.
PlaybackBoxOpener encryptedPlaybackBox(const QString &name);

} // namespace velmora
