/*
 * Turns a run's records into bytes and back. RecordingWriter appends each record to a preallocated
 * body as a frame delta, a tag and a payload, and WriteFile puts the header before that body and
 * the trailer and hash after it. ParseRecording walks the same layout with one Cursor, whose end
 * is moved from part to part while ReadHeader and ReadBody do the reading, and tests the hash
 * last. The order of the fields is spelled out twice, in the writer and in the reader, so a change
 * of layout has to be made on both sides.
 */
#include "engine/input/input_recording.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace brakmoor {
namespace {

constexpr char kMagic[8] = {'B', 'R', 'A', 'K', 'R', 'E', 'C', 1};
constexpr uint8_t kTagPause = 16;
constexpr uint8_t kTagResume = 17;
constexpr uint8_t kTagFrameTime = 32;
constexpr uint8_t kTagCheckpoint = 48;
// Past this a frame number is no run's: twenty years at 45 frames a second.
constexpr int64_t kMaxFrames = int64_t{1} << 35;
constexpr size_t kMaxStoreEntries = 1u << 16;
// Seven bits a byte: nine bytes carry 63 bits of a 64-bit value and the tenth carries the last
// one.
constexpr size_t kMaxVarintBytes = 10;
// About five hours of held touches; each record is read into a few dozen bytes.
constexpr size_t kMaxRecords = size_t{1} << 22;

// Adding one keeps 0 out of the valid tags, so a zero in a tag's place is refused as an unknown
// kind. ReadInput undoes it with tag - 1.
constexpr uint8_t InputTag(InputEvent::Kind kind) { return static_cast<uint8_t>(static_cast<uint8_t>(kind) + 1); }
// ReadBody takes tags from 1 up to this one as input, so PadAxisMotion has to stay the highest
// kind: one numbered above it would be refused there and would escape this check.
static_assert(InputTag(InputEvent::Kind::PadAxisMotion) < kTagPause, "input tags stay below the others");

// RecordingWriter::Input and ReadInput both choose the payload by these predicates, which keeps
// the bytes written and the bytes read in step. A kind that matches none of them is stored as a
// tag without payload.
bool IsPointer(InputEvent::Kind kind) {
    return kind == InputEvent::Kind::PointerDown || kind == InputEvent::Kind::PointerMove ||
           kind == InputEvent::Kind::PointerUp || kind == InputEvent::Kind::PointerCancel;
}
bool IsKey(InputEvent::Kind kind) { return kind == InputEvent::Kind::KeyDown || kind == InputEvent::Kind::KeyUp; }
bool IsButton(InputEvent::Kind kind) {
    return kind == InputEvent::Kind::MouseButtonDown || kind == InputEvent::Kind::MouseButtonUp;
}

bool IsPadButton(InputEvent::Kind kind) {
    return kind == InputEvent::Kind::PadButtonDown || kind == InputEvent::Kind::PadButtonUp;
}
bool IsPadAxis(InputEvent::Kind kind) { return kind == InputEvent::Kind::PadAxisMotion; }

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. Unfolded, -1 would take all ten bytes.
uint64_t ZigZag(int64_t value) { return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63); }
int64_t UnZigZag(uint64_t value) { return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1); }

