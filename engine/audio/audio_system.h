#pragma once
// The audio of the running engine: the mixer, the sound device when one is open, the
// sources and listeners. After LateUpdate it applies every source's volume, pitch and
// position to its voice; without a device it moves voices on by the frame time, so clips
// still end and isPlaying stays truthful in silent and headless runs.

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine_system.h"

#include <vector>

namespace brakmoor {

class AudioListener;
class AudioSource;

class AudioSystem final : public EngineSystem {
public:
    // The system of the running engine, created and plugged in on first use (silent).
    static AudioSystem& Instance();
    static AudioSystem* TryInstance();
    // What the app calls at start-up: opens the sound device; silent, with one log line,
    // when there is none.
    static bool Start();

    ~AudioSystem() override;

    bool OpenDevice();
    void CloseDevice();
    bool hasDevice() const { return device_.isOpen(); }
    // Tests pull the mix themselves with mixer().Render; the system then never moves
    // voices on by itself.
    void SetManualOutput(bool manual) { manual_ = manual; }

    AudioMixer& mixer() { return mixer_; }

    // Global volume (0..1) and mute, on top of every source.
    void SetVolume(float volume);
    float volume() const { return volume_; }
    void SetMute(bool muted);
    bool muted() const { return muted_; }

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

    // Voice settings for a source as heard now.
    VoiceParams ParamsFor(const AudioSource& source, float volumeScale) const;

    void AfterLateUpdate() override;
    void EndFrame() override;

private:
    AudioMixer mixer_;
    AudioDevice device_;
    bool manual_ = false;
    double silentCarry_ = 0;  // frames not yet advanced
    float volume_ = 1;
    bool muted_ = false;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace brakmoor
