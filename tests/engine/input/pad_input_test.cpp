// A game controller's events through the input system's frame rules: the sticks' dead
// zone, one focus step per D-pad press or flick of the stick, buttons that change once a
// frame, an unplug that releases everything, and the same pad state again when the
// applied events are recorded and queued back.

#include "engine/input/input.h"
#include "engine/input/input_recording.h"
#include "engine/input/input_system.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

// The button field carries the axis number in an axis event. The defaults serve events that need
// neither, such as plugging in.
InputEvent PadEvent(InputEvent::Kind kind, int button = 0, float value = 0) {
    InputEvent event;
    event.kind = kind;
    event.button = button;
    event.value = value;
    return event;
}
InputEvent Plug() { return PadEvent(InputEvent::Kind::PadAdded); }
InputEvent Unplug() { return PadEvent(InputEvent::Kind::PadRemoved); }
InputEvent Down(PadButton button) { return PadEvent(InputEvent::Kind::PadButtonDown, static_cast<int>(button)); }
InputEvent Up(PadButton button) { return PadEvent(InputEvent::Kind::PadButtonUp, static_cast<int>(button)); }
// The value is the raw position, before any dead zone; what the game sees after it is read through
// Input.
InputEvent Axis(PadAxis axis, float value) {
    return PadEvent(InputEvent::Kind::PadAxisMotion, static_cast<int>(axis), value);
}

// Only puts the events in line. They take effect in the next game.Step(), and those the frame
// rules hold back in a later one.
void Queue(std::initializer_list<InputEvent> events) {
    for (const InputEvent& event : events) InputSystem::Instance().Queue(event);
}

// The raw position of both axes and the tilt the game should read, given as pairs because the dead
// zone works on the stick's length and not on each axis alone.
struct StickCase {
    const char* name;
    Vector2 raw;
    Vector2 expected;
};

class PadStickDeadZone : public testing::TestWithParam<StickCase> {};

TEST_P(PadStickDeadZone, GivesThisTilt) {
    GameHarness game;
    // Both axis events are taken in the same frame, so one step is enough for the stick to have
    // its full position.
    Queue({Plug(), Axis(PadAxis::LeftX, GetParam().raw.x), Axis(PadAxis::LeftY, GetParam().raw.y)});
    game.Step();
    const Vector2 tilt = Input::padStick(PadStick::Left);
    EXPECT_NEAR(tilt.x, GetParam().expected.x, 1e-4f);
    EXPECT_NEAR(tilt.y, GetParam().expected.y, 1e-4f);
    EXPECT_EQ(Input::padStick(PadStick::Right), Vector2(0.0f)) << "the other stick stays";
}

// Taken from the engine's own constant, so the cases at and past the edge stay right when the dead
// zone is changed.
constexpr float kEdge = PadInput::kStickDeadZone;

