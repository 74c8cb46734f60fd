/*
 * Switches fullscreen on F11 and the frame-time readout on F3, from a module that the running
 * engine calls each frame.
 */
#include "app/hot_keys.h"

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/app.h"
#include "engine/ui/frame_time_readout.h"

namespace brakmoor {

HotKeys& HotKeys::Install() {
    // Called only so that the input system exists before this module does, which puts its turn in
    // the frame first.
    InputSystem::Instance();
    return Engine::Instance().Module<HotKeys>();
}

void HotKeys::BeginFrame() {
    const InputSystem& input = InputSystem::Instance();
    if (input.keyDown(KeyCode::F11)) {
        App& app = App::Global();
        app.SetFullscreen(!app.fullscreen());
    }
    if (input.keyDown(KeyCode::F3)) {
        FrameTimeReadout& readout = FrameTimeReadout::Instance();
        readout.SetShown(!readout.shown());
    }
}

}  // namespace brakmoor
