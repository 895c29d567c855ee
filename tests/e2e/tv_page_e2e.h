#pragma once

// The real application in a TV session (a process of its own: the layout is chosen once per
// process), as PlayerPageE2E starts it.

#include "player_page_e2e.h"

namespace velmora::test {

class TvPageE2E : public PlayerPageE2E {
protected:
    static void SetUpTestSuite()
    {
        qputenv("FORCE_TV_MODE", "1");
        PlayerPageE2E::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        PlayerPageE2E::TearDownTestSuite();
        qunsetenv("FORCE_TV_MODE");
    }
};

} // namespace velmora::test
