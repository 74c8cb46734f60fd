// Swapping the controller at run time: restart in the new default state, keep the values
// of parameters both controllers have, and start every state hash lookup afresh.

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "tests/engine/anim/inline_anim_data.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// The tests swap one animator between two controllers and read back its state, its parameters and
// two child transforms. The menu controller's clips move only Arm and the run controller's only
// Leg, so the child that moved tells which controller wrote the pose. ControllerSwapper covers the
// hardest moment for a swap: a clip event calls it by method name, and it replaces its own
// object's controller while that state's events are still being sent.
class ControllerSwapper : public Component {
    BRAKMOOR_REFLECT(ControllerSwapper)
public:
    // Has to be set before the frame that sends the SwapToRun event.
    Asset<AnimatorController> target;
    int swaps = 0;
    int recorded = 0;
    void SwapToRun() {
        ++swaps;
        GetComponent<Animator>()->SetRuntimeController(target);
    }
    // The argument is ignored, since the test asks only whether the call came at all.
    void Record(std::string_view) { ++recorded; }
};
// Clip events name these methods as text, so renaming one means changing the JSON in the test as
// well.
BRAKMOOR_COMPONENT(ControllerSwapper, BRAKMOOR_METHOD(SwapToRun), BRAKMOOR_METHOD(Record));

class AnimatorSwapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A single key makes a constant pose, so one frame is enough to see it: Arm at x = 1 here,
        // Leg at y = 5 in the other clip.
        data_.AddClip("loop", R"({ "length": 1, "loop": true, "tracks": [
            { "path": "Arm", "property": "position", "keys": [ { "t": 0, "v": [1, 0, 0] } ] } ] })");
        data_.AddClip("other", R"({ "length": 1, "loop": true, "tracks": [
            { "path": "Leg", "property": "position", "keys": [ { "t": 0, "v": [0, 5, 0] } ] } ] })");
        // The parameter lists differ on purpose between the two controllers: Shared matches, Level
        // has another default, Typed changes type and MenuOnly has no partner.
        menu_ = data_.Controller(R"({
          "parameters": [ { "name": "Shared", "type": "bool" }, { "name": "Level", "type": "int", "default": 1 },
                          { "name": "Typed", "type": "float" }, { "name": "MenuOnly", "type": "trigger" } ],
          "layers": [ { "name": "Base", "defaultState": "MenuIdle", "states": [
            { "name": "MenuIdle", "clip": "loop", "transitions": [ { "to": "Wave", "when": [ { "parameter": "MenuOnly" } ] } ] },
            { "name": "Wave", "clip": "loop" } ] } ] })", "menu.json");
        // The default state is listed second, so starting in the first listed state would show up
        // as Idle.
        run_ = data_.Controller(R"({
          "parameters": [ { "name": "Shared", "type": "bool" }, { "name": "Level", "type": "int", "default": 4 },
                          { "name": "Typed", "type": "int", "default": 9 } ],
          "layers": [ { "name": "Base", "defaultState": "Run", "states": [ { "name": "Idle", "clip": "other" },
                                                                             { "name": "Run", "clip": "other" } ] } ] })",
                                "run.json");
        object_ = GameObject::Create("Soldier");
        arm_ = GameObject::Create("Arm", object_->transform())->transform();
        leg_ = GameObject::Create("Leg", object_->transform())->transform();
        animator_ = object_->AddComponent<Animator>();
        animator_->SetRuntimeController(menu_);
    }

    GameHarness game_;
    InlineAnimData data_;
    Asset<AnimatorController> menu_, run_;
    GameObject* object_ = nullptr;
    Transform* arm_ = nullptr;
    Transform* leg_ = nullptr;
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorSwapTest, RestartsInTheNewDefaultState) {
    animator_->SetTrigger("MenuOnly");
    // Lets Wave play for a while, so that a normalized time of 0 after the swap can only come from
    // a restart.
    game_.Step(30);
    ASSERT_TRUE(animator_->GetCurrentStateInfo(0).IsName("Wave"));
    animator_->SetRuntimeController(run_);
    // The new state can be read at once, before a frame has run; the pose takes the Step below.
    EXPECT_TRUE(animator_->GetCurrentStateInfo(0).IsName("Run"));
    EXPECT_FLOAT_EQ(animator_->GetCurrentStateInfo(0).normalizedTime, 0);
    EXPECT_EQ(animator_->runtimeController().get(), run_.get());
    game_.Step(1);
    EXPECT_FLOAT_EQ(leg_->localPosition().y, 5);
}

TEST_F(AnimatorSwapTest, KeepsValuesOfParametersBothHave) {
    animator_->SetBool("Shared", true);
    // 7 differs from both defaults, 1 and 4, so a reset on either swap would be seen.
    animator_->SetInt("Level", 7);
    animator_->SetFloat("Typed", 3.5f);
    animator_->SetRuntimeController(run_);
    EXPECT_TRUE(animator_->GetBool("Shared"));
    EXPECT_EQ(animator_->GetInt("Level"), 7);
    EXPECT_EQ(animator_->GetInt("Typed"), 9);  // a float before: a different parameter
    animator_->SetRuntimeController(menu_);
    EXPECT_TRUE(animator_->GetBool("Shared"));
    EXPECT_EQ(animator_->GetInt("Level"), 7);
    // The 3.5 does not come back: it was dropped when the run controller declared Typed as an int,
    // and the menu controller gives no default.
    EXPECT_FLOAT_EQ(animator_->GetFloat("Typed"), 0);
}

TEST_F(AnimatorSwapTest, WhileDisabledThePoseHoldsUntilEnabled) {
    game_.Step(2);
    ASSERT_FLOAT_EQ(arm_->localPosition().x, 1);
    animator_->SetRuntimeController(run_);
    // Disabled before a frame has run with the new controller, so Leg must stay at 0 and Arm must
    // keep the old pose.
    animator_->SetEnabled(false);
    game_.Step(10);
    EXPECT_FLOAT_EQ(arm_->localPosition().x, 1);
    EXPECT_FLOAT_EQ(leg_->localPosition().y, 0);
    animator_->SetEnabled(true);
    game_.Step(1);
    EXPECT_FLOAT_EQ(leg_->localPosition().y, 5);
}

TEST_F(AnimatorSwapTest, SwapFromAnEventEndsTheOldStatesEvents) {
    // Both events share one time and so fall in the same frame, the fifth (0.1 * 45 = 4.5). The
    // swap comes first in the list, and the Record after it belongs to a state that has been left.
    data_.AddClip("swapper", R"({ "length": 1, "events": [
        { "time": 0.1, "function": "SwapToRun" }, { "time": 0.1, "function": "Record", "string": "after" } ] })");
    auto* swapper = object_->AddComponent<ControllerSwapper>();
    swapper->target = run_;
    animator_->SetRuntimeController(data_.Controller(R"({ "layers": [ { "name": "Base", "defaultState": "S",
        "states": [ { "name": "S", "clip": "swapper" } ] } ] })", "swapper.json"));
    game_.Step(10);
    // Ten frames go well past the event, and the run controller's clip has no events, so the count
    // stays at one.
    EXPECT_EQ(swapper->swaps, 1);
    EXPECT_EQ(swapper->recorded, 0);
    EXPECT_TRUE(animator_->GetCurrentStateInfo(0).IsName("Run"));
}

}  // namespace
}  // namespace brakmoor
