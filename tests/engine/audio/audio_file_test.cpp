// Sound files load as clips of their real length: through SDL while no device is open,
// through SDL_mixer (converted to the device's format) once one is.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/data/asset.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace brakmoor {
namespace {

// A 16-bit mono PCM WAV file of a 440 Hz tone.
std::string WavBytes(int frequency, float seconds) {
    // Rounds to whole frames: 22050 * 0.25 is 5512.5, which becomes 5513. The clip is then half a
    // frame too long, within the one frame the length check allows.
    const uint32_t frames = static_cast<uint32_t>(std::lround(frequency * seconds));
    const uint32_t dataBytes = frames * 2;
    std::string bytes;
    // Copies the value in host byte order; WAV fields are little-endian, so the host must be too.
    auto put32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    bytes += "RIFF";
    // Counts what follows this field: 4 bytes of WAVE, 24 of the format chunk and 8 of the data
    // header, then the samples.
    put32(36 + dataBytes);
    bytes += "WAVEfmt ";
    // Size of the format chunk's body.
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<uint32_t>(frequency));
    // Bytes per second, at one channel of two bytes.
    put32(static_cast<uint32_t>(frequency) * 2);
    put16(2);
    put16(16);
    bytes += "data";
    put32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        // Goes through int16_t first, so negative samples keep their two's complement bits.
        put16(static_cast<uint16_t>(static_cast<int16_t>(12000 * std::sin(6.2831853 * 440.0 * i / frequency))));
    }
    return bytes;
}

// Root mean square over the samples of all channels together; 0 for an empty clip.
double ClipRms(const AudioClip& clip) {
    double sum = 0;
    for (float sample : clip.samples) sum += static_cast<double>(sample) * sample;
    return clip.samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(clip.samples.size()));
}

TEST(AudioFile, WavLoadsWithoutADevice) {
    TempData data;
    data.Write("sounds/file_test_plain.wav", WavBytes(22050, 0.25f));
    GameHarness game({.assetRoot = data.root()});
    std::string error;
    auto clip = AssetLibrary::Load<AudioClip>("sounds/file_test_plain.wav", error);
    ASSERT_TRUE(clip) << error;
    // With no device open the file keeps its own rate and channel count.
    EXPECT_EQ(clip->frequency, 22050);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_NEAR(clip->length(), 0.25, 1.0 / 22050);
    // A sine's level is its peak over the square root of two: 12000 / 32768 / 1.414 is about
    // 0.259.
    EXPECT_NEAR(ClipRms(*clip), 12000.0 / 32768 / std::sqrt(2.0), 0.01);
}

TEST(AudioFile, WavLoadsThroughTheMixerWhenADeviceIsOpen) {
    TempData data;
    data.Write("sounds/file_test_device.wav", WavBytes(22050, 0.25f));
    // The dummy driver opens without sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    GameHarness game({.assetRoot = data.root()});
    ASSERT_TRUE(AudioSystem::Start());
    std::string error;
    auto clip = AssetLibrary::Load<AudioClip>("sounds/file_test_device.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frequency, 44100);
    EXPECT_EQ(clip->channels, 2);
    // Looser than the test above, since resampling to 44100 may shift the length by some frames.
    EXPECT_NEAR(clip->length(), 0.25, 0.002);
    EXPECT_GT(ClipRms(*clip), 0.1);
}

// The first two files start with valid magic bytes but hold no usable sound; the third path is not
// written at all.
TEST(AudioFile, BrokenFilesAreRefusedWithAReason) {
    TempData data;
    data.Write("sounds/file_test_broken.wav", "RIFF----WAVEjunk");
    data.Write("sounds/file_test_broken.ogg", "OggS but not really");
    GameHarness game({.assetRoot = data.root()});
    for (const char* path : {"sounds/file_test_broken.wav", "sounds/file_test_broken.ogg", "sounds/file_test_missing.wav"}) {
        // Fresh for each path, so an earlier reason cannot pass for this one.
        std::string error;
        EXPECT_FALSE(AssetLibrary::Load<AudioClip>(path, error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

}  // namespace
}  // namespace brakmoor
