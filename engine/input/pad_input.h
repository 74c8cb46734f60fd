#pragma once
// The game controllers' state as one pad (two plugged in act together): buttons with
// their frame's press and release, axes as they come, the sticks behind a dead zone,
// and one step of a menu's focus for each D-pad press or flick of the left stick. A
// controller that is unplugged releases what the pad held, and the frame says so.
// Part of InputSystem: events arrive through its queue and keep its frame rules.

#include "engine/core/math.h"
#include "engine/platform/input_event.h"
#include "engine/platform/pad_control.h"

#include <array>
#include <cstddef>

namespace brakmoor {

class PadInput {
public:
    static constexpr float kStickDeadZone = 0.24f;
    static constexpr float kTriggerDeadZone = 0.12f;
    // A flick past this steps the focus once; the stick must come back inside the
    // release line before it steps again.
    static constexpr float kFlickPress = 0.6f;
    static constexpr float kFlickRelease = 0.35f;

    bool connected() const { return connected_ > 0; }
    bool button(PadButton button) const { return State(button).held; }
    bool buttonDown(PadButton button) const { return State(button).down; }
    bool buttonUp(PadButton button) const { return State(button).up; }
    bool anyButtonDown() const;
    // As the controller reports it: sticks -1..1 with y up, triggers 0..1.
    float axis(PadAxis axis) const;
    // Zero inside the dead zone, then from 0 at its edge to 1 at the rim.
    Vector2 stick(PadStick stick) const;
    float trigger(PadAxis trigger) const;
    // A controller was unplugged this frame.
    bool unplugged() const { return unplugged_; }
    // One step of a menu's focus this frame.
    bool step(PadDirection direction) const { return steps_[static_cast<size_t>(direction)]; }
    // While the game plays with the pad (the left stick aims, A fires), the stick's
    // flicks step no focus and A presses no control.
    void SetPadAims(bool aims) { padAims_ = aims; }
    bool padAims() const { return padAims_; }
    // A went down for the menus: not while the game plays with the pad.
    bool pressDown() const { return !padAims_ && buttonDown(PadButton::A); }

    static bool IsPadEvent(InputEvent::Kind kind);
    void StartFrame();
    // False when the event must wait for the next frame (a button already changed).
    bool Apply(const InputEvent& event);
    void FinishFrame();
    // Focus lost: nothing stays held.
    void ReleaseAll();

private:
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    static constexpr size_t kDirections = static_cast<size_t>(PadDirection::Count);

    const ButtonState& State(PadButton button) const;

    std::array<ButtonState, static_cast<size_t>(PadButton::Count)> buttons_{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> axes_{};
    std::array<bool, kDirections> flicked_{};  // past the press line, not yet back
    std::array<bool, kDirections> steps_{};
    int connected_ = 0;
    bool unplugged_ = false;
    bool padAims_ = false;
};

}  // namespace brakmoor
