#pragma once
// Holds a windowed game to its frame rate by the wall clock: Due() says how many whole
// game frames of 1/framesPerSecond have fallen due since the last call. The game always
// steps whole fixed frames, so vsync, a slow display or a slow frame never change its
// speed: frames that fell behind are run (without drawing) to catch up, up to a few; a
// longer stall (a suspended process, a debugger) is dropped rather than made up in a burst.

#include <chrono>

namespace brakmoor {

class FramePacer {
public:
    static constexpr int kMaxCatchUp = 4;

    explicit FramePacer(int framesPerSecond);
    void SetTargetFrameRate(int framesPerSecond);
    double frameTime() const { return frameSeconds_; }

    // Seconds on a steady clock.
    static double Now();
    // Frames due at `now` (seconds of the same clock as Now); 0 means not yet.
    int Due(double now);
    // When the next frame falls due.
    double nextDue() const { return next_; }
    // Sleeps until the next frame is due (no sleep when one already is).
    void SleepUntilDue() const;

private:
    double frameSeconds_ = 1.0 / 45.0;
    double next_ = -1;  // unset until the first Due
};

}  // namespace brakmoor
