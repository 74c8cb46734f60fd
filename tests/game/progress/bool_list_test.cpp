// The stored text of flag lists.

#include "game/progress/bool_list.h"

#include "engine/platform/prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brakmoor {
namespace {

struct JoinCase {
    std::vector<bool> values;
    std::string text;
};

class BoolListJoin : public testing::TestWithParam<JoinCase> {};

TEST_P(BoolListJoin, WritesWordsJoinedByBars) { EXPECT_EQ(BoolList::Join(GetParam().values), GetParam().text); }

TEST_P(BoolListJoin, ReadsBackWhatItWrote) {
    if (GetParam().values.empty()) GTEST_SKIP() << "an empty list is never stored";
    int unreadable = -1;
    EXPECT_EQ(BoolList::Split(GetParam().text, unreadable), GetParam().values);
    EXPECT_EQ(unreadable, 0);
}

INSTANTIATE_TEST_SUITE_P(Lists, BoolListJoin,
                         testing::Values(JoinCase{{true, false, false}, "True|False|False"}, JoinCase{{true}, "True"},
                                         JoinCase{{false}, "False"}, JoinCase{{}, ""},
                                         JoinCase{{false, true, true, false}, "False|True|True|False"}));

struct SplitCase {
    std::string text;
    std::vector<bool> values;
    int unreadable;
};

class BoolListSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(BoolListSplit, ReadsOneEntryPerPiece) {
    int unreadable = -1;
    EXPECT_EQ(BoolList::Split(GetParam().text, unreadable), GetParam().values) << '"' << GetParam().text << '"';
    EXPECT_EQ(unreadable, GetParam().unreadable);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BoolListSplit,
    testing::Values(SplitCase{"TRUE|false|tRuE", {true, false, true}, 0},
                    SplitCase{"  True\t|\nFalse ", {true, false}, 0}, SplitCase{"", {false}, 1},
                    SplitCase{"|", {false, false}, 2}, SplitCase{"True|", {true, false}, 1},
                    SplitCase{"Tru|Fals", {false, false}, 2}, SplitCase{"true false", {false}, 1},
                    SplitCase{"True|False|maybe|True", {true, false, false, true}, 1}));

TEST(BoolListStore, AnEmptyListLeavesTheKeyAsItWas) {
    Prefs prefs;
    prefs.OpenInMemory();
    prefs.SetString("list", "True|True");
    EXPECT_FALSE(BoolList::Save(prefs, "list", {}));
    EXPECT_EQ(prefs.GetString("list"), "True|True");
    EXPECT_TRUE(BoolList::Save(prefs, "list", {false, true}));
    EXPECT_EQ(prefs.GetString("list"), "False|True");
}

TEST(BoolListStore, AnAbsentKeyGivesTheDefaultList) {
    Prefs prefs;
    prefs.OpenInMemory();
    int unreadable = -1;
    EXPECT_EQ(BoolList::Load(prefs, "missing", false, 20, unreadable), std::vector<bool>(20, false));
    EXPECT_EQ(BoolList::Load(prefs, "missing", true, 3, unreadable), std::vector<bool>(3, true));
    EXPECT_EQ(unreadable, 0);
}

}  // namespace
}  // namespace brakmoor
