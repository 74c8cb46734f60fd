/*
 * Fills a table of SDL_mixer function pointers from the loaded library. The callback given to
 * OptionalLibrary gets the open handle, looks up each function by its exported name and hands back
 * what the lookups gathered in one string.
 */
#include "engine/audio/backend/mixer_library.h"

#include "engine/audio/backend/mixer_functions.h"

namespace brakmoor {

MixerLibrary& MixerLibrary::Shared() {
    static MixerLibrary mixer(kName);
    return mixer;
}

// functions_ is declared before library_, so the table exists before the callback can write to it.
MixerLibrary::MixerLibrary(std::string name)
    : functions_(std::make_unique<MixerFunctions>()), library_(std::move(name), "audio", [this](void* handle) {
          MixerFunctions& f = *functions_;
          std::string missing;
          OptionalLibrary::Find(handle, "Mix_OpenAudioDevice", f.openAudioDevice, missing);
          OptionalLibrary::Find(handle, "Mix_AllocateChannels", f.allocateChannels, missing);
          OptionalLibrary::Find(handle, "Mix_HookMusic", f.hookMusic, missing);
          OptionalLibrary::Find(handle, "Mix_CloseAudio", f.closeAudio, missing);
          OptionalLibrary::Find(handle, "Mix_QuerySpec", f.querySpec, missing);
          OptionalLibrary::Find(handle, "Mix_LoadWAV_RW", f.loadWavRw, missing);
          OptionalLibrary::Find(handle, "Mix_FreeChunk", f.freeChunk, missing);
          return missing;
      }) {}

// Defined here because the unique_ptr needs the complete MixerFunctions to delete it.
MixerLibrary::~MixerLibrary() = default;

}  // namespace brakmoor
