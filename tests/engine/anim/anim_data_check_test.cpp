// The data check finds broken controllers and clips and names file and line.

#include "engine/data/data_check.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <string>

namespace brakmoor {
namespace {

// Each case writes one broken JSON file beside a good clip in its own temporary data root, runs
// the data check over that root and looks for one message. A case is just a row of name, path,
// text and expected message, so a new rule is covered by adding a row and no new test body. The
// messages are joined and searched as one string, so a case passes even when its file causes
// further errors, and neither their number nor their order is tested.
struct BrokenFile {
    // Becomes the test's name suffix, so it has to be unique and made of letters and digits.
    const char* name;
    const char* path;
    const char* text;
    // Matched as a substring: the path, the line and then the start of the message, which may be
    // cut short as in TwoArguments.
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints its name and not
// the raw bytes of the struct.
void PrintTo(const BrokenFile& value, std::ostream* out) { *out << value.name; }

class AnimDataCheckTest : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(AnimDataCheckTest, ReportsFileAndLine) {
    TempData data;
    // The TransitionToUnknownState row names this clip, so its file must exist or that row would
    // have a missing clip as a second fault.
    data.Write("animations/check_test/ok.json", R"({ "length": 1, "loop": true })");
    data.Write(GetParam().path, GetParam().text);
    GameHarness game({.assetRoot = data.root()});
    const std::vector<std::string> errors = DataCheck::Run(data.root());
    std::string all;
    for (const std::string& line : errors) all += line + "\n";
    // Streaming the joined text shows what was reported instead when the expected message is
    // absent.
    EXPECT_NE(all.find(GetParam().expected), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(
    Broken, AnimDataCheckTest,
    ::testing::Values(
        BrokenFile{"TransitionToUnknownState", "animators/check_test/a.json",
                   "{ \"layers\": [ { \"name\": \"Base\", \"defaultState\": \"Idle\", \"states\": [\n"
                   "  { \"name\": \"Idle\", \"clip\": \"animations/check_test/ok.json\", \"transitions\": [\n"
                   "    { \"to\": \"Nowhere\", \"exitTime\": 1 } ] } ] } ] }",
                   "animators/check_test/a.json:3: no state \"Nowhere\""},
        BrokenFile{"MissingClip", "animators/check_test/b.json",
                   "{ \"layers\": [ { \"name\": \"Base\", \"defaultState\": \"Idle\", \"states\": [\n"
                   "  { \"name\": \"Idle\", \"clip\": \"animations/check_test/none.json\" } ] } ] }",
                   "animators/check_test/b.json:2: cannot load clip \"animations/check_test/none.json\""},
        BrokenFile{"ConditionOnUnknownParameter", "animators/check_test/c.json",
                   "{ \"layers\": [ { \"name\": \"Base\", \"defaultState\": \"Idle\", \"states\": [\n"
                   "  { \"name\": \"Idle\", \"transitions\": [ { \"to\": \"Idle\", \"when\": [\n"
                   "    { \"parameter\": \"Jump\" } ] } ] } ] } ] }",
                   "animators/check_test/c.json:3: no parameter \"Jump\""},
        BrokenFile{"ThresholdOnATrigger", "animators/check_test/d.json",
                   "{ \"parameters\": [ { \"name\": \"Go\", \"type\": \"trigger\" } ],\n"
                   "  \"layers\": [ { \"name\": \"Base\", \"defaultState\": \"Idle\", \"states\": [\n"
                   "  { \"name\": \"Idle\", \"transitions\": [ { \"to\": \"Idle\", \"when\": [\n"
                   "    { \"parameter\": \"Go\", \"mode\": \"greater\", \"threshold\": 1 } ] } ] } ] } ] }",
                   "animators/check_test/d.json:4: mode \"greater\" does not fit parameter \"Go\""},
        BrokenFile{"TransitionThatWouldFireEveryFrame", "animators/check_test/e.json",
                   "{ \"layers\": [ { \"name\": \"Base\", \"defaultState\": \"Idle\", \"states\": [\n"
                   "  { \"name\": \"Idle\", \"transitions\": [\n    { \"to\": \"Idle\" } ] } ] } ] }",
                   "animators/check_test/e.json:3: a transition needs a condition or an exit time"},
        BrokenFile{"NoLayers", "animators/check_test/f.json", "{ \"layers\": [] }",
                   "animators/check_test/f.json:1: a controller needs at least one layer"},
        BrokenFile{"KeysOutOfOrder", "animations/check_test/g.json",
                   "{ \"length\": 1, \"tracks\": [ { \"path\": \"Arm\", \"property\": \"rotation\", \"keys\": [\n"
                   "  { \"t\": 0.5, \"v\": [0, 0, 0] },\n  { \"t\": 0.2, \"v\": [0, 0, 0] } ] } ] }",
                   "animations/check_test/g.json:3: key times must increase"},
        BrokenFile{"EventPastTheEnd", "animations/check_test/h.json",
                   "{ \"length\": 1,\n \"events\": [ { \"time\": 2, \"function\": \"Hit\" } ] }",
                   "animations/check_test/h.json:2: \"time\" must be between 0 and 1"},
        BrokenFile{"UnknownProperty", "animations/check_test/i.json",
                   "{ \"length\": 1, \"tracks\": [\n { \"path\": \"Arm\", \"property\": \"colour\", \"keys\": [] } ] }",
                   "animations/check_test/i.json:2: \"property\" must be position, rotation or scale"},
        BrokenFile{"TwoArguments", "animations/check_test/j.json",
                   "{ \"length\": 1, \"events\": [\n { \"time\": 0, \"function\": \"Hit\", \"int\": 1, \"string\": \"a\" } ] }",
                   "animations/check_test/j.json:2: an event takes at most one of"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace brakmoor
