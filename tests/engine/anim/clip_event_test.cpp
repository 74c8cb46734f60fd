// Animation events through the real engine at short, long and very long frames: each
// event fires once per crossing of its time, loops included, and never for a state that
// was left before its time.

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "tests/engine/anim/event_recorder.h"
#include "tests/engine/anim/inline_anim_data.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace brakmoor {
namespace {

// Plays the same graph at three frame lengths, from 1/45 of a second to a full second, and
// compares the recorder's counts with counts worked out from the time played. Loop runs from the
// start, and the triggers reach the other states through any-state transitions, so a test can jump
// from wherever it is. A long frame can hold several events, or even several loops, and the
// results must not depend on how the time was cut up. The last test stands apart and checks event
// arguments.
const char* kController = R"({
  "parameters": [ { "name": "ToOnce", "type": "trigger" }, { "name": "ToLong", "type": "trigger" },
                  { "name": "ToLoop", "type": "trigger" } ],
  "layers": [ { "name": "Base", "defaultState": "Loop",
    "anyState": [ { "to": "Once", "when": [ { "parameter": "ToOnce" } ] },
                  { "to": "Long", "when": [ { "parameter": "ToLong" } ] },
                  { "to": "Loop", "when": [ { "parameter": "ToLoop" } ] } ],
    "states": [ { "name": "Loop", "clip": "loop" }, { "name": "Once", "clip": "once" },
                { "name": "Long", "clip": "long" } ] } ]
})";

struct FrameCase {
    const char* name;
    double frameTime;
    int loopFrames;  // frames played in the looping state
};

void PrintTo(const FrameCase& value, std::ostream* out) { *out << value.name; }

class ClipEventTest : public ::testing::TestWithParam<FrameCase> {
protected:
    void SetUp() override {
        // Held by pointer, so that it can be built with the frame time of the current parameter.
        game_ = std::make_unique<GameHarness>(GameHarness::Options{.frameTime = GetParam().frameTime});
        // Long frames are the point here, so the engine must not clamp them.
        game_->engine().time().maximumDeltaTime = 2.0f;
        // At 0.4 s a loop, a one-second frame covers two and a half loops, so a single frame has
        // to send events of more than one cycle.
        data_.AddClip("loop", R"({ "length": 0.4, "loop": true, "events": [
            { "time": 0, "function": "Record", "string": "start" },
            { "time": 0.13, "function": "Record", "string": "a" },
            { "time": 0.29, "function": "Record", "string": "b" } ] })");
        // The last event lies exactly on the clip's end, the point most easily missed or sent
        // twice.
        data_.AddClip("once", R"({ "length": 0.6, "events": [
            { "time": 0.3, "function": "Record", "string": "mid" },
            { "time": 0.6, "function": "Record", "string": "end" } ] })");
        data_.AddClip("long", R"({ "length": 10, "events": [ { "time": 8, "function": "Record", "string": "late" } ] })");
        GameObject* object = GameObject::Create("Character");
        recorder_ = object->AddComponent<EventRecorder>();
        animator_ = object->AddComponent<Animator>();
        animator_->SetRuntimeController(data_.Controller(kController));
    }

    // Crossings of position `at` (and every cycle after it) within [0, played].
    static int Crossings(double at, double cycle, double played) {
        // The floor counts the whole cycles after the first crossing and the 1 adds that crossing.
        // For 0.13 in 3.25 s: 3.12 / 0.4 = 7.8, so 7 + 1 = 8. If the time played falls short of
        // the first crossing by less than a cycle, the floor is -1 and the result 0.
        return static_cast<int>(std::floor((played - at) / cycle)) + 1;
    }

    std::unique_ptr<GameHarness> game_;
    InlineAnimData data_;
    EventRecorder* recorder_ = nullptr;
    Animator* animator_ = nullptr;
};

TEST_P(ClipEventTest, LoopFiresEachEventOncePerCycle) {
    const FrameCase& param = GetParam();
    game_->Step(param.loopFrames);
    const double played = param.loopFrames * param.frameTime;
    EXPECT_EQ(recorder_->Count("start"), Crossings(0.0, 0.4, played)) << recorder_->order;
    EXPECT_EQ(recorder_->Count("a"), Crossings(0.13, 0.4, played));
    EXPECT_EQ(recorder_->Count("b"), Crossings(0.29, 0.4, played));
    // Fourteen characters reach into the second "start", so this also checks that the next loop's
    // events come after those of the first.
    EXPECT_EQ(recorder_->order.substr(0, 14), "start a b star");  // time order within a frame
}

TEST_P(ClipEventTest, OnceClipFiresEachEventOnceAndEndEventAtItsEnd) {
    animator_->SetTrigger("ToOnce");
    // Three seconds are five times the clip's length, so an event that repeated after the end
    // would be counted.
    game_->Step(static_cast<int>(std::ceil(3.0 / GetParam().frameTime)));
    EXPECT_EQ(recorder_->Count("mid"), 1);
    EXPECT_EQ(recorder_->Count("end"), 1);
}

TEST_P(ClipEventTest, StateLeftBeforeItsTimeFiresNothing) {
    animator_->SetTrigger("ToLong");
    // This frame has to come first: until Long is the current state, the condition below would
    // read the time of Loop, which passes 0.2 after only 0.08 s.
    game_->Step(1);
    // Leave after two seconds of the ten-second clip whose event is at eight.
    game_->StepUntil([&] { return animator_->GetCurrentStateInfo(0).normalizedTime >= 0.2f; }, 500);
    animator_->SetTrigger("ToLoop");
    // With the two seconds before, ten more go past the eight-second mark, so the event would fire
    // if the time of the state left behind still ran.
    game_->Step(static_cast<int>(std::ceil(10.0 / GetParam().frameTime)));
    EXPECT_TRUE(animator_->GetCurrentStateInfo(0).IsName("Loop"));
    EXPECT_EQ(recorder_->Count("late"), 0);
}

// The frame counts play 3.11, 3.25 and 3 seconds. None of these ends on an event's time, so small
// rounding errors do not change the expected counts.
INSTANTIATE_TEST_SUITE_P(FrameTimes, ClipEventTest,
                         ::testing::Values(FrameCase{"Frame45th", 1.0 / 45.0, 140}, FrameCase{"QuarterSecond", 0.25, 13},
                                           FrameCase{"OneSecond", 1.0, 3}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ClipEventArguments, ReachTheMethodsAsGiven) {
    GameHarness game;
    InlineAnimData data;
    // The third event names a method that the object does not have, and the run has to get past
    // it.
    data.AddClip("args", R"({ "length": 1, "events": [
        { "time": 0.1, "function": "TakeInt", "int": 7 },
        { "time": 0.2, "function": "TakeFloat", "float": 2.5 },
        { "time": 0.3, "function": "NobodyHasThis" } ] })");
    GameObject* object = GameObject::Create("Character");
    auto* recorder = object->AddComponent<EventRecorder>();
    auto* animator = object->AddComponent<Animator>();
    animator->SetRuntimeController(data.Controller(R"({ "layers": [ { "name": "Base", "defaultState": "A",
        "states": [ { "name": "A", "clip": "args" } ] } ] })"));
    // 20 frames are 0.44 s, which takes in all three events.
    game.Step(20);
    EXPECT_EQ(recorder->lastInt, 7);
    EXPECT_FLOAT_EQ(recorder->lastFloat, 2.5f);
}

}  // namespace
}  // namespace brakmoor
