#pragma once
// A game controller made by SDL itself (a virtual joystick with the game controller
// layout) for tests that plug one in mid-run, press its buttons, tilt its sticks, pull
// its triggers and unplug it, while the game's real event pump reads it:
//   VirtualPad pad;                    // plugged in
//   pad.Press(PadButton::A); pad.Step(game);   // pumped, then one frame
//   pad.Unplug();            pad.Step(game);
// It counts the rumbles the game asks of it.

#include "engine/core/math.h"
#include "engine/platform/pad_control.h"

namespace brakmoor {

class GameHarness;

class VirtualPad {
public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool plugged() const { return index_ >= 0; }
    void Press(PadButton button);
    void Release(PadButton button);
    // x right, y up, each -1..1.
    void Tilt(PadStick stick, Vector2 tilt);
    // 0 (at rest) to 1 (pulled all the way).
    void Pull(PadAxis trigger, float amount);
    void Unplug();
    int rumbles() const { return rumbles_; }

    // The platform's event pump, then one game frame, as the display's loop runs them.
    static void Step(GameHarness& game, int frames = 1);
    // Presses for a frame and lets go the frame after.
    void Tap(GameHarness& game, PadButton button);

private:
    static int OnRumble(void* self, unsigned short low, unsigned short high);
    void SetButton(PadButton button, bool down);

    int index_ = -1;
    void* joystick_ = nullptr;  // SDL_Joystick
    int rumbles_ = 0;
};

}  // namespace brakmoor
