// A recording written and read back holds what went in, and the reader refuses, with a
// reason, every file that is not a whole recording: cut short anywhere, a byte changed,
// too large, another format, nonsense in a record.

#include "engine/input/input_recording.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

// One stored value of each type. The string has 30 digits, too many for a 64-bit integer, so it
// survives only if kept as text; the hash needs more than 32 bits, so a shortened one would show.
RecordingHeader Header() {
    RecordingHeader header;
    header.version = "1.2.3";
    header.seed = 77;
    header.dataHash = 0x1234567890abcdefull;
    header.store.push_back({RecordedPref::Type::Int, "level", 3, 0, ""});
    header.store.push_back({RecordedPref::Type::Float, "boss", 0, 0.25f, ""});
    header.store.push_back({RecordedPref::Type::String, "coins", 0, 0, "123456789012345678901234567890"});
    return header;
}

// The negative number in the pointer key shows whether the sign survives writing and reading.
InputEvent Pointer(InputEvent::Kind kind, float x, float y) {
    InputEvent event;
    event.kind = kind;
    event.pointer = {PointerSource::Script, -3, 7};
    event.position = {x, y};
    return event;
}

// Binary mode keeps the bytes as they are on platforms that translate line ends. A file that
// cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RecordingFile : public testing::Test {
protected:
    // Records go in with frame numbers that never fall. Frames 3 and 450 get two records each, so
    // the order inside one frame is tested as well as the order of frames.
    void SetUp() override {
        RecordingWriter writer(Header(), 4096);
        writer.FrameTime(1, 1.0 / 45.0);
        writer.Input(3, Pointer(InputEvent::Kind::PointerDown, 100.5f, 200.25f));
        writer.Input(3, Pointer(InputEvent::Kind::PointerMove, 101, 202));
        InputEvent key;
        key.kind = InputEvent::Kind::KeyDown;
        key.key = KeyCode::Space;
        writer.Input(9, key);
        writer.Pause(450, true);
        writer.Checkpoint(450, 0xfeedfacecafebeefull);
        writer.Pause(451, false);
        writer.Input(500, Pointer(InputEvent::Kind::PointerUp, 1, 2));
        figures.values = {600, 13333333, 1, 2, 0, 400, 175, 425, 3, 1};
        std::string error;
        // The run ends at frame 600, well after the last record at 500, so the frame count must be
        // stored by itself and cannot be taken from the last record.
        ASSERT_TRUE(writer.WriteFile(path, 600, figures, error)) << error;
        bytes = ReadBytes(path);
    }
    // For tests that care only about the refusal: each call parses into a new Recording, so
    // nothing is left over from the file before.
    bool Parse(const std::vector<uint8_t>& file, std::string& error) {
        Recording recording;
        return ParseRecording(file, recording, error);
    }

    TempData folder;
    // Members are initialised in the order they are declared, so folder must stay above path,
    // whose value is built from it.
    std::string path = folder.root() + "/run.brec";
    RecordedFigures figures;
    std::vector<uint8_t> bytes;
};

TEST_F(RecordingFile, ReadsBackWhatWasWritten) {
    Recording recording;
    std::string error;
    ASSERT_TRUE(ReadRecordingFile(path, recording, error)) << error;
    EXPECT_EQ(recording.header.version, "1.2.3");
    EXPECT_EQ(recording.header.seed, 77u);
    EXPECT_EQ(recording.header.dataHash, 0x1234567890abcdefull);
    // Asserted, as the lines below index the list; going on with a shorter one would read past its
    // end. The item count further down is asserted for the same reason.
    ASSERT_EQ(recording.header.store.size(), 3u);
    EXPECT_EQ(recording.header.store[0].integer, 3);
    EXPECT_EQ(recording.header.store[1].real, 0.25f);
    EXPECT_EQ(recording.header.store[2].text, "123456789012345678901234567890");
    EXPECT_TRUE(recording.complete);
    EXPECT_EQ(recording.frames, 600);
    EXPECT_EQ(recording.figures, figures);
    ASSERT_EQ(recording.items.size(), 8u);
    using Kind = RecordedItem::Kind;
    // Pause(450, true) and Pause(451, false) go through one writer method but read back as two
    // kinds, Pause and Resume.
    const std::vector<std::pair<int64_t, Kind>> expected{{1, Kind::FrameTime}, {3, Kind::Input},   {3, Kind::Input},
                                                         {9, Kind::Input},     {450, Kind::Pause}, {450, Kind::Checkpoint},
                                                         {451, Kind::Resume},  {500, Kind::Input}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recording.items[i].frame, expected[i].first) << i;
        EXPECT_EQ(recording.items[i].kind, expected[i].second) << i;
    }
    // Exact equality is meant: 1/45 has no exact binary form, so a time stored as a float or
    // rounded on the way would differ.
    EXPECT_EQ(recording.items[0].frameTime, 1.0 / 45.0);
    const InputEvent& down = recording.items[1].event;
    EXPECT_EQ(down.kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(down.pointer, (PointerKey{PointerSource::Script, -3, 7}));
    EXPECT_EQ(down.position, Vector2(100.5f, 200.25f));
    EXPECT_EQ(recording.items[3].event.key, KeyCode::Space);
    EXPECT_EQ(recording.items[5].checksum, 0xfeedfacecafebeefull);
}

