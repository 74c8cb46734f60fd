// Transition choice through the real engine: conditions, trigger consumption, exit times,
// any-state priority and cross-fades.

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/engine/anim/inline_anim_data.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

// Feeds small controllers written as inline JSON to the real Animator and checks what it does
// frame by frame. The table-driven suite shares this controller: each case runs a list of steps on
// one animator, and a step changes parameters, advances frames and names the state expected on
// layer 0. The separate tests below use their own controllers for cross-fades, holding the pose
// while disabled, and playback speed. Frame counts rest on the harness running 45 frames a second
// by default, so a clip of length 1 lasts 45 frames.
const char* kController = R"({
  "parameters": [
    { "name": "Go", "type": "trigger" },
    { "name": "Flag", "type": "bool" },
    { "name": "Speed", "type": "float" },
    { "name": "Count", "type": "int" }
  ],
  "layers": [ {
    "name": "Base", "defaultState": "Idle",
    "anyState": [ { "to": "Dead", "when": [ { "parameter": "Count", "mode": "equals", "threshold": 3 } ] } ],
    "states": [
      { "name": "Idle", "clip": "idle", "transitions": [
          { "to": "A", "when": [ { "parameter": "Go" } ] },
          { "to": "B", "when": [ { "parameter": "Flag" } ] },
          { "to": "C", "when": [ { "parameter": "Speed", "mode": "greater", "threshold": 0.5 } ] } ] },
      { "name": "A", "clip": "once", "transitions": [ { "to": "Idle", "exitTime": 1 } ] },
      { "name": "B", "clip": "idle", "transitions": [
          { "to": "Idle", "when": [ { "parameter": "Flag", "mode": "ifNot" } ] } ] },
      { "name": "C", "clip": "idle" },
      { "name": "Dead" }
    ] } ]
})";

// The action runs before the frames are stepped, and the state is compared only after the last of
// them; a null action just lets time pass.
struct Step {
    std::function<void(Animator&)> action;
    int frames;
    const char* expectedState;
};

// The steps share one animator, so the state and any pending trigger carry over from one step to
// the next.
struct TransitionCase {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const TransitionCase& value, std::ostream* out) { *out << value.name; }

class AnimatorTransitionTest : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(AnimatorTransitionTest, EndsInExpectedStates) {
    GameHarness game;
    InlineAnimData data;
    // The controller refers to these clips by name, so they are added before it is built. "once"
    // does not loop, which gives state "A" an end for its exit time to wait for.
    data.AddClip("idle", R"({ "length": 1, "loop": true })");
    data.AddClip("once", R"({ "length": 1 })");
    GameObject* object = GameObject::Create("Character");
    auto* animator = object->AddComponent<Animator>();
    animator->SetRuntimeController(data.Controller(kController));
    int stepIndex = 0;
    for (const Step& step : GetParam().steps) {
        // A std::function made from nullptr is empty, and calling it would throw.
        if (step.action) step.action(*animator);
        game.Step(step.frames);
        EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName(step.expectedState))
            << "after step " << stepIndex << " expected " << step.expectedState;
        ++stepIndex;
    }
}

// The closure keeps the pointer and not a copy of the text, so the name must outlive the test run,
// as string literals do.
auto Trigger(const char* name) {
    return [name](Animator& a) { a.SetTrigger(name); };
}

