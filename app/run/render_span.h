#pragma once
// Times the renderer inside a frame: two markers in the engine's frame loop, one added
// before the RenderSystem and one after it, read the game thread's CPU clock around
// its Render step, so a frame's simulation time is its time without drawing.

#include "app/run/cpu_clock.h"
#include "engine/core/engine_system.h"

namespace brakmoor {

class RenderSpan {
public:
    EngineSystem& opening() { return open_; }
    EngineSystem& closing() { return close_; }
    // CPU time of the last frame's drawing; 0 while nothing draws.
    double cpuMs() const { return close_.at > open_.at ? close_.at - open_.at : 0.0; }

private:
    struct Marker final : EngineSystem {
        void Render() override { at = ThreadCpuMs(); }
        double at = 0;
    };
    Marker open_;
    Marker close_;
};

}  // namespace brakmoor
