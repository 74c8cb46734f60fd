#pragma once
// The window's own keys, which belong to the app rather than to any screen: F11 switches
// fullscreen, F3 the frame-time readout. Read each frame after input, whatever the game
// shows (a popup or a covering screen does not stop them). The game's settings follow
// both switches.

#include "engine/core/engine_system.h"

namespace brakmoor {

class HotKeys final : public EngineSystem {
public:
    // Plugs the keys into the running engine's frame loop (after input, which it makes first).
    static HotKeys& Install();

    void BeginFrame() override;
};

}  // namespace brakmoor
