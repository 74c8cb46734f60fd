// The stored text of flag lists.

#include "game/progress/bool_list.h"

#include "engine/platform/store/prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brakmoor {
namespace {

// Checks how a list of flags becomes text and comes back. Join writes True and False with bars
// between them, and Split reads one entry per piece and counts the pieces it cannot read. Save and
// Load put the same text behind a key of a preference store, here one held in memory.
struct JoinCase {
    std::vector<bool> values;
    std::string text;
};

// GoogleTest finds this overload by argument type and prints the text in place of raw bytes when a
// case fails.
void PrintTo(const JoinCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class BoolListJoin : public testing::TestWithParam<JoinCase> {};

TEST_P(BoolListJoin, WritesWordsJoinedByBars) { EXPECT_EQ(BoolList::Join(GetParam().values), GetParam().text); }

// Every list that can be stored (an empty one never is) reads back as written.
class BoolListRoundTrip : public testing::TestWithParam<JoinCase> {};

TEST_P(BoolListRoundTrip, ReadsBackWhatItWrote) {
    // Starts at -1 so that the 0 below proves Split wrote the count.
    int unreadable = -1;
    EXPECT_EQ(BoolList::Split(BoolList::Join(GetParam().values), unreadable), GetParam().values);
    EXPECT_EQ(unreadable, 0);
}

// Shared by the join and round-trip suites. The empty list has to stay out, because its text ""
// splits into one unreadable entry, {false}, and not into an empty list.
const JoinCase kStorableLists[] = {{{true, false, false}, "True|False|False"},
                                   {{true}, "True"},
                                   {{false}, "False"},
                                   {{false, true, true, false}, "False|True|True|False"}};

INSTANTIATE_TEST_SUITE_P(Lists, BoolListJoin, testing::ValuesIn(kStorableLists));
INSTANTIATE_TEST_SUITE_P(Empty, BoolListJoin, testing::Values(JoinCase{{}, ""}));
INSTANTIATE_TEST_SUITE_P(Lists, BoolListRoundTrip, testing::ValuesIn(kStorableLists));

struct SplitCase {
    std::string text;
    std::vector<bool> values;
    int unreadable;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class BoolListSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(BoolListSplit, ReadsOneEntryPerPiece) {
    int unreadable = -1;
    EXPECT_EQ(BoolList::Split(GetParam().text, unreadable), GetParam().values) << '"' << GetParam().text << '"';
    EXPECT_EQ(unreadable, GetParam().unreadable);
}

// A bar always separates two pieces, so "True|" has a second, empty one that reads as false and
// counts as unreadable. Case and surrounding white space do not matter, but a space inside a piece
// spoils it: "true false" is one unreadable entry.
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
    // Save refuses and returns false, since an empty text would later load as one locked entry.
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
