#pragma once
// Lays a text out in a rectangle: line breaks (at newlines, and at spaces when
// wrapping), alignment, vertical truncation and best fit, then one quad per visible
// glyph. Used by Text; it keeps its buffers between runs, so laying out again
// allocates nothing once they are large enough.

#include "engine/core/math.h"
#include "engine/render/rect.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace brakmoor {

class Font;
class FontAtlas;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    float fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

struct TextLine {
    uint32_t begin = 0, end = 0;  // bytes of the text, trailing break spaces excluded
    float width = 0;
};

struct GlyphQuad {
    float x0, y0, x1, y1;  // local units, y up
    float u0, v0, u1, v1;
};

class TextLayout {
public:
    // Lays text out in rect (local units, y up). With atlas quads are built too; without,
    // only lines and the used size (measuring).
    void Layout(const Font& font, std::string_view text, const TextSettings& settings, const Rect& rect,
                const FontAtlas* atlas);

    float usedFontSize() const { return usedSize_; }
    std::span<const TextLine> lines() const { return lines_; }
    std::span<const GlyphQuad> quads() const { return quads_; }
    // Widest line and height of the visible lines.
    Vector2 size() const { return size_; }

    // Width of text on one line, newlines ignored.
    static float MeasureWidth(const Font& font, std::string_view text, float size);

    // Room for this many glyphs and lines, so later layouts up to them allocate nothing.
    void Reserve(size_t glyphs, size_t lines) {
        quads_.reserve(glyphs);
        lines_.reserve(lines);
    }
    // Quads for the lines of the last Layout, drawn with an atlas of the used size.
    void BuildQuads(const Font& font, std::string_view text, const TextSettings& settings, const Rect& rect,
                    const FontAtlas& atlas);

private:
    // Fills lines_ for one size; true when they fit the rectangle.
    bool BreakLines(const Font& font, std::string_view text, float size, const TextSettings& settings,
                    const Rect& rect);

    std::vector<TextLine> lines_;
    std::vector<GlyphQuad> quads_;
    float usedSize_ = 0;
    Vector2 size_{0.0f};
};

// Next code point of UTF-8 text from byte index; malformed bytes read as U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& index);

}  // namespace brakmoor
