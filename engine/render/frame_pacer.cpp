#include "engine/render/frame_pacer.h"

#include <thread>

namespace brakmoor {

FramePacer::FramePacer(int framesPerSecond) : last_(Clock::now()), next_(last_) {
    SetTargetFrameRate(framesPerSecond);
}

void FramePacer::SetTargetFrameRate(int framesPerSecond) {
    // Zero or less means as fast as vsync allows.
    period_ = framesPerSecond > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))
                                  : Clock::duration::zero();
}

double FramePacer::Wait() {
    next_ += period_;
    const Clock::time_point now = Clock::now();
    if (next_ > now) {
        std::this_thread::sleep_until(next_);
    } else {
        next_ = now;
    }
    const Clock::time_point end = Clock::now();
    const double seconds = std::chrono::duration<double>(end - last_).count();
    last_ = end;
    return seconds;
}

}  // namespace brakmoor
