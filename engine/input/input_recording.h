#pragma once
// A run's recording: a header (game version, seed, a hash of the loaded data values, a
// copy of the starting store), then, frame by frame, what reached the game: the input
// events the input system applied, the app's pause and resume, each change of the time
// step, and a checksum of the game's state every so many frames; then a trailer (whether
// it is complete, the frames it covers, the run's figures) and a hash of the whole file.
// The layout is in docs/data-format.md. Writing goes into a buffer set aside up front,
// so recording during play takes nothing from the heap; reading checks every length
// against what is left and refuses a damaged, truncated or oversized file with a reason.

#include "engine/platform/input_event.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

struct RecordedPref {
    enum class Type : uint8_t { Int, Float, String };
    Type type = Type::Int;
    std::string key;
    int32_t integer = 0;
    float real = 0;
    std::string text;
};

struct RecordingHeader {
    std::string version;
    uint64_t seed = 0;
    uint64_t dataHash = 0;
    std::vector<RecordedPref> store;
};

// The figures of the run report that a replay must reach, in this order.
struct RecordedFigures {
    static constexpr int kCount = 10;
    static constexpr std::array<const char*, kCount> kNames{
        "frames",        "game_micros", "levels_won", "level_reached",   "deaths",
        "coins_collected", "coins_spent", "balance",  "upgrades_bought", "boss_fights_won"};
    std::array<int64_t, kCount> values{};
    friend bool operator==(const RecordedFigures&, const RecordedFigures&) = default;
};

struct RecordedItem {
    enum class Kind : uint8_t { Input, Pause, Resume, FrameTime, Checkpoint };
    int64_t frame = 0;  // the frame it belongs to (1 = the first)
    Kind kind = Kind::Input;
    InputEvent event;       // Input
    double frameTime = 0;   // FrameTime: this frame's step and the later ones'
    uint64_t checksum = 0;  // Checkpoint: the state after this frame
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedItem> items;
    bool complete = false;
    int64_t frames = 0;
    RecordedFigures figures;
};

class RecordingWriter {
public:
    static constexpr size_t kMaxFileBytes = 16u << 20;

    // The body's room is taken now, once.
    RecordingWriter(RecordingHeader header, size_t capacity);

    // Still open to change until a file is written (the data hash may come late).
    RecordingHeader& header() { return header_; }

    void Input(int64_t frame, const InputEvent& event);
    void Pause(int64_t frame, bool paused);
    void FrameTime(int64_t frame, double seconds);
    void Checkpoint(int64_t frame, uint64_t checksum);
    // One record as read back, of any kind.
    void Add(const RecordedItem& item);
    // Once full, nothing more is taken: the recording is incomplete from there, and
    // covers only the frames before the one that did not fit.
    bool full() const { return full_; }
    size_t bodyBytes() const { return used_; }

    // The whole file: header, body so far, trailer.
    bool WriteFile(const std::string& path, int64_t frames, const RecordedFigures& figures, std::string& error) const;

private:
    // Room for the frame, the tag and its payload, or the recording stops here.
    bool Begin(int64_t frame, uint8_t tag, size_t payload);
    void Put(const void* bytes, size_t count);
    void PutVarint(uint64_t value);

    RecordingHeader header_;
    std::vector<uint8_t> body_;
    size_t used_ = 0;
    int64_t lastFrame_ = 0;
    int64_t fullAt_ = 0;
    bool full_ = false;
};

// False with the reason in error (naming what is wrong and where) for any file that
// is not a whole recording.
bool ParseRecording(std::span<const uint8_t> bytes, Recording& out, std::string& error);
bool ReadRecordingFile(const std::string& path, Recording& out, std::string& error);

}  // namespace brakmoor
