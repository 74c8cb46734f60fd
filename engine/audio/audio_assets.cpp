// Makes sounds loadable as Asset<AudioClip> fields, from a synth recipe (.json, rendered
// here) or a sound file, and lets the data check validate data/audio recipes.

#include "engine/audio/audio_file_decoder.h"
#include "engine/audio/recipe_parser.h"
#include "engine/audio/synth.h"
#include "engine/audio/synth_cache.h"
#include "engine/data/asset.h"
#include "engine/data/asset_root.h"
#include "engine/data/data_check.h"
#include "engine/data/read_text_file.h"

#include <filesystem>

namespace brakmoor {
namespace {

std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path, std::string& error) {
    const std::string file = AssetFilePath(path);
    if (std::filesystem::path(path).extension() != ".json") return DecodeAudioFile(file, error);
    std::string text;
    if (ReadDataFile(file, text, error) != FileRead::Ok) return nullptr;
    std::vector<std::string> errors;
    auto recipe = ParseSynthRecipe(text, path, errors);
    if (!recipe) {
        for (const std::string& line : errors) error += (error.empty() ? "" : "; ") + line;
        return nullptr;
    }
    return RenderRecipeCached(*recipe, text);
}

struct Registration {
    Registration() {
        AssetLibrary::RegisterLoader<AudioClip>(LoadAudioClip);
        DataCheck::RegisterValidator("audio", [](const std::string& file, const std::string& text,
                                                 std::vector<std::string>& errors) {
            ParseSynthRecipe(text, file, errors);
        });
    }
};
const Registration registration;

}  // namespace
}  // namespace brakmoor
