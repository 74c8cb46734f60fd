// The numeric text formats the game writes, against hand-worked results.

#include "engine/ui/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace brakmoor {
namespace {

// Compares the number formatter's output with results worked out by hand, in four table-driven
// groups: fixed decimals, custom patterns on doubles, custom patterns on 64-bit integers, and
// composite strings with numbered slots. Each table row becomes one test, which formats the row's
// value and compares the whole text. A fifth group feeds extreme patterns and values and checks
// only the length of the result. The last test shows that the formatter can also append to a
// string the caller already holds.
struct FixedCase {
    double value;
    int decimals;
    const char* expected;
};

class FixedFormat : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedFormat, Writes) {
    EXPECT_EQ(NumberFormat::Fixed(GetParam().value, GetParam().decimals), GetParam().expected)
        << GetParam().value << " F" << GetParam().decimals;
}

// An exact half goes up: 0.125 is stored exactly and gives 0.13, while 2.675 is stored a little
// lower and gives 2.67. In the same way -1.005 is stored nearer to zero and gives -1.00. A
// negative value that rounds to zero loses its sign, and 1e21 is written out in full rather than
// with an exponent.
INSTANTIATE_TEST_SUITE_P(
    NumberFormat, FixedFormat,
    testing::Values(FixedCase{15.456, 2, "15.46"}, FixedCase{5.5, 2, "5.50"}, FixedCase{0.125, 2, "0.13"},
                    FixedCase{2.675, 2, "2.67"},  // the double lies below the half
                    FixedCase{-1.005, 2, "-1.00"}, FixedCase{-0.001, 2, "0.00"}, FixedCase{0.0, 0, "0"},
                    FixedCase{9.999, 2, "10.00"}, FixedCase{1e21, 0, "1000000000000000000000"},
                    FixedCase{std::fmod(75.456, 60.0), 2, "15.46"},
                    FixedCase{std::numeric_limits<double>::quiet_NaN(), 2, "NaN"},
                    FixedCase{-std::numeric_limits<double>::infinity(), 2, "-Infinity"}));

struct CustomCase {
    double value;
    const char* pattern;
    const char* expected;
};

class CustomDoubleFormat : public testing::TestWithParam<CustomCase> {};

TEST_P(CustomDoubleFormat, Writes) {
    EXPECT_EQ(NumberFormat::Custom(GetParam().value, GetParam().pattern), GetParam().expected)
        << GetParam().value << " with " << GetParam().pattern;
}

// A # writes a digit only where one is needed, while a 0 writes one in any case: 9.96 under 0.#
// rounds to 10.0 and loses the last zero, 3.14159 under 00.00 is padded to 03.14, and 0.5 under
// #.## has no digit before the point. 12.25 is an exact half and goes up to 12.3.
INSTANTIATE_TEST_SUITE_P(NumberFormat, CustomDoubleFormat,
                         testing::Values(CustomCase{12.34, "0.#", "12.3"}, CustomCase{12.25, "0.#", "12.3"},
                                         CustomCase{12.0, "0.#", "12"}, CustomCase{0.04, "0.#", "0"},
                                         CustomCase{-0.04, "0.#", "0"}, CustomCase{9.96, "0.#", "10"},
                                         CustomCase{-2.5, "0.#", "-2.5"}, CustomCase{3.14159, "00.00", "03.14"},
                                         CustomCase{12345.0, "#,0", "12,345"}, CustomCase{0.5, "#.##", ".5"},
                                         CustomCase{12345.0 / 1000, "0.#K", "12.3K"},
                                         CustomCase{1234.5678, "Total: #,0.00 coins", "Total: 1,234.57 coins"}));

// The value stays a 64-bit integer, because a double cannot hold the largest one exactly, and the
// smallest has no positive counterpart to negate into.
struct IntegerCase {
    int64_t value;
    const char* pattern;
    const char* expected;
};

class CustomIntegerFormat : public testing::TestWithParam<IntegerCase> {};

// Rounding follows the scaling and does not move a number to the next band: 99999 under #,.##K
// becomes 99.999 and then 100K, and 999999 under #,.#K becomes 1000K, not 1M. Picking the pattern
// for the band is up to the caller.
TEST_P(CustomIntegerFormat, Writes) {
    EXPECT_EQ(NumberFormat::Custom(GetParam().value, GetParam().pattern), GetParam().expected)
        << GetParam().value << " with " << GetParam().pattern;
}

