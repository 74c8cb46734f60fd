// Audio costs: mixing 16 playing sources (mono and stereo, some pitched) into one block of
// 16-bit stereo, next to its floor: summing the same samples with no resampling, ramps or
// clipping. Also the start-up price of rendering the two music loops.

#include "engine/audio/audio_mixer.h"
#include "engine/audio/recipe_parser.h"
#include "engine/audio/synth.h"
#include "engine/data/read_text_file.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#ifndef BRAKMOOR_BENCH_ASSETS
// Used when the build defines no asset folder. The path is relative, so the benchmark must then be
// started from the folder that contains it.
#define BRAKMOOR_BENCH_ASSETS "data"
#endif

namespace brakmoor {
namespace {

constexpr int kSources = 16;
constexpr int kFrames = 1024;

// Makes one second of a quiet sine. Samples are interleaved, and the integer division i / channels
// gives the frame, so both sides of a stereo frame get the same value: samples 6 and 7 both belong
// to frame 3.
std::shared_ptr<AudioClip> Tone(int channels, float frequency, int rate) {
    auto clip = std::make_shared<AudioClip>();
    clip->frequency = rate;
    clip->channels = channels;
    clip->samples.resize(static_cast<size_t>(rate * channels));
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        clip->samples[i] = 0.2f * std::sin(static_cast<float>(i / channels) * frequency * 6.2831853f / rate);
    }
    return clip;
}

void BM_Mix16Sources(benchmark::State& state) {
    AudioMixer mixer;
    for (int i = 0; i < kSources; ++i) {
        VoiceParams params;
        // The clips last only one second, so without looping the sources would run out while the
        // benchmark is still measuring.
        params.loop = true;
        // Sources 0, 4, 8 and 12 play at one and a half times their speed, the others at their
        // own.
        params.pitch = i % 4 == 0 ? 1.5f : 1.0f;
        params.gainLeft = 0.5f;
        params.gainRight = 0.3f + 0.02f * static_cast<float>(i);
        // Every third source from 0 is stereo, six in all, and the odd ones are made at 22050 Hz,
        // so the block mixes several kinds of source.
        mixer.Start(Tone(i % 3 == 0 ? 2 : 1, 220.0f + 30.0f * static_cast<float>(i), i % 2 ? 22050 : 44100), params);
    }
    std::vector<int16_t> out(2 * kFrames);
    for (auto _ : state) {
        mixer.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    // Puts the time per block in proportion: at 44100 Hz, 1024 frames would last about 23.2 ms.
    state.counters["block_ms_of_sound"] = 1000.0 * kFrames / mixer.frequency();
}
BENCHMARK(BM_Mix16Sources);

// The floor: the same 16 clips summed frame by frame at their own rate, one gain each.
void BM_PlainSum16Clips(benchmark::State& state) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < kSources; ++i) clips.push_back(Tone(1, 220.0f + 30.0f * static_cast<float>(i), 44100));
    std::vector<float> mix(2 * kFrames);
    std::vector<int16_t> out(2 * kFrames);
    size_t at = 0;
    for (auto _ : state) {
        // The sum starts from silence for each block, since the loop below only adds to it.
        std::fill(mix.begin(), mix.end(), 0.0f);
        for (const auto& clip : clips) {
            const float* data = clip->samples.data();
            for (int i = 0; i < kFrames; ++i) {
                // The position grows by 1024 per block and wraps by the clip length of 44100: a
                // block starting at 44032 reads sample 0 again at its frame 68.
                const float sample = data[(at + static_cast<size_t>(i)) % clip->samples.size()];
                mix[2 * static_cast<size_t>(i)] += 0.5f * sample;
                mix[2 * static_cast<size_t>(i) + 1] += 0.5f * sample;
            }
        }
        for (size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<int16_t>(mix[i] * 32767.0f);
        at += kFrames;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_PlainSum16Clips);

// Reading and parsing happen before the timed loop, so the figure covers rendering alone. A recipe
// that is missing or does not parse skips the benchmark with an error instead of timing less work.
void BM_RenderMusicLoops(benchmark::State& state) {
    std::vector<SynthRecipe> recipes;
    for (const char* name : {"audio/music_menu.json", "audio/music_gameplay.json"}) {
        std::string text;
        std::vector<std::string> errors;
        if (!ReadTextFile(std::string(BRAKMOOR_BENCH_ASSETS) + "/" + name, text)) {
            state.SkipWithError("music recipes not found");
            return;
        }
        auto recipe = ParseSynthRecipe(text, name, errors);
        if (!recipe) {
            state.SkipWithError("music recipe does not parse");
            return;
        }
        recipes.push_back(*recipe);
    }
    for (auto _ : state) {
        for (const SynthRecipe& recipe : recipes) {
            AudioClip clip = RenderRecipe(recipe);
            benchmark::DoNotOptimize(clip.samples.data());
        }
    }
    state.SetLabel("menu + gameplay loops, start-up cost");
}
BENCHMARK(BM_RenderMusicLoops)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brakmoor
