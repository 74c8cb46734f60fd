/*
 * Mixes a recipe into one mono float buffer by adding tone after tone. RenderRecipe sizes the
 * buffer and calls RenderTone for each layer and then for each note of each part. Every tone has
 * its own oscillators, filter state and seed, so tones meet only in the sum. Gain and the peak
 * limit come last because they need the finished mix. Seeds count up in rendering order, so the
 * same recipe repeats its noise exactly, while reordering its tones changes it.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Softens the step of square and saw waves so high notes do not alias into hiss.
float PolyBlep(double phase, double step) {
    // Covers the sample just after a jump, and the branch below the one just before it. At phase 0
    // this returns -1, so a saw gives -1 + 1 = 0, the middle of its jump. A step of zero reaches
    // neither division.
    if (phase < step) {
        const double t = phase / step;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

class Oscillator {
public:
    // The noise generator would stay at zero forever if seeded with zero, hence the 1.
    Oscillator(Waveform wave, float duty, uint32_t seed) : wave_(wave), duty_(duty), noise_(seed ? seed : 1) {
        held_ = NextNoise();
    }

    float Next(double step) {
        float value = 0;
        switch (wave_) {
            case Waveform::Sine: value = std::sin(static_cast<float>(kTwoPi * phase_)); break;
            case Waveform::Triangle: value = static_cast<float>(4.0 * std::fabs(phase_ - 0.5) - 1.0); break;
            case Waveform::Saw: value = static_cast<float>(2.0 * phase_ - 1.0) - PolyBlep(phase_, step); break;
            case Waveform::Square: {
                value = phase_ < duty_ ? 1.0f : -1.0f;
                value += PolyBlep(phase_, step);
                // Phase measured from the falling edge, so the same smoothing fits there: with
                // duty 0.25, phase 0.3 becomes 0.05.
                double falling = phase_ + 1.0 - duty_;
                if (falling >= 1.0) falling -= 1.0;
                value -= PolyBlep(falling, step);
                // At duty 0.25 the mean is -0.5, so the levels become 1.5 and -0.5.
                value -= static_cast<float>(2.0 * duty_ - 1.0);  // a narrow pulse has a DC offset; clicks otherwise
                break;
            }
            case Waveform::Noise: value = held_; break;
        }
        phase_ += step;
        if (phase_ >= 1.0) {
            phase_ -= std::floor(phase_);
            // Noise changes only when the phase wraps: 3000 Hz at a rate of 44100 holds each value
            // for about 15 samples.
            held_ = NextNoise();
        }
        return value;
    }

private:
    float NextNoise() {
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        return static_cast<float>(noise_ & 0xffffff) / static_cast<float>(0x7fffff) - 1.0f;
    }

    Waveform wave_;
    double duty_;
    double phase_ = 0;
    uint32_t noise_;
    float held_ = 0;
};

float EnvelopeAt(const Envelope& envelope, float time, float gate) {
    auto held = [&](float t) {
        if (t < envelope.attack) return envelope.attack > 0 ? t / envelope.attack : 1.0f;
        t -= envelope.attack;
        if (t < envelope.decay) return 1.0f - (1.0f - envelope.sustain) * (t / envelope.decay);
        return envelope.sustain;
    };
    // The release fades from the level reached at the gate, even in mid-attack or mid-decay, so
    // there is no jump. If that level is 0.75, halfway through the release gives 0.375.
    if (time <= gate) return held(time);
    if (envelope.release <= 0) return 0.0f;
    const float after = time - gate;
    return after >= envelope.release ? 0.0f : held(gate) * (1.0f - after / envelope.release);
}

struct Tone {
    const Instrument* instrument;
    double start;  // seconds
    float gate;    // seconds
    float frequency;
    float velocity;
    uint32_t seed;
};

void RenderTone(const Tone& tone, const SynthRecipe& recipe, std::vector<float>& out) {
    const Instrument& in = *tone.instrument;
    const double rate = recipe.sampleRate;
    const int64_t total = static_cast<int64_t>(out.size());
    const int64_t first = static_cast<int64_t>(std::llround(tone.start * rate));
    const int64_t count = static_cast<int64_t>(std::ceil((tone.gate + in.envelope.release) * rate));
    Oscillator main(in.wave, in.duty, tone.seed);
    // A different seed keeps detuned noise from being a copy of the main voice.
    Oscillator wide(in.wave, in.duty, tone.seed * 2654435761u + 1);
    const double detune = std::pow(2.0, in.detuneCents / 1200.0);
    const float slideTime = in.slideTime > 0 ? in.slideTime : std::max(tone.gate, 1e-3f);
    // A factor of 1 makes the low-pass follow its input exactly, which switches it off. The
    // high-pass subtracts a low-passed copy of the signal.
    const float lowA = in.lowpass > 0 ? static_cast<float>(1.0 - std::exp(-kTwoPi * in.lowpass / rate)) : 1.0f;
    const float highA = in.highpass > 0 ? static_cast<float>(1.0 - std::exp(-kTwoPi * in.highpass / rate)) : 0.0f;
    float low = 0, highBase = 0;
    const float level = in.gain * tone.velocity;
    // The slide is exponential, so it is one constant factor per sample.
    const int64_t slideSamples = in.slideSemitones != 0 ? static_cast<int64_t>(slideTime * rate) : 0;
    // Twelve semitones over 1000 samples give a factor of 2^(1/1000) per sample. After those
    // samples the pitch has doubled and stays there.
    const double slideStep = slideSamples > 0 ? std::exp2(in.slideSemitones / 12.0 / static_cast<double>(slideSamples)) : 1.0;
    double slide = 1.0;
    const double invRate = 1.0 / rate;
    for (int64_t n = 0; n < count; ++n) {
        const float time = static_cast<float>(static_cast<double>(n) * invRate);
        const float envelope = EnvelopeAt(in.envelope, time, tone.gate);
        if (n < slideSamples) slide *= slideStep;
        double frequency = tone.frequency * slide;
        if (in.vibratoDepth > 0) frequency *= std::exp2(in.vibratoDepth * std::sin(kTwoPi * in.vibratoRate * time) / 12.0);
        // Half a cycle per sample is the highest frequency the rate can carry.
        const double step = std::min(frequency * invRate, 0.5);
        float value = main.Next(step);
        if (in.detuneCents != 0) value = 0.5f * (value + wide.Next(std::min(step * detune, 0.5)));
        low += lowA * (value - low);
        value = low;
        if (highA > 0) {
            highBase += highA * (value - highBase);
            value -= highBase;
        }
        int64_t index = first + n;
        // In a loop the tail wraps to the start, so the seam keeps its release: in 10000 frames,
        // index 10250 lands on 250. Otherwise later samples lie past the end too, so rendering
        // stops.
        if (index >= total) {
            if (!recipe.loop) break;
            index %= total;
        }
        out[static_cast<size_t>(index)] += value * envelope * level;
    }
}

}  // namespace

AudioClip RenderRecipe(const SynthRecipe& recipe) {
    AudioClip clip;
    clip.name = recipe.name;
    clip.frequency = recipe.sampleRate;
    clip.channels = 1;
    // At least one frame keeps the buffer from being empty, which the modulo in RenderTone relies
    // on. RenderRecipeCached repeats this formula and must match it.
    const int64_t frames = std::max<int64_t>(1, std::llround(static_cast<double>(recipe.length) * recipe.sampleRate));
    clip.samples.assign(static_cast<size_t>(frames), 0.0f);
    uint32_t seed = recipe.seed;
    for (const ToneLayer& layer : recipe.layers) {
        RenderTone({&layer.instrument, layer.start, layer.duration, layer.instrument.frequency, 1.0f, ++seed}, recipe,
                   clip.samples);
    }
    const double beat = recipe.SecondsPerBeat();
    for (const Part& part : recipe.parts) {
        for (const NoteEvent& note : part.notes) {
            // The gate shortens the held time, not the spacing: 2 beats of half a second at gate
            // 0.9 sound for 0.9 seconds, plus the release.
            RenderTone({&part.instrument, note.startBeat * beat, static_cast<float>(note.lengthBeats * beat * part.gate),
                        note.frequency, note.velocity, ++seed},
                       recipe, clip.samples);
        }
    }
    float peak = 0;
    for (float& sample : clip.samples) {
        sample *= recipe.gain;
        peak = std::max(peak, std::fabs(sample));
    }
    // Recipes give loudness by ear; this only keeps a loud one from clipping.
    constexpr float kCeiling = 0.95f;
    // One factor for all samples keeps the balance: a peak of 1.9 halves everything. Quieter mixes
    // are not raised.
    if (peak > kCeiling) {
        const float scale = kCeiling / peak;
        for (float& sample : clip.samples) sample *= scale;
    }
    return clip;
}

}  // namespace brakmoor
