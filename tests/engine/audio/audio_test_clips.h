#pragma once
// Clips for audio tests, rendered from inline recipes by the real synth.

#include "engine/audio/recipe_parser.h"
#include "engine/audio/synth.h"
#include "engine/data/asset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brakmoor {

inline Asset<AudioClip> RecipeClip(const std::string& json, const std::string& name = "test.json") {
    std::vector<std::string> errors;
    auto recipe = ParseSynthRecipe(json, name, errors);
    EXPECT_TRUE(recipe) << (errors.empty() ? "" : errors.front());
    if (!recipe) return {};
    return Asset<AudioClip>(std::make_shared<AudioClip>(RenderRecipe(*recipe)), name);
}

// A steady tone: full level from the first sample to the last.
inline Asset<AudioClip> ToneClip(float seconds, float frequency = 440) {
    return RecipeClip(R"({ "length": )" + std::to_string(seconds) + R"(, "layers": [ { "wave": "sine", "gain": 0.5,
        "frequency": )" + std::to_string(frequency) + R"(, "duration": )" + std::to_string(seconds) +
                      R"(, "envelope": { "attack": 0, "decay": 0, "sustain": 1, "release": 0 } } ] })");
}

inline double Rms(const std::vector<int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, samples.size());
    if (to <= from) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from)) / 32768.0;
}

// Root mean square of one channel (0 left, 1 right) of interleaved stereo.
inline double ChannelRms(const std::vector<int16_t>& samples, int channel) {
    double sum = 0;
    size_t count = 0;
    for (size_t i = static_cast<size_t>(channel); i < samples.size(); i += 2, ++count) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) / 32768.0 : 0.0;
}

constexpr double kAudible = 0.05;
constexpr double kSilent = 1e-4;

}  // namespace brakmoor
