// Data the game would hang or loop on: a start-up scene missing a manager, a world scene
// holding a persistent one, a tuned component that does not exist. The check and the
// game's start refuse each at its file and line.
#include "engine/data/data_check.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

struct ManagerCase {
    const char* name;
    std::string startup;
    std::string world;
    std::string tuning;  // empty: none
    std::string error;   // expected line; empty: none
};

const std::string kAllManagers = R"({"objects": [
{"name": "Managers", "tag": "DoNotDestroy", "components": [{"type": "MainDirector"}, {"type": "LocalDataManager"}]},
{"name": "Pools", "prefab": "pools"}]})";

const ManagerCase kCases[] = {
    {"all_there", kAllManagers, R"({"objects": [{"name": "Ground"}]})", "", ""},
    {"no_data_manager",
     R"({"objects": [{"name": "Managers", "tag": "DoNotDestroy", "components": [{"type": "MainDirector"}]},
{"name": "Pools", "prefab": "pools"}]})",
     R"({"objects": []})", "", "scenes/startup.json:1: the start-up scene has no LocalDataManager"},
    {"no_pool_manager",
     R"({"objects": [{"name": "Managers", "tag": "DoNotDestroy",
"components": [{"type": "MainDirector"}, {"type": "LocalDataManager"}]}]})",
     R"({"objects": []})", "", "scenes/startup.json:1: the start-up scene has no PoolManager"},
    {"persistent_in_a_world", kAllManagers,
     R"({"objects": [{"name": "Ground"},
{"name": "Copy", "prefab": "pools"}]})",
     "", "scenes/world.json:2: an object tagged \"DoNotDestroy\" belongs in the start-up scene only"},
    {"unknown_tuned_component", kAllManagers, R"({"objects": []})",
     R"({"components": {"PlatformSpawner": {"obstacleChance": 0.5},
"PlatfromSpawner": {"obstacleChance": 0.5}}})",
     "tuning.json:2: components: unknown component \"PlatfromSpawner\""},
};

class ManagerData : public ::testing::TestWithParam<ManagerCase> {};

TEST_P(ManagerData, IsRefusedByTheCheckAndAtStart) {
    TempData data;
    data.Write("scenes/index.json", R"({"scenes": ["startup", "world"]})");
    data.Write("scenes/startup.json", GetParam().startup);
    data.Write("scenes/world.json", GetParam().world);
    data.Write("prefabs/pools.json", R"({"name": "Pools", "tag": "DoNotDestroy", "components": [{"type": "PoolManager"}]})");
    if (!GetParam().tuning.empty()) data.Write("tuning.json", GetParam().tuning);
    GameHarness game({.assetRoot = data.root()});
    for (const std::vector<std::string>& errors : {DataCheck::Run(data.root()), DataCheck::CheckSettings(data.root())}) {
        const bool found = std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
            return !GetParam().error.empty() && line.starts_with(GetParam().error);
        });
        if (GetParam().error.empty()) {
            // Other rules may have their say on so small a game; these three have none.
            for (const std::string& line : errors) {
                EXPECT_EQ(line.find("the start-up scene has no"), std::string::npos) << line;
                EXPECT_EQ(line.find("DoNotDestroy"), std::string::npos) << line;
                EXPECT_EQ(line.find("unknown component"), std::string::npos) << line;
            }
        } else {
            EXPECT_TRUE(found) << ::testing::PrintToString(errors);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ManagerData, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace brakmoor
