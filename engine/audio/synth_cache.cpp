/*
 * Returns a recipe's rendered clip from the disk cache, or renders and stores it on a miss. The
 * key is a hash of the recipe text, seeded with a hash of a probe sound's samples. Only raw
 * samples are stored, so the clip's other fields are filled from the recipe on a hit.
 */
#include "engine/audio/synth_cache.h"

#include "engine/audio/synth.h"
#include "engine/data/disk_cache.h"

#include <cmath>
#include <span>

namespace brakmoor {
namespace {

// A short sound through every waveform, the envelope, slide, vibrato, detune and both
// filters: its samples change whenever the synthesizer's output would.
uint64_t SynthFingerprint() {
    SynthRecipe probe;
    probe.sampleRate = 8000;
    probe.length = 0.05f;
    probe.gain = 0.8f;
    const Waveform waves[] = {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle, Waveform::Noise};
    float start = 0;
    for (Waveform wave : waves) {
        ToneLayer layer;
        layer.instrument.wave = wave;
        // The frequency follows the start time: 300, 363, 426, 489 and 552 Hz for the five waves.
        layer.instrument.frequency = 300 + 9000 * start;
        layer.instrument.slideSemitones = 5;
        layer.instrument.vibratoRate = 30;
        layer.instrument.vibratoDepth = 0.5f;
        layer.instrument.detuneCents = 7;
        layer.instrument.lowpass = 2000;
        layer.instrument.highpass = 50;
        layer.start = start;
        layer.duration = 0.02f;
        probe.layers.push_back(layer);
        // Starts are 7 ms apart and gates last 20 ms, so layers overlap; the last gate ends at 48
        // ms, inside the 50 ms probe.
        start += 0.007f;
    }
    Part part;
    part.notes.push_back({0, 0.05f, 220, 0.7f});
    probe.parts.push_back(part);
    const AudioClip clip = RenderRecipe(probe);
    return DiskCache::Hash(clip.samples.data(), clip.samples.size() * sizeof(float));
}

}  // namespace

// The recipe must be the one parsed from text, since text alone stands for it in the key.
std::shared_ptr<AudioClip> RenderRecipeCached(const SynthRecipe& recipe, const std::string& text) {
    DiskCache& cache = DiskCache::Global();
    if (!cache.enabled()) return std::make_shared<AudioClip>(RenderRecipe(recipe));
    static const uint64_t fingerprint = SynthFingerprint();
    const uint64_t key = DiskCache::Hash(text.data(), text.size(), fingerprint);
    // The buffer is sized before reading, so this count must match what RenderRecipe produces:
    // 0.25 s at 44100 Hz gives 11025 frames.
    const int64_t frames = std::max<int64_t>(1, std::llround(static_cast<double>(recipe.length) * recipe.sampleRate));
    auto cached = std::make_shared<AudioClip>();
    cached->samples.resize(static_cast<size_t>(frames));
    const std::span<uint8_t> into(reinterpret_cast<uint8_t*>(cached->samples.data()),
                                  cached->samples.size() * sizeof(float));
    if (cache.ReadInto("synth", key, into)) {
        cached->name = recipe.name;
        cached->frequency = recipe.sampleRate;
        cached->channels = 1;
        return cached;
    }
    auto clip = std::make_shared<AudioClip>(RenderRecipe(recipe));
    const auto* data = reinterpret_cast<const uint8_t*>(clip->samples.data());
    cache.Write("synth", key, {data, clip->samples.size() * sizeof(float)});
    return clip;
}

}  // namespace brakmoor
