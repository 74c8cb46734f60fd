#pragma once
// Decodes a sound file into an AudioClip: through SDL_mixer (WAV, OGG and the rest it
// knows) while the device is open, else WAV only through SDL.

#include "engine/audio/audio_clip.h"

#include <memory>
#include <string>

namespace brakmoor {

std::shared_ptr<AudioClip> DecodeAudioFile(const std::string& path, std::string& error);

}  // namespace brakmoor
