// The short text of large numbers, with the bounds of the shipped start-up scene.

#include "game/progress/number_handler.h"

#include "engine/data/prefab_library.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace brakmoor {
namespace {

// Checks how numbers become short text through NumberHandler's static calls, mostly as tables of
// inputs and expected text. GetString on large numbers reads fifteen static bounds that a
// NumberHandler in a loaded scene fills in, so those tests build a GameHarness first; the length,
// NewNumber and FormatNumber tables run without one. The bounds are shared by the whole process,
// and one test clears them on purpose, then loads the scene again to refill them. Big and Pow10
// dereference their results unchecked, so the digits must parse and the exponent must be one
// BigInt can build.
BigInt Big(const std::string& digits) { return *BigInt::Parse(digits); }

BigInt Pow10(int exponent) { return *BigInt::PowerOfTen(exponent); }

struct TextCase {
    std::string number;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case with it instead of
// dumping the struct's bytes.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.number << " -> " << c.text; }

class NumberHandlerGetString : public testing::TestWithParam<TextCase> {
protected:
    // The handler of the start-up scene fills the shared bounds when it is created.
    GameHarness game{{.scene = "startup"}};
};

TEST_P(NumberHandlerGetString, WritesTheShortForm) {
    const BigInt number = Big(GetParam().number);
    EXPECT_EQ(NumberHandler::GetString(number), GetParam().text);
    // The 64-bit overload must agree wherever the number fits: 9223372036854775807 goes through
    // both, while 10000000000000000000 gives an empty optional and skips the second check.
    if (const std::optional<int64_t> small = number.ToInt64()) {
        EXPECT_EQ(NumberHandler::GetString(*small), GetParam().text) << "64-bit overload";
    }
}

// Below Dc a shortened number keeps four significant digits, rounds half up and drops trailing
// zeros: 12345 is 12.345K and becomes 12.35K. The unit is chosen before rounding, so 999999
// becomes 1000K and not 1M.
INSTANTIATE_TEST_SUITE_P(
    Examples, NumberHandlerGetString,
    testing::Values(TextCase{"999", "999"}, TextCase{"1000", "1K"}, TextCase{"1500", "1.5K"},
                    TextCase{"1234", "1.234K"}, TextCase{"9999", "9.999K"}, TextCase{"12345", "12.35K"},
                    TextCase{"99999", "100K"}, TextCase{"999999", "1000K"}, TextCase{"1000000", "1M"},
                    TextCase{"1250000", "1.25M"}, TextCase{"15000000512", "15B"}, TextCase{"-5000", "-5000"},
                    TextCase{"100000000000000000", "100Qa"}, TextCase{"1000000000000000000", "1Qi"}));

// Negative numbers are written in full whatever their size. The last one is the lowest 64-bit
// value, whose positive counterpart does not fit in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    SmallAndNegative, NumberHandlerGetString,
    testing::Values(TextCase{"0", "0"}, TextCase{"7", "7"}, TextCase{"-1", "-1"}, TextCase{"-999999999", "-999999999"},
                    TextCase{"-9223372036854775808", "-9223372036854775808"}));

// Each fixed band at its lower edge, and rounding that carries without changing band.
INSTANTIATE_TEST_SUITE_P(
    FixedBands, NumberHandlerGetString,
    testing::Values(TextCase{"10000", "10K"}, TextCase{"100000", "100K"}, TextCase{"100050", "100.1K"},
                    TextCase{"100049", "100K"}, TextCase{"1234567", "1.235M"}, TextCase{"1234449", "1.234M"},
                    TextCase{"9999999", "10M"}, TextCase{"10000000", "10M"}, TextCase{"12345678", "12.35M"},
                    TextCase{"123456789", "123.5M"}, TextCase{"1000000000", "1B"}, TextCase{"1000500000", "1.001B"},
                    TextCase{"12345678901", "12.35B"}, TextCase{"123456789012", "123.5B"},
                    TextCase{"1000000000000", "1T"}, TextCase{"12345678901234", "12.35T"},
                    TextCase{"123456789012345", "123.5T"}, TextCase{"1000000000000000", "1Qa"},
                    TextCase{"1234567890123456", "1.235Qa"}, TextCase{"999999999999999999", "1000Qa"}));

// Bands from the scene's bounds, up to the open last one.
INSTANTIATE_TEST_SUITE_P(
    SceneBands, NumberHandlerGetString,
    testing::Values(TextCase{"9223372036854775807", "9.223Qi"}, TextCase{"10000000000000000000", "10Qi"},
                    TextCase{"123456789012345678901", "123.5Qi"}, TextCase{"1000000000000000000000", "1Sx"},
                    TextCase{"45670000000000000000000", "45.67Sx"},
                    TextCase{"1000000000000000000000000", "1Sp"},
                    TextCase{"1000000000000000000000000000", "1Oc"},
                    TextCase{"500000000000000000000000000000000", "500No"},
                    TextCase{"1000000000000000000000000000000000", "1Dc"},
                    TextCase{"1005000000000000000000000000000000", "1.01Dc"},
                    TextCase{"1000000000000000000000000000000000000000", "1000000Dc"}));

TEST(NumberHandlerBounds, AreTheFifteenPowersOfTenOfTheStartUpScene) {
    GameHarness game({.scene = "startup"});
    // Listed from smallest to largest, because the expected exponent is computed from the position
    // in this list.
    const std::array<BigInt, 3>* names[] = {&NumberHandler::m_Quintillion, &NumberHandler::m_Sextillion,
                                            &NumberHandler::m_Septillion, &NumberHandler::m_Octillion,
                                            &NumberHandler::m_Nonillion};
    for (int name = 0; name < 5; ++name) {
        for (int row = 0; row < 3; ++row) {
            // Name 2, row 1 gives 19 + 6 + 1, so 10^26. Each bound is the exclusive upper end of
            // its step: 10^19 itself already belongs to the next one.
            EXPECT_EQ((*names[name])[static_cast<size_t>(row)], Pow10(19 + 3 * name + row)) << name << "/" << row;
        }
    }
    // A bound that cannot be read is logged under this name, so its absence shows that the scene
    // supplied usable text for all fifteen.
    EXPECT_FALSE(game.log().Contains("NumberHandler"));
}

TEST(NumberHandlerBounds, WithoutAHandlerEverythingFromTenToTheEighteenIsDc) {
    { GameHarness game({.scene = "startup"}); }
    // The bounds are static and not members of the harness above, so clearing them gives a known
    // state whatever was loaded before.
    NumberHandler::ClearBounds();
    // Bands below 10^18 are fixed and do not consult the bounds.
    EXPECT_EQ(NumberHandler::GetString(Pow10(17)), "100Qa");
    // With no bound to stop at, the number falls through to the open last band, where 10^18 /
    // 10^33 rounds to 0.
    EXPECT_EQ(NumberHandler::GetString(Pow10(18)), "0Dc");
    EXPECT_EQ(NumberHandler::GetString(Big("5000000000000000000000000000000000")), "5Dc");
    // Creating a handler again fills the bounds, which also leaves them usable for later tests in
    // the same process.
    GameHarness again({.scene = "startup"});
    EXPECT_EQ(NumberHandler::GetString(Pow10(18)), "1Qi");
}

TEST(NumberHandlerBounds, UnusableBoundTextIsLoggedAndTheNaturalBoundStandsIn) {
    TempData data;
    data.Write("scenes/index.json", R"({"scenes": ["numbers"]})");
    data.Write("scenes/numbers.json", R"({"objects": [{"name": "Numbers", "components": [{
        "type": "NumberHandler",
        "rngQuintillion": ["ten", "100000000000000000000"],
        "rngSextillion": ["10000000000000000000000", "100000000000000000000000", "1000000000000000000000000"]
    }]}]})");
    GameHarness game({.scene = "numbers", .assetRoot = data.root()});
    // Row 0 held the word "ten" and row 2 was absent; both get the power of ten that their
    // position implies.
    EXPECT_EQ(NumberHandler::m_Quintillion[0], Pow10(19));
    EXPECT_EQ(NumberHandler::m_Quintillion[2], Pow10(21));
    EXPECT_EQ(NumberHandler::m_Nonillion[2], Pow10(33));
    // One for the unreadable text, one for the missing third entry and three for each of the three
    // lists left out of the scene: 11 in all. The valid entries log nothing.
    EXPECT_EQ(game.log().Count("NumberHandler: bound"), 1 + 1 + 3 * 3);
    EXPECT_EQ(NumberHandler::GetString(Pow10(19)), "10Qi");
    EXPECT_EQ(NumberHandler::GetString(Pow10(33)), "1Dc");
}