// The frame counts sit close to the limits they test. In the exit time case, 1 + 40 = 41 frames
// leave "A" running, and 6 more make 47, past the 45 of its clip. In the waiting case, "B" has no
// use for "Go", so it stays pending for 10 frames; clearing "Flag" leads to "Idle" in one frame,
// and the next frame takes "Go" to "A", one transition per frame.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AnimatorTransitionTest,
    ::testing::Values(
        TransitionCase{"TriggerIsConsumedByOneTransition",
                       {{Trigger("Go"), 1, "A"}, {nullptr, 46, "Idle"}, {nullptr, 90, "Idle"}}},
        TransitionCase{"TriggerWaitsForATransitionThatUsesIt",
                       {{[](Animator& a) { a.SetBool("Flag", true); }, 1, "B"},
                        {Trigger("Go"), 10, "B"},
                        {[](Animator& a) { a.SetBool("Flag", false); }, 1, "Idle"},
                        {nullptr, 1, "A"}}},
        TransitionCase{"ResetTriggerWithdrawsIt",
                       {{[](Animator& a) {
                             a.SetTrigger("Go");
                             // Withdrawn before any frame has run, so "Idle" never sees the
                             // trigger.
                             a.ResetTrigger("Go");
                         },
                         5, "Idle"}}},
        TransitionCase{"StartOverGoesBackToTheDefaultStateAndDropsItsTriggers",
                       {{Trigger("Go"), 1, "A"},
                        {[](Animator& a) {
                             a.SetTrigger("Go");
                             // "Go" is set again while in "A", where no transition uses it. Had it
                             // outlived the restart, "Idle" would move on to "A" within the five
                             // frames that follow.
                             a.StartOver();
                         },
                         1, "Idle"},
                        {nullptr, 5, "Idle"}}},
        TransitionCase{"BoolCondition", {{[](Animator& a) { a.SetBool("Flag", true); }, 1, "B"}}},
        TransitionCase{"FloatBelowThresholdStays",
                       {{[](Animator& a) { a.SetFloat("Speed", 0.4f); }, 5, "Idle"},
                        {[](Animator& a) { a.SetFloat("Speed", 0.6f); }, 1, "C"}}},
        TransitionCase{"ExitTimeWaitsForTheEndOfTheState",
                       {{Trigger("Go"), 1, "A"}, {nullptr, 40, "A"}, {nullptr, 6, "Idle"}}},
        TransitionCase{"AnyStateComesFirst",
                       {{[](Animator& a) {
                             a.SetTrigger("Go");
                             // Both transitions now hold in the same frame: "Idle" to "A" through
                             // "Go", and any state to "Dead" through the count. The any-state one
                             // must win.
                             a.SetInt("Count", 3);
                         },
                         1, "Dead"}}},
        TransitionCase{"IntConditionNeedsItsValue",
                       {{[](Animator& a) { a.SetInt("Count", 2); }, 3, "Idle"},
                        {[](Animator& a) { a.SetInt("Count", 3); }, 1, "Dead"}}},
        TransitionCase{"UnknownParameterChangesNothing",
                       {{[](Animator& a) {
                             // Neither call may have an effect. If "Go" were set through SetBool,
                             // the state would be "A" after 5 frames, since "A" lasts for 45.
                             a.SetTrigger("NoSuchTrigger");
                             a.SetBool("Go", true);  // a trigger, not a bool
                         },
                         5, "Idle"}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AnimatorCrossFade, BlendsTransformsOverTheDuration) {
    GameHarness game;
    InlineAnimData data;
    data.AddClip("left", R"({ "length": 1, "loop": true, "tracks": [
        { "path": "Arm", "property": "position", "keys": [ { "t": 0, "v": [0, 0, 0] } ] } ] })");
    data.AddClip("right", R"({ "length": 1, "loop": true, "tracks": [
        { "path": "Arm", "property": "position", "keys": [ { "t": 0, "v": [9, 0, 0] } ] } ] })");
    GameObject* object = GameObject::Create("Character");
    // The child must be named "Arm", the path the tracks use to find the transform they drive.
    Transform* arm = GameObject::Create("Arm", object->transform())->transform();
    auto* animator = object->AddComponent<Animator>();
    animator->SetRuntimeController(data.Controller(R"({
      "parameters": [ { "name": "Go", "type": "trigger" } ],
      "layers": [ { "name": "Base", "defaultState": "Left", "states": [
        { "name": "Left", "clip": "left", "transitions": [ { "to": "Right", "duration": 1, "when": [ { "parameter": "Go" } ] } ] },
        { "name": "Right", "clip": "right" } ] } ] })"));
    game.Step(1);
    EXPECT_FLOAT_EQ(arm->localPosition().x, 0);
    animator->SetTrigger("Go");
    game.Step(15);  // a third of the fade
    // 15 of 45 frames give a weight of one third, and a third of the way from 0 to 9 is 3. The
    // tolerance takes up the rounding of the summed frame times.
    EXPECT_NEAR(arm->localPosition().x, 3, 0.01);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextStateInfo(0).IsName("Right"));
    // 15 + 31 = 46 frames, one more than the fade needs, so rounding cannot leave it just short of
    // its end.
    game.Step(31);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Right"));
    EXPECT_FLOAT_EQ(arm->localPosition().x, 9);
}

TEST(AnimatorPose, HoldsWhileDisabledAndGoesOnWhenEnabled) {
    GameHarness game;
    InlineAnimData data;
    data.AddClip("swing", R"({ "length": 1, "loop": true, "tracks": [
        { "path": "Arm", "property": "rotation", "keys": [ { "t": 0, "v": [0, 0, 0] }, { "t": 1, "v": [0, 90, 0] } ] } ] })");
    GameObject* object = GameObject::Create("Character");
    Transform* arm = GameObject::Create("Arm", object->transform())->transform();
    auto* animator = object->AddComponent<Animator>();
    animator->SetRuntimeController(data.Controller(R"({ "layers": [ { "name": "Base", "defaultState": "Swing",
        "states": [ { "name": "Swing", "clip": "swing" } ] } ] })"));
    // 9 frames are 0.2 s, well between the two keys, so a restart or a reset to the first key
    // would be noticed.
    game.Step(9);
    const Quaternion held = arm->localRotation();
    const float heldTime = animator->GetCurrentStateInfo(0).normalizedTime;
    animator->SetEnabled(false);
    game.Step(20);
    // Compared exactly: while the animator is disabled nothing may write to the arm, not even the
    // same pose computed anew.
    EXPECT_EQ(arm->localRotation(), held);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, heldTime);
    animator->SetEnabled(true);
    game.Step(1);
    // Playback resumes from the held time. Starting again from zero would give about 0.02 after
    // one frame, below the 0.2 held.
    EXPECT_GT(animator->GetCurrentStateInfo(0).normalizedTime, heldTime);
    EXPECT_NE(arm->localRotation(), held);
}

TEST(AnimatorPose, SpeedScalesPlayback) {
    GameHarness game;
    InlineAnimData data;
    data.AddClip("once", R"({ "length": 1 })");
    GameObject* object = GameObject::Create("Character");
    auto* animator = object->AddComponent<Animator>();
    animator->SetRuntimeController(data.Controller(R"({ "layers": [ { "name": "Base", "defaultState": "A",
        "states": [ { "name": "A", "clip": "once", "speed": 2 } ] } ] })"));
    // The animator's speed multiplies the state's: 0.5 * 2 = 1, so 45 frames bring a clip of 1 s
    // to a normalized time of 1. Ignoring either factor would give 2 or 0.5.
    animator->speed = 0.5f;
    game.Step(45);
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 1.0, 1e-3);
}

}  // namespace
}  // namespace brakmoor