// The short-number bands of the game: a comma before the point divides by a thousand.
INSTANTIATE_TEST_SUITE_P(
    NumberFormat, CustomIntegerFormat,
    testing::Values(IntegerCase{9999, "#,0", "9,999"}, IntegerCase{999, "#,0", "999"}, IntegerCase{0, "#,0", "0"},
                    IntegerCase{1234567, "#,0", "1,234,567"}, IntegerCase{-1234, "#,0", "-1,234"},
                    IntegerCase{1000, "#,.###K", "1K"}, IntegerCase{1500, "#,.###K", "1.5K"},
                    IntegerCase{1234, "#,.###K", "1.234K"}, IntegerCase{9999, "#,.###K", "9.999K"},
                    IntegerCase{12345, "#,.##K", "12.35K"}, IntegerCase{99999, "#,.##K", "100K"},
                    IntegerCase{999999, "#,.#K", "1000K"}, IntegerCase{500, "#,.###K", ".5K"},
                    IntegerCase{1250000, "#,,.###M", "1.25M"}, IntegerCase{15000000512, "#,,,.##B", "15B"},
                    IntegerCase{100000000000000000, "#,,,,,.#Qa", "100Qa"},
                    IntegerCase{1000000000000000000, "#,,,,,,.###Qi", "1Qi"},
                    IntegerCase{std::numeric_limits<int64_t>::max(), "#,,,,,,.###Qi", "9.223Qi"},
                    IntegerCase{std::numeric_limits<int64_t>::min(), "0", "-9223372036854775808"},
                    IntegerCase{7, "", "7"}));

struct CompositeCase {
    const char* pattern;
    std::vector<FormatArg> args;
    const char* expected;
};

class CompositeFormat : public testing::TestWithParam<CompositeCase> {};

TEST_P(CompositeFormat, Fills) {
    std::string out;
    NumberFormat::Composite(GetParam().pattern, GetParam().args, out);
    EXPECT_EQ(out, GetParam().expected) << GetParam().pattern;
}

// A slot that cannot be filled is left as written: {1} with one argument, {0 without its closing
// brace, {x} without a number. Doubled braces give a single one. After the colon stands either a
// letter with an optional digit count, where F alone means two decimals, or a custom pattern such
// as 0.#.
INSTANTIATE_TEST_SUITE_P(
    NumberFormat, CompositeFormat,
    testing::Values(CompositeCase{"{0} M", {int64_t{42}}, "42 M"},
                    CompositeCase{"{0}:{1:F2}", {int64_t{1}, 15.456}, "1:15.46"},
                    CompositeCase{"{0:0.#}K", {12.34}, "12.3K"}, CompositeCase{"{0:N0}", {int64_t{1234567}}, "1,234,567"},
                    CompositeCase{"{0:D3}", {int64_t{7}}, "007"}, CompositeCase{"{0:F}", {2.0}, "2.00"},
                    CompositeCase{"LEVEL : {0}", {std::string_view("12")}, "LEVEL : 12"},
                    CompositeCase{"{{0}} {0}", {int64_t{5}}, "{0} 5"}, CompositeCase{"{1} {0}", {int64_t{5}}, "{1} 5"},
                    CompositeCase{"{0", {int64_t{5}}, "{0"}, CompositeCase{"{x}", {int64_t{5}}, "{x}"},
                    CompositeCase{"{0}", {0.5}, "0.5"}));

struct HostileCase {
    const char* name;
    std::string pattern;
    double value;
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostilePatterns : public testing::TestWithParam<HostileCase> {};

// Patterns come from data and code; odd ones must give some text, never overrun.
TEST_P(HostilePatterns, GiveBoundedText) {
    const HostileCase& c = GetParam();
    const std::string custom = NumberFormat::Custom(c.value, c.pattern);
    // The largest double under #,0.00 needs 309 digits, 102 commas and 3 characters for the
    // decimals, 414 in all, against a limit of 606.
    EXPECT_LT(custom.size(), c.pattern.size() + 600);
    std::string composite;
    NumberFormat::Composite("{0:" + c.pattern + "}", {FormatArg(c.value)}, composite);
    EXPECT_LT(composite.size(), c.pattern.size() + 620);
}

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    NumberFormat, HostilePatterns,
    testing::Values(HostileCase{"ManyScalingCommas", "0" + std::string(300, ',') + ".0", 1e308},
                    HostileCase{"ManyRequiredDigits", std::string(600, '0'), 12.5},
                    HostileCase{"ManyDecimals", "0." + std::string(300, '#'), 1.0 / 3.0},
                    HostileCase{"HugeValue", "#,0.00", 1.7976931348623157e308},
                    HostileCase{"TinyValue", "0.0000", 4.9e-324},
                    HostileCase{"OnlyPunctuation", ",.,.,", -12345.678},
                    HostileCase{"BracesInside", "{0}{", 5.0},
                    HostileCase{"Empty", "", -0.0}),
    [](const testing::TestParamInfo<HostileCase>& param) { return std::string(param.param.name); });

TEST(NumberFormat, AppendsToTheGivenText) {
    std::string out = "x=";
    NumberFormat::Fixed(1.5, 1, out);
    EXPECT_EQ(out, "x=1.5");
}

}  // namespace
}  // namespace brakmoor
