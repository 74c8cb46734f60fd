#pragma once
// Plays a recording back (input_recording.h) through the path live input takes: before
// each frame the app's recorded pauses are raised and the frame's events queued on the
// input system, with the recorded time step; live input and the window's focus are shut
// out. After each recorded checkpoint the game's state checksum is compared, and at the
// end the run's figures. Before the run, Check refuses a recording of another version
// or other data, unless told to go on anyway.

#include "engine/input/input_recording.h"

#include <cstdint>
#include <string>

namespace brakmoor {

class Prefs;

class RunReplay {
public:
    // Reads the file; false with the reason when it is not a whole recording.
    bool Load(const std::string& path, std::string& error);
    // What differs from this build and data, as one line; empty when nothing does.
    std::string Differs(const std::string& assetRoot) const;
    // The recorded store into an empty one, saved.
    static void FillStore(const RecordingHeader& header, Prefs& store);

    // anyway: a divergence is reported and the run goes on (--replay-anyway).
    void Start(bool anyway);
    // The time step of the frame about to run (its events are queued now).
    double BeginFrame(double liveFrameTime);
    void EndFrame();
    // All recorded frames are done, or the run left the recording and must stop.
    bool ShouldStop() const;
    // After the run: the figures against the recorded ones; false (logged) on a difference
    // or an earlier divergence.
    bool Finish(const RecordedFigures& figures) const;

    const Recording& recording() const { return recording_; }
    int64_t divergedAt() const { return divergedAt_; }

private:
    Recording recording_;
    size_t next_ = 0;
    int64_t frame_ = 0;
    double frameTime_ = 0;
    int64_t divergedAt_ = 0;  // 0: not (yet)
    bool anyway_ = false;
};

}  // namespace brakmoor
