#pragma once
// Times the renderer inside a frame: two markers in the engine's frame loop, one added
// before the RenderSystem and one after it, read the game thread's CPU clock around
// its Render step, so a frame's simulation time is its time without drawing, and mark
// the GL driver's own allocations in between.

#include "app/run/cpu_clock.h"
#include "app/run/heap_counter.h"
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
        explicit Marker(bool opensSpan) : opens(opensSpan) {}
        void Render() override {
            at = ThreadCpuMs();
            if (opens) {
                HeapCounter::EnterDriver();
            } else {
                HeapCounter::LeaveDriver();
            }
        }
        bool opens;
        double at = 0;
    };
    Marker open_{true};
    Marker close_{false};
};

}  // namespace brakmoor
