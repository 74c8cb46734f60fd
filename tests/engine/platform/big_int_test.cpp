/*
 * Pins down how BigInt reads, prints, computes, compares and converts whole numbers of any size
 * the digit limit allows. Most checks are tables of decimal text: the inputs go through Parse, the
 * operation runs, and ToString is compared with the expected digits, so a fault in parsing or
 * printing can also show up in the arithmetic tests. The values gather around the edges of 64
 * bits, powers of ten and the digit limit. The tests share no state and can run in any order.
 */
#include "engine/core/big_int.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace brakmoor {
namespace {

// Turns text into a value for the other tests. It returns a value, so it cannot use ASSERT: on bad
// text it records a failure that names the text and hands back a default BigInt, and the calling
// test goes on.
BigInt Big(const std::string& text) {
    std::optional<BigInt> value = BigInt::Parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(BigInt());
}

// Decimal text of a power of ten, so TenTo(3) is "1000". The exponent must not be negative,
// because the cast would turn it into an enormous length.
std::string TenTo(int exponent) { return "1" + std::string(static_cast<std::size_t>(exponent), '0'); }

struct ParseCase {
    std::string text;
    std::string canonical;
};

class BigIntParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(BigIntParse, ReadsDecimalTextToItsCanonicalForm) {
    const std::optional<BigInt> value = BigInt::Parse(GetParam().text);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->ToString(), GetParam().canonical);
    // Both sides are optionals, so a canonical text that failed to parse would compare unequal
    // instead of being dereferenced.
    EXPECT_EQ(BigInt::Parse(value->ToString()), value) << "the canonical text reads back to the same value";
}

// Zero has one form whatever its sign, and a plus sign or leading zeros vanish. The long values
// include both ends of int64 and 2^64 (18446744073709551616), the first value that no longer fits
// 64 unsigned bits.
INSTANTIATE_TEST_SUITE_P(Texts, BigIntParse,
                         ::testing::Values(ParseCase{"0", "0"}, ParseCase{"-0", "0"}, ParseCase{"+0", "0"},
                                           ParseCase{"007", "7"},  // leading zeros are decimal, not octal
                                           ParseCase{"-00123", "-123"}, ParseCase{"+42", "42"},
                                           ParseCase{"9223372036854775807", "9223372036854775807"},
                                           ParseCase{"-9223372036854775808", "-9223372036854775808"},
                                           ParseCase{"18446744073709551616", "18446744073709551616"},
                                           ParseCase{"123456789012345678901234567890123456789",
                                                     "123456789012345678901234567890123456789"},
                                           ParseCase{"000000000000000000000000000000000000001", "1"},
                                           ParseCase{TenTo(36), TenTo(36)},
                                           ParseCase{"-" + TenTo(100), "-" + TenTo(100)}));

struct RejectCase {
    std::string text;
    // A fragment the error text must contain, so the rest of the wording may change. It must not
    // be empty, as an empty fragment matches any text.
    std::string errorPart;
};

class BigIntReject : public ::testing::TestWithParam<RejectCase> {};

TEST_P(BigIntReject, RefusesAnythingButASignedRunOfDigits) {
    std::string error;
    EXPECT_FALSE(BigInt::Parse(GetParam().text, &error).has_value()) << GetParam().text;
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
}

// Positions count from zero and include the sign, so in "--1" the second minus is at 1. Bytes
// outside printable ASCII are reported by number: 0xd9 is 217. The text with a zero byte is given
// a length of 3, or it would end at that byte, and its literal is split so that the 2 does not
// join the octal escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, BigIntReject,
    ::testing::Values(RejectCase{"", "empty"}, RejectCase{"+", "sign without digits"},
                      RejectCase{"-", "sign without digits"}, RejectCase{" 1", "' ' at position 0"},
                      RejectCase{"1 ", "' ' at position 1"}, RejectCase{"1.5", "'.' at position 1"},
                      RejectCase{"0x10", "'x' at position 1"}, RejectCase{"1e5", "'e' at position 1"},
                      RejectCase{"--1", "'-' at position 1"}, RejectCase{"+-1", "'-' at position 1"},
                      RejectCase{"12a", "'a' at position 2"}, RejectCase{"\xd9\xa1", "byte 217 at position 0"},
                      RejectCase{std::string("1\0" "2", 3), "byte 0 at position 1"},
                      RejectCase{std::string(BigInt::kMaxDigits + 1, '9'), "more than 10000 digits"}));

