// Sources mixed through the real engine with the mix pulled by the test: what plays is
// heard, what is stopped, muted, paused or finished is not.

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/engine/audio/audio_test_clips.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace brakmoor {
namespace {

// Gives each test a speaker with a half-second tone and lets it pull the mix by hand, so no device
// or thread is involved. A pull runs one engine frame to pass field changes on to the mixer, then
// renders the requested stretch. Playback moves on by the sound rendered rather than by game time,
// which is why the tests count clip positions in pulled seconds. The last test leaves the fixture
// out and lets game time drive the clip.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem::Instance().SetManualOutput(true);
        object_ = GameObject::Create("Speaker");
        source_ = object_->AddComponent<AudioSource>();
        source_->clip = ToneClip(0.5f);
    }

    // Renders seconds of the mix; one engine frame first, so field changes are applied.
    std::vector<int16_t> Pull(float seconds) {
        game_.Step(1);
        // At 44100 a second, 0.1 s is 4410 frames, or 8820 interleaved samples.
        const int frames = static_cast<int>(seconds * AudioSystem::Instance().mixer().frequency());
        std::vector<int16_t> out(static_cast<size_t>(2 * frames));
        AudioSystem::Instance().mixer().Render(out.data(), frames);
        return out;
    }

    // Declared first and built before SetUp runs, as the objects made there need a running game.
    GameHarness game_;
    GameObject* object_ = nullptr;
    AudioSource* source_ = nullptr;
};

struct SilenceCase {
    const char* name;
    // Applied while the source is already being heard.
    std::function<void(AudioSource&)> act;
};

void PrintTo(const SilenceCase& value, std::ostream* out) { *out << value.name; }

