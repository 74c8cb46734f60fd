#pragma once
// One finger on the screen as the game reads it: id, phase and position this frame.

#include "engine/core/math.h"

namespace brakmoor {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;          // 0 for the first finger down, then the lowest free id
    Vector2 position{0.0f};    // pixels, origin bottom-left
    Vector2 deltaPosition{0.0f};  // since the previous frame; zero when it began
    TouchPhase phase = TouchPhase::Began;
};

const char* TouchPhaseName(TouchPhase phase);

}  // namespace brakmoor
