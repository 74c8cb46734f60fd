// Start-up: the screen shape, the managers that outlive the first scene, the hand-over
// from loaded progress to the game flow, and the memory hooks.

#include "game/core/main_director.h"

#include "engine/core/scene_manager.h"
#include "engine/data/asset.h"
#include "engine/data/read_text_file.h"
#include "engine/platform/app.h"
#include "engine/platform/store/prefs.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/upgrade_cost.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

struct ScreenCase {
    int width;
    int height;
    bool wide;
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class MainDirectorScreen : public testing::TestWithParam<ScreenCase> {
protected:
    // The screen size belongs to the process-wide App, so the portrait size is put back for the
    // tests that follow.
    void TearDown() override { App::Global().SetScreenSize(540, 960); }
};

// The ratio is height over width and the limit itself is not wide: 1500 / 1000 = 1.5 gives false,
// 1500 / 1001 = 1.4985 gives true. Landscape 1920 x 1080 is 0.56, hence wide. A zero side is never
// wide, although a height of 0 would give a ratio of 0, below the limit.
TEST_P(MainDirectorScreen, IsWideBelowOneAndAHalf) {
    const ScreenCase& c = GetParam();
    EXPECT_EQ(MainDirector::IsWideScreen(c.width, c.height), c.wide) << c.width << "x" << c.height;
}

TEST_P(MainDirectorScreen, SetsTheGlobalFlagWhenCreated) {
    const ScreenCase& c = GetParam();
    App::Global().SetScreenSize(c.width, c.height);
    // Starting from the opposite value means the test passes only if creation really writes the
    // flag. The size has to be set before the harness, because the scene is created in its
    // constructor.
    GlobalClass::isWide = !c.wide;
    GameHarness game({.scene = "startup"});
    EXPECT_EQ(GlobalClass::isWide, c.wide);
}

INSTANTIATE_TEST_SUITE_P(Screens, MainDirectorScreen,
                         testing::Values(ScreenCase{1000, 1500, false}, ScreenCase{1001, 1500, true},
                                         ScreenCase{1080, 1920, false}, ScreenCase{1536, 2048, true},
                                         ScreenCase{540, 960, false}, ScreenCase{1920, 1080, true},
                                         ScreenCase{0, 960, false}, ScreenCase{540, 0, false}));

// A start-up scene of our own next to a world scene, to see what a world load keeps.
// Everything it names (sounds, pool templates, layers) comes along: all shipped data but
// the scenes, linked.
std::string ShippedStartup(const TempData& data) {
    std::string text;
    // An EXPECT is needed here, since the ASSERT macros return without a value and this function
    // returns a string.
    EXPECT_TRUE(ReadTextFile(TestAssetRoot() + "/scenes/startup.json", text));
    for (const auto& entry : std::filesystem::directory_iterator(TestAssetRoot())) {
        // The caller has already written its own scene index into the scenes folder, so linking
        // the shipped one would collide with it.
        if (entry.path().filename() == "scenes") continue;
        // The target is made absolute because a relative link is resolved from the folder holding
        // the link, not from the working directory. An existing link makes this call throw, so use
        // the function once per data folder.
        std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), data.root() / entry.path().filename());
    }
    return text;
}

TEST(MainDirectorPersistence, ShippedManagersSurviveTheWorldScene) {
    TempData data;
    data.Write("scenes/index.json", R"({"scenes": ["startup", "world"]})");
    data.Write("scenes/startup.json", ShippedStartup(data));
    data.Write("scenes/world.json", R"({"objects": [{"name": "Ground"}]})");
    GameHarness game({.scene = "startup", .assetRoot = data.root()});
    std::vector<GameObject*> tagged;
    FindGameObjectsWithTag(MainDirector::kPersistentTag, tagged);
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(tagged.empty());
    // Raw pointers cannot tell that their object is gone; a Ref turns false when it is destroyed,
    // which is what the check after the load relies on.
    std::vector<Ref<GameObject>> kept(tagged.begin(), tagged.end());

    game.Step(1);
    ASSERT_TRUE(game.LoadScene("world"));
    game.Step(1);

    for (const Ref<GameObject>& object : kept) {
        ASSERT_TRUE(object) << "a DoNotDestroy object was destroyed with the start-up scene";
        EXPECT_TRUE(object->activeInHierarchy());
    }
    // Finding the world's own object proves that the scene change took place, so the survivors
    // above were really put to the test.
    EXPECT_NE(game.Find("Ground"), nullptr);
    EXPECT_NE(MainDirector::Instance(), nullptr);
    EXPECT_NE(GamePlayManager::Instance(), nullptr);
    EXPECT_NE(LocalDataManager::Instance(), nullptr);
}

// Survival needs both the tag and an active object: Kept and Director pass, Loose lacks the tag
// and Asleep is inactive, so both go with the old scene. Loose also shows that the old scene was
// in fact torn down.
TEST(MainDirectorPersistence, OnlyActiveTaggedObjectsAreKept) {
    TempData data;
    data.Write("scenes/index.json", R"({"scenes": ["startup", "world"]})");
    data.Write("scenes/startup.json", R"({"objects": [
        {"name": "Director", "tag": "DoNotDestroy", "components": [{"type": "MainDirector"}]},
        {"name": "Kept", "tag": "DoNotDestroy"},
        {"name": "Asleep", "tag": "DoNotDestroy", "active": false},
        {"name": "Loose"}
    ]})");
    data.Write("scenes/world.json", R"({"objects": []})");
    GameHarness game({.scene = "startup", .assetRoot = data.root()});
    Ref<GameObject> kept = game.Find("Kept");
    Ref<GameObject> loose = game.Find("Loose");
    ASSERT_TRUE(kept && loose);
    game.Step(1);
    ASSERT_TRUE(game.LoadScene("world"));
    game.Step(1);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(loose);
    EXPECT_EQ(FindObject("Asleep"), nullptr);
    EXPECT_NE(game.Find("Director"), nullptr);
}

