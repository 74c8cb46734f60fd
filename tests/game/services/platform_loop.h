#pragma once
// The app's frame loop runs the HTTP client; a harness gets it plugged in the same way
// for as long as this lives.

#include "engine/core/engine.h"
#include "engine/platform/platform_system.h"
#include "tests/support/game_harness.h"

namespace brakmoor {

class PlatformLoop {
public:
    explicit PlatformLoop(GameHarness& game) : engine_(game.engine()) { engine_.AddSystem(&PlatformSystem::Global()); }
    ~PlatformLoop() { engine_.RemoveSystem(&PlatformSystem::Global()); }
    PlatformLoop(const PlatformLoop&) = delete;
    PlatformLoop& operator=(const PlatformLoop&) = delete;

private:
    Engine& engine_;
};

}  // namespace brakmoor
