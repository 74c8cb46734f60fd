#pragma once
// Records a run of the executable as it reaches the game (input_recording.h): every
// input event the input system applies, the app's pauses and resumes, the time step,
// and the game's state checksum every 450 frames, all into a buffer set aside at start.
// It keeps the last three runs (a Start tap to the menu's return) in the data folder's
// recordings/ as run-1.brec (the newest) to run-3.brec; each holds the process from its
// start, since only that start can be played again, and is written as its run ends,
// outside play. A full buffer stops the recording there, marked incomplete, with one
// log line. With --record the whole process is also written to that file at exit.

#include "engine/input/input_recording.h"
#include "engine/input/input_system.h"

#include <cstdint>
#include <future>
#include <memory>
#include <string>

namespace brakmoor {

class Prefs;
struct PlayView;

class RunRecorder final : public InputEventObserver {
public:
    static constexpr int64_t kCheckpointFrames = 450;
    static constexpr size_t kRunCapacity = 1u << 20;  // about twenty minutes of held touches
    static constexpr int kRunsKept = 3;

    // The header as the run starts: this build, the seed and the store now.
    static RecordingHeader HeaderNow(uint64_t seed, const Prefs& store);

    // runsFolder: where the last runs are kept (empty: not kept); capacity: the buffer.
    // The hash of the data under assetRoot is taken on a worker thread meanwhile.
    RunRecorder(RecordingHeader header, const std::string& assetRoot, std::string runsFolder, size_t capacity);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // Around every frame: its time step before it, the view after it with the figures so far.
    void BeginFrame(double frameTime);
    void EndFrame(const PlayView& view, const RecordedFigures& figures);
    // The whole recording so far into path; false (error says why) when it cannot be written.
    bool Write(const std::string& path, const RecordedFigures& figures, std::string& error);

    void OnInputApplied(const InputEvent& event) override;

    int64_t frame() const { return frame_; }
    bool full() const { return writer_.full(); }

private:
    void KeepRun(const RecordedFigures& figures);
    void TakeDataHash();

    RecordingWriter writer_;
    std::future<uint64_t> dataHash_;
    std::string runsFolder_;
    int64_t frame_ = 0;
    double frameTime_ = 0;
    bool runOn_ = false;
    bool fullLogged_ = false;
    int listener_ = 0;
};

}  // namespace brakmoor