// Unlike the tests above, no frame is stepped before the load is requested, so the managers must
// be marked as persistent early enough to outlive it. Index 1 is "world" in the scene list written
// here.
TEST(MainDirectorPersistence, HappensBeforeTheFirstFrameEnds) {
    TempData data;
    data.Write("scenes/index.json", R"({"scenes": ["startup", "world"]})");
    data.Write("scenes/startup.json", ShippedStartup(data));
    data.Write("scenes/world.json", R"({"objects": []})");
    GameHarness game({.scene = "startup", .assetRoot = data.root()});
    Ref<GameObject> managers = game.Find("Managers");
    ASSERT_TRUE(managers);
    // A load queued before the first frame completes over the next frames.
    game.engine().scenes().LoadSceneAsync(1);
    game.Step(3);
    EXPECT_EQ(game.engine().scenes().activeSceneName(), "world");
    EXPECT_TRUE(managers);
}

TEST(MainDirector, RemoveUnUsedAssetsUnloadsThenCollects) {
    GameHarness game({.scene = "startup"});
    std::vector<std::string> calls;
    App& app = App::Global();
    const int unload = app.AddUnloadUnusedAssetsHook([&] { calls.push_back("unload"); });
    const int collect = app.AddCollectHook([&] { calls.push_back("collect"); });
    ASSERT_NE(MainDirector::Instance(), nullptr);
    MainDirector::Instance()->RemoveUnUsedAssets();
    // The hooks sit in the process-wide App and capture the local vector by reference, so they
    // have to be removed before it goes out of scope.
    app.RemoveHook(unload);
    app.RemoveHook(collect);
    // Comparing the whole list checks the order and also that each hook ran exactly once.
    EXPECT_EQ(calls, (std::vector<std::string>{"unload", "collect"}));
}

struct Scrap {
    std::string path;
};

TEST(MainDirector, RemoveUnUsedAssetsFreesWhatNothingHoldsAndKeepsTheRest) {
    // The loader builds the object from the path alone, so the scrap files need not exist.
    AssetLibrary::RegisterLoader<Scrap>(
        [](const std::string& path, std::string&) { return std::make_shared<Scrap>(Scrap{path}); });
    GameHarness game({.scene = "startup"});
    std::string error;
    std::shared_ptr<Scrap> held = AssetLibrary::Load<Scrap>("scrap/held.json", error);
    // Only a weak pointer is kept, which leaves the cache as sole owner of this one, while the
    // other is owned by the cache and by the test.
    std::weak_ptr<Scrap> dropped = AssetLibrary::Load<Scrap>("scrap/dropped.json", error);
    ASSERT_TRUE(held);
    ASSERT_FALSE(dropped.expired()) << "the cache holds it";
    ASSERT_NE(MainDirector::Instance(), nullptr);
    MainDirector::Instance()->RemoveUnUsedAssets();
    EXPECT_TRUE(dropped.expired());
    // Each run of the loader makes a new object, so getting the same pointer back means the cache
    // entry survived.
    EXPECT_EQ(AssetLibrary::Load<Scrap>("scrap/held.json", error), held) << "still cached, not loaded again";
}

TEST(MainDirector, LoadDataHandsLoadedProgressToTheGameFlow) {
    GameHarness game({.scene = "startup"});
    Prefs store;
    store.OpenInMemory();
    store.SetString(App::Global().identifier() + ".appVersion", App::Global().version());
    // The balance is stored as text, while the level and upgrade are integers. Keys start with the
    // app identifier.
    store.SetString(App::Global().identifier() + ".PlayerCredit", "4321");
    store.SetInt(App::Global().identifier() + ".PlayerLevel", 9);
    store.SetInt(App::Global().identifier() + ".upgrade1", 10);
    LocalDataManager* data = LocalDataManager::Instance();
    ASSERT_NE(data, nullptr);
    data->UseStore(store);
    GlobalClass::enableColor = Color(0, 0, 0, 0);
    game.Step(1);

    MainDirector::Instance()->LoadData();

    EXPECT_EQ(LocalDataManager::PlayerCredit(), 4321);
    const UpgradeCost* upgrades = GamePlayManager::Instance()->GetUpgrade();
    ASSERT_NE(upgrades, nullptr);
    EXPECT_EQ(upgrades->track(1).currUpgrade, 10);
    EXPECT_EQ(upgrades->track(1).nextUpgradeCost, 10000);
    // Saved level 9 means level 10 is in play. Small enemy health belongs to the stage filled
    // without waiting, so it can be checked with no frame stepped after loading; the medium and
    // boss values arrive on later frames.
    EXPECT_EQ(GamePlayManager::Instance()->levelValues.smallEnemyHealth, GamePlayManager::ValueForLevel(75, 10));
    EXPECT_EQ(GlobalClass::enableColor, Color(1, 1, 1, 1));
    EXPECT_EQ(GlobalClass::disableColor, Color(1, 1, 1, 0.5f));
}

}  // namespace
}  // namespace brakmoor
