// brakmoor-bake: what it bakes from the shipped data is exactly what a start looks up,
// so a first start with its cache finds every sound and atlas and makes none.

#include "app/bake/bake_tool.h"

#include "engine/audio/recipe_parser.h"
#include "engine/audio/synth_cache.h"
#include "engine/data/disk_cache.h"
#include "engine/data/read_text_file.h"
#include "engine/ui/font.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace brakmoor {
namespace {

namespace fs = std::filesystem;

// Counts the entries directly inside the directory whose names start with the prefix; the default
// prefix matches every name. The error_code overload does not throw on a directory that cannot be
// opened, so a missing one counts as 0.
int FilesIn(const std::string& directory, std::string_view prefix = "") {
    int files = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(directory, ec)) {
        if (entry.path().filename().string().starts_with(prefix)) ++files;
    }
    return files;
}

// The disk cache is global and outlives each test, so TearDown resets both of its directories
// while the temporary folder still exists. Otherwise a later test would look into this one's
// folder.
class BakeToolTest : public ::testing::Test {
protected:
    TempData temp;
    void TearDown() override {
        DiskCache::Global().SetDirectory("");
        DiskCache::Global().SetShippedDirectory("");
    }
};

TEST_F(BakeToolTest, AStartWithTheBakedCacheMakesNoSoundAndNoAtlas) {
    const std::string baked = temp.root() + "/baked";
    std::string out, error;
    ASSERT_EQ(BakeTool::Run({BRAKMOOR_TEST_ASSETS, baked}, out, error), 0) << error;
    int recipes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(BRAKMOOR_TEST_ASSETS) + "/audio")) {
        // The comparison adds 1 for a .json file and 0 for anything else, so the expected number
        // follows the shipped folder when recipes are added.
        recipes += entry.path().extension() == ".json";
    }
    // Derived from the font's own bucket list, so a new bucket raises the expectation without an
    // edit here.
    const int atlases = 2 * static_cast<int>(Font::kBuckets.size());
    EXPECT_EQ(out, "brakmoor-bake: " + std::to_string(recipes) + " sounds and " + std::to_string(atlases) +
                       " glyph atlases in " + baked + "\n");
    EXPECT_EQ(FilesIn(baked, "synth-"), recipes);
    EXPECT_EQ(FilesIn(baked, "glyphs-"), atlases);

    // A first start: an empty cache of its own, the baked one beside it.
    DiskCache::Global().SetDirectory(temp.root() + "/cache");
    DiskCache::Global().SetShippedDirectory(baked);
    for (const auto& entry : fs::recursive_directory_iterator(std::string(BRAKMOOR_TEST_ASSETS) + "/audio")) {
        std::string text;
        // This walk has no extension filter: each entry under audio has to read and parse as a
        // recipe. The unchanged text is kept because the cached render takes it along with the
        // parsed recipe.
        ASSERT_EQ(ReadDataFile(entry.path().string(), text, error), FileRead::Ok);
        std::vector<std::string> errors;
        auto recipe = ParseSynthRecipe(text, "audio/" + entry.path().filename().string(), errors);
        ASSERT_TRUE(recipe);
        ASSERT_TRUE(RenderRecipeCached(*recipe, text));
    }
    auto font = Font::Load(Font::kRegularPath, error);
    ASSERT_TRUE(font) << error;
    for (float size : {11.0f, 30.0f, 128.0f}) font->AtlasFor(size);
    // A lookup that missed the baked folder would show up as a file in the start's own cache, so a
    // count of 0 stands for hits throughout.
    EXPECT_EQ(FilesIn(temp.root() + "/cache"), 0) << "every entry was found baked";
}

TEST_F(BakeToolTest, OnlyWhatThisDataMakesIsLeftInTheOutput) {
    const std::string baked = temp.root() + "/baked";
    // Planted before the run under the same prefix as real output. If the bake left it there, the
    // count at the end would be 2 instead of 1.
    temp.Write("baked/synth-0000000000000001.bin", "from an older build");
    std::string recipe, error;
    ASSERT_EQ(ReadDataFile(std::string(BRAKMOOR_TEST_ASSETS) + "/audio/coin_pickup.json", recipe, error), FileRead::Ok);
    // A copy of one shipped recipe is the whole audio data here, so exactly one sound is due.
    temp.Write("data/audio/blip.json", recipe);
    std::string out;
    ASSERT_EQ(BakeTool::Run({temp.root() + "/data", baked}, out, error), 0) << error;
    EXPECT_FALSE(fs::exists(baked + "/synth-0000000000000001.bin"));
    EXPECT_EQ(FilesIn(baked, "synth-"), 1);
}

// One refused call. The error is matched as a part of the message: the usage cases give their full
// line, the recipe case only the path that must be named.
struct RefusedCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* error;
};

TEST_F(BakeToolTest, BadUsageAndBrokenRecipesAreRefusedWithOneLine) {
    temp.Write("data/audio/broken.json", "{ not json");
    const RefusedCase cases[] = {
        {"no arguments", {}, 2, "usage: brakmoor-bake DATA_DIR OUT_DIR\n"},
        {"an empty folder", {temp.root() + "/data", ""}, 2, "usage: brakmoor-bake DATA_DIR OUT_DIR\n"},
        {"a broken recipe", {temp.root() + "/data", temp.root() + "/baked"}, 1, "audio/broken.json"},
    };
    for (const RefusedCase& c : cases) {
        // Fresh strings for each case keep one case's message from satisfying the next.
        std::string out, error;
        EXPECT_EQ(BakeTool::Run(c.args, out, error), c.status) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        // Counting line breaks proves the message is a single, finished line.
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
}

}  // namespace
}  // namespace brakmoor
