#pragma once
// Arbitrary-precision signed integers for the game's exponential numbers.
// Values up to about 2^128 live inline (no heap); larger ones allocate.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brakmoor {

class BigInt {
public:
    // Longest decimal text Parse accepts and largest PowerOfTen exponent: far beyond
    // any game value, small enough that hostile text cannot exhaust memory.
    static constexpr std::size_t kMaxDigits = 10000;

    BigInt();
    BigInt(int64_t value);  // NOLINT: implicit on purpose, like the built-in integers
    BigInt(const BigInt& other);
    BigInt(BigInt&& other) noexcept;
    BigInt& operator=(const BigInt& other);
    BigInt& operator=(BigInt&& other) noexcept;
    ~BigInt();

    // An optional '+' or '-' followed by one or more ASCII digits and nothing else.
    // On failure `error` (when given) says what was wrong.
    static std::optional<BigInt> Parse(std::string_view text, std::string* error = nullptr);
    static BigInt FromInt64(int64_t value) { return BigInt(value); }
    // 10^exponent; nothing for a negative exponent or one above kMaxDigits.
    static std::optional<BigInt> PowerOfTen(int exponent);

    // Canonical decimal text: no '+', no leading zeros, "-" only for negatives.
    std::string ToString() const;
    // The value when it fits in 64 bits.
    std::optional<int64_t> ToInt64() const;
    // Clamped to the int64 range.
    int64_t ToInt64Saturated() const;

    int Sign() const;  // -1, 0 or 1
    bool IsZero() const { return Sign() == 0; }
    // Number of decimal digits of the magnitude (1 for zero).
    std::size_t DigitCount() const;

    struct QuotientRemainder;
    // Truncating division (the quotient rounds toward zero, the remainder takes the
    // dividend's sign, as with built-in integers). Nothing when dividing by zero.
    std::optional<QuotientRemainder> DivMod(const BigInt& divisor) const;

    BigInt& operator+=(const BigInt& other);
    BigInt& operator-=(const BigInt& other);
    BigInt& operator*=(const BigInt& other);
    BigInt operator-() const;
    friend BigInt operator+(BigInt a, const BigInt& b) { return a += b; }
    friend BigInt operator-(BigInt a, const BigInt& b) { return a -= b; }
    friend BigInt operator*(BigInt a, const BigInt& b) { return a *= b; }

    friend bool operator==(const BigInt& a, const BigInt& b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const BigInt& a, const BigInt& b) { return Compare(a, b) <=> 0; }

private:
    static int Compare(const BigInt& a, const BigInt& b);

    // Boost's cpp_int lives in this buffer so that its type stays out of this header
    // and small values need no allocation; big_int.cpp checks that it fits.
    alignas(16) std::byte storage_[32];
};

struct BigInt::QuotientRemainder {
    BigInt quotient;
    BigInt remainder;
};

}  // namespace brakmoor
