// Glyph atlases read back from the start-up cache are the atlases baking makes.

#include "engine/data/disk_cache.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace brakmoor {
namespace {

// Bakes the same font size without a cache directory, then twice with one, and expects equal
// results. Bake copies side, pixels and glyph rectangles out of the atlas, because the font that
// hands it out is gone when the function returns. The directory is global state, so the order of
// the bakes matters.
struct Baked {
    int side = 0;
    std::vector<uint8_t> pixels;
    std::vector<float> glyphs;
};

Baked Bake(float size) {
    std::string error;
    auto font = Font::Load(Font::kRegularPath, error);
    EXPECT_TRUE(font) << error;
    if (!font) return {};
    const FontAtlas& atlas = font->AtlasFor(size);
    Baked baked{atlas.texture()->width(), atlas.texture()->pixels(), {}};
    for (char32_t c : std::u32string(U"Ag?é€ 9")) {
        const Glyph& g = atlas.Find(c);
        baked.glyphs.insert(baked.glyphs.end(), {g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1});
    }
    return baked;
}

TEST(FontCache, ACachedAtlasIsTheBakedOne) {
    TempData temp;
    const Baked plain = Bake(80);
    DiskCache::Global().SetDirectory(temp.root() + "/cache");
    const Baked first = Bake(80);
    const Baked again = Bake(80);
    const Baked other = Bake(20);
    DiskCache::Global().SetDirectory("");
    // Also catches a failed load, which returns side 0 and would make the comparisons below pass
    // on empty data.
    EXPECT_GT(plain.side, 256);
    for (const Baked* baked : {&first, &again}) {
        EXPECT_EQ(baked->side, plain.side);
        EXPECT_EQ(baked->pixels, plain.pixels);
        EXPECT_EQ(baked->glyphs, plain.glyphs);
    }
    EXPECT_NE(other.side, plain.side);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.root() + "/cache")) ++files;
    // One file for size 80 and one for size 20; the repeated 80 adds none.
    EXPECT_EQ(files, 2);
}

}  // namespace
}  // namespace brakmoor
