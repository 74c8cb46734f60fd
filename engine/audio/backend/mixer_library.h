#pragma once
// SDL_mixer, opened on a worker thread (engine/core/optional_library.h): it and the
// codecs it pulls in (FluidSynth with GLib, FLAC, Vorbis, Opus, mpg123, ModPlug) are no
// part of the start. Tests may name another file (one that is missing).

#include "engine/core/optional_library.h"

#include <memory>
#include <string>

namespace brakmoor {

struct MixerFunctions;  // mixer_functions.h

class MixerLibrary {
public:
    static constexpr const char* kName = "libSDL2_mixer-2.0.so.0";

    // The process's SDL_mixer.
    static MixerLibrary& Shared();
    // Another file name: tests use one that does not exist.
    explicit MixerLibrary(std::string name);
    ~MixerLibrary();

    OptionalLibrary& library() { return library_; }
    // Valid once ready.
    const MixerFunctions& call() const { return *functions_; }

private:
    std::unique_ptr<MixerFunctions> functions_;
    OptionalLibrary library_;
};

}  // namespace brakmoor