// 64-bit FNV-1a. Passing an earlier result as hash carries on from it, so hashing pieces in turn
// equals hashing them as one run of bytes; WriteFile relies on this.
uint64_t Fnv1a(std::span<const uint8_t> bytes, uint64_t hash = 0xcbf29ce484222325ull) {
    for (const uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3ull;
    return hash;
}

template <class T>
void AppendFixed(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));  // the file is little-endian, as every target here is
    out.append(bytes, sizeof(T));
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
// RecordingWriter::PutVarint writes the same form into the body.
void AppendVarint(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// The length goes first, in four bytes when wide and in two otherwise. A narrow text is cut at
// 65535 bytes, prefix and text alike, so the reader stays aligned. Cursor::String has to be called
// with the same wide.
void AppendString(std::string& out, std::string_view text, bool wide) {
    if (wide) {
        AppendFixed<uint32_t>(out, static_cast<uint32_t>(text.size()));
    } else {
        AppendFixed<uint16_t>(out, static_cast<uint16_t>(std::min<size_t>(text.size(), 0xffff)));
        text = text.substr(0, 0xffff);
    }
    out.append(text);
}

// Reads what a recording holds, each step checked against what is left.
class Cursor {
public:
    Cursor(std::span<const uint8_t> bytes, size_t end) : bytes_(bytes), end_(end) {}

    size_t at() const { return at_; }
    // Relies on at_ never passing end_; otherwise this unsigned subtraction would wrap to a huge
    // number and let reads run past the end. SetEnd must therefore not be given a place before
    // at().
    size_t left() const { return end_ - at_; }
    // Reads stop here (a part's end), until set again.
    void SetEnd(size_t end) { end_ = end; }
    void Skip(size_t count) { at_ += std::min(count, left()); }
    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }

    // Copies the bytes out, since a value may sit at an unaligned address. When too few are left,
    // value keeps what it held and the cursor does not move.
    template <class T>
    bool Fixed(T& value, const char* what) {
        if (!Need(sizeof(T), what)) return false;
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    // Undoes AppendVarint: 0xAC 0x02 gives 44 + (2 << 7) = 300. A tenth byte with its top bit
    // still set ends the read as damaged, which also keeps the shift at 63 or less.
    bool Varint(uint64_t& value, const char* what) {
        value = 0;
        for (size_t i = 0; i < kMaxVarintBytes; ++i) {
            uint8_t byte = 0;
            if (!Fixed(byte, what)) return false;
            value |= static_cast<uint64_t>(byte & 0x7f) << (7 * i);
            if ((byte & 0x80) == 0) return true;
        }
        return Fail(fmt::format("damaged: {} at byte {} runs on past ten bytes", what, at_));
    }
    // The length is checked against the bytes left before the text is assigned, so a damaged
    // length of billions fails instead of asking for that much memory.
    bool String(std::string& out, bool wide, const char* what) {
        uint32_t length = 0;
        if (wide) {
            if (!Fixed(length, what)) return false;
        } else {
            uint16_t shortLength = 0;
            if (!Fixed(shortLength, what)) return false;
            length = shortLength;
        }
        if (!Need(length, what)) return false;
        out.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        return true;
    }
    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

private:
    bool Need(size_t count, const char* what) {
        if (count <= left()) return true;
        return Fail(fmt::format("truncated: {} at byte {} needs {} bytes, {} are left", what, at_, count, left()));
    }

    std::span<const uint8_t> bytes_;
    size_t end_;
    size_t at_ = 0;
    std::string error_;
};

// Reads the fields in the order WriteFile appends them. The caller has set the cursor's end to the
// header's and checks afterwards that nothing is left over.
bool ReadHeader(Cursor& in, RecordingHeader& header) {
    uint32_t count = 0;
    if (!in.String(header.version, false, "the game version") || !in.Fixed(header.seed, "the seed") ||
        !in.Fixed(header.dataHash, "the data hash") || !in.Fixed(count, "the store's size")) {
        return false;
    }
    if (count > kMaxStoreEntries) return in.Fail(fmt::format("damaged: a store of {} values is past any game's", count));
    header.store.clear();
    // The count comes from the file, so the reservation is also held to the bytes present: 1000
    // claimed values with 400 bytes left reserve 100. A stored value takes at least seven bytes,
    // so a store that is really there fits the reservation.
    header.store.reserve(std::min<size_t>(count, in.left() / 4));
    for (uint32_t i = 0; i < count; ++i) {
        RecordedPref value;
        uint8_t type = 0;
        if (!in.Fixed(type, "a stored value's type") || !in.String(value.key, false, "a stored key")) return false;
        value.type = static_cast<RecordedPref::Type>(type);
        switch (value.type) {
            case RecordedPref::Type::Int:
                if (!in.Fixed(value.integer, "a stored number")) return false;
                break;
            case RecordedPref::Type::Float:
                if (!in.Fixed(value.real, "a stored number")) return false;
                break;
            case RecordedPref::Type::String:
                if (!in.String(value.text, true, "a stored text")) return false;
                break;
            default:
                return in.Fail(fmt::format("damaged: stored value \"{}\" has an unknown type {}", value.key, type));
        }
        header.store.push_back(std::move(value));
    }
    return true;
}

bool ReadInput(Cursor& in, uint8_t tag, InputEvent& event) {
    event = {};
    event.kind = static_cast<InputEvent::Kind>(tag - 1);
    if (IsPointer(event.kind)) {
        uint8_t source = 0;
        uint64_t device = 0, finger = 0;
        if (!in.Fixed(source, "a pointer's source") || !in.Varint(device, "a pointer's device") ||
            !in.Varint(finger, "a pointer's finger") || !in.Fixed(event.position.x, "a pointer's x") ||
            !in.Fixed(event.position.y, "a pointer's y")) {
            return false;
        }
        if (source > static_cast<uint8_t>(PointerSource::Script)) {
            return in.Fail(fmt::format("damaged: unknown pointer source {} at byte {}", source, in.at()));
        }
        if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) {
            return in.Fail(fmt::format("damaged: a pointer position that is not a number at byte {}", in.at()));
        }
        event.pointer = {static_cast<PointerSource>(source), UnZigZag(device), UnZigZag(finger)};
    } else if (IsKey(event.kind)) {
        uint16_t key = 0;
        if (!in.Fixed(key, "a key")) return false;
        if (key >= static_cast<uint16_t>(KeyCode::Count)) {
            return in.Fail(fmt::format("damaged: unknown key {} at byte {}", key, in.at()));
        }
        event.key = static_cast<KeyCode>(key);
    } else if (IsButton(event.kind)) {
        uint8_t button = 0;
        if (!in.Fixed(button, "a mouse button")) return false;
        event.button = button;
    } else if (IsPadButton(event.kind)) {
        uint8_t button = 0;
        if (!in.Fixed(button, "a pad button")) return false;
        if (button >= static_cast<uint8_t>(PadButton::Count)) {
            return in.Fail(fmt::format("damaged: unknown pad button {} at byte {}", button, in.at()));
        }
        event.button = button;
    } else if (IsPadAxis(event.kind)) {
        uint8_t axis = 0;
        if (!in.Fixed(axis, "a pad axis") || !in.Fixed(event.value, "a pad axis's value")) return false;
        if (axis >= static_cast<uint8_t>(PadAxis::Count)) {
            return in.Fail(fmt::format("damaged: unknown pad axis {} at byte {}", axis, in.at()));
        }
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        // The time step's check in ReadBody works the same way.
        if (!(event.value >= -1.0f && event.value <= 1.0f)) {
            return in.Fail(fmt::format("damaged: a pad axis at {} outside -1..1 at byte {}", event.value, in.at()));
        }
        // The axis shares the button field with mouse and pad buttons; the kind tells them apart,
        // and RecordingWriter::Input takes the axis from there again.
        event.button = axis;
    }
    return true;
}

