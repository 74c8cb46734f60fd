// One pass through the real sound device (SDL's disk driver writes what it plays to a
// file): the start-up scene's music reaches it, and the switch off silences it.

#include "engine/audio/audio_system.h"
#include "game/core/settings/global_class.h"
#include "game/services/audio_manager.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace brakmoor {
namespace {

// Measures how loud the recorded music is, to prove that the sound switch acts on what the device
// plays and not just on the mix. The fixture points SDL's disk driver at a temporary file, the
// test runs the start-up scene while the device thread writes 16-bit samples there, and this
// function returns the root mean square of the later half, scaled so that 1.0 is full level. The
// earlier half is left out because it can hold silence from before the music began. A file with no
// samples gives 0.
double LaterHalfLevel(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    double sum = 0;
    const size_t from = samples.size() / 2;
    for (size_t i = from; i < samples.size(); ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return samples.size() > from ? std::sqrt(sum / static_cast<double>(samples.size() - from)) / 32768.0 : 0.0;
}

class AudioManagerDevice : public testing::TestWithParam<int> {
protected:
    // The driver and file name must be in the environment before AudioSystem::Start opens the
    // device. Process id and parameter in the name keep parallel runs from writing to one file.
    void SetUp() override {
        path_ = (std::filesystem::temp_directory_path() /
                 ("brakmoor_music_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam()) + ".raw"))
                    .string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    }
    void TearDown() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::remove(path_);
        GlobalClass::ResetToLaunchValues();
    }
    std::string path_;
};

TEST_P(AudioManagerDevice, MusicReachesTheDeviceOnlyWithTheSwitchOn) {
    GlobalClass::SoundVoulme = GetParam();
    // No scene yet: the device is started first, so the scene's music begins with the device
    // already open.
    GameHarness game;
    ASSERT_TRUE(AudioSystem::Start());
    ASSERT_TRUE(game.LoadScene("startup"));
    // At least 0.6 s written by the device thread, waiting at most ten seconds.
    for (int tries = 0; tries < 1000; ++tries) {
        game.Step(1);
        std::error_code error;
        if (std::filesystem::file_size(path_, error) >= static_cast<uintmax_t>(0.6 * 44100 * 4)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Closed before measuring, so the file is not read while the device thread is still writing
    // it.
    AudioSystem::Instance().CloseDevice();
    const double level = LaterHalfLevel(path_);
    if (GetParam() == 1) {
        EXPECT_GT(level, 0.005);
    } else {
        EXPECT_LT(level, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Switch, AudioManagerDevice, testing::Values(1, 0));

}  // namespace
}  // namespace brakmoor
