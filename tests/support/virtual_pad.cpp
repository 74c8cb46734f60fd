/*
 * Attaches a virtual joystick to SDL and turns button, stick and trigger calls into raw values on
 * it. Those values wait in SDL until events are pumped, so a test sets them and then calls Step,
 * which pumps before it runs the frame. Rumble travels the other way, from SDL through OnRumble
 * into a counter. If attaching fails, index_ stays negative, joystick_ stays null and the setters
 * do nothing.
 */
#include "tests/support/virtual_pad.h"

#include "engine/platform/event_pump.h"
#include "tests/support/game_harness.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace brakmoor {
namespace {

SDL_GameControllerButton SdlButton(PadButton button) {
    switch (button) {
        case PadButton::A: return SDL_CONTROLLER_BUTTON_A;
        case PadButton::B: return SDL_CONTROLLER_BUTTON_B;
        case PadButton::X: return SDL_CONTROLLER_BUTTON_X;
        case PadButton::Y: return SDL_CONTROLLER_BUTTON_Y;
        case PadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
        case PadButton::Start: return SDL_CONTROLLER_BUTTON_START;
        case PadButton::LeftShoulder: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        case PadButton::RightShoulder: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
        case PadButton::DPadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case PadButton::DPadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case PadButton::DPadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case PadButton::DPadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        case PadButton::Count: break;
    }
    // PadButton::Count is no button and ends up here.
    return SDL_CONTROLLER_BUTTON_INVALID;
}

// The clamp keeps the product inside 16 bits: 1 gives 32767 and -1 gives -32767, while an
// unclamped 1.2 would not fit.
Sint16 StickValue(float value) { return static_cast<Sint16>(std::clamp(value, -1.0f, 1.0f) * 32767.0f); }

// A virtual pad's triggers run over the whole axis: -32768 at rest.
Sint16 TriggerValue(float amount) {
    // 0 gives -32768, 0.5 gives 0 after the cast drops the fraction, and 1 gives 32767.
    return static_cast<Sint16>(std::clamp(amount, 0.0f, 1.0f) * 65535.0f - 32768.0f);
}

}  // namespace

VirtualPad::VirtualPad() {
    // SDL passes a pad's input only to a focused window, and an offscreen one never is.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "VirtualPad: %s\n", SDL_GetError());
        return;
    }
    SDL_VirtualJoystickDesc desc;
    // Fields not set below, the other callbacks among them, must be zero.
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Brakmoor test pad";
    // SDL hands this pointer back to OnRumble, so the pad must stay at one address while plugged
    // in; the deleted copy operations help keep that.
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) { return OnRumble(self, low, high); };
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ < 0) {
        std::fprintf(stderr, "VirtualPad: %s\n", SDL_GetError());
        return;
    }
    // Held open here so its values can be set; the game opens it again as a controller.
    joystick_ = SDL_JoystickOpen(index_);
    // An axis value of 0 means a half-pulled trigger, so both are put at rest before the game
    // reads them.
    Pull(PadAxis::LeftTrigger, 0);
    Pull(PadAxis::RightTrigger, 0);
}

VirtualPad::~VirtualPad() {
    Unplug();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int VirtualPad::OnRumble(void* self, unsigned short low, unsigned short high) {
    // A request with both strengths at zero stops a rumble and is not counted.
    if (low > 0 || high > 0) ++static_cast<VirtualPad*>(self)->rumbles_;
    return 0;
}

void VirtualPad::SetButton(PadButton button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(joystick_), SdlButton(button), down ? 1 : 0);
}

void VirtualPad::Press(PadButton button) { SetButton(button, true); }
void VirtualPad::Release(PadButton button) { SetButton(button, false); }

void VirtualPad::Tilt(PadStick stick, Vector2 tilt) {
    if (!joystick_) return;
    auto* joystick = static_cast<SDL_Joystick*>(joystick_);
    const bool left = stick == PadStick::Left;
    SDL_JoystickSetVirtualAxis(joystick, left ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX, StickValue(tilt.x));
    // SDL's sticks have y down.
    SDL_JoystickSetVirtualAxis(joystick, left ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY, StickValue(-tilt.y));
}

void VirtualPad::Pull(PadAxis trigger, float amount) {
    if (!joystick_) return;
    const auto axis = trigger == PadAxis::LeftTrigger ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(joystick_), axis, TriggerValue(amount));
}

void VirtualPad::Unplug() {
    // A second call returns here, so a test may unplug the pad and leave the destructor to call
    // this again.
    if (index_ < 0) return;
    // Other pads coming and going move its device index; its instance id stays.
    int index = index_;
    if (auto* joystick = static_cast<SDL_Joystick*>(joystick_)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            // If a pad at index 0 has gone, this one may have moved from 1 to 0, and the stored
            // index would name the wrong device or none.
            if (SDL_JoystickGetDeviceInstanceID(i) == id) index = i;
        }
        SDL_JoystickClose(joystick);
    }
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(index);
    index_ = -1;
}

void VirtualPad::Step(GameHarness& game, int frames) {
    for (int i = 0; i < frames; ++i) {
        // Pumping first lets the frame that follows see the input set just before it.
        EventPump::Pump();
        game.Step();
    }
}

void VirtualPad::Tap(GameHarness& game, PadButton button) {
    Press(button);
    // Without a pumped frame between press and release, SDL would find the button up both times
    // and report no press.
    Step(game);
    Release(button);
    Step(game);
}

}  // namespace brakmoor