// Past the edge e, the tilt is (raw - e) / (1 - e), so it grows from 0 without a jump. Halfway,
// raw is (1 + e) / 2, which leaves (1 - e) / 2 over (1 - e), that is 0.5. The drift case has
// length 0.21, so it needs a dead zone at least that large.
INSTANTIATE_TEST_SUITE_P(
    Tilts, PadStickDeadZone,
    testing::Values(StickCase{"at_rest", {0, 0}, {0, 0}},
                    StickCase{"drift_inside_the_zone", {0.15f, -0.15f}, {0, 0}},
                    StickCase{"on_the_edge", {kEdge, 0}, {0, 0}},
                    StickCase{"halfway_past_the_edge", {0, (1 + kEdge) / 2}, {0, 0.5f}},
                    StickCase{"full_right", {1, 0}, {1, 0}},
                    StickCase{"full_down", {0, -1}, {0, -1}},
                    // Radial: a diagonal keeps its direction and is never longer than the rim.
                    StickCase{"full_diagonal", {1, 1}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
                    StickCase{"beyond_the_range", {3, 0}, {1, 0}}),
    [](const testing::TestParamInfo<StickCase>& param) { return std::string(param.param.name); });

TEST(PadInput, TriggersHaveASmallDeadZoneAndReachOne) {
    GameHarness game;
    Queue({Plug(), Axis(PadAxis::RightTrigger, 0.1f)});
    game.Step();
    EXPECT_EQ(Input::padTrigger(PadAxis::RightTrigger), 0.0f);
    // No second plug event: the pad stays connected from one frame to the next.
    Queue({Axis(PadAxis::RightTrigger, 1.0f)});
    game.Step();
    EXPECT_FLOAT_EQ(Input::padTrigger(PadAxis::RightTrigger), 1.0f);
    EXPECT_EQ(Input::padTrigger(PadAxis::LeftTrigger), 0.0f);
}

TEST(PadInput, AButtonChangesOnceAFrameSoAQuickTapIsNeverLost) {
    GameHarness game;
    // Press and release are queued together. The press is taken in the first frame and the release
    // waits for the second, so a game that looks once a frame still sees the tap.
    Queue({Plug(), Down(PadButton::A), Up(PadButton::A)});
    game.Step();
    EXPECT_TRUE(Input::padConnected());
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    game.Step();
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
    EXPECT_TRUE(InputSystem::Instance().pad().buttonUp(PadButton::A));
    game.Step();
    // The release, like the press, is reported for one frame only.
    EXPECT_FALSE(InputSystem::Instance().pad().buttonUp(PadButton::A));
}

// The button is still held in the second frame, so the back key must follow the press itself and
// not the held state; otherwise one press would go back several times.
TEST(PadInput, BIsTheBackKey) {
    GameHarness game;
    Queue({Plug(), Down(PadButton::B)});
    game.Step();
    EXPECT_TRUE(Input::backPressed());
    game.Step();
    EXPECT_FALSE(Input::backPressed()) << "once per press";
}

// Frame by frame: the left stick's x, the D-pad, and the steps each frame gives.
TEST(PadInput, TheDPadStepsOnEachPressAndTheStickOncePerFlick) {
    GameHarness game;
    const PadInput& pad = InputSystem::Instance().pad();
    // What is queued before a frame, and which steps that frame must give. Up is not listed, as no
    // frame here may step up.
    struct Frame {
        std::vector<InputEvent> events;
        bool right, left, down;
    };
    // Two lines keep a shaky stick from stepping twice: a step comes on passing the press line,
    // between 0.5 and 0.7, and the next needs the stick back inside the release line, between 0.2
    // and 0.45. So 0.7, 0.45, 0.7 is one step. The D-pad steps anew on each press.
    const std::vector<Frame> frames{
        {{Plug(), Axis(PadAxis::LeftX, 0.5f)}, false, false, false},  // not yet a flick
        {{Axis(PadAxis::LeftX, 0.7f)}, true, false, false},           // past the press line
        {{Axis(PadAxis::LeftX, 1.0f)}, false, false, false},          // held: no repeat
        {{Axis(PadAxis::LeftX, 0.45f)}, false, false, false},         // not back inside the release line
        {{Axis(PadAxis::LeftX, 0.7f)}, false, false, false},          // so no second step
        {{Axis(PadAxis::LeftX, 0.2f)}, false, false, false},          // back
        {{Axis(PadAxis::LeftX, -0.9f)}, false, true, false},          // a flick the other way
        {{Axis(PadAxis::LeftX, 0.0f), Down(PadButton::DPadDown)}, false, false, true},
        {{Up(PadButton::DPadDown)}, false, false, false},
        {{Down(PadButton::DPadDown)}, false, false, true},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        for (const InputEvent& event : frames[i].events) InputSystem::Instance().Queue(event);
        game.Step();
        EXPECT_EQ(pad.step(PadDirection::Right), frames[i].right) << "frame " << i;
        EXPECT_EQ(pad.step(PadDirection::Left), frames[i].left) << "frame " << i;
        EXPECT_EQ(pad.step(PadDirection::Down), frames[i].down) << "frame " << i;
        EXPECT_FALSE(pad.step(PadDirection::Up)) << "frame " << i;
    }
}

TEST(PadInput, WhileTheGamePlaysWithThePadItsStickAndAStepNoFocus) {
    GameHarness game;
    const PadInput& pad = InputSystem::Instance().pad();
    // From here on the pad belongs to the game: the menus no longer get A or the stick, while the
    // D-pad goes on stepping.
    Input::SetPadAims(true);
    Queue({Plug(), Axis(PadAxis::LeftY, 1.0f), Down(PadButton::A), Down(PadButton::DPadUp)});
    game.Step();
    // Two views of the same press: pressDown is what the menus ask and stays false,
    // GetPadButtonDown is what the game asks and is true.
    EXPECT_FALSE(pad.pressDown()) << "A fires";
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
    EXPECT_TRUE(pad.step(PadDirection::Up)) << "the D-pad is the menus' still";
    EXPECT_GT(Input::padStick(PadStick::Left).y, 0.9f) << "the stick aims";
    // Handing the pad back to the menus does not step for the flick still held.
    Input::SetPadAims(false);
    // No axis event here, so the stick is still fully up while the D-pad is let go. A step up in
    // this frame could only come from that old flick.
    Queue({Up(PadButton::A), Up(PadButton::DPadUp)});
    game.Step();
    EXPECT_FALSE(pad.step(PadDirection::Up));
    // A press made after the pad was handed back counts for the menus again.
    Queue({Down(PadButton::A)});
    game.Step();
    EXPECT_TRUE(pad.pressDown());
}

TEST(PadInput, UnpluggingReleasesWhatWasHeldAndSaysSoForOneFrame) {
    GameHarness game;
    // One of each thing that can be held, a button, a stick and a trigger, so the unplug below has
    // all three to release.
    Queue({Plug(), Down(PadButton::RightShoulder), Axis(PadAxis::LeftX, 1.0f), Axis(PadAxis::RightTrigger, 1.0f)});
    game.Step();
    // Unplugged in the frame a button went down: the unplug waits a frame, as a key would.
    Queue({Down(PadButton::X), Unplug()});
    game.Step();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::X));
    EXPECT_FALSE(Input::padUnplugged());
    // Now the unplug is taken. Nothing sent a release for X or the shoulder button, nor a zero for
    // the axes; the system has to clear them itself, or they would stay held for good.
    game.Step();
    EXPECT_TRUE(Input::padUnplugged());
    EXPECT_FALSE(Input::padConnected());
    EXPECT_FALSE(Input::GetPadButton(PadButton::RightShoulder));
    EXPECT_FALSE(Input::GetPadButton(PadButton::X));
    EXPECT_EQ(Input::padStick(PadStick::Left), Vector2(0.0f));
    EXPECT_EQ(Input::padTrigger(PadAxis::RightTrigger), 0.0f);
    game.Step();
    EXPECT_FALSE(Input::padUnplugged());
}