TEST(BigInt, AcceptsTheLongestAllowedTextAndIgnoresLeadingZerosInTheLimit) {
    EXPECT_EQ(Big(std::string(BigInt::kMaxDigits, '9')).DigitCount(), BigInt::kMaxDigits);
    // Only the digits after the leading zeros count toward the limit: 30000 zeros and a 5 are
    // accepted and give 5.
    EXPECT_EQ(Big(std::string(3 * BigInt::kMaxDigits, '0') + "5").ToString(), "5");
}

struct ArithmeticCase {
    // The difference is a - b, in that order; for 2 and -3 it is 5.
    std::string a, b, sum, difference, product;
};

class BigIntArithmetic : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(BigIntArithmetic, AddsSubtractsAndMultiplies) {
    const ArithmeticCase& c = GetParam();
    EXPECT_EQ((Big(c.a) + Big(c.b)).ToString(), c.sum);
    EXPECT_EQ((Big(c.a) - Big(c.b)).ToString(), c.difference);
    EXPECT_EQ((Big(c.a) * Big(c.b)).ToString(), c.product);
}

// Carries and borrows have to run through the whole number: -10^30 + 1 gives thirty nines, and
// -10^30 - 1 changes only the last digit. 2^64 squared gives 2^128, and equal operands must
// subtract to a plain 0.
INSTANTIATE_TEST_SUITE_P(
    Values, BigIntArithmetic,
    ::testing::Values(ArithmeticCase{"0", "0", "0", "0", "0"}, ArithmeticCase{"2", "-3", "-1", "5", "-6"},
                      ArithmeticCase{"9223372036854775807", "1", "9223372036854775808", "9223372036854775806",
                                     "9223372036854775807"},
                      ArithmeticCase{"18446744073709551616", "18446744073709551616", "36893488147419103232", "0",
                                     "340282366920938463463374607431768211456"},
                      ArithmeticCase{TenTo(18), TenTo(18), "2" + std::string(18, '0'), "0", TenTo(36)},
                      ArithmeticCase{"-" + TenTo(30), "1", "-" + std::string(30, '9'), "-1" + std::string(29, '0') + "1",
                                     "-" + TenTo(30)}));

struct DivisionCase {
    std::string dividend, divisor, quotient, remainder;
};

class BigIntDivision : public ::testing::TestWithParam<DivisionCase> {};

// The remainder takes the sign of the dividend. For -7 and 2 the quotient is -3 and the remainder
// -1, and the last check rebuilds the dividend: -3 * 2 + -1 = -7.
TEST_P(BigIntDivision, TruncatesTowardZeroLikeBuiltInIntegers) {
    const DivisionCase& c = GetParam();
    const auto result = Big(c.dividend).DivMod(Big(c.divisor));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->quotient.ToString(), c.quotient);
    EXPECT_EQ(result->remainder.ToString(), c.remainder);
    EXPECT_EQ(result->quotient * Big(c.divisor) + result->remainder, Big(c.dividend));
}

// The four sign pairs of 7 and 2 fix the rounding. The long case is 10^30 + 5 divided by 10^15,
// which leaves 5 after a quotient of 10^15, so the zeros inside the number must survive.
INSTANTIATE_TEST_SUITE_P(Values, BigIntDivision,
                         ::testing::Values(DivisionCase{"7", "2", "3", "1"}, DivisionCase{"-7", "2", "-3", "-1"},
                                           DivisionCase{"7", "-2", "-3", "1"}, DivisionCase{"-7", "-2", "3", "-1"},
                                           DivisionCase{"0", "5", "0", "0"},
                                           DivisionCase{"1" + std::string(15, '0') + "000000000000005", TenTo(15),
                                                        TenTo(15), "5"},
                                           DivisionCase{"15000000512", "1000000000", "15", "512"}));

// A zero divisor yields an empty optional, so a caller whose divisor may be zero has to test the
// result before using it.
TEST(BigInt, DivisionByZeroGivesNothing) { EXPECT_FALSE(Big("12").DivMod(BigInt(0)).has_value()); }

