// One-shots are created and destroyed during play; the engine recycles their memory, so
// clicks and sounds at points take nothing from the heap once the first ones have gone.

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "game/core/settings/global_class.h"
#include "game/services/audio_manager.h"
#include "game/services/audio_source_3d.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/counting_allocator.h"

BRAKMOOR_COUNT_ALLOCATIONS()

namespace brakmoor {
namespace {

TEST(ServicesAllocations, OneShotsDuringPlayAllocateNothing) {
    GlobalClass::SoundVoulme = 1;
    GameHarness game({.scene = "startup"});
    AudioSystem::Instance().SetManualOutput(true);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    std::vector<int16_t> buffer(2 * 980);
    int made = 0;
    auto play = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            if (frame % 3 == 0) {
                audio->PlayMouseClickSound();
                ++made;
            }
            if (frame % 5 == 0) {
                AudioSource3D::PlayClip3DAtPoint(audio->touchDownClip, {static_cast<float>(frame % 7), 0, 4}, 0.5f);
                ++made;
            }
            if (frame % 11 == 0) audio->PlayBoostTapAudio();
            game.Step(1);
            AudioSystem::Instance().mixer().Render(buffer.data(), 980);
        }
    };
    play(120);  // the first objects come and go, filling the recycled blocks
    made = 0;
    AllocationCount count;
    play(450);
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_GT(made, 200) << "objects really came and went";
}

}  // namespace
}  // namespace brakmoor
