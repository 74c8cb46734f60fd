// One-shots heard where they play, in the engine's mix: 2D in both ears, at a point from
// that side and fainter with distance, from a template with its own settings; and the
// random clip player.

#include "game/services/audio_source_3d.h"
#include "game/services/play_random_audio_clip.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/asset.h"
#include "tests/game/services/mix_probe.h"
#include "tests/game/services/one_shots.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace brakmoor {
namespace {

// A steady tone of seconds, long enough to be heard over a few frames.
Asset<AudioClip> Tone(float seconds, float frequency = 440) {
    auto clip = std::make_shared<AudioClip>();
    clip->frequency = 22050;
    // Half a second gives 0.5 * 22050 = 11025 samples.
    clip->samples.resize(static_cast<size_t>(seconds * 22050));
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        // A sine of amplitude 0.5 has a root mean square of about 0.35 of full scale, which leaves
        // room above the 0.1 asked for in the two-ear test.
        clip->samples[i] = 0.5f * std::sin(2.0f * 3.14159265f * frequency * static_cast<float>(i) / 22050.0f);
    }
    return Asset<AudioClip>(clip, "test/tone");
}

// Root mean square of one channel, with full scale as 1. The samples are interleaved stereo, so
// the sum starts at channel (0 left, 1 right) and steps by two, and the divisor is half the
// buffer. The frame must not be empty, or the division becomes 0 / 0.
double ChannelLevel(const std::vector<int16_t>& frame, int channel) {
    double sum = 0;
    for (size_t i = static_cast<size_t>(channel); i < frame.size(); i += 2) sum += static_cast<double>(frame[i]) * frame[i];
    return std::sqrt(sum / static_cast<double>(frame.size() / 2)) / 32768.0;
}

// The probe is built from game, so game must be declared first. The listener is added in SetUp,
// once the engine exists, and the positions in the tests are meant relative to it.
class OneShotMix : public testing::Test {
protected:
    void SetUp() override { GameObject::Create("Ears")->AddComponent<AudioListener>(); }
    GameHarness game;
    MixProbe probe{game};
    Asset<AudioClip> tone = Tone(0.5f);
};

TEST_F(OneShotMix, TwoDimensionalIsHeardEquallyInBothEars) {
    AudioSource* source = AudioSource3D::PlayClip2D(tone, 1);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject()->name(), "OneShotAudio");
    EXPECT_FLOAT_EQ(source->spatialBlend, 0);
    // The probe keeps just the last of the three frames, so the levels below are those of the
    // third.
    probe.Step(3);
    EXPECT_GT(probe.Level(), 0.1);
    EXPECT_NEAR(ChannelLevel(probe.lastFrame(), 0), ChannelLevel(probe.lastFrame(), 1), 1e-3);
}

TEST_F(OneShotMix, AtAPointItComesFromThatSideAndFadesWithDistance) {
    AudioSource* right = AudioSource3D::PlayClip3DAtPoint(tone, {4, 0, 0}, 1);
    ASSERT_NE(right, nullptr);
    EXPECT_FLOAT_EQ(right->spatialBlend, 1);
    EXPECT_EQ(right->transform()->position(), Vector3(4, 0, 0));
    probe.Step(3);
    const double nearLeft = ChannelLevel(probe.lastFrame(), 0);
    const double nearRight = ChannelLevel(probe.lastFrame(), 1);
    EXPECT_GT(nearRight, 2 * nearLeft) << "heard from the right";
    // Stopped so that the near sound does not add to the mix in which the far one is measured.
    right->Stop();

    AudioSource* far = AudioSource3D::PlayClip3DAtPoint(tone, {40, 0, 0}, 1);
    probe.Step(3);
    // This floor shows that the far sound is still heard; without it, silence would pass the next
    // check.
    EXPECT_GT(ChannelLevel(probe.lastFrame(), 1), 0.001);
    EXPECT_LT(ChannelLevel(probe.lastFrame(), 1), nearRight / 4) << "ten times as far is much fainter";
    far->Stop();
}

