#pragma once
// The sound card: opens the default audio device through SDL_mixer and feeds it from an
// AudioMixer on SDL's audio thread. SDL_AUDIODRIVER picks the driver (dummy and disk in
// tests). Without a device the game runs silent.

namespace brakmoor {

class AudioMixer;

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // False, with one log line, when no device opens.
    bool Open(AudioMixer& mixer);
    void Close();
    bool isOpen() const { return open_; }

private:
    bool open_ = false;
    bool initialisedSdl_ = false;
};

}  // namespace brakmoor
