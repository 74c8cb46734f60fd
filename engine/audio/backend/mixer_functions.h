#pragma once
// The functions of SDL_mixer that the device and the file decoder call, looked up by
// MixerLibrary. Internal to the audio module.

#include <SDL.h>
#include <SDL_mixer.h>

namespace brakmoor {

struct MixerFunctions {
    int (*openAudioDevice)(int frequency, Uint16 format, int channels, int chunkSize, const char* device,
                           int allowedChanges) = nullptr;
    int (*allocateChannels)(int count) = nullptr;
    void (*hookMusic)(void (*feed)(void* user, Uint8* stream, int bytes), void* user) = nullptr;
    void (*closeAudio)() = nullptr;
    int (*querySpec)(int* frequency, Uint16* format, int* channels) = nullptr;
    Mix_Chunk* (*loadWavRw)(SDL_RWops* source, int freeSource) = nullptr;
    void (*freeChunk)(Mix_Chunk* chunk) = nullptr;
};

}  // namespace brakmoor
