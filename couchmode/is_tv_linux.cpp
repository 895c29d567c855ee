// libcouchmode_plugin: tells whether the process runs in a TV-like session.
// Reads the environment on every call; keeps no state and allocates nothing.

#include <stdlib.h>
#include <strings.h>

namespace {

bool equalsAny(const char *value, const char *const *accepted)
{
    if (!value)
        return false;
    for (; *accepted; ++accepted) {
        if (strcasecmp(value, *accepted) == 0)
            return true;
    }
    return false;
}

const char *const kSwitchOn[] = {"1", "true", "yes", "on", nullptr};
const char *const kSteamSessions[] = {"steam", "steamos", nullptr};
const char *const kGamescope[] = {"gamescope", nullptr};

} // namespace

extern "C" __attribute__((visibility("default"))) bool is_tv()
{
    if (equalsAny(getenv("FORCE_TV_MODE"), kSwitchOn))
        return true;
    const char *sessionDesktop = getenv("XDG_SESSION_DESKTOP");
    const char *currentDesktop = getenv("XDG_CURRENT_DESKTOP");
    if (equalsAny(sessionDesktop, kSteamSessions))
        return true;
    if (equalsAny(currentDesktop, kGamescope))
        return true;
    return equalsAny(getenv("SteamDeck"), kSwitchOn);
}
