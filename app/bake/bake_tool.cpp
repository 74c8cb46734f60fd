/*
 * Renders sounds and glyph atlases ahead of time, so that their results land in a disk cache
 * folder. Run checks the two folder names and passes them to Bake, which empties the output
 * folder, points the process-wide DiskCache at it and runs the two steps. The steps hand nothing
 * back but counts: the entries are a side effect of the calls they make, so the cache must be set
 * up before them.
 */
#include "app/bake/bake_tool.h"

#include "engine/audio/recipe_parser.h"
#include "engine/audio/synth_cache.h"
#include "engine/data/disk_cache.h"
#include "engine/data/read_text_file.h"
#include "engine/ui/font.h"

#include <algorithm>
#include <filesystem>

namespace brakmoor {
namespace {

namespace fs = std::filesystem;

bool BakeSounds(const std::string& dataDir, BakeCounts& counts, std::string& error) {
    const fs::path audio = fs::path(dataDir) / "audio";
    std::error_code ec;
    // Data without an audio folder is no error; it simply bakes no sounds.
    if (!fs::is_directory(audio, ec)) return true;
    std::vector<fs::path> recipes;
    for (const auto& entry : fs::recursive_directory_iterator(audio, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") recipes.push_back(entry.path());
    }
    // Directory iteration has no fixed order, so sorting makes the first failing recipe the same
    // one on each run.
    std::sort(recipes.begin(), recipes.end());
    for (const fs::path& file : recipes) {
        // The same text and parse as a start's (engine/audio/audio_assets.cpp), so the same key.
        std::string text;
        if (ReadDataFile(file.string(), text, error) != FileRead::Ok) return false;
        const std::string relative = fs::relative(file, dataDir, ec).generic_string();
        std::vector<std::string> errors;
        auto recipe = ParseSynthRecipe(text, relative, errors);
        if (!recipe) {
            error = errors.empty() ? relative + ": not a synth recipe" : errors.front();
            return false;
        }
        // The rendered sound is dropped here; the call is made for the entry it leaves in the
        // cache.
        RenderRecipeCached(*recipe, text);
        ++counts.sounds;
    }
    return true;
}

bool BakeAtlases(BakeCounts& counts, std::string& error) {
    for (const char* path : {Font::kRegularPath, Font::kBoldPath}) {
        auto font = Font::Load(path, error);
        if (!font) return false;
        for (int bucket : Font::kBuckets) font->AtlasFor(static_cast<float>(bucket));
        // Added once after all the buckets, as it is the font's total and not the count of one
        // bucket.
        counts.atlases += font->atlasCount();
    }
    return true;
}

}  // namespace

bool BakeTool::Bake(const std::string& dataDir, const std::string& outDir, BakeCounts& counts, std::string& error) {
    std::error_code ec;
    fs::remove_all(outDir, ec);
    fs::create_directories(outDir, ec);
    if (ec) {
        error = "cannot make " + outDir + ": " + ec.message();
        return false;
    }
    DiskCache& cache = DiskCache::Global();
    cache.SetShippedDirectory("");
    cache.SetDirectory(outDir);
    // A failed sound skips the atlases, and counts then holds only what was finished before it.
    const bool ok = BakeSounds(dataDir, counts, error) && BakeAtlases(counts, error);
    // The cache outlives this call, so it lets go of outDir after a failure as well as after a
    // success.
    cache.SetDirectory("");
    return ok;
}

int BakeTool::Run(const std::vector<std::string>& args, std::string& out, std::string& error) {
    if (args.size() != 2 || args[0].empty() || args[1].empty()) {
        error = "usage: brakmoor-bake DATA_DIR OUT_DIR\n";
        return 2;
    }
    BakeCounts counts;
    if (!Bake(args[0], args[1], counts, error)) {
        error = "brakmoor-bake: " + error + "\n";
        return 1;
    }
    out = "brakmoor-bake: " + std::to_string(counts.sounds) + " sounds and " + std::to_string(counts.atlases) +
          " glyph atlases in " + args[1] + "\n";
    return 0;
}

}  // namespace brakmoor
