// The real device path with SDL's disk driver: what the mixer plays reaches the file SDL
// writes; with no usable driver the game runs on silently.

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/backend/mixer_library.h"
#include "engine/core/game_object.h"
#include "engine/data/asset.h"
#include "tests/engine/audio/audio_test_clips.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

namespace brakmoor {
namespace {

// Runs the audio system on SDL drivers picked through environment variables. The disk device tests
// send the mixer's output to a raw file, close the device and read the 16-bit samples back to
// measure their level. The other tests cover a device that opens later on request, and a missing
// driver or mixer library, where clips must still run their time in silence. The driver variable
// belongs to the whole process, so it is set before audio starts and put back to "dummy"
// afterwards.
std::vector<int16_t> ReadSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

class DiskDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterized tests contain a slash, which would turn the file name into a path
        // through a folder that does not exist.
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id and the test name keep test processes that run side by side from sharing
        // a file.
        path_ = (std::filesystem::temp_directory_path() /
                 ("brakmoor_disk_audio_" + std::to_string(::getpid()) + "_" + name + ".raw"))
                    .string();
        // Record judges progress by file size, so a leftover file would end its wait too early.
        std::filesystem::remove(path_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    }
    void TearDown() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::remove(path_);
    }

    // Lets the device thread write at least seconds of sound, waiting at most ten seconds.
    std::vector<int16_t> Record(GameHarness& game, double seconds) {
        // One stereo frame of 16-bit samples takes 4 bytes: 0.6 s * 44100 * 4 = 105840 bytes.
        const auto bytes = static_cast<uintmax_t>(seconds * 44100 * 4);
        for (int tries = 0; tries < 1000; ++tries) {
            game.Step(1);
            std::error_code error;
            if (std::filesystem::file_size(path_, error) >= bytes) break;
            // The device thread writes in real time, which stepping the game does not advance, so
            // the loop has to really wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Closed before reading, so that the device is no longer writing to the file.
        AudioSystem::Instance().CloseDevice();
        return ReadSamples(path_);
    }

    std::string path_;
};

struct DeviceCase {
    const char* name;
    float clipSeconds;
    bool loop;
    // Runs right after Play; null leaves the source alone.
    std::function<void(AudioSource&)> act;
    bool audible;  // in the second half of the recording
};

void PrintTo(const DeviceCase& value, std::ostream* out) { *out << value.name; }

class DiskDeviceCaseTest : public DiskDeviceTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DiskDeviceCaseTest, OutputIsHeardOnlyWhileSomethingPlays) {
    GameHarness game;
    ASSERT_TRUE(AudioSystem::Start());
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = ToneClip(GetParam().clipSeconds);
    source->loop = GetParam().loop;
    source->Play();
    if (GetParam().act) GetParam().act(*source);
    const std::vector<int16_t> samples = Record(game, 0.6);
    // 0.6 s is 26460 stereo frames of two samples each. A recording cut short by the time limit
    // fails here and is not taken for silence.
    ASSERT_GE(samples.size(), 2u * 26460u);
    // The device may have started a buffer before the source did: judge the later part.
    const double level = Rms(samples, samples.size() / 2);
    if (GetParam().audible) {
        EXPECT_GT(level, kAudible);
    } else {
        EXPECT_LT(level, kSilent);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DiskDeviceCaseTest,
    ::testing::Values(DeviceCase{"Looping", 0.5f, true, nullptr, true},
                      DeviceCase{"Stopped", 0.5f, true, [](AudioSource& s) { s.Stop(); }, false},
                      DeviceCase{"Muted", 0.5f, true, [](AudioSource&) { AudioSystem::Instance().SetMute(true); }, false},
                      DeviceCase{"Finished", 0.05f, false, nullptr, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AudioWithoutDevice, RunsSilentWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    GameHarness game;
    EXPECT_FALSE(AudioSystem::Start());
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = ToneClip(0.2f);
    source->Play();
    // 5 frames are 0.11 s of the 0.2 s clip, and 10 more make 0.33 s: the source keeps time
    // without a device.
    game.Step(5);
    EXPECT_TRUE(source->isPlaying());
    game.Step(10);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(game.log().Contains("runs silent"));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Steps frames until the device is open, for at most ten seconds of wall time.
bool StepUntilDevice(GameHarness& game) {
    // A steady clock, so that a change of the system time cannot stretch or cut the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!AudioSystem::Instance().hasDevice() && std::chrono::steady_clock::now() < deadline) {
        // The requested device opens at the end of a frame, so waiting without stepping would
        // never see it.
        game.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return AudioSystem::Instance().hasDevice();
}

TEST(AudioStartSoon, TheDeviceOpensAtAFrameEndOnceSdlMixerIsIn) {
    GameHarness game;
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = ToneClip(5.0f);
    source->Play();
    AudioSystem::StartSoon();
    AudioSystem::StartSoon();  // a second call changes nothing
    ASSERT_TRUE(StepUntilDevice(game));
    EXPECT_TRUE(source->isPlaying()) << "what played silently goes on through the device";
    // A count of one shows that the two requests opened a single device.
    EXPECT_EQ(game.log().Count("audio: dummy at 44100 Hz"), 1);
}

TEST(AudioStartSoon, ASoundFileThatNeedsSdlMixerOpensTheRequestedDeviceAtOnce) {
    TempData data;
    // Starts with the Ogg signature but holds no valid stream, so the file gets as far as the
    // decoder and the load still fails.
    data.Write("sounds/start_soon.ogg", "OggS but not really");
    GameHarness game({.assetRoot = data.root()});
    AudioSystem::StartSoon();
    std::string error;
    EXPECT_FALSE(AssetLibrary::Load<AudioClip>("sounds/start_soon.ogg", error));
    EXPECT_TRUE(AudioSystem::Instance().hasDevice()) << "opened for the file, before any frame";
    // The error must come from the decoder, not from a refusal of everything that is not WAV.
    EXPECT_EQ(error.find("only WAV"), std::string::npos) << "SDL_mixer judged the file: " << error;
}

TEST(AudioWithoutSdlMixer, RunsSilentWithOneLogLineAndPlayGoesOn) {
    // Declared before the harness and so destroyed after it, which keeps the library object alive
    // while the game still runs.
    MixerLibrary missing("libbrakmoor-no-such-mixer.so.0");
    GameHarness game;
    // Has to come before the device is requested, or the usual library would be used.
    AudioSystem::Instance().UseSoundLibrary(missing);
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = ToneClip(0.2f);
    source->Play();
    AudioSystem::StartSoon();
    game.Step(5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(AudioSystem::Start()) << "asked again: still none, and no second line";
    game.Step(10);
    EXPECT_FALSE(source->isPlaying()) << "the clip still ends in silence";
    EXPECT_FALSE(AudioSystem::Instance().hasDevice());
    // Both the deferred request and the direct Start fail, yet the log line appears once.
    EXPECT_EQ(game.log().Count("audio: libbrakmoor-no-such-mixer.so.0 is not available"), 1);
    EXPECT_TRUE(game.log().Contains("goes on without it"));
}

}  // namespace
}  // namespace brakmoor
