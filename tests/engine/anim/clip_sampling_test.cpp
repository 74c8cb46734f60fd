// What a clip puts on a transform: linear and constant keys, the ends held, rotations
// past half a turn, and an upper layer laid over the base by its weight.

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/engine/anim/inline_anim_data.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Checks sampling at three levels: one track read at a given time, a clip's time wrapped or
// clamped to its length, and an animator writing two layers onto real transforms. The first two
// call the clip types directly, with no game running. The last needs a harness, because the result
// is read back from child objects after engine frames have passed. Each case of the first test
// carries a time and the x value expected there.
struct SampleCase {
    const char* name;
    KeyInterpolation interpolation;
    float time;
    float expected;
};

// GoogleTest finds this overload by the argument's namespace and prints the case name in failure
// messages.
void PrintTo(const SampleCase& value, std::ostream* out) { *out << value.name; }

class ClipTrackSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ClipTrackSampleTest, GivesTheValueAtTime) {
    ClipTrack track;
    track.interpolation = GetParam().interpolation;
    // The slopes differ in sign and size, so a wrong segment shows. At 0.4 the time is halfway
    // from 10 to 30, giving 20; at 0.9 it is three quarters of the way from 30 down to -10, giving
    // 0.
    track.keys = {{0.2f, Vector3(10, 0, 0)}, {0.6f, Vector3(30, 0, 0)}, {1.0f, Vector3(-10, 0, 0)}};
    EXPECT_NEAR(track.Sample(GetParam().time).x, GetParam().expected, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Keys, ClipTrackSampleTest,
                         ::testing::Values(SampleCase{"BeforeFirstKeyHoldsIt", KeyInterpolation::Linear, 0.0f, 10},
                                           SampleCase{"LinearBetweenKeys", KeyInterpolation::Linear, 0.4f, 20},
                                           SampleCase{"LinearDownhill", KeyInterpolation::Linear, 0.9f, 0},
                                           SampleCase{"ConstantHoldsThePreviousKey", KeyInterpolation::Constant, 0.59f, 10},
                                           SampleCase{"ConstantOnAKey", KeyInterpolation::Constant, 0.6f, 30},
                                           SampleCase{"AfterLastKeyHoldsIt", KeyInterpolation::Linear, 3.0f, -10}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ClipTime, LoopsWrapAndOnceClipsClamp) {
    AnimationClip clip;
    clip.length = 0.5f;
    clip.loop = true;
    // Two whole loops of 0.5 are dropped from 1.2, leaving 0.2.
    EXPECT_NEAR(clip.WrapTime(1.2f), 0.2f, 1e-5);
    clip.loop = false;
    EXPECT_FLOAT_EQ(clip.WrapTime(1.2f), 0.5f);
    EXPECT_FLOAT_EQ(clip.WrapTime(-1.0f), 0.0f);
}

TEST(AnimatorLayers, UpperLayerBlendsByItsWeightAndLeavesOtherJointsAlone) {
    GameHarness game;
    InlineAnimData data;
    // Clips are added before the controller is built, since the resolver looks them up by these
    // names during parsing. Arm is in both clips, Leg just in the base and Head just in the upper
    // one.
    data.AddClip("base", R"({ "length": 1, "loop": true, "tracks": [
        { "path": "Arm", "property": "position", "keys": [ { "t": 0, "v": [2, 0, 0] } ] },
        { "path": "Leg", "property": "position", "keys": [ { "t": 0, "v": [0, 4, 0] } ] } ] })");
    data.AddClip("wave", R"({ "length": 1, "loop": true, "tracks": [
        { "path": "Arm", "property": "position", "keys": [ { "t": 0, "v": [6, 0, 0] } ] },
        { "path": "Head", "property": "rotation", "interpolation": "constant",
          "keys": [ { "t": 0, "v": [0, 0, 0] }, { "t": 0.5, "v": [0, 270, 0] } ] } ] })");
    GameObject* object = GameObject::Create("Character");
    // The object names must equal the track paths, which are relative to the object holding the
    // Animator.
    Transform* arm = GameObject::Create("Arm", object->transform())->transform();
    Transform* leg = GameObject::Create("Leg", object->transform())->transform();
    Transform* head = GameObject::Create("Head", object->transform())->transform();
    auto* animator = object->AddComponent<Animator>();
    animator->SetRuntimeController(data.Controller(R"({ "layers": [
        { "name": "Base", "defaultState": "A", "states": [ { "name": "A", "clip": "base" } ] },
        { "name": "Upper", "weight": 0.25, "defaultState": "W", "states": [ { "name": "W", "clip": "wave" } ] } ] })"));
    game.Step(1);
    EXPECT_FLOAT_EQ(arm->localPosition().x, 3);  // a quarter of the way from 2 to 6
    EXPECT_FLOAT_EQ(leg->localPosition().y, 4);
    // With the first step this makes 31 frames at 45 a second, about 0.69 s: past the key at 0.5
    // but short of the loop at 1.
    game.Step(30);  // past 0.5 s: the constant key turns the head three quarters
    // A turn of 270 degrees is the same rotation as 90 the other way, and the blend takes the
    // short way. A quarter of that from the rest pose is 22.5 degrees; the long way would give
    // 67.5.
    EXPECT_NEAR(Math::Angle(head->localRotation(), Quaternion(1, 0, 0, 0)), 90.0f * 0.25f, 0.1f);
}

}  // namespace
}  // namespace brakmoor
