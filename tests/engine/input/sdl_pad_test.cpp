// A game controller SDL itself makes (a virtual joystick with the controller layout),
// read through the real event pump: plugged in, its buttons, sticks (y up) and triggers,
// a stick's many moves in one pump sent once, unplugged; a new engine hears of a pad
// already in; and the game's haptics rumble it.

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/services/haptics.h"
#include "tests/support/game_harness.h"
#include "tests/support/virtual_pad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brakmoor {
namespace {

// Drives a virtual SDL controller and checks what arrives through Input, through an input observer
// and through the haptics service. A test changes the VirtualPad, then steps the game, and only
// then reads the result. AppliedEvents copies the applied events into a list, so a test can count
// them instead of seeing just the final state. InputSystem::Instance() is called after a
// GameHarness is made and before the first step.
class AppliedEvents final : public InputEventObserver {
public:
    void OnInputApplied(const InputEvent& event) override { events.push_back(event); }
    std::vector<InputEvent> events;
};

TEST(SdlPad, PluggedInPressedTiltedAndUnpluggedThroughThePump) {
    GameHarness game;
    InputSystem::Instance();
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged());
    VirtualPad::Step(game);
    EXPECT_TRUE(Input::padConnected());
    EXPECT_TRUE(game.log().Contains("Brakmoor test pad plugged in"));

    pad.Press(PadButton::A);
    pad.Tilt(PadStick::Left, {1.0f, 0.5f});
    pad.Pull(PadAxis::RightTrigger, 1.0f);
    VirtualPad::Step(game);
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
    const Vector2 tilt = Input::padStick(PadStick::Left);
    // The bounds sit well below the 1.0 and 0.5 put in, so they pin the direction and rough size
    // of the tilt rather than its exact scaling.
    EXPECT_GT(tilt.x, 0.8f);
    EXPECT_GT(tilt.y, 0.2f) << "up is up";
    EXPECT_GT(Input::padTrigger(PadAxis::RightTrigger), 0.99f);
    EXPECT_EQ(Input::padTrigger(PadAxis::LeftTrigger), 0.0f) << "a trigger at rest reads nothing";

    pad.Release(PadButton::A);
    pad.Tilt(PadStick::Left, {0, 0});
    pad.Pull(PadAxis::RightTrigger, 0);
    VirtualPad::Step(game);
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
    EXPECT_EQ(Input::padStick(PadStick::Left), Vector2(0.0f));
    EXPECT_EQ(Input::padTrigger(PadAxis::RightTrigger), 0.0f);

    pad.Unplug();
    VirtualPad::Step(game);
    EXPECT_TRUE(Input::padUnplugged());
    EXPECT_FALSE(Input::padConnected());
}

TEST(SdlPad, AStickMovedManyTimesInOnePumpArrivesOnceWhereItEnded) {
    GameHarness game;
    AppliedEvents applied;
    InputSystem::Instance().SetObserver(&applied);
    VirtualPad pad;
    VirtualPad::Step(game);
    // Drops whatever plugging in produced, so the count below covers the four tilts alone.
    applied.events.clear();
    for (const float x : {0.2f, 0.5f, -0.4f, 0.9f}) {
        pad.Tilt(PadStick::Left, {x, 0});
        SDL_JoystickUpdate();  // each move seen by SDL on its own
    }
    VirtualPad::Step(game);
    int moves = 0;
    for (const InputEvent& event : applied.events) {
        if (event.kind != InputEvent::Kind::PadAxisMotion || event.button != static_cast<int>(PadAxis::LeftX)) continue;
        ++moves;
        EXPECT_NEAR(event.value, 0.9f, 1e-3f);
    }
    // Checked outside the loop, because with no matching event the value check above would never
    // run.
    EXPECT_EQ(moves, 1);
    // The observer is a local of this test, so it is withdrawn before it goes out of scope.
    InputSystem::Instance().SetObserver(nullptr);
}

TEST(SdlPad, ANewEngineHearsOfAPadAlreadyPluggedIn) {
    VirtualPad pad;
    {
        // The scope ends the first engine before the second is built, while the pad outlives both
        // and is never plugged in again.
        GameHarness first;
        InputSystem::Instance();
        VirtualPad::Step(first);
        ASSERT_TRUE(Input::padConnected());
    }
    GameHarness second;
    InputSystem::Instance();
    second.Step();
    EXPECT_TRUE(Input::padConnected());
}

class QuietHaptics final : public HapticsService {
public:
    void Play(HapticEffect) override { ++played; }
    int played = 0;
};

TEST(SdlPad, TheGamesHapticsRumbleAPluggedInPad) {
    GameHarness game;
    InputSystem::Instance();
    auto service = std::make_unique<QuietHaptics>();
    // Taken before the move empties the pointer; the object itself stays where it is, so its count
    // can still be read.
    QuietHaptics& device = *service;
    Haptics::Global().SetService(std::move(service));
    {
        VirtualPad pad;
        VirtualPad::Step(game);
        Haptics::Global().LightImpact();
        Haptics::Global().SelectionTick();
        EXPECT_EQ(pad.rumbles(), 2);
        EXPECT_EQ(device.played, 2) << "the device's own service plays as well";
        pad.Unplug();
        VirtualPad::Step(game);
        Haptics::Global().LightImpact();
        EXPECT_EQ(pad.rumbles(), 2) << "an unplugged pad is left alone";
    }
    // Haptics::Global() is shared beyond this test, so the test's service is taken out again;
    // device is not read after this.
    Haptics::Global().SetService(nullptr);
}

}  // namespace
}  // namespace brakmoor
