// The animation and audio part of the showcase: it loads, its music is heard, a chime
// plays every second and the soldier moves through his states; and the shipped animation
// and audio data passes the data check.

#include "engine/anim/animator.h"
#include "engine/anim/animator_trigger_cycle.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/data/data_check.h"
#include "engine/data/prefab_library.h"
#include "tests/engine/audio/audio_test_clips.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <set>

namespace brakmoor {
namespace {

TEST(AnimAudioShowcase, PlaysMusicChimesAndCyclesTheSoldier) {
    GameHarness game;
    AudioSystem::Instance().SetManualOutput(true);
    std::vector<std::string> errors;
    GameObject* showcase = SceneManager::Instance().prefabs().Get("rigs/anim_audio_showcase", errors);
    ASSERT_TRUE(showcase) << (errors.empty() ? "" : errors.front());
    GameObject* root = Instantiate(*showcase);
    Animator* soldier = root->transform()->Find("Soldier Director/Soldier")->gameObject()->GetComponent<Animator>();
    ASSERT_TRUE(soldier);
    std::set<int> states;
    int chimes = 0;
    bool chimeWas = false;
    std::vector<int16_t> block(2 * 980);
    double loudest = 0;
    for (int frame = 0; frame < 45 * 8; ++frame) {
        game.Step(1);
        AudioSystem::Instance().mixer().Render(block.data(), 980);  // one frame of sound
        loudest = std::max(loudest, Rms(block));
        states.insert(soldier->GetCurrentStateInfo(0).shortNameHash);
        const bool chime = FindObject("One shot audio") != nullptr;
        chimes += chime && !chimeWas ? 1 : 0;
        chimeWas = chime;
    }
    EXPECT_GT(loudest, kAudible);
    EXPECT_GE(chimes, 7);
    EXPECT_GE(states.size(), 4u);
}

TEST(AnimAudioData, ShippedFilesPassTheDataCheck) {
    GameHarness game;
    for (const std::string& error : DataCheck::Run(TestAssetRoot())) {
        EXPECT_FALSE(error.starts_with("animators/") || error.starts_with("animations/") ||
                     error.starts_with("audio/") || error.starts_with("prefabs/rigs/"))
            << error;
    }
}

}  // namespace
}  // namespace brakmoor
