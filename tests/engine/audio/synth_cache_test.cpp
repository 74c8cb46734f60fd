// Sounds read back from the start-up cache are the sounds the synthesizer renders.

#include "engine/audio/recipe_parser.h"
#include "engine/audio/synth.h"
#include "engine/audio/synth_cache.h"
#include "engine/data/disk_cache.h"
#include "engine/data/read_text_file.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace brakmoor {
namespace {

// Points the process-wide disk cache at a directory under a temporary root, parses one recipe, and
// compares what RenderRecipeCached returns with a direct RenderRecipe. SetUp must succeed first,
// since the tests dereference the parsed recipe. They pass the JSON text along with it because the
// text takes part in choosing the cache entry, and then alter, truncate or count the files the
// cache writes.
class SynthCacheTest : public ::testing::Test {
protected:
    TempData temp;
    std::string text;
    std::optional<SynthRecipe> recipe;

    void SetUp() override {
        std::string error;
        ASSERT_EQ(ReadDataFile(std::string(BRAKMOOR_TEST_ASSETS) + "/audio/coin_pickup.json", text, error), FileRead::Ok);
        std::vector<std::string> errors;
        recipe = ParseSynthRecipe(text, "audio/coin_pickup.json", errors);
        ASSERT_TRUE(recipe);
        DiskCache::Global().SetDirectory(temp.root() + "/cache");
    }
    // The cache object is global and outlives the fixture, so it must not keep pointing into this
    // test's temporary root.
    void TearDown() override { DiskCache::Global().SetDirectory(""); }
    // Returns the first entry found, and directory order is unspecified, so the result is definite
    // while the cache holds a single file.
    std::string CachedFile() const {
        for (const auto& entry : std::filesystem::directory_iterator(temp.root() + "/cache")) return entry.path().string();
        return "";
    }
};

TEST_F(SynthCacheTest, ACachedSoundIsTheRenderedOne) {
    const AudioClip rendered = RenderRecipe(*recipe);
    const auto first = RenderRecipeCached(*recipe, text);
    ASSERT_FALSE(CachedFile().empty());
    const auto second = RenderRecipeCached(*recipe, text);
    EXPECT_EQ(first->samples, rendered.samples);
    EXPECT_EQ(second->samples, rendered.samples);
    EXPECT_EQ(second->frequency, rendered.frequency);
    EXPECT_EQ(second->name, rendered.name);
}

TEST_F(SynthCacheTest, TheSecondLoadReadsTheFileAndABrokenOneIsRenderedAgain) {
    RenderRecipeCached(*recipe, text);
    const std::string file = CachedFile();
    // Overwrite the last sample in place: the next load returns what the file holds.
    {
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        // Steps back 4 bytes from the end, which hits the last sample because the samples close
        // the file.
        out.seekp(-static_cast<std::streamoff>(sizeof(float)), std::ios::end);
        const float marker = 0.125f;
        out.write(reinterpret_cast<const char*>(&marker), sizeof marker);
    }
    EXPECT_EQ(RenderRecipeCached(*recipe, text)->samples.back(), 0.125f);

    // Cutting 2 bytes leaves half a float at the end, so the load must fall back to rendering.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 2);
    EXPECT_EQ(RenderRecipeCached(*recipe, text)->samples, RenderRecipe(*recipe).samples);
    // An edited recipe is another entry.
    RenderRecipeCached(*recipe, text + " ");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.root() + "/cache")) ++files;
    EXPECT_EQ(files, 2);
}

}  // namespace
}  // namespace brakmoor
