#include "engine/ui/text.h"

#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_resources.h"

#include <algorithm>

namespace brakmoor {

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);  // reuses the capacity it has
    SetVerticesDirty();
}

void Text::SetFontStyle(FontStyle style) {
    if (style == fontStyle_) return;
    fontStyle_ = style;
    SetVerticesDirty();
}

void Text::SetFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    SetVerticesDirty();
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (mode == horizontalOverflow_) return;
    horizontalOverflow_ = mode;
    SetVerticesDirty();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    if (mode == verticalOverflow_) return;
    verticalOverflow_ = mode;
    SetVerticesDirty();
}

void Text::SetResizeTextForBestFit(bool bestFit) {
    if (bestFit == resizeTextForBestFit_) return;
    resizeTextForBestFit_ = bestFit;
    SetVerticesDirty();
}

void Text::SetResizeTextRange(int minSize, int maxSize) {
    resizeTextMinSize_ = minSize;
    resizeTextMaxSize_ = maxSize;
    SetVerticesDirty();
}

Font* Text::CurrentFont() { return UiResources::Instance().DefaultFont(fontStyle_ == FontStyle::Bold); }

TextSettings Text::Settings() const {
    TextSettings settings;
    settings.fontSize = static_cast<float>(fontSize_);
    settings.lineSpacing = lineSpacing_;
    settings.alignment = alignment_;
    settings.horizontalOverflow = horizontalOverflow_;
    settings.verticalOverflow = verticalOverflow_;
    settings.bestFit = resizeTextForBestFit_;
    settings.minSize = resizeTextMinSize_;
    settings.maxSize = resizeTextMaxSize_;
    return settings;
}

float Text::preferredWidth() {
    const Font* font = CurrentFont();
    return font ? TextLayout::MeasureWidth(*font, text_, static_cast<float>(fontSize_)) : 0.0f;
}

const Texture* Text::mainTexture() const { return atlasTexture_; }

void Text::OnPixelScaleChanged() {
    // Only a different atlas means new quads; small scale changes (a pulse) keep them.
    if (Font::BucketFor(layout_.usedFontSize() * pixelScale()) != atlasPixelSize_) SetVerticesDirty();
}

void Text::BuildMesh(const Rect& rect, UiMesh& mesh) {
    Font* current = CurrentFont();
    atlasTexture_ = nullptr;
    if (!current) return;  // no font file: nothing to draw (logged once)
    Font& font = *current;
    const TextSettings settings = Settings();
    // The atlas depends on the size used, which best fit only knows after measuring.
    layout_.Layout(font, text_, settings, rect, nullptr);
    // Glyphs are baked near the pixel size they show at, so they are neither blurred nor
    // shrunk from a much larger bitmap.
    const FontAtlas& atlas = font.AtlasFor(layout_.usedFontSize() * pixelScale());
    layout_.BuildQuads(font, text_, settings, rect, atlas);
    atlasTexture_ = atlas.texture().get();
    atlasPixelSize_ = atlas.pixelSize();
    if (!warming()) ++layouts_;
    for (const GlyphQuad& quad : layout_.quads()) {
        mesh.AddQuad(quad.x0, quad.y0, quad.x1, quad.y1, quad.u0, quad.v0, quad.u1, quad.v1);
    }
}

void Text::ReserveRoom(UiMesh& mesh) {
    // Counters and names grow: room for twice the glyphs of the text now, and a few more.
    constexpr size_t kLeastGlyphs = 16;
    const size_t glyphs = std::max({text_.size() * 2, layout_.quads().size() * 2, kLeastGlyphs});
    mesh.Reserve(glyphs * 4, glyphs * 6);
    layout_.Reserve(glyphs, glyphs);
}

}  // namespace brakmoor
