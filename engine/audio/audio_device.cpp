// SDL_mixer backend. Only the mixer hook is used: SDL_mixer opens and converts for the
// device and decodes files; our AudioMixer does all the mixing. Channels and SDL_mixer's
// music player stay unused. SDL_mixer is loaded at run time (mixer_library.h).

#include "engine/audio/audio_device.h"

#include "engine/audio/backend/alsa_quiet.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/backend/mixer_functions.h"
#include "engine/audio/backend/mixer_library.h"
#include "engine/core/log.h"

#include <SDL.h>

namespace brakmoor {
namespace {

void FeedDevice(void* userData, Uint8* stream, int bytes) {
    auto* mixer = static_cast<AudioMixer*>(userData);
    mixer->Render(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(2 * sizeof(int16_t)));
}

}  // namespace

AudioDevice::AudioDevice() : library_(&MixerLibrary::Shared()) {}
AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(AudioMixer& mixer) {
    if (open_) return true;
    if (!library_->library().Wait()) return false;  // logged by the loader
    const MixerFunctions& mix = library_->call();
    QuietAlsaErrors();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning("audio: no sound ({}); the game runs silent", SDL_GetError());
            return false;
        }
        initialisedSdl_ = true;
    }
    // No format changes allowed: SDL converts, so the hook always gets 16-bit stereo.
    if (mix.openAudioDevice(mixer.frequency(), AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Log::Warning("audio: no sound device ({}); the game runs silent", Mix_GetError());
        if (initialisedSdl_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedSdl_ = false;
        return false;
    }
    mix.allocateChannels(0);
    mix.hookMusic(FeedDevice, &mixer);
    open_ = true;
    Log::Info("audio: {} at {} Hz", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "device",
              mixer.frequency());
    return true;
}

void AudioDevice::Close() {
    if (open_) {
        library_->call().hookMusic(nullptr, nullptr);
        library_->call().closeAudio();
        open_ = false;
    }
    if (initialisedSdl_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedSdl_ = false;
    }
}

}  // namespace brakmoor
