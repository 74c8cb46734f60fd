// Touch classification on 3D objects (click, drag, swipe, pinch) and the horizontal
// pager, through scripted fingers on the real input.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/render/camera.h"
#include "game/ui/swipe_control.h"
#include "game/ui/touch_script.h"
#include "tests/support/game_harness.h"
#include "tests/support/input_driver.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <memory>

namespace brakmoor {
namespace {

// A camera looking down +z at two boxes, left and right of the middle of the frame.
constexpr const char* kBoxes = R"({ "objects": [
  { "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [ { "type": "Camera" } ] },
  { "name": "Left", "position": [-2, 0, 0], "components": [ { "type": "BoxCollider", "size": [2, 2, 2] } ] },
  { "name": "Right", "position": [2, 0, 0], "components": [ { "type": "BoxCollider", "size": [2, 2, 2] } ] },
  { "name": "Touch", "components": [ { "type": "TouchScript", "SwipeSensivity": 50 } ] },
  { "name": "Pager", "components": [ { "type": "SwipeControl", "itemWidth": 100, "maxValue": 3 } ] } ] })";

// The touch state lives in static members of TouchScript, so the tests read results from the class
// and not from an object. The fixture clears that state on both sides of a test and works out
// where the two boxes appear in the window, so that fingers can be aimed at them.
class TouchInput : public testing::Test {
protected:
    void SetUp() override {
        // Done before the scene loads, so nothing left by an earlier test reaches the new
        // TouchScript.
        TouchScript::ResetShared();
        data.Write("scenes/index.json", R"({"scenes": ["touch"]})");
        data.Write("scenes/touch.json", kBoxes);
        game = std::make_unique<GameHarness>(GameHarness::Options{.scene = "touch", .assetRoot = data.root()});
        left = game->Find("Left");
        right = game->Find("Right");
        pager = FindObjectOfType<SwipeControl>();
        game->Step(2);
        // Projected only after two frames, when the scene's camera is in place as Camera::main().
        leftPoint = Screen(left);
        rightPoint = Screen(right);
    }
    void TearDown() override { TouchScript::ResetShared(); }

    // Drag tracking on, a finger pressed beside the left box and moved onto it.
    void DragOntoLeft(ScriptedInput& input) {
        // Switched on before the press, so the whole gesture is tracked. The finger starts 40
        // pixels above the box centre and then moves there, since tracking follows a moving
        // pointer.
        TouchScript::isDragEnabled = true;
        input.Press(0, leftPoint + Vector2(0, 40));
        game->Step();
        input.MoveTo(0, leftPoint);
        game->Step(2);
    }

    // Keeps x and y of the projected point and drops the depth.
    static Vector2 Screen(GameObject* object) {
        return Vector2(Camera::main()->WorldToScreenPoint(object->transform()->position()));
    }

    // Declared before the harness so that its scene files last as long as the game.
    TempData data;
    std::unique_ptr<GameHarness> game;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    SwipeControl* pager = nullptr;
    Vector2 leftPoint{0.0f}, rightPoint{0.0f};
};

TEST_F(TouchInput, ATapOnAnObjectIsAClick) {
    Tap(*game, leftPoint);
    // After the release the object stays in both ClickedObject and TouchedObject, while
    // TouchingObject is set only as long as the finger is down.
    EXPECT_EQ(TouchScript::ClickedObject.Get(), left);
    EXPECT_EQ(TouchScript::TouchedObject.Get(), left);
    EXPECT_EQ(TouchScript::TouchingObject.Get(), nullptr);
}

TEST_F(TouchInput, ADragFromOneObjectToAnotherIsNoClick) {
    ScriptedInput input;
    input.Press(0, leftPoint);
    game->Step();
    EXPECT_EQ(TouchScript::TouchingObject.Get(), left);
    input.MoveTo(0, rightPoint);
    game->Step();
    input.Release(0);
    game->Step();
    // TouchedObject follows the finger to the box it was lifted from. A click needs the same
    // object at both ends, so there is none.
    EXPECT_EQ(TouchScript::TouchedObject.Get(), right);
    EXPECT_EQ(TouchScript::ClickedObject.Get(), nullptr);
}

