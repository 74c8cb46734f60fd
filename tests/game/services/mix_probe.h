#pragma once
// Listens to the engine's own mix frame by frame: a test steps the game and pulls one
// frame of sound from the mixer, then asks whether a clip is heard in it.

#include "engine/audio/audio_clip.h"
#include "tests/support/game_harness.h"

#include <cstdint>
#include <vector>

namespace brakmoor {

class AudioSource;

class MixProbe {
public:
    // Takes the mixer's output for itself: nothing moves voices on but Step.
    explicit MixProbe(GameHarness& game);

    // Steps frames, each followed by its share of sound; keeps the last frame's mix and
    // returns where source (when given) stood in its clip as that mix began.
    double Step(int frames = 1, const AudioSource* source = nullptr);
    const std::vector<int16_t>& lastFrame() const { return frame_; }
    // Root mean square of the last frame, 0..1.
    double Level() const;
    // How closely the left channel of the last frame follows clip from startSeconds on
    // (normalised correlation: near 1 when it is that clip, near 0 for another sound).
    double Likeness(const AudioClip& clip, double startSeconds) const;

private:
    GameHarness& game_;
    int framesPerStep_;
    std::vector<int16_t> frame_;
};

}  // namespace brakmoor
