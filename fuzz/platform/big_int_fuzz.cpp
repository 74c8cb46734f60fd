// BigInt parsing and decimal round trip. The input is one number text, optionally
// followed by '\n' and a second one; the pair is checked against arithmetic identities.
#include "engine/core/big_int.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using brakmoor::BigInt;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_big_int: %s\n", what);
    std::abort();
}

// What Parse must accept, written independently: the canonical text or nothing.
std::optional<std::string> Canonical(std::string_view text) {
    std::size_t start = 0;
    bool negative = false;
    // One sign may lead, and a plus is accepted but dropped, so "+5" becomes "5" and "-007"
    // becomes "-7".
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        start = 1;
    }
    // Catches the empty text as well as a lone sign, as start is 0 for the first and 1 for the
    // second.
    if (start == text.size()) return std::nullopt;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    std::string_view digits = text.substr(start);
    while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
    // Counted after the leading zeros are gone, so padding never pushes a number over the limit.
    if (digits.size() > BigInt::kMaxDigits) return std::nullopt;
    // Zero has no sign: "-0" and "+000" both give "0".
    if (digits == "0") return std::string("0");
    return (negative ? "-" : "") + std::string(digits);
}

std::optional<BigInt> CheckedParse(std::string_view text) {
    std::string error;
    std::optional<BigInt> value = BigInt::Parse(text, &error);
    const std::optional<std::string> expected = Canonical(text);
    Require(value.has_value() == expected.has_value(), "Parse disagrees about what is a number");
    if (!value) {
        Require(!error.empty(), "a refused text comes with a reason");
        return std::nullopt;
    }
    const std::string written = value->ToString();
    Require(written == *expected, "ToString is not the canonical text");
    Require(BigInt::Parse(written) == value, "the canonical text does not read back");

    // from_chars serves as the second opinion on the range: 9223372036854775807 fits, while one
    // more gives an out-of-range failure, and ToInt64 must then return nothing.
    int64_t exact = 0;
    const auto [end, failure] = std::from_chars(written.data(), written.data() + written.size(), exact);
    const bool fits = failure == std::errc() && end == written.data() + written.size();
    Require(value->ToInt64().has_value() == fits, "ToInt64 range check is wrong");
    if (fits) Require(*value->ToInt64() == exact && value->ToInt64Saturated() == exact, "ToInt64 value is wrong");
    if (!fits) {
        // The text is already known to be a plain number, so not fitting can only mean too large
        // or too small, and the sign tells which end to expect.
        Require(value->ToInt64Saturated() == (value->Sign() < 0 ? INT64_MIN : INT64_MAX), "saturation is wrong");
    }
    return value;
}

void CheckPair(const BigInt& a, const BigInt& b) {
    Require((a + b) - b == a, "(a + b) - b != a");
    Require(a - b == -(b - a), "a - b != -(b - a)");
    Require(a * b == b * a, "a * b != b * a");
    Require((a < b) == (b > a) && (a == b) == !(a != b), "ordering is inconsistent");
    if (b.IsZero()) {
        Require(!a.DivMod(b).has_value(), "division by zero gave a result");
        return;
    }
    const auto result = a.DivMod(b);
    Require(result.has_value(), "division failed");
    // The identity alone would also accept q = 0 and r = a, so the checks after it bound the
    // remainder and fix its sign.
    Require(result->quotient * b + result->remainder == a, "q * b + r != a");
    const BigInt absRemainder = result->remainder.Sign() < 0 ? -result->remainder : result->remainder;
    const BigInt absDivisor = b.Sign() < 0 ? -b : b;
    Require(absRemainder < absDivisor, "|r| >= |b|");
    // Division has to round toward zero: -7 by 2 must give -3 and -1, not -4 and 1.
    Require(result->remainder.IsZero() || result->remainder.Sign() == a.Sign(), "remainder sign differs from dividend");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::optional<BigInt> a = CheckedParse(input.substr(0, split));
    if (split == std::string_view::npos) {
        // Input without a newline also tests one power of ten, from 0 to 79, picked by its length:
        // 83 bytes give 3 and expect "1000".
        const int exponent = static_cast<int>(size % 80);
        Require(BigInt::PowerOfTen(exponent)->ToString() == "1" + std::string(static_cast<std::size_t>(exponent), '0'),
                "PowerOfTen is wrong");
        return 0;
    }
    const std::optional<BigInt> b = CheckedParse(input.substr(split + 1));
    if (a && b) CheckPair(*a, *b);
    return 0;
}
