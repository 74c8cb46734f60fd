// `--check-data` refuses track data that would fail in play, naming file and line.

#include "engine/data/data_check.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <string>

namespace brakmoor {
namespace {

// One broken data file and the complaint it must cause. The what text is a label for test output
// and plays no part in the check.
struct BrokenCase {
    const char* what;
    const char* file;
    const char* text;
    const char* error;  // "file:line: ..." start of the expected line
};

// GoogleTest finds this by argument lookup and prints the label for a failing case, where it would
// otherwise dump the struct's bytes.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.what; }

// Written as prefabs/item.json, which gives the boss pools' "prefab:item" something to refer to,
// so that case is about the missing kind.
const char* kTemplate = R"({"name": "Item"})";

class TrackDataCheck : public testing::TestWithParam<BrokenCase> {};

// Builds a small data folder, adds the case's file and runs the check on the whole folder. The
// game itself loads the empty scene, so the broken file is met by the check, not by play.
TEST_P(TrackDataCheck, RefusesWithFileAndLine) {
    TempData data;
    data.Write("scenes/index.json", R"({"scenes": ["empty"]})");
    data.Write("scenes/empty.json", R"({"objects": []})");
    data.Write("prefabs/item.json", kTemplate);
    // This coin is the other half of the duplicate-value case: z_coin.json also claims 5, and the
    // error is expected against that file.
    data.Write("prefabs/a_coin.json", R"({"name": "Coin A", "components": [{"type": "Coin", "goldValue": 5}]})");
    data.Write(GetParam().file, GetParam().text);
    // Declared after data, so it is destroyed first, while the folder object it was pointed at
    // still exists.
    GameHarness game({.scene = "empty", .assetRoot = data.root()});
    const std::vector<std::string> errors = DataCheck::Run(data.root());
    std::string all;
    bool found = false;
    for (const std::string& error : errors) {
        all += error + "\n";
        // Matching the start lets a message go on with further advice. Other errors are tolerated,
        // and all of them are printed if the wanted one is absent.
        found = found || error.starts_with(GetParam().error);
    }
    EXPECT_TRUE(found) << "wanted " << GetParam().error << "\ngot:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackDataCheck,
    testing::Values(
        BrokenCase{"a segment without its end pivot", "prefabs/track/bad.json",
                   R"({"name": "Bad", "components": [{"type": "Platform"}],
  "children": [{"name": "start_point"}]})",
                   "prefabs/track/bad.json:1: segment \"Bad\" has no direct child \"end_point\""},
        BrokenCase{"a segment whose start pivot is not a direct child", "prefabs/track/deep.json",
                   R"({"name": "Deep", "components": [{"type": "BossPlatform"}],
  "children": [{"name": "end_point"}, {"name": "Holder", "children": [{"name": "start_point"}]}]})",
                   "prefabs/track/deep.json:1: segment \"Deep\" has no direct child \"start_point\""},
        BrokenCase{"a trigger volume nothing reacts to", "prefabs/track/volume.json",
                   R"({"name": "Seg", "components": [{"type": "Platform"}], "children": [
  {"name": "start_point"}, {"name": "end_point"},
  {"name": "Finish Line", "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Mark", "tag": "JumpObstacle", "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "EndTrigger", "components": [{"type": "BoxCollider", "isTrigger": true}]}]})",
                   "prefabs/track/volume.json:3: trigger volume \"Finish Line\""},
        BrokenCase{"a pool naming a missing template", "scenes/pools.json",
                   R"({"objects": [
  {"name": "Pool", "components": [{"type": "ObstaclePool",
     "_prefab": "prefab:opponents/nowhere"}]}]})",
                   "scenes/pools.json:3: ObstaclePool._prefab: the template \"opponents/nowhere\" does not exist"},
        BrokenCase{"a pool with no template", "prefabs/pools.json",
                   R"({"name": "Pools", "children": [
  {"name": "Coins", "components": [{"type": "CoinPool"}]}]})",
                   "prefabs/pools.json:2: CoinPool._prefab: the pool names no template"},
        BrokenCase{"two coin templates with one goldValue", "prefabs/z_coin.json",
                   R"({"name": "Coin B",
  "components": [{"type": "Coin", "goldValue": 5}]})",
                   "prefabs/z_coin.json:2: Coin.goldValue: 5 is the value of prefabs/a_coin.json too"},
        BrokenCase{"a boss pool list without kind 1", "prefabs/registry.json",
                   R"({"name": "Registry", "components": [{"type": "PoolManager",
    "bossPoolArray": ["@Boss A", "@Boss C"]}],
  "children": [
    {"name": "Boss A", "components": [{"type": "BossPool", "_prefab": "prefab:item"}]},
    {"name": "Boss C", "components": [{"type": "BossPool", "_prefab": "prefab:item", "poolId": 2}]}]})",
                   "prefabs/registry.json:2: PoolManager.bossPoolArray: no boss pool of kind 1"}));

// The counterpart of the duplicate case: values 5 and 6 must draw no complaint. Errors that do not
// mention goldValue are ignored, so this does not claim that the folder is otherwise valid.
TEST(TrackDataCheckCoins, DifferentValuesPass) {
    TempData data;
    data.Write("scenes/index.json", R"({"scenes": ["empty"]})");
    data.Write("scenes/empty.json", R"({"objects": []})");
    data.Write("prefabs/a_coin.json", R"({"name": "A", "components": [{"type": "Coin", "goldValue": 5}]})");
    data.Write("prefabs/b_coin.json", R"({"name": "B", "components": [{"type": "Coin", "goldValue": 6}]})");
    GameHarness game({.scene = "empty", .assetRoot = data.root()});
    for (const std::string& error : DataCheck::Run(data.root())) EXPECT_EQ(error.find("goldValue"), std::string::npos) << error;
}

}  // namespace
}  // namespace brakmoor
