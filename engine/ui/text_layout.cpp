/*
 * Breaks UTF-8 text into lines for a font size, searches for that size when best fit is on, and
 * turns the lines into positioned glyph quads. Layout runs BreakLines, as often as the search
 * needs, then cuts the lines that do not fit the height. BuildQuads reads the lines and size left
 * by that run, so it must follow Layout and get the same text, as lines are stored as byte
 * offsets. Measuring, breaking and drawing take advances from the same font call, so their widths
 * agree.
 */
#include "engine/ui/text_layout.h"

#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {

// The lead byte tells how many continuation bytes follow, and each of those adds six bits: C3 A9
// gives 0x03, then (0x03 << 6) | 0x29 = 0xE9. index must be below text.size() on entry; it moves
// forward on every path, which is what ends the callers' loops.
char32_t DecodeUtf8(std::string_view text, size_t& index) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(index);
    if (first < 0x80) {
        ++index;
        return first;
    }
    int extra = 0;
    char32_t value = 0;
    if ((first & 0xE0) == 0xC0) {
        extra = 1;
        value = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        extra = 2;
        value = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        extra = 3;
        value = first & 0x07;
    } else {
        ++index;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text uses up the remaining bytes and gives one U+FFFD.
    if (index + static_cast<size_t>(extra) >= text.size()) {
        index = text.size();
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = byte(index + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80) {
            // Stops on the byte that broke the sequence, so it is decoded afresh as the start of
            // the next character.
            index += static_cast<size_t>(i);
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3F);
    }
    index += static_cast<size_t>(extra) + 1;
    return value;
}

float TextLayout::MeasureWidth(const Font& font, std::string_view text, float size) {
    float width = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = DecodeUtf8(text, i);
        if (c != '\n' && c != '\r') width += font.Advance(c, size);
    }
    return width;
}

// Adds up advances until a glyph would pass the limit, then breaks at the line's last space, or
// right before the glyph when there is none. lines_ gets at least one entry, since the end of the
// text closes a line even for empty text.
bool TextLayout::BreakLines(const Font& font, std::string_view text, float size, const TextSettings& settings,
                            const Rect& rect) {
    lines_.clear();
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    const float limit = rect.width;
    // Small slack so a text measured to exactly the width is not broken by rounding.
    const float slack = 0.001f * size;
    uint32_t lineStart = 0;
    float width = 0;
    // The last space of the line: where it would break, and the width before it.
    bool haveSpace = false;
    uint32_t spaceAt = 0;
    float widthAtSpace = 0;
    float spaceAdvance = 0;
    float widest = 0;

    // Resets the line start and the remembered space but not width, which the callers inside the
    // loop set for the next line.
    auto endLine = [&](uint32_t end, float lineWidth, uint32_t next) {
        lines_.push_back({lineStart, end, lineWidth});
        widest = std::max(widest, lineWidth);
        lineStart = next;
        haveSpace = false;
    };

    for (size_t i = 0; i < text.size();) {
        const auto at = static_cast<uint32_t>(i);
        const char32_t c = DecodeUtf8(text, i);
        const auto after = static_cast<uint32_t>(i);
        if (c == '\n') {
            // A space right before the newline is left out of the width, so it does not shift a
            // centred or right-aligned line.
            endLine(at, haveSpace && spaceAt + 1 == at ? widthAtSpace : width, after);
            width = 0;
            continue;
        }
        if (c == '\r') continue;
        const float advance = font.Advance(c, size);
        // A space never causes a wrap itself, so it may hang past the limit.
        if (c == ' ') {
            haveSpace = true;
            spaceAt = at;
            widthAtSpace = width;
            spaceAdvance = advance;
            width += advance;
            continue;
        }
        // at > lineStart keeps a glyph wider than the rectangle from leaving an empty line before
        // it.
        if (wrap && width + advance > limit + slack && at > lineStart) {
            if (haveSpace) {
                // The glyphs after the space move down with their width. With limit 100, letters
                // of 10 and a space of 5, "aaaaaa bbbb" reaches 95 before the last b; rest is 95 -
                // 60 - 5 = 30, and that b makes it 40.
                const float rest = width - widthAtSpace - spaceAdvance;
                endLine(spaceAt, widthAtSpace, spaceAt + 1);
                width = rest;
            } else {
                endLine(at, width, at);
                width = 0;
            }
        }
        width += advance;
    }
    // Trailing spaces do not count toward the last line's width.
    float lastWidth = width;
    if (haveSpace && spaceAt + 1 == text.size()) lastWidth = widthAtSpace;
    endLine(static_cast<uint32_t>(text.size()), lastWidth, static_cast<uint32_t>(text.size()));

    const float lineHeight = font.LineHeight(size) * settings.lineSpacing;
    const float height = static_cast<float>(lines_.size()) * lineHeight;
    size_ = {widest, height};
    const bool fitsHeight = height <= rect.height + slack;
    const bool fitsWidth = wrap || widest <= limit + slack;
    return fitsHeight && fitsWidth;
}

