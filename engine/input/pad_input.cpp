/*
 * Merges the events of all controllers into one set of buttons, axes and focus steps. InputSystem
 * drives it: StartFrame clears the last frame's edges, Apply takes events one by one and returns
 * false for one that must wait, and FinishFrame derives the focus steps from the resulting state.
 * Held buttons, axis values and the flick latches last from frame to frame.
 */
#include "engine/input/pad_input.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {
namespace {

constexpr size_t Index(PadDirection direction) { return static_cast<size_t>(direction); }

// Radial, so a diagonal is as free as a straight push; rescaled so the stick starts
// moving from nothing at the edge of the dead zone.
Vector2 DeadZoned(Vector2 raw, float deadZone) {
    const float length = glm::length(raw);
    // Written as a negation so that a NaN length also gives zero; it keeps a zero length out of
    // the division below.
    if (!(length > deadZone)) return Vector2(0.0f);
    // With a dead zone of 0.24, a push of 0.62 gives (0.62 - 0.24) / 0.76 = 0.5. A corner push of
    // length 1.41 is cut to 1.
    const float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    return raw * (scaled / length);
}

}  // namespace

// InputSystem sends just these kinds to Apply, so a new pad event has to be listed here as well as
// handled there.
bool PadInput::IsPadEvent(InputEvent::Kind kind) {
    using Kind = InputEvent::Kind;
    return kind == Kind::PadAdded || kind == Kind::PadRemoved || kind == Kind::PadButtonDown ||
           kind == Kind::PadButtonUp || kind == Kind::PadAxisMotion;
}

const PadInput::ButtonState& PadInput::State(PadButton button) const {
    // Static, so the reference stays valid after the call; a button outside the table reads as not
    // pressed.
    static constexpr ButtonState kNone{};
    const auto index = static_cast<size_t>(button);
    return index < buttons_.size() ? buttons_[index] : kNone;
}

bool PadInput::anyButtonDown() const {
    return std::any_of(buttons_.begin(), buttons_.end(), [](const ButtonState& state) { return state.down; });
}

float PadInput::axis(PadAxis axis) const {
    const auto index = static_cast<size_t>(axis);
    return index < axes_.size() ? axes_[index] : 0.0f;
}

Vector2 PadInput::stick(PadStick stick) const {
    const bool left = stick == PadStick::Left;
    const Vector2 raw(axis(left ? PadAxis::LeftX : PadAxis::RightX), axis(left ? PadAxis::LeftY : PadAxis::RightY));
    return DeadZoned(raw, kStickDeadZone);
}

float PadInput::trigger(PadAxis trigger) const {
    const float raw = axis(trigger);
    if (!(raw > kTriggerDeadZone)) return 0.0f;
    // A pull of 0.56 gives (0.56 - 0.12) / 0.88 = 0.5.
    return std::min(1.0f, (raw - kTriggerDeadZone) / (1.0f - kTriggerDeadZone));
}

void PadInput::StartFrame() {
    for (ButtonState& state : buttons_) state.down = state.up = false;
    steps_.fill(false);
    unplugged_ = false;
}

bool PadInput::Apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::PadAdded: ++connected_; return true;
        case Kind::PadRemoved: {
            // A button pressed this frame is released next frame, as a key would be.
            if (anyButtonDown()) return false;
            // A removal with no matching add must not take the count below zero.
            connected_ = std::max(0, connected_ - 1);
            unplugged_ = true;
            // State is not kept per controller, so this releases the whole pad, whichever
            // controller was unplugged.
            ReleaseAll();
            return true;
        }
        case Kind::PadButtonDown:
        case Kind::PadButtonUp: {
            if (event.button < 0 || event.button >= static_cast<int>(buttons_.size())) return true;
            ButtonState& state = buttons_[static_cast<size_t>(event.button)];
            const bool pressed = event.kind == Kind::PadButtonDown;
            if (pressed == state.held) return true;  // repeats and stray releases
            if (state.down || state.up) return false;
            state.held = pressed;
            (pressed ? state.down : state.up) = true;
            return true;
        }
        case Kind::PadAxisMotion: {
            // For axis events the button field holds the axis index.
            if (event.button < 0 || event.button >= static_cast<int>(axes_.size())) return true;
            // The axis keeps its last good value.
            if (!std::isfinite(event.value)) return true;
            axes_[static_cast<size_t>(event.button)] = std::clamp(event.value, -1.0f, 1.0f);
            return true;
        }
        default: return true;
    }
}

void PadInput::FinishFrame() {
    // Plain assignments, so they come before the flicks, which can add a step but not take one
    // away.
    steps_[Index(PadDirection::Up)] = buttonDown(PadButton::DPadUp);
    steps_[Index(PadDirection::Down)] = buttonDown(PadButton::DPadDown);
    steps_[Index(PadDirection::Left)] = buttonDown(PadButton::DPadLeft);
    steps_[Index(PadDirection::Right)] = buttonDown(PadButton::DPadRight);
    const Vector2 raw(axis(PadAxis::LeftX), axis(PadAxis::LeftY));
    // The order has to match PadDirection, since the same index picks the latch and the step.
    const float reach[kDirections] = {raw.y, -raw.y, -raw.x, raw.x};
    for (size_t i = 0; i < kDirections; ++i) {
        // A push to 0.7 steps once. Easing to 0.5 and back to 0.7 does nothing; the stick has to
        // fall below 0.35 before the next push past 0.6 counts.
        if (flicked_[i] && reach[i] < kFlickRelease) flicked_[i] = false;
        if (!flicked_[i] && reach[i] > kFlickPress) {
            flicked_[i] = true;
            // The flick is still taken while aiming, so letting go of the aim steps nothing.
            if (!padAims_) steps_[i] = true;
        }
    }
}

// Both callers check anyButtonDown first, so no button shows down and up in one frame. The zeroed
// axes also let FinishFrame reset the flick latches.
void PadInput::ReleaseAll() {
    for (ButtonState& state : buttons_) {
        if (state.held) {
            state.held = false;
            state.up = true;
        }
    }
    axes_.fill(0.0f);
}

}  // namespace brakmoor
