#pragma once
// Rendered synth recipes kept in the disk cache (engine/data/disk_cache.h), so a start
// reads its sounds back instead of rendering them again (the music loops alone were most
// of the first scene's load). The key is the recipe text and a fingerprint of the
// synthesizer itself (a short probe sound rendered once), so editing either renders
// afresh. With the cache off it simply renders.

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth_recipe.h"

#include <memory>
#include <string>

namespace brakmoor {

std::shared_ptr<AudioClip> RenderRecipeCached(const SynthRecipe& recipe, const std::string& text);

}  // namespace brakmoor
