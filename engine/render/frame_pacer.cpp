/*
 * Counts the frames due at a given time and sleeps until the next; call Due first, since it sets
 * the deadline that SleepUntilDue waits for.
 */
#include "engine/render/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace brakmoor {

FramePacer::FramePacer(int framesPerSecond) { SetTargetFrameRate(framesPerSecond); }

void FramePacer::SetTargetFrameRate(int framesPerSecond) {
    frameSeconds_ = 1.0 / std::clamp(framesPerSecond > 0 ? framesPerSecond : 45, 1, 1000);
}

double FramePacer::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int FramePacer::Due(double now) {
    if (next_ < 0) {
        next_ = now + frameSeconds_;
        return 1;
    }
    if (now + 1e-9 < next_) return 0;
    const auto behind = static_cast<int>((now - next_) / frameSeconds_) + 1;
    // Past the catch-up limit the missed frames are dropped and the schedule restarts from now.
    if (behind > kMaxCatchUp) {
        next_ = now + frameSeconds_;
        return 1;
    }
    // Whole steps keep the original beat.
    next_ += behind * frameSeconds_;
    return behind;
}

void FramePacer::SleepUntilDue() const {
    const double wait = next_ - Now();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace brakmoor
