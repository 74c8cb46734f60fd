// brakmoor-balance: the tables are the game's numbers (the expected rows were computed
// apart, with exact arithmetic and IEEE single-precision rounding), the number text uses the bounds
// of the start-up scene's data, and bad arguments give one line and status 1.

#include "app/balance/balance_tool.h"

#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

// The status starts at -1, which no test here expects, so a result that was not filled in cannot
// pass for success or failure.
struct ToolResult {
    int status = -1;
    std::string out;
    std::string error;
};

ToolResult RunTool(const std::vector<std::string>& args) {
    ToolResult result;
    result.status = BalanceTool::Run(args, result.out, result.error);
    return result;
}

// getline drops the line break and adds no empty line after a final one: "a\nb\n" gives two lines
// and an empty text gives none. The line counts below rely on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The row of a table whose first column is `level`.
std::string Row(const std::string& table, int level) {
    for (const std::string& line : Lines(table)) {
        // The comma belongs to the match: level 2 looks for "2," and so passes over
        // "24,2500000000".
        if (line.starts_with(std::to_string(level) + ",")) return line;
    }
    // A missing row comes back as readable text, which then shows up in the failed comparison.
    return "<no row " + std::to_string(level) + ">";
}

TEST(BalanceLevels, PrintsLevelsOneToFiftyByDefault) {
    const ToolResult result = RunTool({"levels"});
    ASSERT_EQ(result.status, 0) << result.error;
    const std::vector<std::string> lines = Lines(result.out);
    // One header and 50 rows. This is an ASSERT because the lines below index into the vector.
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines.front(), "level,prop_hp,small_hp,small_dmg,medium_hp,medium_dmg,boss_hp,boss_dmg,tnt_dmg,heli_dmg,reward");
    EXPECT_EQ(lines[1], "1,50,75,5,100,10,300,15,100,10,100");
    EXPECT_TRUE(lines.back().starts_with("50,"));
    EXPECT_TRUE(result.error.empty());
}

// One expected row: the arguments to run, the level to look up in the output and the full text of
// that line.
struct RowCase {
    std::vector<std::string> args;
    int level;
    std::string row;
};

// GoogleTest finds this overload by the argument's type and prints "levels row 24" for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* out) { *out << c.args.front() << " row " << c.level; }

class BalanceRows : public testing::TestWithParam<RowCase> {};

TEST_P(BalanceRows, HoldTheGameNumbers) {
    const ToolResult result = RunTool(GetParam().args);
    ASSERT_EQ(result.status, 0) << result.error;
    EXPECT_EQ(Row(result.out, GetParam().level), GetParam().row);
}

// The large values show single-precision rounding and must not be tidied. At level 24, small_hp is
// 1.5 times the prop_hp of 2500000000, which is 3750000000; floats of that size lie 256 apart, so
// it becomes 3750000128. In the same way the boss's 15000000000 becomes 15000000512, where the
// step is 1024. The last case also shows that --from and --to both include their level, since 50
// to 50 still prints a row.
INSTANTIATE_TEST_SUITE_P(
    Levels, BalanceRows,
    testing::Values(
        RowCase{{"levels"}, 2, "2,100,150,10,200,20,600,30,200,20,400"},
        RowCase{{"levels"}, 24,
                "24,2500000000,3750000128,250000000,5000000000,500000000,15000000512,750000000,5000000000,500000000,"
                "230400"},
        RowCase{{"levels"}, 29, "29,99999997952,150000009216,10000000000,199999995904,20000000000,"
                                "600000036864,30000001024,199999995904,20000000000,336400"},
        RowCase{{"levels", "--from", "50", "--to", "50"}, 50,
                "50,999999984306749440,1499999942100385792,99999998430674944,1999999968613498880,"
                "199999996861349888,5999999768401543168,299999995292024832,1999999968613498880,"
                "199999996861349888,25000000"}));

// The prices of one row hang together: price2 is three quarters of price1, price3 and price4 are
// half of it, and price5 is 75 times the level. Level 6 gives 600, 450, 300, 300 and 6 * 75 = 450.
// The max_hp of level 83 still fits a signed 64-bit integer, whose largest value is
// 9223372036854775807.
INSTANTIATE_TEST_SUITE_P(
    Upgrades, BalanceRows,
    testing::Values(RowCase{{"upgrades"}, 1, "1,100,5,20,100,75,50,50,75,1,5,10"},
                    RowCase{{"upgrades"}, 6, "6,757,33,150,600,450,300,300,450,2,10,20"},
                    RowCase{{"upgrades"}, 10, "10,7659,327,1515,10000,7500,5000,5000,750,2,14,28"},
                    RowCase{{"upgrades"}, 20, "20,883269,37641,174681,800000,600000,400000,400000,1500,4,24,48"},
                    RowCase{{"upgrades"}, 83,
                            "83,7014906175443435520,298938279376453632,1387308521468461056,4745832100,3559374075,"
                            "2372916050,2372916050,6225,17,87,174"}));

