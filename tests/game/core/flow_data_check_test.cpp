// `--check-data` refuses a start-up scene whose game flow has no barrel-blast or
// level-won effect, naming file, line and field; a scene that sets both passes.

#include "engine/data/data_check.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brakmoor {
namespace {

struct FlowCase {
    const char* what;
    std::string startup;               // scenes/startup.json
    std::vector<std::string> errors;   // "file:line: field" starts of the lines wanted
};

// GoogleTest finds this by argument lookup and uses it to print the case, so a failure shows the
// short text instead of raw bytes.
void PrintTo(const FlowCase& c, std::ostream* out) { *out << c.what; }

// A fragment, not a whole object: the user puts a comma before it and the closing brace after it.
// It follows the component's line in each text that uses it, so its own line breaks do not shift
// the line numbers the cases expect.
constexpr const char* kEffects = R"("children": [
  {"name": "Blast", "components": [{"type": "ParticleSystem"}]},
  {"name": "Won", "components": [{"type": "ParticleSystem"}]}])";

// The tiny data folder may draw complaints about other things; only lines that name a
// GamePlayManager field are compared.
std::vector<std::string> FlowErrors(const std::vector<std::string>& all) {
    std::vector<std::string> flow;
    for (const std::string& error : all)
        if (error.find("GamePlayManager.") != std::string::npos) flow.push_back(error);
    return flow;
}

class FlowDataCheck : public testing::TestWithParam<FlowCase> {};

TEST_P(FlowDataCheck, RefusesAStartupSceneWithoutItsEffects) {
    TempData data;
    // The scene under test is listed first, as the start-up scene; the empty one is there for the
    // harness to load.
    data.Write("scenes/index.json", R"({"scenes": ["startup", "empty"]})");
    data.Write("scenes/empty.json", R"({"objects": []})");
    data.Write("scenes/startup.json", GetParam().startup);
    // References inside the prefab start below its root, hence "@Blast", while the scenes' own
    // references start at the root object, as in "@Flow/Blast".
    data.Write("prefabs/flow.json", std::string(R"({"name": "Flow", "components": [{"type": "GamePlayManager",
  "explodeParticle": "@Blast", "levelWinParticle": "@Won"}], )") + kEffects + "}");
    // The harness runs the empty scene, so a start-up scene with missing effects is met by the
    // data check and not by the harness's own load.
    GameHarness game({.scene = "empty", .assetRoot = data.root()});
    const std::vector<std::string> errors = FlowErrors(DataCheck::Run(data.root()));
    // Equal sizes are required first, which also makes the index into the expected list valid
    // below.
    ASSERT_EQ(errors.size(), GetParam().errors.size()) << testing::PrintToString(errors);
    for (size_t i = 0; i < errors.size(); ++i) EXPECT_TRUE(errors[i].starts_with(GetParam().errors[i])) << errors[i];
}

// The expected line is where the component opens within the raw text: the third line in the first
// case, the second in the one with a null effect. Errors are matched by their beginning and in
// order, so the blast must be reported before the celebration.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowDataCheck,
    testing::Values(
        FlowCase{"neither effect", R"({"objects": [
  {"name": "Flow",
   "components": [{"type": "GamePlayManager"}]}]})",
                 {"scenes/startup.json:3: GamePlayManager.explodeParticle: the start-up scene leaves this effect unset",
                  "scenes/startup.json:3: GamePlayManager.levelWinParticle: the start-up scene leaves this effect unset"}},
        FlowCase{"the level-won effect null", std::string(R"({"objects": [{"name": "Flow",
  "components": [{"type": "GamePlayManager", "explodeParticle": "@Flow/Blast", "levelWinParticle": null}], )") +
                     kEffects + "}]}",
                 {"scenes/startup.json:2: GamePlayManager.levelWinParticle"}},
        FlowCase{"both set", std::string(R"({"objects": [{"name": "Flow",
  "components": [{"type": "GamePlayManager", "explodeParticle": "@Flow/Blast", "levelWinParticle": "@Flow/Won"}], )") +
                     kEffects + "}]}",
                 {}},
        FlowCase{"both set by the placed prefab", R"({"objects": [{"prefab": "flow"}]})", {}},
        FlowCase{"no game flow in the scene", R"({"objects": [{"name": "Nothing"}]})", {}}));

}  // namespace
}  // namespace brakmoor
