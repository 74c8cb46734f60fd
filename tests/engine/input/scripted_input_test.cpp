// Scripted fingers and keys, as tests and bots feed them.

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Drives input one frame at a time and reads it back through the static Input queries.
// ScriptedInput feeds presses, moves, releases and key taps, and their effect is checked after
// game.Step() has run a frame, so the tests feed first, step, then check. A released finger stays
// in the table for one more frame as Ended before it goes, and the first finger also drives mouse
// button 0 and the mouse position.
TEST(ScriptedInput, HoldDragAndReleaseOneFinger) {
    GameHarness game;
    ScriptedInput script;
    script.Press(3, {100, 200});
    game.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "engine ids do not follow the script's numbers";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    script.MoveTo(3, {130, 180});
    game.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -20));
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 180, 0));

    game.Step(5);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    script.Release(3);
    game.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    game.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(ScriptedInput, OutOfRangeTouchIndexGivesADefaultTouch) {
    GameHarness game;
    game.Step();
    // A real first finger also reports fingerId 0, so a caller has to compare its index with
    // touchCount() instead of judging by the returned touch.
    EXPECT_EQ(Input::GetTouch(-1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(5).position, Vector2(0, 0));
}

TEST(ScriptedInput, TapKeyIsDownOneFrameThenUp) {
    GameHarness game;
    ScriptedInput script;
    script.TapKey(KeyCode::Space);
    game.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    game.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST(ScriptedInput, TenFingersFillTheTableAndAnEleventhIsDropped) {
    GameHarness game;
    ScriptedInput script;
    for (int finger = 0; finger < 10; ++finger) script.Press(finger, {float(finger), 0});
    game.Step();
    EXPECT_EQ(Input::touchCount(), 10);
    // Queued straight into InputSystem and not through the script. All ten places are held at this
    // point, so the count must still read 10 after the step.
    InputEvent eleventh;
    eleventh.kind = InputEvent::Kind::PointerDown;
    eleventh.pointer = {PointerSource::Touch, 1, 99};
    InputSystem::Instance().Queue(eleventh);
    game.Step();
    EXPECT_EQ(Input::touchCount(), 10);
}

// No GameHarness is built here: the queries must give empty answers even when no engine is
// running.
TEST(ScriptedInput, NothingIsHeldWithoutAnEngine) {
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::backPressed());
}

}  // namespace
}  // namespace brakmoor
