#pragma once
// 64-bit arithmetic that sticks at the ends of the range instead of wrapping, so that
// values grown past what the game was balanced for stay huge rather than turning
// negative or tiny.

#include <cstdint>

namespace brakmoor {

class Saturating {
public:
    Saturating() = delete;

    static int64_t Add(int64_t a, int64_t b);
    static int64_t Sub(int64_t a, int64_t b);
    static int64_t Mul(int64_t a, int64_t b);
    // Truncates toward zero; beyond the range gives the nearest end, NaN gives 0.
    static int64_t FromFloat(float value);
    static int64_t FromDouble(double value);
};

}  // namespace brakmoor
