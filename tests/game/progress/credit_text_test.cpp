// The stored text of the coin balance.

#include "game/progress/credit_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace brakmoor {
namespace {

// The two ends of the range are tried for reading back here, and the values one step beyond them
// are refused further down.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

class CreditTextRoundTrip : public testing::TestWithParam<int64_t> {};

TEST_P(CreditTextRoundTrip, ReadsBackWhatItWrote) {
    const std::string text = CreditText::Format(GetParam());
    EXPECT_EQ(CreditText::Parse(text), GetParam()) << text;
}

// kMin is the case to watch: its magnitude does not fit in an int64_t, so reading the digits as a
// positive number and then negating would overflow.
INSTANTIATE_TEST_SUITE_P(Balances, CreditTextRoundTrip,
                         testing::Values(0, 200, -1, -5000, 20000000, 15000000512, kMax, kMin));

TEST(CreditTextFormat, IsPlainDecimal) {
    EXPECT_EQ(CreditText::Format(-5000), "-5000");
    // No grouping marks are written, and Parse would refuse them, as the "1,000" case shows.
    EXPECT_EQ(CreditText::Format(1234567), "1234567");
}

// A text and the number it must give, or nullopt where it must be refused.
struct ParseCase {
    std::string text;
    std::optional<int64_t> value;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class CreditTextParse : public testing::TestWithParam<ParseCase> {};

TEST_P(CreditTextParse, AcceptsOnlyDecimal64BitIntegers) {
    EXPECT_EQ(CreditText::Parse(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// White space at the ends, one sign and leading zeros are accepted. The whole text has to be a
// number, so "12abc" is refused rather than read as 12, and a value one past either limit is
// refused rather than clamped.
INSTANTIATE_TEST_SUITE_P(
    Texts, CreditTextParse,
    testing::Values(ParseCase{"+12", 12}, ParseCase{" 7\n", 7}, ParseCase{"007", 7}, ParseCase{"-0", 0},
                    ParseCase{"", std::nullopt}, ParseCase{"-", std::nullopt}, ParseCase{"+", std::nullopt},
                    ParseCase{"+-1", std::nullopt}, ParseCase{"1.5", std::nullopt}, ParseCase{"1,000", std::nullopt},
                    ParseCase{"9223372036854775808", std::nullopt}, ParseCase{"-9223372036854775809", std::nullopt},
                    ParseCase{"abc", std::nullopt}, ParseCase{"12abc", std::nullopt}));

}  // namespace
}  // namespace brakmoor
