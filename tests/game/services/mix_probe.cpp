/*
 * Drives the game and the mixer in lockstep, so that tests can measure sound without an audio
 * device setting the pace. The constructor switches the mixer to manual output and sizes a stereo
 * buffer for one game frame. Step then overwrites that buffer on each frame, and Level and
 * Likeness read what the last one left. Before the first Step the buffer holds silence.
 */
#include "tests/game/services/mix_probe.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"

#include <cmath>

namespace brakmoor {

// At 48000 Hz and a 20 ms frame this would be 960 frames, or 1920 interleaved samples.
MixProbe::MixProbe(GameHarness& game)
    : game_(game), framesPerStep_(static_cast<int>(std::lround(AudioSystem::Instance().mixer().frequency() * game.frameTime()))) {
    AudioSystem::Instance().SetManualOutput(true);
    frame_.resize(2 * static_cast<size_t>(framesPerStep_));
}

double MixProbe::Step(int frames, const AudioSource* source) {
    double start = 0;
    for (int i = 0; i < frames; ++i) {
        game_.Step(1);
        // Read after the game has moved on but before Render advances the voice. The source must
        // still exist after each step.
        start = source ? source->time() : 0.0;
        AudioSystem::Instance().mixer().Render(frame_.data(), framesPerStep_);
    }
    return start;
}

double MixProbe::Level() const {
    double sum = 0;
    for (int16_t sample : frame_) sum += static_cast<double>(sample) * sample;
    return frame_.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(frame_.size())) / 32768.0;
}

// The scale cancels out, so volume does not matter. Positions advance by the ratio of the two
// rates, which assumes a pitch of 1.
double MixProbe::Likeness(const AudioClip& clip, double startSeconds) const {
    const int64_t clipFrames = clip.frames();
    if (clipFrames < 2 || frame_.empty()) return 0;
    const double step = static_cast<double>(clip.frequency) / AudioSystem::Instance().mixer().frequency();
    double position = startSeconds * clip.frequency;
    double heardSquares = 0, expectedSquares = 0, product = 0;
    for (size_t i = 0; i < frame_.size(); i += 2, position += step) {
        // Wraps past the end, as a looping clip does.
        const double wrapped = std::fmod(position, static_cast<double>(clipFrames));
        const int64_t at = static_cast<int64_t>(wrapped);
        const int64_t next = (at + 1) % clipFrames;
        const double fraction = wrapped - static_cast<double>(at);
        const auto sample = [&](int64_t frame) { return clip.samples[static_cast<size_t>(frame * clip.channels)]; };
        // Linear interpolation: position 10.25 takes three quarters of frame 10 and one quarter of
        // frame 11.
        const double expected = sample(at) + (sample(next) - sample(at)) * fraction;
        const double heard = frame_[i];
        heardSquares += heard * heard;
        expectedSquares += expected * expected;
        product += heard * expected;
    }
    if (heardSquares <= 0 || expectedSquares <= 0) return 0;
    return product / std::sqrt(heardSquares * expectedSquares);
}

}  // namespace brakmoor
