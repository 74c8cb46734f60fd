// The text-to-flag rule shared by every reader of stored words.

#include "game/core/settings/global_class.h"

#include <gtest/gtest.h>

#include <string>

namespace brakmoor {
namespace {

struct ToBoolCase {
    std::string text;
    bool expected;
};

void PrintTo(const ToBoolCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class GlobalClassToBool : public testing::TestWithParam<ToBoolCase> {};

TEST_P(GlobalClassToBool, AcceptsOnlyThreeSpellings) {
    EXPECT_EQ(GlobalClass::ToBool(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Words, GlobalClassToBool,
                         testing::Values(ToBoolCase{"true", true}, ToBoolCase{"True", true}, ToBoolCase{"TRUE", true},
                                         ToBoolCase{"tRUE", false}, ToBoolCase{"TrUe", false},
                                         ToBoolCase{" true", false}, ToBoolCase{"true ", false},
                                         ToBoolCase{"yes", false}, ToBoolCase{"1", false}, ToBoolCase{"", false},
                                         ToBoolCase{"false", false}, ToBoolCase{"truee", false}));

}  // namespace
}  // namespace brakmoor
