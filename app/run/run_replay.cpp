/*
 * Plays a recording back into the game and checks that it stays on course. BeginFrame and EndFrame
 * share one cursor, next_, over the recorded items: BeginFrame applies a frame's inputs, pauses
 * and time step up to its checkpoint, and EndFrame compares the checkpoint with the state and
 * passes the rest of that frame. The first mismatch is kept in divergedAt_, which ShouldStop and
 * Finish then go by.
 */
#include "app/run/run_replay.h"

#include "engine/core/log.h"
#include "engine/data/data_hash.h"
#include "engine/input/input_system.h"
#include "engine/platform/app.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/store/prefs.h"
#include "game/replay/state_checksum.h"

#include <fmt/format.h>

namespace brakmoor {

bool RunReplay::Load(const std::string& path, std::string& error) {
    return ReadRecordingFile(path, recording_, error);
}

// Empty means the recording fits this build and data. The version is compared first, which spares
// hashing the data when it already differs.
std::string RunReplay::Differs(const std::string& assetRoot) const {
    const RecordingHeader& header = recording_.header;
    if (header.version != App::Global().version()) {
        return fmt::format("the recording is of game version {}, this is version {}", header.version,
                           App::Global().version());
    }
    if (const uint64_t hash = HashDataValues(assetRoot); hash != header.dataHash) {
        return fmt::format("the recording was made with other game data (its data hash {:016x}, this data's {:016x})",
                           header.dataHash, hash);
    }
    return {};
}

// Writes each value through the setter of its recorded type; keys the recording lacks are left as
// the store has them.
void RunReplay::FillStore(const RecordingHeader& header, Prefs& store) {
    for (const RecordedPref& value : header.store) {
        switch (value.type) {
            case RecordedPref::Type::Int: store.SetInt(value.key, value.integer); break;
            case RecordedPref::Type::Float: store.SetFloat(value.key, value.real); break;
            case RecordedPref::Type::String: store.SetString(value.key, value.text); break;
        }
    }
    store.Save();
}

void RunReplay::Start(bool anyway) {
    anyway_ = anyway;
    // The recording is the only input: no live pointer, key or focus change gets in.
    InputSystem::Instance();
    EventPump::SetInputSink(nullptr);
    EventPump::SetFollowsFocus(false);
}

double RunReplay::BeginFrame(double liveFrameTime) {
    ++frame_;
    InputSystem& input = InputSystem::Instance();
    // Items must be in frame order and each frame must get both calls: an item whose frame had
    // already passed would hold the cursor for good.
    const std::vector<RecordedItem>& items = recording_.items;
    // Checkpoints of this frame are read after it.
    for (; next_ < items.size() && items[next_].frame == frame_ && items[next_].kind != RecordedItem::Kind::Checkpoint;
         ++next_) {
        const RecordedItem& item = items[next_];
        switch (item.kind) {
            case RecordedItem::Kind::Input: input.Queue(item.event); break;
            case RecordedItem::Kind::Pause: App::Global().RaisePause(true); break;
            case RecordedItem::Kind::Resume: App::Global().RaisePause(false); break;
            case RecordedItem::Kind::FrameTime: frameTime_ = item.frameTime; break;
            case RecordedItem::Kind::Checkpoint: break;
        }
    }
    // A recorded step holds until the next change; the live one serves only until the first has
    // been read.
    return frameTime_ > 0 ? frameTime_ : liveFrameTime;
}

void RunReplay::EndFrame() {
    const std::vector<RecordedItem>& items = recording_.items;
    for (; next_ < items.size() && items[next_].frame == frame_; ++next_) {
        const RecordedItem& item = items[next_];
        // The cursor still moves past skipped items, and after the first mismatch no further
        // checksum is computed.
        if (item.kind != RecordedItem::Kind::Checkpoint || divergedAt_ != 0) continue;
        if (item.checksum == StateChecksum()) continue;
        divergedAt_ = frame_;
        Log::Error("replay: the run leaves the recording at frame {} (the state checksum there differs){}", frame_,
                   anyway_ ? "; going on anyway" : "");
    }
}

// A divergedAt_ of 0 means no mismatch so far. Started with anyway, a run that has left the
// recording still goes on to its last frame.
bool RunReplay::ShouldStop() const { return frame_ >= recording_.frames || (divergedAt_ != 0 && !anyway_); }

bool RunReplay::Finish(const RecordedFigures& figures) const {
    // Asked to play on anyway, it did: where it left the recording is already logged.
    if (divergedAt_ != 0) return anyway_;
    // The recorded figures belong to the recording's end, so a run stopped at frame 900 of 2000
    // has nothing to compare and still passes.
    if (frame_ < recording_.frames) {
        Log::Info("replay: stopped at frame {} of {}; figures not compared", frame_, recording_.frames);
        return true;
    }
    if (!recording_.complete) {
        // Its figures are the run's end, past the frames it holds.
        Log::Info("replay: {} frames of an incomplete recording, every checkpoint as recorded", frame_);
        return true;
    }
    // Each differing figure is logged, not just the first, before the result is returned.
    bool same = true;
    for (int i = 0; i < RecordedFigures::kCount; ++i) {
        const auto at = static_cast<size_t>(i);
        if (figures.values[at] == recording_.figures.values[at]) continue;
        Log::Error("replay: {} is {}, the recording has {}", RecordedFigures::kNames[at], figures.values[at],
                   recording_.figures.values[at]);
        same = false;
    }
    if (same) {
        Log::Info("replay: {} frames; every checkpoint and figure as recorded", frame_);
    }
    return same;
}

}  // namespace brakmoor