TEST(BigInt, PowerOfTenWithinTheLimit) {
    EXPECT_EQ(BigInt::PowerOfTen(0)->ToString(), "1");
    EXPECT_EQ(BigInt::PowerOfTen(3)->ToString(), "1000");
    EXPECT_EQ(BigInt::PowerOfTen(33)->ToString(), TenTo(33));
    // 10^n has n + 1 digits, so the largest power allowed is one digit longer than the longest
    // text Parse accepts. Its printed form cannot be read back.
    EXPECT_EQ(BigInt::PowerOfTen(static_cast<int>(BigInt::kMaxDigits))->DigitCount(), BigInt::kMaxDigits + 1);
    EXPECT_FALSE(BigInt::PowerOfTen(-1).has_value());
    // Exponents run from 0 to kMaxDigits inclusive; one step outside at either end gives an empty
    // optional.
    EXPECT_FALSE(BigInt::PowerOfTen(static_cast<int>(BigInt::kMaxDigits) + 1).has_value());
}

TEST(BigInt, OrdersByValueNotByText) {
    EXPECT_EQ(Big("007"), Big("7"));
    EXPECT_LT(Big("-" + TenTo(40)), Big("-1"));
    EXPECT_LT(Big("-1"), Big("0"));
    // Compared as text, "1000" would come before "999".
    EXPECT_LT(Big("999"), Big("1000"));
    // 10^18 and 10^19 lie on either side of the int64 maximum, so this pair checks the order
    // across that edge.
    EXPECT_LT(Big(TenTo(18)), Big("9223372036854775807"));
    EXPECT_GT(Big(TenTo(19)), Big("9223372036854775807"));
    EXPECT_NE(Big("1"), Big("-1"));
}

struct Int64Case {
    std::string text;
    std::optional<int64_t> exact;
    // What the saturating conversion returns: the value itself when it fits, otherwise the int64
    // limit on the side of its sign.
    int64_t saturated;
};

class BigIntToInt64 : public ::testing::TestWithParam<Int64Case> {};

TEST_P(BigIntToInt64, ChecksOrSaturatesAtTheInt64Range) {
    const BigInt value = Big(GetParam().text);
    EXPECT_EQ(value.ToInt64(), GetParam().exact);
    EXPECT_EQ(value.ToInt64Saturated(), GetParam().saturated);
}

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// The two limits convert exactly, while the values one step beyond them give no exact result and
// saturate.
INSTANTIATE_TEST_SUITE_P(Values, BigIntToInt64,
                         ::testing::Values(Int64Case{"0", 0, 0}, Int64Case{"-5000", -5000, -5000},
                                           Int64Case{"9223372036854775807", kMax, kMax},
                                           Int64Case{"-9223372036854775808", kMin, kMin},
                                           Int64Case{"9223372036854775808", std::nullopt, kMax},
                                           Int64Case{"-9223372036854775809", std::nullopt, kMin},
                                           Int64Case{TenTo(40), std::nullopt, kMax},
                                           Int64Case{"-" + TenTo(40), std::nullopt, kMin}));

// The minimum is the delicate one: its magnitude is one more than the int64 maximum, so it cannot
// be negated within int64.
TEST(BigInt, FromInt64RoundTripsEveryBoundary) {
    for (const int64_t value : {kMin, kMin + 1, int64_t{-1}, int64_t{0}, int64_t{1}, kMax - 1, kMax}) {
        EXPECT_EQ(BigInt::FromInt64(value).ToInt64(), value);
        EXPECT_EQ(BigInt::FromInt64(value).ToString(), std::to_string(value));
    }
}

TEST(BigInt, CopiesOfLargeValuesAreIndependent) {
    BigInt original = Big(TenTo(60));
    BigInt copy = original;
    // Changing the copy must leave the original's digits alone, which would fail if the two shared
    // storage for large values.
    copy += BigInt(1);
    EXPECT_EQ(original.ToString(), TenTo(60));
    EXPECT_EQ(copy.ToString(), "1" + std::string(59, '0') + "1");
    // The source is not read again after the move; only the new owner's digits are checked.
    BigInt moved = std::move(copy);
    EXPECT_EQ(moved.ToString(), "1" + std::string(59, '0') + "1");
    original = moved;
    EXPECT_EQ(original, moved);
}

TEST(BigInt, NegationAndSign) {
    EXPECT_EQ((-Big("12")).ToString(), "-12");
    EXPECT_EQ((-Big("-" + TenTo(30))).ToString(), TenTo(30));
    EXPECT_EQ(Big("-3").Sign(), -1);
    EXPECT_EQ(Big("0").Sign(), 0);
    // Negative zero must count as zero, or Sign and equality would tell two zeros apart.
    EXPECT_TRUE(Big("-0").IsZero());
    // The minus sign is not counted as a digit.
    EXPECT_EQ(Big("-123").DigitCount(), 3u);
}

}  // namespace
}  // namespace brakmoor
