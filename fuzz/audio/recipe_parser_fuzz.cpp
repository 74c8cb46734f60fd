// Synth recipe files: any text either is refused or gives a recipe that renders to
// exactly its length of finite samples within the ceiling.
#include "engine/audio/recipe_parser.h"
#include "engine/audio/synth.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_synth_recipe: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    auto recipe = brakmoor::ParseSynthRecipe(text, "audio/fuzz.json", errors);
    if (!recipe) {
        Require(!errors.empty(), "refused without a reason");
        return 0;
    }
    Require(recipe->length > 0 && recipe->sampleRate >= 8000, "length or rate out of range");
    // Long recipes are legal but slow to render; the parse is what is fuzzed for them.
    size_t notes = recipe->layers.size();
    for (const auto& part : recipe->parts) notes += part.notes.size();
    if (recipe->length * static_cast<float>(recipe->sampleRate) > 100000.0f || notes > 200) return 0;
    const brakmoor::AudioClip clip = brakmoor::RenderRecipe(*recipe);
    Require(std::fabs(clip.length() - recipe->length) <= 1.0f / static_cast<float>(recipe->sampleRate), "wrong length");
    for (float sample : clip.samples) Require(std::isfinite(sample) && std::fabs(sample) <= 0.951f, "sample out of range");
    return 0;
}
