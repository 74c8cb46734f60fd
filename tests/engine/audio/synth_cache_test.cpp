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
    void TearDown() override {
        DiskCache::Global().SetDirectory("");
        DiskCache::Global().SetShippedDirectory("");
    }
    static int FilesIn(const std::string& directory) {
        int files = 0;
        std::error_code ec;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory, ec)) ++files;
        return files;
    }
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

// A first start (nothing in the writable cache) reads what the build baked; a baked
// sound of an older recipe is passed over, rendered afresh and kept in the writable cache.
TEST_F(SynthCacheTest, AFirstStartReadsTheShippedSoundAndPassesOverAStaleOne) {
    RenderRecipeCached(*recipe, text);  // "the build": bakes into cache/, moved to shipped/
    std::filesystem::rename(temp.root() + "/cache", temp.root() + "/shipped");
    const std::string baked =
        temp.root() + "/shipped/" +
        std::filesystem::path([&] {
            for (const auto& entry : std::filesystem::directory_iterator(temp.root() + "/shipped")) return entry.path();
            return std::filesystem::path();
        }())
            .filename()
            .string();
    {
        std::fstream out(baked, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(-static_cast<std::streamoff>(sizeof(float)), std::ios::end);
        const float marker = 0.25f;
        out.write(reinterpret_cast<const char*>(&marker), sizeof marker);
    }
    DiskCache::Global().SetShippedDirectory(temp.root() + "/shipped");
    EXPECT_EQ(RenderRecipeCached(*recipe, text)->samples.back(), 0.25f) << "read from the shipped cache";
    EXPECT_EQ(FilesIn(temp.root() + "/cache"), 0) << "nothing to write on a shipped hit";

    // The data changed after the bake: the shipped entry has another key.
    const std::string edited = text + "\n";
    EXPECT_EQ(RenderRecipeCached(*recipe, edited)->samples, RenderRecipe(*recipe).samples);
    EXPECT_EQ(FilesIn(temp.root() + "/cache"), 1) << "the fresh render is kept for the next start";
    EXPECT_EQ(FilesIn(temp.root() + "/shipped"), 1) << "the shipped cache is never written";
}

}  // namespace
}  // namespace brakmoor
