#pragma once
// Holds a windowed game to its target frame rate: Wait() sleeps out what is left of the
// frame's share of time and returns the real time since the previous frame. A frame
// that ran late is not made up for later (no catch-up bursts).

#include <chrono>

namespace brakmoor {

class FramePacer {
public:
    explicit FramePacer(int framesPerSecond);
    void SetTargetFrameRate(int framesPerSecond);
    // Seconds since the previous Wait (the first call counts from construction).
    double Wait();

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration period_{};
    Clock::time_point last_;
    Clock::time_point next_;
};

}  // namespace brakmoor
