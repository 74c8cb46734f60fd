// Steady audio must not touch the heap: sixteen sources (some positional, moving) synced
// every frame and mixed block by block, with one-shots over them.

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/engine/audio/audio_test_clips.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include "tests/support/counting_allocator.h"

// Measures heap use over 300 frames of game steps and mixing, after a warm-up that runs the same
// work uncounted. The test renders the mix itself, so stepping and rendering alternate in a fixed
// order on one thread.
BRAKMOOR_COUNT_ALLOCATIONS()

namespace brakmoor {
namespace {

TEST(AudioAllocations, SteadyPlaybackAllocatesNothing) {
    GameHarness game;
    AudioSystem::Instance().SetManualOutput(true);
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    // Both clips are synthesised up front, so building them stays out of the count.
    const Asset<AudioClip> tone = ToneClip(0.5f);
    const Asset<AudioClip> shot = ToneClip(0.05f, 880);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 16; ++i) {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = tone;
        source->loop = true;
        // Odd sources are fully positional and even ones are flat, so both paths run.
        source->spatialBlend = i % 2 ? 1.0f : 0.0f;
        source->Play();
        sources.push_back(source);
    }
    std::vector<int16_t> buffer(2 * 1024);
    auto play = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            sources[static_cast<size_t>(frame % 16)]->transform()->SetPosition({frame % 7 - 3.0f, 0, 2});
            // The shot lasts 0.05 s, about 2205 sample frames, so it is over within three blocks
            // of 1024 and has ended before the next one ten frames later.
            if (frame % 10 == 0) sources[0]->PlayOneShot(shot, 0.5f);
            // Switches between 0.5 and 1, so the gain changes on each frame.
            sources[1]->volume = 0.5f + 0.5f * static_cast<float>(frame % 2);
            game.Step(1);
            AudioSystem::Instance().mixer().Render(buffer.data(), 1024);
        }
    };
    // Lets buffers and lists reach their working size before counting starts.
    play(30);
    AllocationCount count;
    play(300);
    EXPECT_EQ(count.Stop(), 0);
    // Guards against a count of zero that came from mixing silence.
    EXPECT_GT(Rms(buffer), kAudible);
}

}  // namespace
}  // namespace brakmoor
