#pragma once
// Renders a synth recipe to PCM once, when the clip is loaded.

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth_recipe.h"

namespace brakmoor {

// A mono clip of exactly the recipe's length at its sample rate.
AudioClip RenderRecipe(const SynthRecipe& recipe);

}  // namespace brakmoor
