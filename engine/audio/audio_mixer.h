#pragma once
// Mixes playing voices into interleaved 16-bit stereo. The game thread starts, changes
// and stops voices; the audio device's thread calls Render. A mutex guards the voices:
// the game takes it a few times a frame for microseconds, the device once a buffer.
// Tests and silent runs call Render or Advance directly, with no device at all.

#include "engine/audio/audio_clip.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace brakmoor {

struct VoiceHandle {
    int index = -1;
    uint32_t generation = 0;
    bool valid() const { return index >= 0; }
};

struct VoiceParams {
    float gainLeft = 1;
    float gainRight = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
};

class AudioMixer {
public:
    static constexpr int kVoices = 64;
    static constexpr int kBlockFrames = 1024;

    explicit AudioMixer(int frequency = 44100);

    int frequency() const { return frequency_; }

    // An invalid handle when the clip is empty or every voice is busy.
    VoiceHandle Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double startSeconds = 0);
    void Set(VoiceHandle voice, const VoiceParams& params);
    void Stop(VoiceHandle voice);
    void StopAll();
    // Playing or paused, not yet at its end.
    bool IsActive(VoiceHandle voice) const;
    double PositionSeconds(VoiceHandle voice) const;
    // Lets go of the clips of voices that ended; game thread, once a frame.
    void Reap();

    void SetMaster(float volume, bool muted);
    int activeVoices() const;

    // Mixes frames of stereo into out (2 * frames samples).
    void Render(int16_t* out, int frames);
    // The same into floats, unclipped.
    void RenderFloat(float* out, int frames);
    // Moves every voice on as if frames had been rendered, without mixing: silent runs.
    void Advance(int frames);
    // Held: nothing moves on and the device hears silence (a paused game).
    void SetHeld(bool held);
    bool held() const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;  // released on the game thread only
        const float* data = nullptr;
        int channels = 1;
        int64_t frames = 0;
        double position = 0;  // in clip frames
        double rate = 1;      // clip frames per output frame at pitch 1
        VoiceParams params;
        float gainLeft = 0, gainRight = 0;  // applied, ramping to the params over a block
        uint32_t generation = 1;
        bool active = false;
        bool ended = false;  // reached its end; waits for Reap
    };

    Voice* Find(VoiceHandle voice);
    const Voice* Find(VoiceHandle voice) const;
    void MixBlock(float* out, int frames);
    static bool Step(Voice& voice, double frames);

    const int frequency_;
    mutable std::mutex mutex_;
    std::array<Voice, kVoices> voices_;
    float masterVolume_ = 1;
    bool muted_ = false;
    bool held_ = false;
    std::vector<float> block_;
};

}  // namespace brakmoor
