#pragma once
// Colour helpers of the look tests, which write their pictures for docs/ through
// FrameSheet when asked (an environment variable names the file).

#include "engine/core/math.h"

#include <cmath>

namespace brakmoor {

inline bool Near(const Color& got, const Color& want, float tolerance = 0.06f) {
    return std::fabs(got.r - want.r) < tolerance && std::fabs(got.g - want.g) < tolerance &&
           std::fabs(got.b - want.b) < tolerance;
}

inline Color Hex(unsigned rgb) {
    return Color(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1.0f);
}

}  // namespace brakmoor