TEST_F(TouchInput, ATouchBeganOverNothingClicksTheEarlierObjectUntilCleared) {
    Tap(*game, leftPoint);
    ScriptedInput input;
    // Nothing lies under this point, so the press does not replace the object remembered from the
    // tap, and the release over the left box matches it.
    input.Press(0, {270, 900});  // sky
    game->Step();
    input.MoveTo(0, leftPoint);
    game->Step();
    input.Release(0);
    game->Step();
    EXPECT_EQ(TouchScript::ClickedObject.Get(), left) << "the last object touched still counts";

    // With the remembered object cleared, the very same gesture has nothing to match and gives no
    // click.
    FindObjectOfType<TouchScript>()->ClearCurrTouchObject();
    input.Press(0, {270, 900});
    game->Step();
    input.MoveTo(0, leftPoint);
    game->Step();
    input.Release(0);
    game->Step();
    EXPECT_EQ(TouchScript::ClickedObject.Get(), nullptr);
}

TEST_F(TouchInput, DragTrackingFollowsThePointerAndEndsWithIt) {
    ScriptedInput input;
    DragOntoLeft(input);
    EXPECT_EQ(TouchScript::DragObject.Get(), left);
    input.MoveTo(0, rightPoint);
    // Two frames after each change, so the tracking has seen the new pointer position before it is
    // checked.
    game->Step(2);
    EXPECT_EQ(TouchScript::DragObject.Get(), right);
    input.Release(0);
    game->Step(2);
    EXPECT_EQ(TouchScript::DragObject.Get(), nullptr);
}

TEST_F(TouchInput, APopupSuspendsDragTracking) {
    ScriptedInput input;
    DragOntoLeft(input);
    ASSERT_EQ(TouchScript::DragObject.Get(), left);
    TouchScript::SetPopUpPresent(true);
    game->Step();
    EXPECT_EQ(TouchScript::DragObject.Get(), nullptr);
    // The finger is still down and now over the other box, so this shows that tracking stays
    // suspended and was not merely reset once.
    input.MoveTo(0, rightPoint);
    game->Step(2);
    EXPECT_EQ(TouchScript::DragObject.Get(), nullptr);
    // Ends the gesture, so no finger is left pressed when the test finishes.
    input.Release(0);
    game->Step();
}

struct StrokeCase {
    Vector2 stroke;
    SwipeType expected;
};

// The sensitivity is compared with the length of the stroke, not with its larger axis: (40, 40) is
// about 56.6 long and counts as a swipe although neither part reaches 50. The limit itself is
// exclusive, as the first two cases show.
TEST(TouchScriptSwipe, StrokesAreClassifiedByLengthThenDirection) {
    const StrokeCase cases[] = {
        {{50, 0}, SwipeType::SamePosition},  // exactly the sensitivity
        {{51, 0}, SwipeType::Right},
        {{-51, 0}, SwipeType::Left},
        {{0, 51}, SwipeType::Up},
        {{0, -51}, SwipeType::Down},
        {{40, 40}, SwipeType::Right},    // |dy| == |dx| counts as horizontal
        {{-40, -40}, SwipeType::Left},
        {{0.5f, 60}, SwipeType::Up},
        {{60, 0.5f}, SwipeType::Right},
        {{0.9f, -60}, SwipeType::Down},
    };
    for (const StrokeCase& c : cases) {
        EXPECT_EQ(TouchScript::Classify(c.stroke, 50.0f), c.expected) << c.stroke.x << ", " << c.stroke.y;
    }
}

TEST_F(TouchInput, AStrokeAcrossTheScreenIsASwipe) {
    // The stroke is (-200, 10), so the small rise does not keep it from being horizontal.
    Drag(*game, {400, 300}, {200, 310}, 6);
    EXPECT_EQ(TouchScript::Swipe, SwipeType::Left);
    // Even a tap is classified on release, which replaces the earlier Left.
    Tap(*game, {100, 100});
    EXPECT_EQ(TouchScript::Swipe, SwipeType::SamePosition);
}

