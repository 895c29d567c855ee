#pragma once

// What a test of the player core or of a player page holds: the engine and the clock it moves
// by hand, a keep-awake of its own, and the core made as a player page makes it.

#include "core/platform/keep_awake/screen_keep_awake.h"
#include "features/player/presentation/core/player_core.h"
#include "features/player/support/fake_player_clock.h"
#include "features/player/support/fake_player_engine.h"

#include <memory>

namespace velmora::test {

struct PlayerCoreParts {
    // Makes and starts the core over these parts (and the subtitle style's box, when given).
    void startCore(PlayerTitle title, LibraryBloc &library, std::unique_ptr<StreamSource> source, PlayerRules rules,
                   std::shared_ptr<PlayerSettings> settings, PlaybackBoxOpener styleBox = {})
    {
        PlayerEnvironment environment;
        environment.settings = std::move(settings);
        environment.subtitleStyleBox = std::move(styleBox);
        environment.clock = clock;
        environment.keepAwake = &keepAwake;
        if (tvSession)
            environment.isTv = [] { return true; };
        core = std::make_unique<PlayerCore>(std::move(title), engine, library, std::move(source), std::move(rules),
                                            std::move(environment));
        core->start();
    }
    // The engine moves to the position; the clock moves past the listener's refresh step.
    void playTo(qint64 positionMs)
    {
        clock->advance(PlayerCore::listenerRefreshMs);
        engine->moveTo(positionMs);
    }

    std::shared_ptr<FakePlayerEngine> engine = std::make_shared<FakePlayerEngine>();
    std::shared_ptr<FakePlayerClock> clock = std::make_shared<FakePlayerClock>();
    ScreenKeepAwake keepAwake;
    bool tvSession = false; // the core runs as in a TV-like session
    std::unique_ptr<PlayerCore> core;
};

} // namespace velmora::test
