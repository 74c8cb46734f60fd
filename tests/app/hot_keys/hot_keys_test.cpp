// The app's window keys: F11 flips fullscreen and F3 the frame-time readout, also while
// a screen covers everything; nothing in the UI reacts to them.

#include "app/hot_keys.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/app.h"
#include "engine/ui/frame_time_readout.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_test_tree.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

using namespace ui_test;

class HotKeysTest : public testing::Test {
protected:
    // Fullscreen belongs to the process-wide App, so it is set off here whatever an earlier test
    // left. The UI system is asked for before the keys are installed, and one frame runs before
    // the first tap.
    void SetUp() override {
        App::Global().SetScreenSize(540, 960);
        App::Global().SetFullscreen(false);
        UiSystem::Instance();
        HotKeys::Install();
        game.Step();
    }
    void TearDown() override { App::Global().SetFullscreen(false); }
    // Plays two frames after the tap, so the caller's checks see the state once the key has been
    // handled.
    void Key(KeyCode key) {
        input.TapKey(key);
        game.Step(2);
    }

    GameHarness game;
    ScriptedInput input;
};

TEST_F(HotKeysTest, F11SwitchesFullscreenAndF3TheFrameTimeReadout) {
    Key(KeyCode::F11);
    EXPECT_TRUE(App::Global().fullscreen());
    Key(KeyCode::F11);
    EXPECT_FALSE(App::Global().fullscreen());
    EXPECT_FALSE(FrameTimeReadout::Instance().shown());
    Key(KeyCode::F3);
    EXPECT_TRUE(FrameTimeReadout::Instance().shown());
    Key(KeyCode::F3);
    EXPECT_FALSE(FrameTimeReadout::Instance().shown());
}

TEST_F(HotKeysTest, ACoveringScreenDoesNotStopThemAndNoButtonHearsThem) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* cover = MakeImage("Cover", canvas->transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    Button* close = MakeButton("Close", cover->transform(), {.position = {0, 0}, .size = {400, 150}});
    // As the default button on a covering screen, it is the one a key reaching the UI would most
    // likely press.
    close->SetDefault(true);
    int clicks = 0;
    close->onClick().AddListener([&clicks](const MessageArg&) { ++clicks; });
    game.Step();
    Key(KeyCode::F11);
    Key(KeyCode::F3);
    EXPECT_TRUE(App::Global().fullscreen());
    EXPECT_TRUE(FrameTimeReadout::Instance().shown());
    EXPECT_EQ(clicks, 0);
    // Nothing took the focus either, so the taps did not count as keyboard navigation.
    EXPECT_EQ(UiSystem::Instance().focused(), nullptr);
}

// Runs on a plain harness without the fixture's HotKeys::Install, to show that the UI does not
// switch anything by itself.
TEST(HotKeysApart, WithoutTheAppTheUiLeavesThemAlone) {
    App::Global().SetFullscreen(false);
    GameHarness bare;
    UiSystem::Instance();
    bare.Step();
    ScriptedInput keys;
    keys.TapKey(KeyCode::F11);
    keys.TapKey(KeyCode::F3);
    bare.Step(3);
    EXPECT_FALSE(App::Global().fullscreen());
    // TryInstance may give null, and a readout that does not exist counts as not shown.
    const FrameTimeReadout* readout = FrameTimeReadout::TryInstance();
    EXPECT_TRUE(readout == nullptr || !readout->shown());
}

}  // namespace
}  // namespace brakmoor
