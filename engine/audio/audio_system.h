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
class MixerLibrary;

class AudioSystem final : public EngineSystem {
public:
    // The system of the running engine, created and plugged in on first use (silent).
    static AudioSystem& Instance();
    static AudioSystem* TryInstance();
    // Opens the sound device now (waiting for SDL_mixer to load); silent, with one log
    // line, when there is none.
    static bool Start();
    // What the app calls at start-up: SDL_mixer loads on a worker thread (once the
    // first frame is on screen, see OptionalLibrary::HoldLoads) and the device opens at
    // the end of the first frame after it is in. Until then voices move on silently; a
    // sound file that needs SDL_mixer opens it at once. Later calls do nothing.
    static void StartSoon();

    ~AudioSystem() override;

    bool OpenDevice();
    void CloseDevice();
    bool hasDevice() const { return device_.isOpen(); }
    // Opens the device that StartSoon asked for, without waiting for the next frame.
    bool OpenRequestedDevice();
    MixerLibrary& soundLibrary() const { return device_.library(); }
    // Tests: another SDL_mixer (one that is missing), before any device opens.
    void UseSoundLibrary(MixerLibrary& library) { device_.UseLibrary(library); }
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
    bool startedSoon_ = false;      // StartSoon acts once
    bool deviceRequested_ = false;  // by StartSoon, not opened yet
    double silentCarry_ = 0;        // frames not yet advanced
    float volume_ = 1;
    bool muted_ = false;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace brakmoor
