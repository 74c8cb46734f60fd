// The real device path with SDL's disk driver: what the mixer plays reaches the file SDL
// writes; with no usable driver the game runs on silently.

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "tests/engine/audio/audio_test_clips.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace brakmoor {
namespace {

std::vector<int16_t> ReadSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

class DiskDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = (std::filesystem::temp_directory_path() /
                 ("brakmoor_disk_audio_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw"))
                    .string();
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
        const auto bytes = static_cast<uintmax_t>(seconds * 44100 * 4);
        for (int tries = 0; tries < 1000; ++tries) {
            game.Step(1);
            std::error_code error;
            if (std::filesystem::file_size(path_, error) >= bytes) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        AudioSystem::Instance().CloseDevice();
        return ReadSamples(path_);
    }

    std::string path_;
};

TEST_F(DiskDeviceTest, PlayingSourceIsWrittenToTheDevice) {
    GameHarness game;
    ASSERT_TRUE(AudioSystem::Start());
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = ToneClip(0.5f);
    source->loop = true;
    source->Play();
    const std::vector<int16_t> samples = Record(game, 0.5);
    ASSERT_GE(samples.size(), 44100u);
    // The device may have started a buffer before the source did: judge the later part.
    EXPECT_GT(Rms(samples, samples.size() / 2), kAudible);
}

TEST_F(DiskDeviceTest, MutedOutputIsSilent) {
    GameHarness game;
    ASSERT_TRUE(AudioSystem::Start());
    AudioSystem::Instance().SetMute(true);
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = ToneClip(0.5f);
    source->loop = true;
    source->Play();
    const std::vector<int16_t> samples = Record(game, 0.3);
    ASSERT_GE(samples.size(), 26460u);
    EXPECT_LT(Rms(samples), kSilent);
}

TEST(AudioWithoutDevice, RunsSilentWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    GameHarness game;
    EXPECT_FALSE(AudioSystem::Start());
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = ToneClip(0.2f);
    source->Play();
    game.Step(5);
    EXPECT_TRUE(source->isPlaying());
    game.Step(10);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(game.log().Contains("runs silent"));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace brakmoor
