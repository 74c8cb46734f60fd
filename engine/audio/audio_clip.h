#pragma once
// Decoded sound: float samples, interleaved when stereo, at the clip's own rate. Made
// from a WAV/OGG file or rendered from a synth recipe when loaded; shared and never
// changed after, so the mixer thread may read it freely.

#include <cstdint>
#include <string>
#include <vector>

namespace brakmoor {

class AudioClip {
public:
    std::string name;
    int frequency = 44100;
    int channels = 1;  // 1 or 2
    std::vector<float> samples;

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    // Seconds at pitch 1.
    float length() const { return frequency > 0 ? static_cast<float>(frames()) / static_cast<float>(frequency) : 0.0f; }
};

}  // namespace brakmoor