struct LengthCase {
    std::string text;
    int length;
    std::string result;
};

void PrintTo(const LengthCase& c, std::ostream* out) { *out << '"' << c.text << "\" in " << c.length; }

class NumberHandlerLength : public testing::TestWithParam<LengthCase> {};

TEST_P(NumberHandlerLength, KeepsTextThatFits) {
    EXPECT_EQ(NumberHandler::GetString(std::string_view(GetParam().text), GetParam().length), GetParam().result);
}

// The limit is inclusive, and text over it gives an empty result rather than a shortened one:
// 12345 fits in 5 but gives nothing for 4. A negative limit is accepted and behaves as too small.
INSTANTIATE_TEST_SUITE_P(Cases, NumberHandlerLength,
                         testing::Values(LengthCase{"12345", 5, "12345"}, LengthCase{"12345", 6, "12345"},
                                         LengthCase{"12345", 4, ""}, LengthCase{"", 0, ""}, LengthCase{"1", 0, ""},
                                         LengthCase{"1", -1, ""}));

// The meaning of base10 depends on isMul: a plain factor when true, a power of ten when false. So
// 5 and 3 give either 15 or 5000.
struct NewNumberCase {
    int32_t number;
    int32_t base10;
    bool isMul;
    std::string result;
};

void PrintTo(const NewNumberCase& c, std::ostream* out) { *out << c.number << (c.isMul ? " x " : " x 10^") << c.base10; }

