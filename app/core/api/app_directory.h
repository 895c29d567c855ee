#pragma once

// Process-wide record of the temporary and the application cache directories, set once
// at start-up before the first ApiClient is built (the response cache lives under cachePath),
// and read from any thread.
// The temporary directory is shared with every other program; the application keeps its own
// temporary files in a private folder inside it (ownTempPath), the only part it ever clears.

#include <QString>

namespace velmora {

class AppDirectory {
public:
    // Records both folders (creating them when missing). Later calls replace them (tests).
    static void init(const QString &tempPath, const QString &cachePath);
    // The platform's standard temporary and cache locations for this application.
    static void initFromStandardPaths();
    static bool isInitialized();

    // "" before init.
    static QString tempPath();
    static QString cachePath();
    // The application's private folder inside the temporary directory (owner only), made on
    // first use; "" before init or when none can be made.
    static QString ownTempPath();

    // Back to the uninitialised state (tests).
    static void reset();
};

} // namespace velmora
