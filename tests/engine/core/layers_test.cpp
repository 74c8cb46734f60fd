// Layer names belong to the engine that loaded them: a root without its own names
// starts from the defaults, not from what an earlier engine or root read.

#include "engine/core/layers.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

constexpr const char* kNamed = R"({"layers": ["Default", "", "", "", "", "UI", "", "", "Player", "Coin"]})";

void ExpectDefaults(const Layers& layers) {
    EXPECT_EQ(layers.NameToLayer("Player"), -1);
    EXPECT_EQ(layers.LayerToName(8), "");
    EXPECT_EQ(layers.LayerToName(0), "Default");
    EXPECT_EQ(layers.NameToLayer("Water"), 4);
}

TEST(Layers, ANewEngineStartsFromTheDefaults) {
    TempData named;
    named.Write("physics.json", kNamed);
    {
        GameHarness game({.assetRoot = named.root()});
        EXPECT_EQ(Layers::Instance().NameToLayer("Player"), 8);
        EXPECT_EQ(Layers::Instance().LayerToName(9), "Coin");
    }
    TempData bare;
    GameHarness game({.assetRoot = bare.root()});
    ExpectDefaults(Layers::Instance());
}

TEST(Layers, LoadingARootWithoutNamesDropsTheEarlierRootsNames) {
    TempData named;
    named.Write("physics.json", kNamed);
    TempData bare;
    TempData unnamed;
    unnamed.Write("physics.json", R"({"ignoreCollisions": []})");
    GameHarness game({.assetRoot = named.root()});
    for (const TempData* root : {&bare, &unnamed}) {
        Layers& layers = Layers::Instance();
        std::string error;
        ASSERT_TRUE(layers.Load(named.root(), error)) << error;
        ASSERT_EQ(layers.NameToLayer("Player"), 8);
        ASSERT_TRUE(layers.Load(root->root(), error)) << error;
        ExpectDefaults(layers);
    }
}

}  // namespace
}  // namespace brakmoor