// Connections are counted: after two plugs one unplug leaves the pad connected, and an unplug
// beyond the last must not take the count below zero.
TEST(PadInput, TwoPadsActAsOneAndTheLastUnplugLeavesNoneConnected) {
    GameHarness game;
    Queue({Plug(), Plug()});
    game.Step();
    Queue({Unplug()});
    game.Step();
    // The unplug is announced although another pad is still there, so a game can react to it
    // without asking how many are left.
    EXPECT_TRUE(Input::padUnplugged());
    EXPECT_TRUE(Input::padConnected());
    Queue({Unplug(), Unplug()});  // a stray second one counts for nothing
    // Two frames, so that both unplugs are taken even if the second has to wait for the next
    // frame.
    game.Step(2);
    EXPECT_FALSE(Input::padConnected());
}

TEST(PadInput, FocusLossReleasesThePad) {
    GameHarness game;
    Queue({Plug(), Down(PadButton::A), Axis(PadAxis::LeftX, 1.0f)});
    game.Step();
    // The event that cancels the pointers also clears the pad. The release of a button that goes
    // up while the game has no focus may never arrive.
    Queue({PadEvent(InputEvent::Kind::CancelAllPointers)});
    game.Step();
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
    EXPECT_EQ(Input::padStick(PadStick::Left), Vector2(0.0f));
    EXPECT_TRUE(Input::padConnected()) << "still plugged in";
}

