// The legacy clip player through the real engine: default clip on enable, per-clip speed,
// wrap modes and events.

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "tests/engine/anim/event_recorder.h"
#include "tests/engine/anim/inline_anim_data.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brakmoor {
namespace {

// Builds a gun with a barrel and a rotor child, gives its Animation component one clip for each
// child, then steps frames and reads back the child transforms and the recorded events. The object
// is left inactive by SetUp, so a test can still change playAutomatically or wrapMode before it
// activates the object and the component is enabled. The expected numbers rest on the harness
// running 45 frames a second.
class AnimationPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // "shoot" is the key for data_.Clip, while "Shoot AK" is the name that Play and GetState
        // take. The event sits exactly at the clip's length, so its count shows whether the end
        // was reached.
        data_.AddClip("shoot", R"({ "name": "Shoot AK", "length": 0.5, "tracks": [
            { "path": "Barrel", "property": "position",
              "keys": [ { "t": 0, "v": [0, 0, 0] }, { "t": 0.25, "v": [0, 0, -1] }, { "t": 0.5, "v": [0, 0, 0] } ] } ],
            "events": [ { "time": 0.5, "function": "Record", "string": "done" } ] })");
        // One turn a second is 8 degrees a frame.
        data_.AddClip("spin", R"({ "name": "Rotor", "length": 1, "loop": true, "tracks": [
            { "path": "Rotor", "property": "rotation",
              "keys": [ { "t": 0, "v": [0, 0, 0] }, { "t": 1, "v": [0, 360, 0] } ] } ] })");
        object_ = GameObject::Create("Gun");
        object_->SetActive(false);
        barrel_ = GameObject::Create("Barrel", object_->transform())->transform();
        rotor_ = GameObject::Create("Rotor", object_->transform())->transform();
        recorder_ = object_->AddComponent<EventRecorder>();
        animation_ = object_->AddComponent<Animation>();
        animation_->clip = data_.Clip("shoot");
        // The default clip is not repeated in this list, yet the tests can play it by name.
        animation_->clips = {data_.Clip("spin")};
        animation_->playAutomatically = false;
    }

    GameHarness game_;
    InlineAnimData data_;
    GameObject* object_ = nullptr;
    Transform* barrel_ = nullptr;
    Transform* rotor_ = nullptr;
    EventRecorder* recorder_ = nullptr;
    Animation* animation_ = nullptr;
};

// The fixture is a plain Test, so the parameter comes in through WithParamInterface and SetUp is
// shared with the TEST_F cases.
class AnimationSpeedTest : public AnimationPlayerTest, public ::testing::WithParamInterface<float> {};

TEST_P(AnimationSpeedTest, OnceClipLastsItsLengthOverSpeed) {
    object_->SetActive(true);
    animation_->GetState("Shoot AK")->speed = GetParam();
    ASSERT_TRUE(animation_->Play("Shoot AK"));
    // Rounds up to the first frame at or past the end: 22.5 gives 23 at speed 1, 11.25 gives 12 at
    // speed 2 and 7.5 gives 8 at speed 3. The small subtraction keeps a rounding error from adding
    // a frame when the product is whole.
    const int frames = static_cast<int>(std::ceil(0.5 / GetParam() * 45.0 - 1e-4));
    // One frame short of the end, 22/45 = 0.489 s at speed 1, the clip must still be running and
    // its end event unsent.
    game_.Step(frames - 1);
    EXPECT_TRUE(animation_->isPlaying());
    EXPECT_EQ(recorder_->Count("done"), 0);
    game_.Step(1);
    EXPECT_FALSE(animation_->isPlaying());
    EXPECT_EQ(recorder_->Count("done"), 1);
    EXPECT_FLOAT_EQ(barrel_->localPosition().z, 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, AnimationSpeedTest, ::testing::Values(1.0f, 2.0f, 3.0f));

TEST_F(AnimationPlayerTest, PlaysTheDefaultClipWhenEnabledIfAsked) {
    animation_->playAutomatically = true;
    object_->SetActive(true);
    EXPECT_TRUE(animation_->IsPlaying("Shoot AK"));
    // 11 frames are 0.244 s, which puts z at about -0.98 on the way to -1.
    game_.Step(11);  // near a quarter second: the recoil's deepest point
    EXPECT_LT(barrel_->localPosition().z, -0.9f);
}

TEST_F(AnimationPlayerTest, LoopKeepsPlayingAndPlayDoesNotRewind) {
    object_->SetActive(true);
    ASSERT_TRUE(animation_->Play("Rotor"));
    game_.Step(90);
    EXPECT_TRUE(animation_->isPlaying());
    // The state's time runs on across loops: 90 frames read as 2 seconds, not as 0.
    const float time = animation_->GetState("Rotor")->time;
    EXPECT_NEAR(time, 2.0, 1e-3);
    animation_->Play("Rotor");
    EXPECT_FLOAT_EQ(animation_->GetState("Rotor")->time, time);
    game_.Step(11);
    // Two whole turns drop out after 101 frames, leaving 11 * 8 = 88 degrees.
    EXPECT_NEAR(Math::EulerAngles(rotor_->localRotation()).y, 360.0 * 11 / 45, 0.1);
    animation_->Stop();
    EXPECT_FALSE(animation_->isPlaying());
}

TEST_F(AnimationPlayerTest, PlayingAnotherClipStopsTheFirst) {
    object_->SetActive(true);
    animation_->Play("Rotor");
    game_.Step(3);
    animation_->Play("Shoot AK");
    EXPECT_FALSE(animation_->IsPlaying("Rotor"));
    EXPECT_TRUE(animation_->IsPlaying("Shoot AK"));
    EXPECT_FALSE(animation_->Play("Missing"));
}

TEST_F(AnimationPlayerTest, ComponentWrapModeOverridesTheClips) {
    animation_->wrapMode = WrapMode::Loop;
    object_->SetActive(true);
    animation_->Play("Shoot AK");
    game_.Step(60);
    EXPECT_TRUE(animation_->isPlaying());
    // 60 frames are 1.33 s, which passes the ends at 0.5 and 1.0 but not the one at 1.5.
    EXPECT_EQ(recorder_->Count("done"), 2);
}

}  // namespace
}  // namespace brakmoor