class NumberHandlerNewNumber : public testing::TestWithParam<NewNumberCase> {};

TEST_P(NumberHandlerNewNumber, MultipliesOrScalesAndLogs) {
    // Created before the call, so that what NewNumber logs is captured.
    LogCapture log;
    const NewNumberCase& c = GetParam();
    EXPECT_EQ(NumberHandler::NewNumber(c.number, c.base10, c.isMul).ToString(), c.result);
    EXPECT_TRUE(log.Contains(c.result));
}

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// A negative exponent divides and drops the fraction: 12345 / 100 gives 123 and 5 / 1000 gives 0.
// An exponent of kIntMax gives 0 instead of a number with over two thousand million digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberHandlerNewNumber,
    testing::Values(NewNumberCase{5, 3, true, "15"}, NewNumberCase{5, 3, false, "5000"},
                    NewNumberCase{7, 0, false, "7"}, NewNumberCase{-2, 20, false, "-200000000000000000000"},
                    NewNumberCase{12345, -2, false, "123"}, NewNumberCase{5, -3, false, "0"},
                    // The product is exact rather than wrapped to 32 bits.
                    NewNumberCase{kIntMax, kIntMax, true, "4611686014132420609"},
                    NewNumberCase{1, kIntMax, false, "0"}));

struct FormatCase {
    int32_t number;
    std::string text;
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.number; }

class NumberHandlerFormatNumber : public testing::TestWithParam<FormatCase> {};

TEST_P(NumberHandlerFormatNumber, GroupsOrShortens) {
    EXPECT_EQ(NumberHandler::FormatNumber(GetParam().number), GetParam().text) << GetParam().number;
}

// Values up to 9999 and negative ones are only grouped with commas. From 10000 one decimal is kept
// below a hundred units, so 12350 is 12.35K and becomes 12.4K, and none above that. Millions are
// KK with no larger unit, so kIntMax keeps a comma of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberHandlerFormatNumber,
    testing::Values(FormatCase{0, "0"}, FormatCase{999, "999"}, FormatCase{1000, "1,000"}, FormatCase{9999, "9,999"},
                    FormatCase{10000, "10K"}, FormatCase{12345, "12.3K"}, FormatCase{12350, "12.4K"},
                    FormatCase{99999, "100K"}, FormatCase{100000, "100K"}, FormatCase{123456, "123K"},
                    FormatCase{12345678, "12.3KK"}, FormatCase{-1234, "-1,234"}, FormatCase{-123456, "-123,456"},
                    FormatCase{std::numeric_limits<int32_t>::min(), "-2,147,483,648"},
                    FormatCase{kIntMax, "2,147KK"}));

}  // namespace
}  // namespace brakmoor
