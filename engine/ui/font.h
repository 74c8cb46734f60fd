#pragma once
// A TrueType face (DejaVu Sans from the Debian font package) with its metrics and
// glyph atlases. Metrics scale exactly with the font size; atlases are baked once per
// size bucket (sizes round up to the next bucket and their quads scale down), so best
// fit and odd sizes do not make an atlas each. An atlas holds printable ASCII,
// Latin-1 and a few punctuation marks; other characters draw as '?'.

#include "engine/core/math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace brakmoor {

class Texture;

struct Glyph {
    // Quad corners relative to the pen on the baseline, in atlas pixels, y up.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v = 0 is the atlas' first pixel row
};

class FontAtlas {
public:
    int pixelSize() const { return pixelSize_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // The glyph for a character of the baked set, else the one for '?'.
    const Glyph& Find(char32_t codepoint) const;

private:
    friend class Font;
    int pixelSize_ = 0;
    std::shared_ptr<Texture> texture_;
    std::unique_ptr<Glyph[]> glyphs_;  // in the order of the baked set
};

class Font {
public:
    // The two faces the game uses.
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // The atlas pixel sizes; a text size rounds up to the next one.
    static constexpr std::array<int, 11> kBuckets = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};

    // Null with error set when the file cannot be read or is no font.
    static std::shared_ptr<Font> Load(const std::string& path, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }

    // Metrics at a font size (em size in canvas units).
    float Ascent(float size) const;
    float Descent(float size) const;  // negative: below the baseline
    float LineHeight(float size) const;
    float Advance(char32_t codepoint, float size) const;

    // The atlas that draws text of this size; made on first use.
    const FontAtlas& AtlasFor(float size);
    // Scale from that atlas' pixels to canvas units at this size.
    static float AtlasScale(const FontAtlas& atlas, float size) { return size / static_cast<float>(atlas.pixelSize()); }
    int atlasCount() const;
    // The atlas pixel size that draws text of this size.
    static int BucketFor(float size);

private:
    struct Impl;
    Font();
    std::string path_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace brakmoor