// Sums the frame deltas back into absolute frames: deltas 5, 0, 3 give frames 5, 5, 8. It reads up
// to the cursor's end, so that has to be the body's end. On false, items may hold the records read
// so far.
bool ReadBody(Cursor& in, std::vector<RecordedItem>& items) {
    int64_t frame = 0;
    items.clear();
    while (in.left() > 0 && !in.failed()) {
        uint64_t delta = 0;
        uint8_t tag = 0;
        if (!in.Varint(delta, "a record's frame") || !in.Fixed(tag, "a record's kind")) return false;
        // frame never exceeds kMaxFrames, so the difference is not negative, and the addition
        // below cannot overflow however large a delta was read.
        if (delta > static_cast<uint64_t>(kMaxFrames - frame)) {
            return in.Fail(fmt::format("damaged: a record at byte {} lies past any run's last frame", in.at()));
        }
        frame += static_cast<int64_t>(delta);
        RecordedItem item;
        item.frame = frame;
        if (tag >= 1 && tag <= InputTag(InputEvent::Kind::PadAxisMotion)) {
            item.kind = RecordedItem::Kind::Input;
            if (!ReadInput(in, tag, item.event)) return false;
        } else if (tag == kTagPause || tag == kTagResume) {
            item.kind = tag == kTagPause ? RecordedItem::Kind::Pause : RecordedItem::Kind::Resume;
        } else if (tag == kTagFrameTime) {
            item.kind = RecordedItem::Kind::FrameTime;
            if (!in.Fixed(item.frameTime, "a time step")) return false;
            if (!(item.frameTime > 0 && item.frameTime <= 1)) {
                return in.Fail(fmt::format("damaged: a time step of {} s at byte {}", item.frameTime, in.at()));
            }
        } else if (tag == kTagCheckpoint) {
            item.kind = RecordedItem::Kind::Checkpoint;
            if (!in.Fixed(item.checksum, "a checkpoint")) return false;
        } else {
            return in.Fail(fmt::format("damaged: unknown record kind {} at byte {}", tag, in.at() - 1));
        }
        // A record can be as short as two bytes, so a 16 MiB file could otherwise bring some eight
        // million items, each far larger in memory than on disk.
        if (items.size() == kMaxRecords) {
            return in.Fail(fmt::format("is oversized: more than {} records", kMaxRecords));
        }
        items.push_back(item);
    }
    return !in.failed();
}

}  // namespace