TEST(BalanceUpgrades, PrintsLevelsOneToEightyThreeByDefault) {
    const ToolResult result = RunTool({"upgrades"});
    ASSERT_EQ(result.status, 0) << result.error;
    const std::vector<std::string> lines = Lines(result.out);
    // One header and 83 rows.
    ASSERT_EQ(lines.size(), 84u);
    EXPECT_EQ(lines.front(), "level,max_hp,gun_dmg,sword_dmg,price1,price2,price3,price4,price5,coin1,coin5,coin10");
    EXPECT_TRUE(lines.back().starts_with("83,"));
}

TEST(BalanceNumbers, ShortTextOfEachValue) {
    // The suffix is chosen before rounding: 999999 is below a million and stays with K, then
    // 999.999 rounds to 1000K. Likewise 12345 becomes 12.35K and 99999 becomes 100K. Negative
    // values come back unshortened. 12345678901234567890 is past the signed 64-bit range, so the
    // values must be held in something wider.
    const ToolResult result =
        RunTool({"number", "999", "1000", "12345", "99999", "999999", "15000000512", "-5000", "1000000000000000000",
                 "9223372036854775807", "12345678901234567890", "1000000000000000000000000000000000",
                 "-100000000000000000000000000000000000000000"});
    ASSERT_EQ(result.status, 0) << result.error;
    // One line is printed for each value, in the order given, so both lists have to be kept in
    // step.
    EXPECT_EQ(Lines(result.out),
              (std::vector<std::string>{"999", "1K", "12.35K", "100K", "1000K", "15B", "-5000", "1Qi", "9.223Qi",
                                        "12.35Qi", "1Dc", "-100000000000000000000000000000000000000000"}));
}

// Sets BRAKMOOR_ASSETS for one test.
class AssetRootScope {
public:
    explicit AssetRootScope(const std::string& root) {
        // The old value is copied into a string, because the pointer from getenv may stop being
        // valid once setenv changes the variable.
        if (const char* old = std::getenv("BRAKMOOR_ASSETS")) previous_ = old;
        setenv("BRAKMOOR_ASSETS", root.c_str(), 1);
    }
    // Runs on every way out of the test, also when a failed ASSERT returns early, so later tests
    // see the variable as it was.
    ~AssetRootScope() {
        if (previous_) {
            setenv("BRAKMOOR_ASSETS", previous_->c_str(), 1);
        } else {
            unsetenv("BRAKMOOR_ASSETS");
        }
    }
    // A copy would restore the variable a second time, possibly after another scope had set it.
    AssetRootScope(const AssetRootScope&) = delete;
    AssetRootScope& operator=(const AssetRootScope&) = delete;

private:
    // Empty when the variable was not set at all, which is different from being set to an empty
    // text: the first is undone with unsetenv, the second with setenv.
    std::optional<std::string> previous_;
};

TEST(BalanceNumbers, BoundsComeFromTheStartUpSceneData) {
    TempData data;
    data.Write("scenes/index.json", R"({"scenes": ["first"]})");
    // Qi keeps three decimals up to 10^30 here.
    data.Write("scenes/first.json", R"({"objects": [{"name": "M", "components": [{"type": "NumberHandler",
        "rngQuintillion": ["1000000000000000000000000000000", "1000000000000000000000000000001", "1000000000000000000000000000002"],
        "rngSextillion": ["1000000000000000000000000000003", "1000000000000000000000000000004", "1000000000000000000000000000005"],
        "rngSeptillion": ["1000000000000000000000000000006", "1000000000000000000000000000007", "1000000000000000000000000000008"],
        "rngOctillion": ["1000000000000000000000000000009", "1000000000000000000000000000010", "1000000000000000000000000000011"],
        "rngNonillion": ["1000000000000000000000000000012", "1000000000000000000000000000013", "1000000000000000000000000000014"]
    }]}]})");
    // Declared after the data, so it is destroyed first: the variable is restored before the
    // folder object goes away.
    AssetRootScope scope(data.root());
    const ToolResult result = RunTool({"number", "12345678901234567890", "123456789012345678901234"});
    ASSERT_EQ(result.status, 0) << result.error;
    // The first value reads 12.346Qi with these bounds, against 12.35Qi in the test above. The
    // second is 123456.789 quintillions and stays with Qi because it lies below the raised bound.
    EXPECT_EQ(Lines(result.out), (std::vector<std::string>{"12.346Qi", "123456.789Qi"}));
}

