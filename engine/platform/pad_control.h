#pragma once
// A game controller's controls as the game reads them, whichever pad is plugged in
// (SDL's game controller layout: A at the bottom of the four face buttons).

#include <cstdint>

namespace brakmoor {

enum class PadButton : uint8_t {
    A, B, X, Y,
    Back, Start,
    LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};

// Sticks run -1..1 with y up; triggers 0..1.
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class PadStick : uint8_t { Left, Right };

enum class PadDirection : uint8_t { Up, Down, Left, Right, Count };

}  // namespace brakmoor
