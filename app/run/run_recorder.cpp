/*
 * Feeds one RecordingWriter from three sources: BeginFrame gives the time steps, the input
 * observer the events and the app listener the pauses, each stamped with a frame number. EndFrame
 * adds checkpoints and notices when a run ends, which makes KeepRun write the buffer to disk. The
 * data hash is computed on another thread and put into the header before a file is written.
 */
#include "app/run/run_recorder.h"

#include "engine/core/log.h"
#include "engine/data/data_hash.h"
#include "engine/platform/app.h"
#include "engine/platform/store/prefs.h"
#include "game/autoplay_view/play_view.h"
#include "game/replay/state_checksum.h"

#include <filesystem>
#include <system_error>

namespace brakmoor {

RecordingHeader RunRecorder::HeaderNow(uint64_t seed, const Prefs& store) {
    RecordingHeader header;
    header.version = App::Global().version();
    header.seed = seed;
    // Sorted keys give equal stores the same header order; a key without a type is skipped.
    for (const std::string& key : store.SortedKeys()) {
        const std::optional<PrefType> type = store.TypeOf(key);
        if (!type) continue;
        RecordedPref value;
        value.key = key;
        switch (*type) {
            case PrefType::Int:
                value.type = RecordedPref::Type::Int;
                value.integer = store.GetInt(key);
                break;
            case PrefType::Float:
                value.type = RecordedPref::Type::Float;
                value.real = store.GetFloat(key);
                break;
            case PrefType::Text:
                value.type = RecordedPref::Type::String;
                value.text = store.GetString(key);
                break;
        }
        header.store.push_back(std::move(value));
    }
    return header;
}

RunRecorder::RunRecorder(RecordingHeader header, const std::string& assetRoot, std::string runsFolder,
                         size_t capacity)
    : writer_(std::move(header), capacity),
      dataHash_(std::async(std::launch::async, HashDataValues, assetRoot)),
      runsFolder_(std::move(runsFolder)) {
    InputSystem::Instance().SetObserver(this);
    // Pauses come from the event pump between frames: they belong to the next one.
    listener_ = App::Global().AddListener([this](AppEvent event) {
        if (event == AppEvent::Pause || event == AppEvent::Resume) writer_.Pause(frame_ + 1, event == AppEvent::Pause);
    });
}

void RunRecorder::TakeDataHash() {
    // get() empties the future, so valid() makes later calls keep the hash already in the header;
    // the first call waits if hashing is not done.
    if (dataHash_.valid()) writer_.header().dataHash = dataHash_.get();
}

// Both registrations point back to this object, so they are undone before it goes.
RunRecorder::~RunRecorder() {
    App::Global().RemoveListener(listener_);
    if (InputSystem* input = InputSystem::TryInstance()) input->SetObserver(nullptr);
}

void RunRecorder::BeginFrame(double frameTime) {
    ++frame_;
    // Only changes are stored: a steady step costs one item for the whole run, and the replay
    // holds it until the next.
    if (frameTime != frameTime_) {
        writer_.FrameTime(frame_, frameTime);
        frameTime_ = frameTime;
    }
}

void RunRecorder::OnInputApplied(const InputEvent& event) { writer_.Input(frame_, event); }

void RunRecorder::EndFrame(const PlayView& view, const RecordedFigures& figures) {
    if (frame_ % kCheckpointFrames == 0) writer_.Checkpoint(frame_, StateChecksum());
    if (writer_.full() && !fullLogged_) {
        fullLogged_ = true;
        Log::Warning("recording: its {} KB are full at frame {}; the run's recording stops here, kept as incomplete",
                     writer_.bodyBytes() >> 10, frame_);
    }
    const bool runOn = view.runOn;
    // True only on the frame where the run goes from on to off, so each run is kept once.
    if (runOn_ && !runOn) KeepRun(figures);
    runOn_ = runOn;
}

void RunRecorder::KeepRun(const RecordedFigures& figures) {
    if (runsFolder_.empty()) return;
    namespace fs = std::filesystem;
    std::error_code code;
    fs::create_directories(runsFolder_, code);
    const auto name = [&](int i) { return runsFolder_ + "/run-" + std::to_string(i) + ".brec"; };
    // Shifts from the oldest down: run-3 is removed, run-2 becomes run-3 and run-1 becomes run-2,
    // which frees run-1. Errors are ignored here, as the first runs have nothing to move.
    fs::remove(name(kRunsKept), code);
    for (int i = kRunsKept - 1; i >= 1; --i) fs::rename(name(i), name(i + 1), code);
    TakeDataHash();
    std::string error;
    if (!writer_.WriteFile(name(1), frame_, figures, error)) Log::Warning("{}", error);
}

bool RunRecorder::Write(const std::string& path, const RecordedFigures& figures, std::string& error) {
    TakeDataHash();
    return writer_.WriteFile(path, frame_, figures, error);
}

}  // namespace brakmoor