TEST_F(TouchInput, TwoFingersMovingApartPinchOutAndStillOnesDoNot) {
    ScriptedInput input;
    input.Press(0, {200, 480});
    input.Press(1, {340, 480});
    game->Step(2);
    EXPECT_EQ(TouchScript::Pinch, PinchType::None) << "two fingers held still";
    // The fingers start 140 pixels apart and the gap grows to 160, 180 and 200. Each frame is
    // judged against the one before, so the result must hold in every one of them.
    for (int i = 1; i <= 3; ++i) {
        input.MoveTo(0, {200.0f - 10.0f * i, 480});
        input.MoveTo(1, {340.0f + 10.0f * i, 480});
        game->Step();
        EXPECT_EQ(TouchScript::Pinch, PinchType::Increase) << "frame " << i;
    }
    // The gap drops from 200 to 80 in one frame, which reverses the result without lifting a
    // finger.
    input.MoveTo(0, {230, 480});
    input.MoveTo(1, {310, 480});
    game->Step();
    EXPECT_EQ(TouchScript::Pinch, PinchType::Decrease);
    input.Release(0);
    input.Release(1);
    game->Step(2);
}

TEST_F(TouchInput, ThePagerOvershootsWhileDraggedAndSettlesOnTheLastItem) {
    ScriptedInput input;
    input.Press(0, {500, 480});
    game->Step();
    // 500 pixels at 100 per item would be five items, but the last index is 3.
    for (int x = 450; x >= 0; x -= 50) {
        input.MoveTo(0, {static_cast<float>(x), 480});
        game->Step();
    }
    // Read before the release, while the finger still holds the pager beyond its end. The excess
    // is damped: 0.12 of an item in place of two whole ones.
    EXPECT_FLOAT_EQ(pager->smoothValue, 3.12f);
    input.Release(0);
    game->Step();
    // The item is chosen in the frame of the release, while smoothValue glides back over the
    // following two seconds.
    EXPECT_EQ(pager->currentValue, 3);
    game->Step(90);
    EXPECT_NEAR(pager->smoothValue, 3.0f, 0.01f);
}

TEST_F(TouchInput, AReleaseUnderFivePixelsNeverChangesTheItem) {
    // Only 4 pixels, so the release is treated as a tap and the pager returns to where it was.
    Drag(*game, {300, 480}, {296, 480}, 2);
    EXPECT_EQ(pager->currentValue, 0);
    game->Step(60);
    EXPECT_NEAR(pager->smoothValue, 0.0f, 0.01f);
}

TEST_F(TouchInput, AFlickPagesOneItemAndGlidesThere) {
    Drag(*game, {400, 480}, {330, 480}, 4);  // 0.7 of an item, quickly
    // The target changes at once on release; the 90 frames below give the glide time to arrive.
    EXPECT_EQ(pager->currentValue, 1);
    game->Step(90);
    EXPECT_NEAR(pager->smoothValue, 1.0f, 0.01f);
}

TEST_F(TouchInput, AReleaseProjectedNearTheTargetKeepsIt) {
    // Slow enough that the projection stays within half an item of item 0.
    ScriptedInput input;
    input.Press(0, {300, 480});
    game->Step();
    // Moves 3 pixels per frame, 30 in all, which is 0.3 of an item.
    for (int i = 1; i <= 10; ++i) {
        input.MoveTo(0, {300.0f - 3.0f * i, 480});
        game->Step();
    }
    game->Step(6);  // held still: the history catches up
    input.Release(0);
    game->Step();
    // With the finger at rest no speed is left to project, so the release is judged at 0.3, under
    // half an item from 0.
    EXPECT_EQ(pager->currentValue, 0);
}

}  // namespace
}  // namespace brakmoor
