// One-shot sound objects: they play at once and go away after their clip's length.

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/one_shot_audio.h"
#include "engine/audio/periodic_one_shot.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/engine/audio/audio_test_clips.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brakmoor {
namespace {

// Follows temporary sound objects from creation to removal, counting engine frames at 45 a second.
// One test holds a reference to the object and checks it on both sides of the clip's end. Another
// finds the objects by name and counts how often one appears.
class OneShotTest : public ::testing::TestWithParam<float> {};

TEST_P(OneShotTest, IsDestroyedAfterItsClipsLength) {
    GameHarness game;
    const float length = GetParam();
    AudioSource* source = PlayClipAtPoint(ToneClip(length), {1, 2, 3}, 0.5f);
    ASSERT_NE(source, nullptr);
    // Turns false once the object is destroyed, where a raw pointer would dangle.
    const Ref<GameObject> object(source->gameObject());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->spatialBlend, 1);
    EXPECT_EQ(object->transform()->position(), Vector3(1, 2, 3));
    // A clip of 0.1 s spans 4.5 frames, rounded up to 5: the object must be there after 4 frames
    // and gone after 6.
    const int frames = static_cast<int>(std::ceil(length * 45.0));
    game.Step(frames - 1);
    EXPECT_TRUE(object);
    game.Step(2);
    EXPECT_FALSE(object);
}

INSTANTIATE_TEST_SUITE_P(Lengths, OneShotTest, ::testing::Values(0.1f, 0.5f, 1.3f));

TEST(OneShot, WithoutClipMakesNothing) {
    GameHarness game;
    EXPECT_EQ(PlayClipAtPoint({}, {0, 0, 0}), nullptr);
}

TEST(PeriodicOneShot, PlaysOncePerInterval) {
    GameHarness game;
    GameObject* object = GameObject::Create("Beeper");
    auto* beeper = object->AddComponent<PeriodicOneShot>();
    // Shorter than the interval, so the object is gone before the next beep and each one shows as
    // a new appearance.
    beeper->clip = ToneClip(0.2f);
    beeper->interval = 1;
    int created = 0;
    bool present = false;
    // 145 frames are about 3.2 s, which holds three intervals. A beep at the very start would make
    // four.
    for (int frame = 0; frame < 45 * 3 + 10; ++frame) {
        game.Step(1);
        const bool now = FindObject("One shot audio") != nullptr;
        // Counts the change from absent to present, not the frames the object lives.
        if (now && !present) ++created;
        present = now;
    }
    EXPECT_EQ(created, 3);
}

}  // namespace
}  // namespace brakmoor
