#pragma once
// A raw event from a platform backend or a script, queued for the next frame.

#include "engine/core/math.h"
#include "engine/platform/key_code.h"
#include "engine/platform/pad_control.h"

#include <cstdint>

namespace brakmoor {

enum class PointerSource : uint8_t { Mouse, Touch, Script };

// Tells pointers apart across sources: a mouse, each finger of each touch device, each
// scripted finger.
struct PointerKey {
    PointerSource source = PointerSource::Mouse;
    int64_t device = 0;
    int64_t finger = 0;
    friend constexpr bool operator==(const PointerKey&, const PointerKey&) = default;
};

struct InputEvent {
    enum class Kind : uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        CancelAllPointers,  // focus lost or sent to the background
        KeyDown,
        KeyUp,
        MouseButtonDown,  // buttons 1 and 2; button 0 is the primary pointer
        MouseButtonUp,
        PadAdded,  // a game controller was plugged in (or was there at start)
        PadRemoved,
        PadButtonDown,  // button: a PadButton
        PadButtonUp,
        PadAxisMotion,  // button: a PadAxis; value: where it is now
    };
    Kind kind = Kind::PointerMove;
    PointerKey pointer;
    Vector2 position{0.0f};  // pixels, origin bottom-left
    KeyCode key = KeyCode::None;
    int button = 0;
    float value = 0;
};

}  // namespace brakmoor