// The parentheses give body_ its full size at once, not just reserved room. used_ marks how much
// of it is written, and Put copies into elements that already exist.
RecordingWriter::RecordingWriter(RecordingHeader header, size_t capacity)
    : header_(std::move(header)), body_(capacity) {}

// Opens a record and has to come before its payload. The frame and tag are written only if the
// worst case fits, with ten bytes counted for the delta even when it takes one, so a full body may
// end with unused bytes. On false nothing was written and no payload may follow.
bool RecordingWriter::Begin(int64_t frame, uint8_t tag, size_t payload) {
    if (full_) return false;
    // A frame earlier than the last one counts as the same frame: 5, 9, 7 are stored as deltas 5,
    // 4, 0 and read back as 5, 9, 9.
    const auto delta = static_cast<uint64_t>(std::max<int64_t>(frame - lastFrame_, 0));
    if (used_ + kMaxVarintBytes + 1 + payload > body_.size()) {
        full_ = true;
        fullAt_ = frame;
        return false;
    }
    PutVarint(delta);
    Put(&tag, 1);
    lastFrame_ = std::max(frame, lastFrame_);
    return true;
}

// Neither this nor PutVarint checks bounds: Begin has made sure of the room, so a payload must not
// be larger than the size given to it.
void RecordingWriter::Put(const void* bytes, size_t count) {
    std::memcpy(body_.data() + used_, bytes, count);
    used_ += count;
}

void RecordingWriter::PutVarint(uint64_t value) {
    while (value >= 0x80) {
        body_[used_++] = static_cast<uint8_t>((value & 0x7f) | 0x80);
        value >>= 7;
    }
    body_[used_++] = static_cast<uint8_t>(value);
}

// Every kind asks for the pointer's room, the largest payload: one source byte, two varints of up
// to ten bytes and two floats, 29 bytes in all.
void RecordingWriter::Input(int64_t frame, const InputEvent& event) {
    constexpr size_t kPointerPayload = 1 + 2 * kMaxVarintBytes + 2 * sizeof(float);
    if (!Begin(frame, InputTag(event.kind), kPointerPayload)) return;
    if (IsPointer(event.kind)) {
        const auto source = static_cast<uint8_t>(event.pointer.source);
        Put(&source, 1);
        PutVarint(ZigZag(event.pointer.device));
        PutVarint(ZigZag(event.pointer.finger));
        Put(&event.position.x, sizeof(float));
        Put(&event.position.y, sizeof(float));
    } else if (IsKey(event.kind)) {
        const auto key = static_cast<uint16_t>(event.key);
        Put(&key, sizeof(key));
    } else if (IsButton(event.kind)) {
        const auto button = static_cast<uint8_t>(event.button);
        Put(&button, 1);
    } else if (IsPadButton(event.kind)) {
        const auto button = static_cast<uint8_t>(event.button);
        Put(&button, 1);
    } else if (IsPadAxis(event.kind)) {
        const auto axis = static_cast<uint8_t>(event.button);
        Put(&axis, 1);
        Put(&event.value, sizeof(float));
    }
}

void RecordingWriter::Pause(int64_t frame, bool paused) { Begin(frame, paused ? kTagPause : kTagResume, 0); }

// The payload goes in only if Begin wrote the tag; bytes without one would be read as the start of
// another record.
void RecordingWriter::FrameTime(int64_t frame, double seconds) {
    if (Begin(frame, kTagFrameTime, sizeof(seconds))) Put(&seconds, sizeof(seconds));
}