TEST(PadInput, NonsenseEventsChangeNothing) {
    GameHarness game;
    // A pad is plugged in first, so the rest is turned down for its numbers and not for want of a
    // pad. Used unchecked as an index, 99 or -1 would reach outside the button or axis state, and
    // a NaN would spread through the stick's arithmetic.
    Queue({Plug(), PadEvent(InputEvent::Kind::PadButtonDown, 99), PadEvent(InputEvent::Kind::PadAxisMotion, -1, 1),
           Axis(PadAxis::LeftX, std::nanf(""))});
    game.Step();
    EXPECT_FALSE(InputSystem::Instance().pad().anyButtonDown());
    EXPECT_EQ(Input::padStick(PadStick::Left), Vector2(0.0f));
}

// What the input system applied, written to a recording, read back and queued at the
// same frames in a fresh engine gives the same pad frame by frame.
class Collect final : public InputEventObserver {
public:
    // Told when an event is applied, not when it is queued. An event held back a frame is thus
    // recorded in the frame where it took effect, which is where the replay must queue it.
    void OnInputApplied(const InputEvent& event) override { writer.Input(frame, event); }
    RecordingWriter writer{RecordingHeader{}, 4096};
    // Set by the test before each step; the observer is not told the frame number.
    int64_t frame = 0;
};

// Puts the pad's state into one string, so two runs compare frame by frame and a difference is
// readable. It covers the connection, the buttons, the left stick and the right trigger; numbers
// have six decimals, so a smaller difference is not seen.
std::string PadFrame() {
    const PadInput& pad = InputSystem::Instance().pad();
    std::string text = pad.connected() ? "in " : "out ";
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
        if (pad.button(static_cast<PadButton>(b))) text += std::to_string(b) + " ";
    }
    const Vector2 stick = pad.stick(PadStick::Left);
    return text + std::to_string(stick.x) + "," + std::to_string(stick.y) + " " +
           std::to_string(pad.trigger(PadAxis::RightTrigger)) + (pad.unplugged() ? " unplugged" : "");
}

// The empty fourth frame shows that a frame without records still has to be stepped, or the unplug
// would come too early in the replay.
TEST(PadInput, RecordedPadEventsReplayToTheSamePad) {
    const std::vector<std::vector<InputEvent>> script{
        {Plug(), Axis(PadAxis::LeftX, 0.8f), Axis(PadAxis::LeftY, -0.3f)},
        {Down(PadButton::A), Axis(PadAxis::RightTrigger, 0.75f)},
        {Up(PadButton::A), Down(PadButton::Start)},
        {},
        {Unplug()},
    };
    std::vector<std::string> live;
    Collect collect;
    {
        // This engine lives only to the end of the block, so it is gone before the second one is
        // made and the replay cannot lean on its state.
        GameHarness game;
        InputSystem::Instance().SetObserver(&collect);
        for (const auto& events : script) {
            for (const InputEvent& event : events) InputSystem::Instance().Queue(event);
            // Counted up before the step, so the events of the first step are recorded as frame 1,
            // where the replay loop also starts.
            ++collect.frame;
            game.Step();
            live.push_back(PadFrame());
        }
        // Ends the recording before the engine goes, so nothing after the last scripted frame
        // reaches the writer.
        InputSystem::Instance().SetObserver(nullptr);
    }
    TempData folder;
    const std::string path = folder.root() + "/pad.brec";
    std::string error;
    ASSERT_TRUE(collect.writer.WriteFile(path, collect.frame, {}, error)) << error;
    Recording recording;
    ASSERT_TRUE(ReadRecordingFile(path, recording, error)) << error;

    GameHarness game;
    size_t next = 0;
    for (int64_t frame = 1; frame <= collect.frame; ++frame) {
        // Items come in frame order, so one index moves through them once and each frame takes
        // just its own. An item with a frame below the current one would stop the index there for
        // good.
        for (; next < recording.items.size() && recording.items[next].frame == frame; ++next) {
            InputSystem::Instance().Queue(recording.items[next].event);
        }
        game.Step();
        // Frames count from 1 and the list from 0, hence the minus one. Each frame is compared, so
        // a replay that goes astray shows where it began and not only that it ended differently.
        EXPECT_EQ(PadFrame(), live[static_cast<size_t>(frame - 1)]) << "frame " << frame;
    }
}

}  // namespace
}  // namespace brakmoor
