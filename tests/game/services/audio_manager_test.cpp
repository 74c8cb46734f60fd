// The music and interface sounds as heard in the engine's mix, frame by frame, with the
// shipped start-up scene's manager and clips.

#include "game/services/audio_manager.h"

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/platform/app.h"
#include "engine/platform/store/prefs.h"
#include "game/core/settings/global_class.h"
#include "game/core/main_director.h"
#include "game/progress/local_data_manager.h"
#include "tests/game/services/mix_probe.h"
#include "tests/game/services/one_shots.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace brakmoor {
namespace {

// Drives the start-up scene's AudioManager and judges it by the mixed sound, not just by its
// fields. Each test sets the global sound switch or calls the manager, steps the game through
// MixProbe, then reads the level of the mix and its likeness to a clip at the position Step
// returned. Changing the switch alone does not touch sources that already play; PlayMuteBG applies
// it to the music and the tap source. The gaps between the paired limits leave a doubtful result
// to fail either way.
constexpr double kHeard = 0.01;
constexpr double kQuiet = 1e-4;
constexpr double kSameClip = 0.9;
constexpr double kOtherClip = 0.5;

class AudioManagerMix : public testing::Test {
protected:
    // The switch is a static that outlives each test. The scene in the members below is built
    // before SetUp runs, so it relies on the previous TearDown having reset the switch.
    void SetUp() override { GlobalClass::ResetToLaunchValues(); }
    void TearDown() override { GlobalClass::ResetToLaunchValues(); }

    GameHarness game{{.scene = "startup"}};
    // Declared after game because it is built from it.
    MixProbe probe{game};
    AudioManager* audio() { return AudioManager::Instance(); }
    AudioSource& music() { return *audio()->BgSource.Get(); }
};

TEST_F(AudioManagerMix, MenuTrackPlaysFromCreation) {
    ASSERT_NE(audio(), nullptr);
    const double at = probe.Step(3, &music());
    EXPECT_GT(probe.Level(), kHeard);
    EXPECT_GT(probe.Likeness(*audio()->menuBg, at), kSameClip);
    EXPECT_LT(probe.Likeness(*audio()->gameplayBg, at), kOtherClip);
    EXPECT_FLOAT_EQ(music().volume, 0.4f);  // the music plays at 0.4
    EXPECT_TRUE(music().loop);
}

TEST_F(AudioManagerMix, StartingARunSwitchesToTheGameplayTrackFromItsStart) {
    probe.Step(30);
    audio()->OnGamePlayLoad();
    const double first = probe.Step(1, &music());
    // A frame is 1/45 s, so one frame in, a restarted track stands near 0.02 s. Had it kept the
    // menu track's place after 30 frames, it would be past 0.6 s.
    EXPECT_LT(first, 0.05) << "the gameplay track starts from its beginning";
    const double at = probe.Step(2, &music());
    EXPECT_GT(probe.Likeness(*audio()->gameplayBg, at), kSameClip);
    EXPECT_LT(probe.Likeness(*audio()->menuBg, at), kOtherClip);

    // A second run restarts it.
    probe.Step(60);
    audio()->OnGamePlayLoad();
    EXPECT_LT(probe.Step(1, &music()), 0.05);
}

TEST_F(AudioManagerMix, SwitchOffIsSilenceAndOnAgainResumesTheSelectedTrack) {
    audio()->OnGamePlayLoad();
    probe.Step(10);
    GlobalClass::SoundVoulme = 0;
    // Handles both directions: with the switch off it stops the music, with it on it starts the
    // selected track again.
    audio()->PlayMuteBG();
    probe.Step(3);
    EXPECT_LT(probe.Level(), kQuiet);
    EXPECT_FALSE(music().isPlaying());

    GlobalClass::SoundVoulme = 1;
    audio()->PlayMuteBG();
    const double at = probe.Step(3, &music());
    EXPECT_GT(probe.Level(), kHeard);
    EXPECT_GT(probe.Likeness(*audio()->gameplayBg, at), kSameClip) << "not the menu track";
}

TEST_F(AudioManagerMix, AnyValueButOneIsOff) {
    for (int value : {0, 2, -1}) {
        GlobalClass::SoundVoulme = value;
        audio()->PlayMuteBG();
        probe.Step(3);
        EXPECT_LT(probe.Level(), kQuiet) << value;
        // The tap source is silenced through its volume, so a tap started later while sound is off
        // stays unheard.
        EXPECT_FLOAT_EQ(audio()->tapSource->volume, 0.0f) << value;
    }
}

TEST_F(AudioManagerMix, FadeOutTakesTwoFramesAndKeepsPlaying) {
    probe.Step(2);
    audio()->FadeOutBg();
    EXPECT_NEAR(music().volume, 0.2f, 1e-6f) << "the first step happens at once";
    probe.Step(1);
    // Each step takes off 0.2, so 0.4 goes to 0.2 in the call itself and to 0 one frame later.
    // Unlike the switch, the fade leaves the source playing, silently.
    EXPECT_FLOAT_EQ(music().volume, 0.0f);
    probe.Step(2);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_LT(probe.Level(), kQuiet);
    audio()->PlayMuteBG();
    EXPECT_FLOAT_EQ(music().volume, 0.4f);  // the music plays at 0.4
}

TEST_F(AudioManagerMix, FadeOutFromALowVolumeIsSilentAtOnce) {
    probe.Step(1);
    music().volume = 0.3f;
    audio()->FadeOutBg();
    // Taking off 0.2 would leave 0.1; from this volume the fade goes straight to 0 instead.
    EXPECT_FLOAT_EQ(music().volume, 0.0f);
}

TEST_F(AudioManagerMix, ClickIsHeardAtFullVolumeOnlyWhenTheSwitchIsExactlyOne) {
    GlobalClass::SoundVoulme = 0;
    audio()->PlayMuteBG();  // music off, so the mix is the click alone
    probe.Step(2);
    struct Case {
        int switchValue;
        bool heard;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{0, false}}) {
        GlobalClass::SoundVoulme = c.switchValue;
        if (c.switchValue == 1) {
            audio()->BgSource->Stop();  // PlayMuteBG is not called: only the click plays
        }
        audio()->PlayMouseClickSound();
        EXPECT_EQ(CountOneShotObjects(), 1) << "a click makes its object even when silent";
        probe.Step(1);
        EXPECT_EQ(probe.Level() > kQuiet, c.heard) << c.switchValue;
        // The mix only shows that something was heard, so the volume is read from the one-shot's
        // own source to tell full volume from a partial one.
        const double expected = c.heard ? 1.0 : 0.0;
        std::vector<AudioSource*> sources;
        FindObjectsOfType<AudioSource>(sources);
        for (AudioSource* source : sources) {
            if (source->gameObject()->name() == "OneShotAudio") {
                EXPECT_FLOAT_EQ(source->volume, expected);
            }
        }
        // The click's length later its object is gone.
        probe.Step(static_cast<int>(audio()->touchDownClip->length() * 45) + 2);
        EXPECT_EQ(CountOneShotObjects(), 0);
    }
}

