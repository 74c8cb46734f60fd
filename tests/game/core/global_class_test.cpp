// The text-to-flag rule shared by every reader of stored words, the switches' on rule and
// the values a run starts from.

#include "game/core/settings/global_class.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace brakmoor {
namespace {

struct ToBoolCase {
    std::string text;
    bool expected;
};

// The quotes make the cases with a leading or trailing space readable in a failure message.
void PrintTo(const ToBoolCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class GlobalClassToBool : public testing::TestWithParam<ToBoolCase> {};

// The match is on the whole word, without trimming or general case folding. "truee" and "true "
// rule out a prefix match, "tRUE" rules out ignoring case, and "1" is false here although 1 means
// on for the integer switches below. Anything unrecognised, including empty text, becomes false
// and not an error.
TEST_P(GlobalClassToBool, AcceptsOnlyThreeSpellings) {
    EXPECT_EQ(GlobalClass::ToBool(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Words, GlobalClassToBool,
                         testing::Values(ToBoolCase{"true", true}, ToBoolCase{"True", true}, ToBoolCase{"TRUE", true},
                                         ToBoolCase{"tRUE", false}, ToBoolCase{"TrUe", false},
                                         ToBoolCase{" true", false}, ToBoolCase{"true ", false},
                                         ToBoolCase{"yes", false}, ToBoolCase{"1", false}, ToBoolCase{"", false},
                                         ToBoolCase{"false", false}, ToBoolCase{"truee", false}));

struct SwitchCase {
    int32_t value;
    bool on;
};

class GlobalClassSwitches : public testing::TestWithParam<SwitchCase> {
protected:
    // The switches are static and outlive a test, so a value such as -1 would otherwise carry over
    // into the next one.
    void TearDown() override { GlobalClass::ResetToLaunchValues(); }
};

// On means equal to 1, not merely non-zero: 2, -1 and the largest integer all count as off. Code
// that stores a volume or strength other than 1 here would therefore switch the feature off.
TEST_P(GlobalClassSwitches, OnlyExactlyOneIsOn) {
    GlobalClass::SoundVoulme = GetParam().value;
    GlobalClass::VibrationLevel = GetParam().value;
    EXPECT_EQ(GlobalClass::SoundOn(), GetParam().on) << GetParam().value;
    EXPECT_EQ(GlobalClass::VibrationOn(), GetParam().on) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Values, GlobalClassSwitches,
                         testing::Values(SwitchCase{1, true}, SwitchCase{0, false}, SwitchCase{2, false},
                                         SwitchCase{-1, false}, SwitchCase{INT32_MAX, false}));

// Every value a run changes, changed, then back as a new process has it.
TEST(GlobalClassLaunchValues, ResetPutsBackWhatARunChanged) {
    GlobalClass::moreGamesAndroid = "https://example.org/elsewhere";
    GlobalClass::isWide = true;
    GlobalClass::PlayerName = "Player_1234";
    GlobalClass::SoundVoulme = 0;
    GlobalClass::VibrationLevel = 0;
    // Both colours start as transparent black and stay so until progress is loaded, which sets the
    // same two whites used here. A reset has to bring back the unloaded state.
    GlobalClass::enableColor = Color(1, 1, 1, 1);
    GlobalClass::disableColor = Color(1, 1, 1, 0.5f);
    GlobalClass::isBossFight = true;
    GlobalClass::ResetToLaunchValues();
    EXPECT_EQ(GlobalClass::moreGamesAndroid, "https://play.google.com/store/apps/dev?id=brakmoor");
    EXPECT_FALSE(GlobalClass::isWide);
    EXPECT_TRUE(GlobalClass::PlayerName.empty());
    // Sound and vibration start switched on, so a reset must write 1 and not clear them to 0.
    EXPECT_EQ(GlobalClass::SoundVoulme, 1);
    EXPECT_EQ(GlobalClass::VibrationLevel, 1);
    EXPECT_EQ(GlobalClass::enableColor, Color(0, 0, 0, 0));
    EXPECT_EQ(GlobalClass::disableColor, Color(0, 0, 0, 0));
    EXPECT_FALSE(GlobalClass::isBossFight);
}

TEST(GlobalClassLaunchValues, BuildSwitchesAreNotARunsToReset) {
    GlobalClass::isDebug = true;
    GlobalClass::ResetToLaunchValues();
    EXPECT_TRUE(GlobalClass::isDebug);
    // The reset leaves this flag alone, so it is put back by hand. The check above is an EXPECT,
    // which does not return on failure, so this line still runs.
    GlobalClass::isDebug = false;
}

}  // namespace
}  // namespace brakmoor