void RecordingWriter::Checkpoint(int64_t frame, uint64_t checksum) {
    if (Begin(frame, kTagCheckpoint, sizeof(checksum))) Put(&checksum, sizeof(checksum));
}

void RecordingWriter::Add(const RecordedItem& item) {
    switch (item.kind) {
        case RecordedItem::Kind::Input: Input(item.frame, item.event); break;
        case RecordedItem::Kind::Pause: Pause(item.frame, true); break;
        case RecordedItem::Kind::Resume: Pause(item.frame, false); break;
        case RecordedItem::Kind::FrameTime: FrameTime(item.frame, item.frameTime); break;
        case RecordedItem::Kind::Checkpoint: Checkpoint(item.frame, item.checksum); break;
    }
}

// Changes nothing in the writer, so it can be called during a run and again later. The file's
// order is magic, header size, header, body size, body, completeness flag, frame count, figures,
// hash. The header is built apart because its size has to stand before it.
bool RecordingWriter::WriteFile(const std::string& path, int64_t frames, const RecordedFigures& figures,
                                std::string& error) const {
    std::string header;
    AppendString(header, header_.version, false);
    AppendFixed(header, header_.seed);
    AppendFixed(header, header_.dataHash);
    AppendFixed<uint32_t>(header, static_cast<uint32_t>(header_.store.size()));
    for (const RecordedPref& value : header_.store) {
        header.push_back(static_cast<char>(value.type));
        AppendString(header, value.key, false);
        switch (value.type) {
            case RecordedPref::Type::Int: AppendFixed(header, value.integer); break;
            case RecordedPref::Type::Float: AppendFixed(header, value.real); break;
            case RecordedPref::Type::String: AppendString(header, value.text, true); break;
        }
    }
    std::string head(kMagic, sizeof(kMagic));
    AppendFixed<uint32_t>(head, static_cast<uint32_t>(header.size()));
    head += header;
    AppendFixed<uint32_t>(head, static_cast<uint32_t>(used_));
    std::string tail;
    tail.push_back(full_ ? 0 : 1);
    const int64_t covered = full_ ? std::min(frames, fullAt_ - 1) : frames;
    AppendVarint(tail, static_cast<uint64_t>(std::max<int64_t>(covered, 0)));
    // The number of figures is not stored, so writer and reader have to agree on
    // RecordedFigures::kCount.
    for (const int64_t value : figures.values) AppendVarint(tail, ZigZag(value));
    const auto asBytes = [](const std::string& text) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    // The pieces are hashed in file order, each carrying on from the one before, and the hash is
    // appended last. It thus covers all bytes before itself, which ParseRecording hashes in one
    // pass.
    uint64_t hash = Fnv1a(asBytes(head));
    hash = Fnv1a(std::span<const uint8_t>(body_.data(), used_), hash);
    hash = Fnv1a(asBytes(tail), hash);
    AppendFixed(tail, hash);

    // Written beside and renamed over, so a reader never sees half a recording.
    const std::string partial = path + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        error = fmt::format("cannot write the recording {}: {}", path, std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
                         std::fwrite(body_.data(), 1, used_, file) == used_ &&
                         std::fwrite(tail.data(), 1, tail.size(), file) == tail.size();
    const bool closed = std::fclose(file) == 0;
    // The rename is reached only when all bytes were written and the file closed, since closing
    // may still flush. On failure the side file is removed and a recording already at path stays
    // as it was.
    if (!written || !closed || std::rename(partial.c_str(), path.c_str()) != 0) {
        error = fmt::format("cannot write the recording {}: {}", path, std::strerror(errno));
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

// Fills out as it goes, so out is to be used only on true. Most messages lack a subject, and
// ReadRecordingFile puts the path in front of them.
bool ParseRecording(std::span<const uint8_t> bytes, Recording& out, std::string& error) {
    if (bytes.size() > RecordingWriter::kMaxFileBytes) {
        error = fmt::format("is larger than the {} MiB a recording may hold", RecordingWriter::kMaxFileBytes >> 20);
        return false;
    }
    if (bytes.size() < sizeof(kMagic) || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        error = bytes.size() >= 7 && std::memcmp(bytes.data(), kMagic, 7) == 0
                    ? "is a recording of another format version"
                    : "is not a recording (it does not start as one)";
        return false;
    }
    constexpr size_t kHashBytes = sizeof(uint64_t);
    // Asks for at least 16 bytes, magic and hash, so that the end computed below does not fall
    // inside the magic.
    if (bytes.size() < sizeof(kMagic) + kHashBytes) {
        error = "truncated: it ends inside its first bytes";
        return false;
    }
    const size_t end = bytes.size() - kHashBytes;
    Cursor in(bytes, end);
    in.Skip(sizeof(kMagic));
    uint32_t headerBytes = 0;
    if (!in.Fixed(headerBytes, "the header's size")) {
        error = in.error();
        return false;
    }
    if (headerBytes > in.left()) {
        error = fmt::format("truncated: its header of {} bytes is longer than the {} bytes left", headerBytes, in.left());
        return false;
    }
    // Narrowed to the header, so a wrong length inside it fails there and cannot run on into the
    // body.
    in.SetEnd(in.at() + headerBytes);
    if (!ReadHeader(in, out.header) || in.left() != 0) {
        error = in.failed() ? in.error() : "damaged: its header holds more than it says";
        return false;
    }
    in.SetEnd(end);
    uint32_t bodyBytes = 0;
    if (!in.Fixed(bodyBytes, "the body's size")) {
        error = in.error();
        return false;
    }
    if (bodyBytes > in.left()) {
        error = fmt::format("truncated: its body of {} bytes is longer than the {} bytes left", bodyBytes, in.left());
        return false;
    }
    in.SetEnd(in.at() + bodyBytes);
    if (!ReadBody(in, out.items)) {
        error = in.error();
        return false;
    }
    in.SetEnd(end);
    Cursor& trailer = in;
    uint8_t complete = 0;
    uint64_t frames = 0;
    if (!trailer.Fixed(complete, "the trailer") || !trailer.Varint(frames, "the frame count")) {
        error = trailer.error();
        return false;
    }
    for (int64_t& value : out.figures.values) {
        uint64_t encoded = 0;
        if (!trailer.Varint(encoded, "a figure")) {
            error = trailer.error();
            return false;
        }
        value = UnZigZag(encoded);
    }
    if (trailer.left() != 0) {
        error = fmt::format("damaged: {} bytes after its trailer", trailer.left());
        return false;
    }
    if (complete > 1 || frames > static_cast<uint64_t>(kMaxFrames)) {
        error = "damaged: its trailer makes no sense";
        return false;
    }
    out.complete = complete == 1;
    out.frames = static_cast<int64_t>(frames);
    // Frames never decrease within items, so the last one is the highest and the only one that
    // needs comparing.
    if (!out.items.empty() && out.items.back().frame > out.frames) {
        error = fmt::format("damaged: a record of frame {} after its last frame {}", out.items.back().frame, out.frames);
        return false;
    }
    // The hash is compared last, so damage that breaks the structure is reported with its place,
    // and this catches the changes that still parse.
    uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + end, sizeof(stored));
    if (stored != Fnv1a(bytes.subspan(0, end))) {
        error = "damaged: its contents do not match its checksum";
        return false;
    }
    return true;
}

// Kind and size are checked before the file is opened: opening a FIFO could block, and the size
// decides how much is allocated below. status follows links, so a link to a regular file is read.
bool ReadRecordingFile(const std::string& path, Recording& out, std::string& error) {
    std::error_code code;
    const auto status = std::filesystem::status(path, code);
    if (code || !std::filesystem::exists(status)) {
        error = path + ": no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = path + ": is not a regular file";
        return false;
    }
    const auto size = std::filesystem::file_size(path, code);
    if (code || size > RecordingWriter::kMaxFileBytes) {
        error = fmt::format("{}: is larger than the {} MiB a recording may hold", path, RecordingWriter::kMaxFileBytes >> 20);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = fmt::format("{}: cannot be read: {}", path, std::strerror(errno));
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A file that shrank since its size was taken gives a short read and is refused. An empty one
    // passes here with zero bytes and is refused by ParseRecording.
    const bool read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!read) {
        error = path + ": cannot be read whole";
        return false;
    }
    if (!ParseRecording(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace brakmoor
