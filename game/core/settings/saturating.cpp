/*
 * Does 64-bit integer arithmetic and float conversion that stop at the ends of the range. The
 * compiler's overflow builtins detect the overflow, and the signs of the operands then tell which
 * end was passed.
 */
#include "game/core/settings/saturating.h"

#include <cmath>
#include <limits>

namespace brakmoor {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
// 2^63 is exact in float and double; every value below it converts without overflow.
constexpr double kTwoTo63 = 9223372036854775808.0;

}  // namespace

int64_t Saturating::Add(int64_t a, int64_t b) {
    int64_t sum = 0;
    // A sum overflows only when both operands have the same sign, so b alone names the end: kMax +
    // 1 gives kMax.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kMax : kMin;
    return sum;
}

int64_t Saturating::Sub(int64_t a, int64_t b) {
    int64_t difference = 0;
    // Taking away a negative can only overflow upwards: 0 - kMin gives kMax.
    if (__builtin_sub_overflow(a, b, &difference)) return b < 0 ? kMax : kMin;
    return difference;
}

int64_t Saturating::Mul(int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return (a < 0) == (b < 0) ? kMax : kMin;
    return product;
}

int64_t Saturating::FromFloat(float value) { return FromDouble(static_cast<double>(value)); }

int64_t Saturating::FromDouble(double value) {
    if (std::isnan(value)) return 0;
    if (value >= kTwoTo63) return kMax;
    // -2^63 itself fits in an int64_t, so only values below it are clamped.
    if (value < -kTwoTo63) return kMin;
    return static_cast<int64_t>(value);
}

}  // namespace brakmoor