void TextLayout::Layout(const Font& font, std::string_view text, const TextSettings& settings, const Rect& rect,
                        const FontAtlas* atlas) {
    float size = settings.fontSize;
    // Binary search that counts on smaller sizes fitting whenever a larger one does. With 10 to 40
    // and 25 the largest that fits, it tries 25, 33, 29, 27 and 26. If nothing fits, the minimum
    // is used.
    if (settings.bestFit) {
        int low = std::max(1, settings.minSize);
        int high = std::max(low, settings.maxSize);
        int best = low;
        while (low <= high) {
            const int middle = (low + high) / 2;
            if (BreakLines(font, text, static_cast<float>(middle), settings, rect)) {
                best = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        size = static_cast<float>(best);
    }
    size = std::max(size, 0.0f);
    // Needed after the search too: lines_ then holds the breaks of the last size tried, which may
    // be one that did not fit (26 above).
    BreakLines(font, text, size, settings, rect);
    usedSize_ = size;

    const float lineHeight = font.LineHeight(size) * settings.lineSpacing;
    // A line height of 0, as with a line spacing of 0, must not reach the division below. With
    // height 50 and line height 16, three lines stay.
    if (settings.verticalOverflow == VerticalWrapMode::Truncate && lineHeight > 0 && lines_.size() > 1) {
        // The first line always shows, so a label in a tight box does not vanish.
        const auto fit = static_cast<size_t>(std::floor((rect.height + 0.001f * size) / lineHeight));
        if (fit < lines_.size()) lines_.resize(std::max<size_t>(fit, 1));
        // The widest line may be among those cut, so the size is taken again.
        float widest = 0;
        for (const TextLine& line : lines_) widest = std::max(widest, line.width);
        size_ = {widest, static_cast<float>(lines_.size()) * lineHeight};
    }
    quads_.clear();
    if (atlas) BuildQuads(font, text, settings, rect, *atlas);
}

void TextLayout::BuildQuads(const Font& font, std::string_view text, const TextSettings& settings, const Rect& rect,
                            const FontAtlas& atlas) {
    quads_.clear();
    // Under best fit this can differ from settings.fontSize, and the line breaks only match this
    // size.
    const float size = usedSize_;
    const float lineHeight = font.LineHeight(size) * settings.lineSpacing;
    const float blockHeight = static_cast<float>(lines_.size()) * lineHeight;
    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column is 5
    // % 3 = 2 and row is 5 / 3 = 1.
    const int column = static_cast<int>(settings.alignment) % 3;
    const int row = static_cast<int>(settings.alignment) / 3;
    float top = rect.yMax();
    // With y = 0, height 100 and a block of 40, top is 70 and the block spans 70 down to 30.
    if (row == 1) top = rect.y + (rect.height + blockHeight) * 0.5f;
    if (row == 2) top = rect.y + blockHeight;
    const float scale = Font::AtlasScale(atlas, size);
    // Extra line spacing goes below each line.
    float baseline = top - font.Ascent(size);
    for (const TextLine& line : lines_) {
        float pen = rect.x;
        if (column == 1) pen = rect.x + (rect.width - line.width) * 0.5f;
        if (column == 2) pen = rect.xMax() - line.width;
        for (size_t i = line.begin; i < line.end;) {
            const char32_t c = DecodeUtf8(text, i);
            if (c == '\r') continue;
            if (c != ' ') {
                const Glyph& glyph = atlas.Find(c);
                // A glyph without width gets no quad, but the pen still moves on by its advance.
                if (glyph.x1 > glyph.x0) {
                    quads_.push_back({pen + glyph.x0 * scale, baseline + glyph.y0 * scale, pen + glyph.x1 * scale,
                                      baseline + glyph.y1 * scale, glyph.u0, glyph.v0, glyph.u1, glyph.v1});
                }
            }
            pen += font.Advance(c, size);
        }
        baseline -= lineHeight;
    }
}

}  // namespace brakmoor