class AudioSilenceTest : public AudioSourceTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(AudioSilenceTest, IsNotHeard) {
    source_->Play();
    // Proves the source was audible, so the later silence is due to the action.
    ASSERT_GT(Rms(Pull(0.1f)), kAudible);
    // From here on source_ must not be used: one case destroys its object.
    GetParam().act(*source_);
    Pull(0.05f);  // gain changes ramp over one block rather than click
    // The pulls add up to 0.35 s, short of the clip's 0.5 s, so the clip running out cannot
    // explain the silence.
    EXPECT_LT(Rms(Pull(0.2f)), kSilent);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, AudioSilenceTest,
    ::testing::Values(SilenceCase{"Stopped", [](AudioSource& s) { s.Stop(); }},
                      SilenceCase{"MutedSource", [](AudioSource& s) { s.mute = true; }},
                      SilenceCase{"GlobalMute", [](AudioSource&) { AudioSystem::Instance().SetMute(true); }},
                      SilenceCase{"GlobalVolumeZero", [](AudioSource&) { AudioSystem::Instance().SetVolume(0); }},
                      SilenceCase{"Paused", [](AudioSource& s) { s.Pause(); }},
                      SilenceCase{"Disabled", [](AudioSource& s) { s.SetEnabled(false); }},
                      SilenceCase{"ObjectDestroyed", [](AudioSource& s) { Destroy(s.gameObject()); }},
                      SilenceCase{"ClipChanged", [](AudioSource& s) { s.clip = {}; }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject* other = GameObject::Create("Music");
    // Inactive while it is set up, so the clip is in place when the source wakes.
    other->SetActive(false);
    auto* music = other->AddComponent<AudioSource>();
    music->clip = ToneClip(0.5f);
    EXPECT_FALSE(music->isPlaying());
    other->SetActive(true);
    // Holds without a frame in between: activation itself starts the source.
    EXPECT_TRUE(music->isPlaying());
    EXPECT_GT(Rms(Pull(0.1f)), kAudible);
}

TEST_F(AudioSourceTest, DisabledSourceDoesNotStart) {
    source_->Stop();
    source_->SetEnabled(false);
    source_->Play();
    source_->PlayOneShot(ToneClip(0.2f));
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_LT(Rms(Pull(0.1f)), kSilent);
}

TEST_F(AudioSourceTest, PlayBeforeTheObjectIsLiveStartsWhenItIs) {
    GameObject* other = GameObject::Create("Music");
    other->SetActive(false);
    auto* music = other->AddComponent<AudioSource>();
    // Leaves the earlier Play call as the one reason to start.
    music->playOnAwake = false;
    music->clip = ToneClip(0.5f);
    // Quiets the fixture's speaker, so what is heard below comes from Music.
    source_->Stop();
    music->Play();  // as from another component's Awake
    EXPECT_LT(Rms(Pull(0.1f)), kSilent);
    other->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_GT(Rms(Pull(0.1f)), kAudible);
}

TEST_F(AudioSourceTest, FinishedClipStopsAndIsSilent) {
    source_->playOnAwake = false;
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    // Leaves 0.05 s of the clip; the next pull of 0.1 s runs over its end.
    const std::vector<int16_t> first = Pull(0.45f);
    EXPECT_GT(Rms(first), kAudible);
    EXPECT_TRUE(source_->isPlaying());
    Pull(0.1f);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_LT(Rms(Pull(0.3f)), kSilent);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingPastTheClipsEnd) {
    source_->loop = true;
    source_->Play();
    // Six quarters of a second are 1.5 s, three times the clip's length. Checking each quarter
    // would catch a gap that one long average could hide.
    for (int i = 0; i < 6; ++i) EXPECT_GT(Rms(Pull(0.25f)), kAudible) << "quarter " << i;
    EXPECT_TRUE(source_->isPlaying());
}

TEST_F(AudioSourceTest, PlayStartsFromTheBeginning) {
    source_->Play();
    Pull(0.3f);
    EXPECT_NEAR(source_->time(), 0.3, 0.01);
    source_->Play();
    // The position is reset by the call itself, before another frame or render.
    EXPECT_NEAR(source_->time(), 0.0, 1e-6);
}

TEST_F(AudioSourceTest, VolumeScalesTheLevel) {
    source_->loop = true;
    source_->Play();
    const double full = Rms(Pull(0.2f));
    source_->volume = 0.25f;
    Pull(0.05f);  // the gain ramps over one block
    // Comparing two levels removes the tone's own loudness from the check.
    EXPECT_NEAR(Rms(Pull(0.2f)) / full, 0.25, 0.01);
}

TEST_F(AudioSourceTest, PositionalSourceFadesWithDistanceAndPans) {
    GameObject* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    // The pulls below add up to 0.75 s, longer than the clip.
    source_->loop = true;
    source_->spatialBlend = 1;
    source_->Play();
    object_->transform()->SetPosition({0, 0, 1});
    // Lets the gain for the new position settle before measuring; the same is done after each
    // move.
    Pull(0.05f);
    const double near = Rms(Pull(0.2f));
    object_->transform()->SetPosition({0, 0, 8});
    Pull(0.05f);
    // The level falls with the inverse of distance: eight times as far gives an eighth.
    EXPECT_NEAR(Rms(Pull(0.2f)) / near, 1.0 / 8.0, 0.01);
    object_->transform()->SetPosition({4, 0, 0});
    Pull(0.05f);
    const std::vector<int16_t> right = Pull(0.2f);
    // The listener sits at the origin and faces forward, so positive x is on its right, channel 1.
    EXPECT_GT(ChannelRms(right, 1), 2 * ChannelRms(right, 0));
}

TEST_F(AudioSourceTest, PitchShortensTheClip) {
    source_->playOnAwake = false;
    source_->pitch = 2;
    source_->Play();
    // At double pitch the 0.5 s clip lasts 0.25 s, just under this pull.
    Pull(0.26f);
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheMainClip) {
    // Without a main clip, what is heard can come just from the one-shot.
    source_->clip = {};
    source_->PlayOneShot(ToneClip(0.2f), 1);
    EXPECT_GT(Rms(Pull(0.15f)), kAudible);
    // After 0.15 s the shot has 0.05 s left. Skipping 2 * 4410 samples, 0.1 s of stereo, leaves
    // out that tail.
    EXPECT_LT(Rms(Pull(0.2f), 2 * 4410), kSilent);
}

TEST(AudioSilentRun, ClipsEndByGameTimeWithoutADevice) {
    GameHarness game;
    GameObject* object = GameObject::Create("Speaker");
    auto* source = object->AddComponent<AudioSource>();
    source->clip = ToneClip(0.5f);
    source->Play();
    // 20 frames at 45 a second are 0.44 s, before the end at 0.5 s; five more make 0.56 s.
    game.Step(20);
    EXPECT_TRUE(source->isPlaying());
    game.Step(5);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace brakmoor
