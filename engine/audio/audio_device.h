#pragma once
// The sound card: opens the default audio device through SDL_mixer and feeds it from an
// AudioMixer on SDL's audio thread. SDL_AUDIODRIVER picks the driver (dummy and disk in
// tests). Without a device, or without SDL_mixer, the game runs silent.

namespace brakmoor {

class AudioMixer;
class MixerLibrary;

class AudioDevice {
public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // False, with one log line, when no device opens. Waits for SDL_mixer to be loaded.
    bool Open(AudioMixer& mixer);
    void Close();
    bool isOpen() const { return open_; }

    // The SDL_mixer it opens through (the process's own unless a test names another).
    MixerLibrary& library() const { return *library_; }
    void UseLibrary(MixerLibrary& library) { library_ = &library; }

private:
    MixerLibrary* library_;
    bool open_ = false;
    bool initialisedSdl_ = false;
};

}  // namespace brakmoor
