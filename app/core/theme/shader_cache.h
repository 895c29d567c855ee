#pragma once

// The blur of the frosted panels builds its shaders at run time and keeps each one as a file
// in the cache folder, which it reuses whenever the file exists, whatever it holds. A file torn
// by a kill (empty or cut short) would then fail every later start and the blur never draws.
// Entries that cannot be read are removed before the first blur is built, so they are made
// again.

#include <QString>

namespace velmora {

class ShaderCache {
public:
    // Removes every unreadable entry of the shader folders under `cacheFolder`; returns how
    // many were removed.
    static int removeUnreadableEntries(const QString &cacheFolder);
    // The same for the application's cache location.
    static int removeUnreadableEntries();

    // Whether the bytes read as a stored shader: a compressed block that unpacks in full.
    static bool isReadable(const QByteArray &entry);
};

} // namespace velmora