TEST_F(OneShotMix, ObjectsGoAfterTheClipsLength) {
    AudioSource3D::PlayClip2D(tone, 1);
    // A volume of 0 still makes an object, so two are counted.
    AudioSource3D::PlayClip3DAtPoint(tone, {1, 0, 0}, 0);
    EXPECT_EQ(CountOneShotObjects(), 2);
    probe.Step(20);  // 0.44 s
    EXPECT_EQ(CountOneShotObjects(), 2);
    // Now 25 frames in, about 0.55 s, which is past the 0.5 s tone.
    probe.Step(5);
    EXPECT_EQ(CountOneShotObjects(), 0);
    EXPECT_EQ(AudioSource3D::PlayClip2D({}, 1), nullptr) << "a missing clip plays nothing";
    EXPECT_EQ(CountOneShotObjects(), 0);
}

TEST_F(OneShotMix, FromTheTemplateTheSourceKeepsItsOwnSettings) {
    GameObject* holder = GameObject::Create("Sounds");
    auto* player = holder->AddComponent<AudioSource3D>();
    GameObject* original = GameObject::Create("Template");
    auto* configured = original->AddComponent<AudioSource>();
    configured->playOnAwake = false;
    configured->spatialBlend = 1;
    // Pitch and blend must carry over from the template, while the volume of 0.5 comes from the
    // call.
    configured->pitch = 2;
    // Silent itself: no clip, and it does not play on enable.
    player->audioPrefab = original;

    AudioSource* played = player->PlayClip3DAtPointPrefab(tone, {0, 0, 3}, 0.5f);
    ASSERT_NE(played, nullptr);
    EXPECT_NE(played->gameObject(), original);
    EXPECT_EQ(played->transform()->position(), Vector3(0, 0, 3));
    EXPECT_FLOAT_EQ(played->volume, 0.5f);
    EXPECT_FLOAT_EQ(played->pitch, 2);
    EXPECT_FLOAT_EQ(played->spatialBlend, 1);
    // At pitch 2 the 0.5 s tone lasts about 0.25 s, so the playing check has to come within the
    // first few frames.
    probe.Step(2);
    EXPECT_TRUE(played->isPlaying());
    EXPECT_GT(probe.Level(), 0.01);
    // A Ref reads as false once its object is destroyed, so it can still be tested when the plain
    // pointer no longer may be used.
    const Ref<GameObject> copy = played->gameObject();
    probe.Step(25);  // past the clip's length
    EXPECT_FALSE(copy);
    EXPECT_TRUE(original->activeSelf()) << "the template stays";
}

TEST(PlayRandomAudioClip, PlaysOneOfItsClipsWhenEnabledAndNothingWithoutClips) {
    GameHarness game;
    GameObject* object = GameObject::Create("Voice");
    // Kept inactive while it is put together, so that the component is first enabled with
    // audioSource already set.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->playOnAwake = false;
    auto* random = object->AddComponent<PlayRandomAudioClip>();
    random->audioSource = source;
    object->SetActive(true);
    EXPECT_FALSE(source->isPlaying()) << "no clips: nothing plays";

    // The three tones share a name but are separate objects, which lets the loop below tell them
    // apart by address.
    const std::vector<Asset<AudioClip>> clips = {Tone(0.5f, 300), Tone(0.5f, 500), Tone(0.5f, 700)};
    random->audioClips = clips;
    std::vector<int> picked(clips.size(), 0);
    for (int i = 0; i < 60; ++i) {
        // Turning the object off and on enables the component again, and each enabling makes a new
        // pick.
        object->SetActive(false);
        object->SetActive(true);
        ASSERT_TRUE(source->isPlaying());
        for (size_t c = 0; c < clips.size(); ++c) picked[c] += source->clip.get() == clips[c].get() ? 1 : 0;
    }
    // An even pick gives each clip about 20 of the 60 turns, so asking for more than 5 leaves wide
    // room for chance.
    for (size_t c = 0; c < clips.size(); ++c) EXPECT_GT(picked[c], 5) << "clip " << c << " is picked too";
}

}  // namespace
}  // namespace brakmoor
