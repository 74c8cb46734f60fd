/*
 * Plays a fixed set of voices by resampling their clips with linear interpolation and summing them
 * into stereo. Start claims a free slot and returns a handle; the render calls split the output
 * into blocks for MixBlock, which moves voices on through Step, while Advance moves them without
 * mixing. A voice that runs out is only marked ended, and its slot stays taken until Reap or a
 * stop releases the clip. One mutex guards the voices, and the private helpers expect the caller
 * to hold it already.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {

AudioMixer::AudioMixer(int frequency) : frequency_(frequency), block_(2 * kBlockFrames, 0.0f) {}

// Slots are reused, so the generation must match as well as the index: once slot 3 is stopped and
// started again, the old handle is one generation behind and finds nothing. An ended voice is
// still found until Reap clears it.
AudioMixer::Voice* AudioMixer::Find(VoiceHandle voice) {
    if (voice.index < 0 || voice.index >= kVoices) return nullptr;
    Voice& found = voices_[static_cast<size_t>(voice.index)];
    return found.generation == voice.generation && found.active ? &found : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceHandle voice) const {
    return const_cast<AudioMixer*>(this)->Find(voice);
}

VoiceHandle AudioMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double startSeconds) {
    if (!clip || clip->frames() == 0) return {};
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kVoices; ++i) {
        Voice& voice = voices_[static_cast<size_t>(i)];
        if (voice.active || voice.clip) continue;
        voice.data = clip->samples.data();
        voice.channels = clip->channels;
        voice.frames = clip->frames();
        // A 22050 Hz clip in a 44100 Hz mixer gives 0.5, so each clip frame spans two output
        // frames at pitch 1.
        voice.rate = static_cast<double>(clip->frequency) / frequency_;
        // Kept on a real frame, because MixBlock reads at the position before it checks for the
        // end. A start time past the end plays just the last frame.
        voice.position = std::clamp(startSeconds * clip->frequency, 0.0, static_cast<double>(voice.frames - 1));
        voice.params = params;
        // Starting at the target gains avoids a fade-in over the first block.
        voice.gainLeft = params.gainLeft;
        voice.gainRight = params.gainRight;
        voice.clip = std::move(clip);
        voice.active = true;
        voice.ended = false;
        ++voice.generation;
        return {i, voice.generation};
    }
    return {};
}

void AudioMixer::Set(VoiceHandle handle, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(handle)) voice->params = params;
}

void AudioMixer::Stop(VoiceHandle handle) {
    std::lock_guard lock(mutex_);
    if (Voice* voice = Find(handle)) {
        voice->active = false;
        voice->clip.reset();
        voice->data = nullptr;
    }
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        voice.active = false;
        voice.clip.reset();
        voice.data = nullptr;
    }
}

bool AudioMixer::IsActive(VoiceHandle handle) const {
    std::lock_guard lock(mutex_);
    const Voice* voice = Find(handle);
    return voice && !voice->ended;
}

double AudioMixer::PositionSeconds(VoiceHandle handle) const {
    std::lock_guard lock(mutex_);
    const Voice* voice = Find(handle);
    // The position counts clip frames, so the clip's own rate turns it into seconds whatever the
    // pitch.
    return voice ? voice->position / voice->clip->frequency : 0.0;
}

void AudioMixer::Reap() {
    std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (voice.active && !voice.ended) continue;
        voice.active = false;
        voice.data = nullptr;
        voice.clip.reset();
    }
}

void AudioMixer::SetMaster(float volume, bool muted) {
    std::lock_guard lock(mutex_);
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    muted_ = muted;
}

int AudioMixer::activeVoices() const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const Voice& voice : voices_) count += voice.active && !voice.ended ? 1 : 0;
    return count;
}

// Returns false once a voice that does not loop has run out. A loop keeps its overshoot, so timing
// does not drift: in a 100-frame clip, 99.5 plus 1 wraps to 0.5. The fmod also copes with an
// Advance that spans several loops.
bool AudioMixer::Step(Voice& voice, double frames) {
    voice.position += frames;
    if (voice.position < static_cast<double>(voice.frames)) return true;
    if (voice.params.loop) {
        voice.position = std::fmod(voice.position, static_cast<double>(voice.frames));
        return true;
    }
    voice.ended = true;
    return false;
}

void AudioMixer::MixBlock(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (Voice& voice : voices_) {
        if (!voice.active || voice.ended || voice.params.paused || !voice.data) continue;
        // The floor on pitch keeps the step positive, so a voice cannot stand still or run
        // backwards.
        const double step = voice.rate * std::max(voice.params.pitch, 0.01f);
        // Gains ramp over the block so volume and pan changes do not click.
        const float startLeft = voice.gainLeft, startRight = voice.gainRight;
        const float deltaLeft = (voice.params.gainLeft - startLeft) / static_cast<float>(frames);
        const float deltaRight = (voice.params.gainRight - startRight) / static_cast<float>(frames);
        const int64_t last = voice.frames - 1;
        for (int i = 0; i < frames; ++i) {
            const int64_t at = static_cast<int64_t>(voice.position);
            const float fraction = static_cast<float>(voice.position - static_cast<double>(at));
            // At the last frame a loop blends towards frame 0 and any other voice repeats its last
            // frame, so nothing is read past the end.
            const int64_t next = at < last ? at + 1 : (voice.params.loop ? 0 : at);
            float left, right;
            if (voice.channels == 2) {
                left = voice.data[2 * at] + (voice.data[2 * next] - voice.data[2 * at]) * fraction;
                right = voice.data[2 * at + 1] + (voice.data[2 * next + 1] - voice.data[2 * at + 1]) * fraction;
            } else {
                left = right = voice.data[at] + (voice.data[next] - voice.data[at]) * fraction;
            }
            const float gainLeft = startLeft + deltaLeft * static_cast<float>(i);
            const float gainRight = startRight + deltaRight * static_cast<float>(i);
            out[2 * i] += left * gainLeft;
            out[2 * i + 1] += right * gainRight;
            if (!Step(voice, step)) break;
        }
        // Lands exactly on the target, so the next block ramps from there. A paused voice was
        // skipped above and keeps its old gains until it resumes.
        voice.gainLeft = voice.params.gainLeft;
        voice.gainRight = voice.params.gainRight;
    }
    const float master = muted_ ? 0.0f : masterVolume_;
    for (int i = 0; i < 2 * frames; ++i) out[i] *= master;
}

void AudioMixer::SetHeld(bool held) {
    std::lock_guard lock(mutex_);
    held_ = held;
}

bool AudioMixer::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

void AudioMixer::RenderFloat(float* out, int frames) {
    std::lock_guard lock(mutex_);
    if (held_) {
        std::fill(out, out + 2 * static_cast<ptrdiff_t>(frames), 0.0f);
        return;
    }
    for (int done = 0; done < frames;) {
        // block_ has room for kBlockFrames, so 2500 frames are mixed as 1024, 1024 and 452. Gains
        // ramp over each block's actual length.
        const int count = std::min(kBlockFrames, frames - done);
        MixBlock(out + 2 * done, count);
        done += count;
    }
}

void AudioMixer::Render(int16_t* out, int frames) {
    std::lock_guard lock(mutex_);
    if (held_) {
        std::fill(out, out + 2 * static_cast<ptrdiff_t>(frames), int16_t{0});
        return;
    }
    for (int done = 0; done < frames;) {
        const int count = std::min(kBlockFrames, frames - done);
        MixBlock(block_.data(), count);
        for (int i = 0; i < 2 * count; ++i) {
            // Loud voices can add up beyond full scale; clamping makes a sum of 1.5 come out as
            // 32767 instead of overflowing the 16-bit sample.
            const float sample = std::clamp(block_[static_cast<size_t>(i)], -1.0f, 1.0f);
            out[2 * done + i] = static_cast<int16_t>(std::lrint(sample * 32767.0f));
        }
        done += count;
    }
}

void AudioMixer::Advance(int frames) {
    std::lock_guard lock(mutex_);
    if (held_) return;
    for (Voice& voice : voices_) {
        if (!voice.active || voice.ended || voice.params.paused) continue;
        // Covers the whole span in one step: 735 frames at rate 0.5 and pitch 2 move the voice on
        // by 735 clip frames.
        Step(voice, voice.rate * std::max(voice.params.pitch, 0.01f) * frames);
    }
}

}  // namespace brakmoor