TEST(BalanceNumbers, AStartUpSceneWithoutAHandlerIsAnError) {
    TempData data;
    data.Write("scenes/index.json", R"({"scenes": ["first"]})");
    // The scene itself is valid and has an object, so the error comes from the absent component
    // and not from a file that fails to load.
    data.Write("scenes/first.json", R"({"objects": [{"name": "Empty"}]})");
    AssetRootScope scope(data.root());
    const ToolResult result = RunTool({"number", "5"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.error, testing::HasSubstr("no NumberHandler"));
    EXPECT_EQ(Lines(result.error).size(), 1u);
}

// Arguments that must be refused, with a part of the message that tells which check refused them.
struct BadCase {
    std::vector<std::string> args;
    std::string says;
};

// Shows the arguments of a failing case as they would be typed, each followed by a space.
void PrintTo(const BadCase& c, std::ostream* out) {
    for (const std::string& arg : c.args) *out << arg << ' ';
}

class BalanceBadArguments : public testing::TestWithParam<BadCase> {};

TEST_P(BalanceBadArguments, GiveOneLineAndStatusOne) {
    const ToolResult result = RunTool(GetParam().args);
    EXPECT_EQ(result.status, 1);
    // Nothing may be printed before the refusal. For "12" followed by "1.5", the good first value
    // must not appear either.
    EXPECT_TRUE(result.out.empty()) << result.out;
    ASSERT_EQ(Lines(result.error).size(), 1u) << result.error;
    // Checked apart from the line count, because Lines gives the same result with or without the
    // final line break.
    EXPECT_TRUE(result.error.ends_with("\n"));
    EXPECT_THAT(result.error, testing::HasSubstr(GetParam().says));
}

// Several cases pin which check answers first. 99999999999 does not fit 32 bits and is called not
// a whole number, while 2000000000 fits and gets the range message. --from 60 is also above the
// default end of 50, yet the range message is expected rather than the one about --to.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceBadArguments,
    testing::Values(BadCase{{}, "expected levels"}, BadCase{{"frobnicate"}, "unknown command"},
                    BadCase{{"levels", "--from", "x"}, "not a whole number"},
                    BadCase{{"levels", "--to", "1.5"}, "not a whole number"},
                    BadCase{{"levels", "--to", "99999999999"}, "not a whole number"},
                    BadCase{{"levels", "--from", "5", "--to", "3"}, "above --to"},
                    BadCase{{"levels", "--from", "60"}, "run from 1 to 50"},
                    BadCase{{"levels", "--from", "50", "--to", "51"}, "run from 1 to 50; 51 is past"},
                    BadCase{{"levels", "--to", "2000000000"}, "run from 1 to 50"},
                    BadCase{{"upgrades", "--to", "84"}, "run from 1 to 83"},
                    BadCase{{"levels", "--from", "0"}, "start at 1"},
                    BadCase{{"upgrades", "--from", "-3", "--to", "4"}, "start at 1"},
                    BadCase{{"upgrades", "--from"}, "needs a level"},
                    BadCase{{"upgrades", "--step", "2"}, "unknown option"},
                    BadCase{{"number"}, "at least one VALUE"}, BadCase{{"number", "12", "1.5"}, "not a whole number"},
                    BadCase{{"number", "1e9"}, "not a whole number"}, BadCase{{"number", ""}, "not a whole number"},
                    BadCase{{"number", std::string(20000, '7')}, "not a whole number"}));

// Help that was asked for is a success: it goes to the normal output with status 0, unlike a call
// without arguments, which is an error.
TEST(BalanceHelp, ListsTheCommands) {
    const ToolResult result = RunTool({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out, testing::HasSubstr("levels"));
    EXPECT_THAT(result.out, testing::HasSubstr("upgrades"));
    EXPECT_THAT(result.out, testing::HasSubstr("number VALUE"));
}

}  // namespace
}  // namespace brakmoor