TEST_F(AudioManagerMix, BoostTapPlaysTheTapSourceFromTheStart) {
    GlobalClass::SoundVoulme = 0;
    audio()->PlayMuteBG();
    probe.Step(1);
    audio()->PlayBoostTapAudio();
    probe.Step(1);
    EXPECT_LT(probe.Level(), kQuiet) << "the tap is silent while sound is off";
    GlobalClass::SoundVoulme = 1;
    // Needed to give the tap source its volume back. It also restarts the music, which is stopped
    // next so that the mix holds the tap alone.
    audio()->PlayMuteBG();
    audio()->BgSource->Stop();
    audio()->PlayBoostTapAudio();
    const double at = probe.Step(1, audio()->tapSource.Get());
    EXPECT_GT(probe.Level(), kHeard);
    EXPECT_GT(probe.Likeness(*audio()->tapSource->clip, at), kSameClip);
}

// A player who turned sound off hears no music once the saved switch is loaded.
TEST(AudioManagerStartUp, SavedSwitchOffSilencesTheMusicWhenProgressLoads) {
    GlobalClass::SoundVoulme = 1;
    GameHarness game({.scene = "startup"});
    MixProbe probe(game);
    Prefs store;
    store.OpenInMemory();
    const std::string prefix = App::Global().identifier();
    store.SetString(prefix + ".appVersion", App::Global().version());
    store.SetInt(prefix + ".SoundVol", 0);
    ASSERT_NE(LocalDataManager::Instance(), nullptr);
    LocalDataManager::Instance()->UseStore(store);
    // The music is already playing with the switch on by now, so LoadData has to silence a running
    // track, not just keep one from starting.
    probe.Step(2);
    MainDirector::Instance()->LoadData();
    probe.Step(3);
    EXPECT_EQ(GlobalClass::SoundVoulme, 0);
    EXPECT_LT(probe.Level(), kQuiet);
    EXPECT_FALSE(AudioManager::Instance()->BgSource->isPlaying());
    // This test has no fixture to reset the static switch, so it puts it back by hand for later
    // tests.
    GlobalClass::SoundVoulme = 1;
}

}  // namespace
}  // namespace brakmoor