// Tries each length from 0 to one byte short of the whole. Some cuts may fall exactly between two
// records, where what is left looks well formed, and those must be refused too. The full length is
// left out because it is valid.
TEST_F(RecordingFile, CutShortAtAnyByteIsRefused) {
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::string error;
        EXPECT_FALSE(Parse({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)}, error)) << size;
        EXPECT_FALSE(error.empty()) << size;
    }
}

TEST_F(RecordingFile, AnyChangedByteIsRefused) {
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::vector<uint8_t> changed = bytes;
        // Flipping one bit makes sure the byte differs whatever it was. The copy above is made
        // anew each time, so exactly one byte is wrong in each try.
        changed[at] ^= 0x20;
        std::string error;
        EXPECT_FALSE(Parse(changed, error)) << at;
        EXPECT_FALSE(error.empty()) << at;
    }
}

// A whole file given as bytes, and a part of the message it must be refused with. The name may
// hold spaces; the name function below replaces them.
struct Refusal {
    const char* name;
    std::vector<uint8_t> file;
    const char* says;
};

class RecordingRefusals : public testing::TestWithParam<Refusal> {};

// Goes through ParseRecording, so no file is written and the bytes can be anything.
TEST_P(RecordingRefusals, SayWhy) {
    Recording recording;
    std::string error;
    EXPECT_FALSE(ParseRecording(GetParam().file, recording, error));
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// Copies by length, so zero bytes inside the string are kept.
std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// The version byte is a separate char because a hex escape inside the literal would take the
// digits after it as its own. The length 4 keeps the zero bytes, which would otherwise end the
// string. The oversized file is all zeros and yet must be refused as too large, so size is judged
// before content.
INSTANTIATE_TEST_SUITE_P(
    Files, RecordingRefusals,
    testing::Values(Refusal{"empty", {}, "is not a recording"},
                    Refusal{"text", Text("{\"seed\": 1}\n"), "is not a recording"},
                    Refusal{"other format", Text(std::string("BRAKREC") + '\x02' + "12345678"), "another format version"},
                    Refusal{"magic alone", Text(std::string("BRAKREC") + '\x01'), "truncated"},
                    Refusal{"header past the end",
                            Text(std::string("BRAKREC") + '\x01' + std::string("\xff\xff\x00\x00", 4) + "12345678"),
                            "truncated"},
                    Refusal{"oversized", std::vector<uint8_t>(RecordingWriter::kMaxFileBytes + 1, 0), "larger than"}),
    [](const testing::TestParamInfo<Refusal>& param) {
        // GoogleTest allows only letters, digits and underscores in a test name, so "other format"
        // becomes "other_format".
        std::string name = param.param.name;
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        return name;
    });

// The loop ends with the first record that did not fit, so frame is then one past the last good
// frame. If three records fit, frame stops at 4 and the file must hold 3 frames and 3 items.
TEST(RecordingWriter, AFullBufferKeepsWhatFitsAndMarksTheRecordingIncomplete) {
    TempData folder;
    RecordingWriter writer(Header(), 64);
    int64_t frame = 0;
    while (!writer.full()) writer.Input(++frame, Pointer(InputEvent::Kind::PointerMove, 1, 2));
    writer.Input(frame + 1, Pointer(InputEvent::Kind::PointerMove, 1, 2));  // taken no more
    const size_t used = writer.bodyBytes();
    EXPECT_LE(used, 64u);
    std::string error;
    // A full buffer does not make writing fail. The file is valid and says it is incomplete, and
    // the end given here, 100 frames on, must not be taken as the frame count.
    ASSERT_TRUE(writer.WriteFile(folder.root() + "/full.brec", frame + 100, {}, error)) << error;
    Recording recording;
    ASSERT_TRUE(ReadRecordingFile(folder.root() + "/full.brec", recording, error)) << error;
    EXPECT_FALSE(recording.complete);
    EXPECT_EQ(recording.frames, frame - 1) << "only the frames whose every record fitted";
    EXPECT_EQ(recording.items.size(), static_cast<size_t>(frame - 1));
}

// For an axis event the button field holds the axis number and value its position; for a button
// event value stays 0.
InputEvent Pad(InputEvent::Kind kind, int button, float value = 0) {
    InputEvent event;
    event.kind = kind;
    event.button = button;
    event.value = value;
    return event;
}

// One record of each controller event kind, in frames 1 to 5, so that a kind whose fields are not
// written or read alike shows up.
TEST(RecordingPad, ControllerRecordsReadBack) {
    TempData folder;
    RecordingWriter writer(Header(), 4096);
    const std::vector<InputEvent> events{Pad(InputEvent::Kind::PadAdded, 0),
                                         Pad(InputEvent::Kind::PadButtonDown, static_cast<int>(PadButton::Start)),
                                         Pad(InputEvent::Kind::PadAxisMotion, static_cast<int>(PadAxis::LeftY), -0.625f),
                                         Pad(InputEvent::Kind::PadButtonUp, static_cast<int>(PadButton::DPadRight)),
                                         Pad(InputEvent::Kind::PadRemoved, 0)};
    for (size_t i = 0; i < events.size(); ++i) writer.Input(static_cast<int64_t>(i + 1), events[i]);
    std::string error;
    ASSERT_TRUE(writer.WriteFile(folder.root() + "/pad.brec", 10, {}, error)) << error;
    Recording recording;
    ASSERT_TRUE(ReadRecordingFile(folder.root() + "/pad.brec", recording, error)) << error;
    ASSERT_EQ(recording.items.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& read = recording.items[i].event;
        EXPECT_EQ(recording.items[i].frame, static_cast<int64_t>(i + 1)) << i;
        EXPECT_EQ(read.kind, events[i].kind) << i;
        // Plugging in and out concern no button, so those two kinds must read back with button 0.
        EXPECT_EQ(read.button, events[i].kind == InputEvent::Kind::PadAdded || events[i].kind == InputEvent::Kind::PadRemoved
                                   ? 0
                                   : events[i].button)
            << i;
        EXPECT_EQ(read.value, events[i].value) << i;
    }
}

struct PadRefusal {
    const char* name;
    InputEvent event;
    const char* says;
};

// These records are well formed but hold impossible values. The writer takes them as they come, so
// WriteFile must succeed, and it is the reader that refuses them.
class RecordingPadRefusals : public testing::TestWithParam<PadRefusal> {};

TEST_P(RecordingPadRefusals, SayWhy) {
    TempData folder;
    RecordingWriter writer(Header(), 256);
    writer.Input(1, GetParam().event);
    std::string error;
    ASSERT_TRUE(writer.WriteFile(folder.root() + "/bad.brec", 2, {}, error)) << error;
    Recording recording;
    EXPECT_FALSE(ReadRecordingFile(folder.root() + "/bad.brec", recording, error));
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// The last two cases use an axis number the reader accepts, so only the value is wrong. A NaN
// makes every ordered comparison false: a test for "below -1 or above 1" alone would let it
// through.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordingPadRefusals,
    testing::Values(PadRefusal{"unknown_button", Pad(InputEvent::Kind::PadButtonDown, 40), "unknown pad button 40"},
                    PadRefusal{"unknown_axis", Pad(InputEvent::Kind::PadAxisMotion, 9, 0.5f), "unknown pad axis 9"},
                    PadRefusal{"axis_past_its_range", Pad(InputEvent::Kind::PadAxisMotion, 0, 1.5f), "outside -1..1"},
                    PadRefusal{"axis_not_a_number", Pad(InputEvent::Kind::PadAxisMotion, 0, std::nanf("")),
                               "outside -1..1"}),
    [](const testing::TestParamInfo<PadRefusal>& param) { return std::string(param.param.name); });

// A missing file and a folder must give different reasons. The same error string is used for both
// reads, so the second has to replace or extend the first.
TEST(RecordingFileRead, RefusesWhatIsNoFile) {
    TempData folder;
    Recording recording;
    std::string error;
    EXPECT_FALSE(ReadRecordingFile(folder.root() + "/none.brec", recording, error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
    EXPECT_FALSE(ReadRecordingFile(folder.root(), recording, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

}  // namespace
}  // namespace brakmoor
