#pragma once
// Plugs the platform services into the frame loop: at the start of each frame the
// HTTP client runs its transfers and callbacks, finished URL openers are reaped, and a
// quit signal (engine/platform/quit_signals.h) becomes the app's quit.
// Add it with Engine::AddSystem(&PlatformSystem::Global()).

#include "engine/core/engine_system.h"

namespace brakmoor {

class PlatformSystem : public EngineSystem {
public:
    static PlatformSystem& Global();
    void BeginFrame() override;
};

}  // namespace brakmoor
