#pragma once
// A pointer as the UI hands it to a control.

#include "engine/core/math.h"

namespace brakmoor {

struct PointerEvent {
    int fingerId = 0;
    Vector2 position{0.0f};  // window pixels, origin bottom-left
    Vector2 delta{0.0f};
    bool inside = false;     // over the control that took the press
};

}  // namespace brakmoor
