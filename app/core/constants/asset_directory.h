#pragma once

// The application's asset folder: assets/ beside the program in a build tree; in an installed
// copy, the data folder the install lays out relative to the program (share/velmora beside bin/).

#include <QString>

namespace velmora {

class AssetDirectory {
public:
    // The first of the two folders that exists; the installed one when neither does.
    static QString path();
};

} // namespace velmora
