/*
 * Builds a temporary asset folder that mixes links to the shipped data with a scene list and two
 * generated worlds, then starts the game on it with an in-memory store. The constructor resets the
 * global values, loads the start-up scene, hands the store to the data manager and steps one
 * frame. It stops short of loading progress, so a test can still seed the store or swap the player
 * template. LoadData then starts the world load, and StepUntilReady runs frames until the flow
 * reports the level ready.
 */
#include "tests/game/core/flow_world.h"

#include "engine/core/scene_manager.h"
#include "engine/data/prefab_library.h"
#include "engine/platform/app.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/core/main_director.h"
#include "game/progress/local_data_manager.h"
#include "tests/support/file_text.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace brakmoor {
namespace {

// Doubled braces are literal braces to fmt; the three single pairs take the start point. World 0
// puts the player at (1, 0, 5) and world 1 at (2, 0, 5), so a test can tell whose start point was
// used.
std::string WorldScene(int world) {
    const Vector3 start = FlowWorld::PlayerStart(world);
    return fmt::format(R"({{"objects": [
        {{"name": "Level", "components": [{{"type": "LevelManager", "playerStartPos": "@Level/PlayerStart",
            "heliStartPos": "@Level/HeliStart", "camStartPos": "@Level/CamStart"}}],
         "children": [
            {{"name": "PlayerStart", "position": [{}, {}, {}], "rotation": [0, 90, 0]}},
            {{"name": "HeliStart", "position": [0, 6, -4]}},
            {{"name": "CamStart", "position": [0, 8, -10], "rotation": [20, 0, 0]}}
         ]}}
    ]}})",
                       start.x, start.y, start.z);
}

}  // namespace

FlowWorld::FlowWorld() {
    // Everything shipped but the scene list and the worlds.
    // Everything shipped but the scene list and the worlds, linked; prefabs/ is a folder
    // of its own so that the test's template never lands among the shipped ones.
    const std::filesystem::path shipped = TestAssetRoot();
    const std::filesystem::path root = root_.root();
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        const auto name = entry.path().filename();
        if (name == "scenes" || name == "prefabs") continue;
        // The target must be absolute, since a relative one would be resolved from the folder that
        // holds the link.
        std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), root / name);
    }
    std::filesystem::create_directories(root / "prefabs");
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "prefabs")) {
        std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), root / "prefabs" / entry.path().filename());
    }
    root_.Write("prefabs/flow_test/player.json", R"({"name": "TestPlayer"})");
    root_.Write("scenes/index.json", R"({"scenes": ["startup", "world_a", "world_b"]})");
    // Copied as text because scenes/ is a real folder here, with its own index beside it.
    root_.Write("scenes/startup.json", ReadFile((shipped / "scenes/startup.json").string()));
    root_.Write("scenes/world_a.json", WorldScene(0));
    root_.Write("scenes/world_b.json", WorldScene(1));

    // These values are global to the process, so an earlier test's changes would otherwise carry
    // over into this start.
    GlobalClass::ResetToLaunchValues();
    store_.OpenInMemory();
    game_ = std::make_unique<GameHarness>(GameHarness::Options{.scene = "startup", .assetRoot = root_.root()});
    data_ = LocalDataManager::Instance();
    flow_ = GamePlayManager::Instance();
    if (!data_ || !flow_) {
        // A constructor cannot use the ASSERT macros, so the failure is recorded and the set-up
        // ends by hand.
        ADD_FAILURE() << "the start-up scene lacks its managers";
        return;
    }
    // The store is handed over before the first frame, so that frame already runs with the test's
    // store.
    data_->UseStore(store_);
    game_->Step(1);
}

FlowWorld::~FlowWorld() = default;

// Call this before LoadData. The version key carries the app identifier as a prefix, while
// isFirstTime is stored under its bare name.
void FlowWorld::Returning() {
    store_.SetString(Key(".appVersion"), App::Global().version());
    store_.SetInt("isFirstTime", 0);
}

void FlowWorld::LoadData() {
    MainDirector* director = MainDirector::Instance();
    ASSERT_NE(director, nullptr);
    director->LoadData();
}

void FlowWorld::UseTestPlayer() {
    // A failed lookup reports its first error through the assertion message.
    std::vector<std::string> errors;
    GameObject* prefab = game_->engine().scenes().prefabs().Get("flow_test/player", errors);
    ASSERT_NE(prefab, nullptr) << (errors.empty() ? "" : errors.front());
    flow_->playerPrefab = prefab;
}

bool FlowWorld::StepUntilReady(int maxFrames) {
    return game_->StepUntil([&] { return flow_->IsLevelReady(); }, maxFrames);
}

// The suffix brings its own leading dot, as in ".PlayerLevel".
std::string FlowWorld::Key(const std::string& suffix) const { return App::Global().identifier() + suffix; }

}  // namespace brakmoor
