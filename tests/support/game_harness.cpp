/*
 * Boots an engine for a test and drives it with frames of one fixed length. The constructor fills
 * in the asset folder, starts log capture and engine, then loads the layers and, if one is named,
 * the scene. Step and StepUntil advance time through the same engine call, so a run does not
 * depend on the wall clock.
 */
#include "tests/support/game_harness.h"

#include "engine/core/layers.h"
#include "engine/core/scene_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace brakmoor {

std::string TestAssetRoot() {
    if (const char* root = std::getenv("BRAKMOOR_ASSETS"); root && *root) return root;
    return BRAKMOOR_TEST_ASSETS;
}

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : options_(std::move(options)) {
    if (options_.assetRoot.empty()) options_.assetRoot = TestAssetRoot();
    // The capture exists before the engine and is released after it, so it covers the engine's
    // start and shutdown.
    log_ = std::make_unique<LogCapture>(options_.echoLog);
    engine_ = std::make_unique<Engine>(EngineOptions{
        .assetRoot = options_.assetRoot, .seed = options_.seed, .fixedDeltaTime = options_.fixedDeltaTime});
    std::string error;
    EXPECT_TRUE(Layers::Instance().Load(options_.assetRoot, error)) << error;
    if (!options_.scene.empty()) {
        EXPECT_TRUE(LoadScene(options_.scene)) << "scene " << options_.scene;
    }
}

GameHarness::~GameHarness() {
    engine_.reset();
    log_.reset();
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Frame(options_.frameTime);
}

// The predicate is not tested before the first frame, so success takes at least one frame. A
// maxFrames of zero or less returns false without stepping.
bool GameHarness::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        engine_->Frame(options_.frameTime);
        if (predicate()) return true;
    }
    return false;
}

bool GameHarness::LoadScene(std::string_view name) {
    SceneManager& scenes = engine_->scenes();
    const int index = scenes.BuildIndexOf(name);
    // A negative index means the name is unknown, so no load is attempted.
    if (index < 0) return false;
    return scenes.LoadScene(index);
}

GameObject* GameHarness::Find(std::string_view path) const { return FindObject(path); }

}  // namespace brakmoor
