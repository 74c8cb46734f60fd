// Hands the renderer the UI's draw lists and its text layout for GUI labels, without
// the renderer linking the UI.

#include "engine/render/render_hooks.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"

#include <algorithm>

namespace brakmoor {
namespace {

// Draws one string into the caller's draw list, and stores that function along with UiDrawLists in
// RenderHooks during static initialisation. The regular default font and the UI's shared GUI
// layout object produce glyph quads, which are copied into the list before the function returns.
// One command then covers the whole string, because its glyphs share one atlas texture. A missing
// font, a size of zero or less, or a layout without quads leaves the list untouched.
void GuiText(UiDrawList& list, const Rect& rect, std::string_view text, float size, const unsigned char rgba[4]) {
    UiSystem& system = UiSystem::Instance();
    Font* font = system.DefaultFont(false);
    if (!font || size <= 0) return;
    TextLayout& layout = system.guiLayout();
    TextSettings settings;
    settings.fontSize = size;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    layout.Layout(*font, text, settings, rect, nullptr);
    const FontAtlas& atlas = font->AtlasFor(size);
    layout.BuildQuads(*font, text, settings, rect, atlas);
    if (layout.quads().empty()) return;
    const auto firstIndex = static_cast<uint32_t>(list.indices.size());
    for (const GlyphQuad& quad : layout.quads()) {
        const auto base = static_cast<uint32_t>(list.vertices.size());
        const UiVertex corners[4] = {{quad.x0, quad.y0, quad.u0, quad.v0, rgba[0], rgba[1], rgba[2], rgba[3]},
                                     {quad.x0, quad.y1, quad.u0, quad.v1, rgba[0], rgba[1], rgba[2], rgba[3]},
                                     {quad.x1, quad.y1, quad.u1, quad.v1, rgba[0], rgba[1], rgba[2], rgba[3]},
                                     {quad.x1, quad.y0, quad.u1, quad.v0, rgba[0], rgba[1], rgba[2], rgba[3]}};
        list.vertices.insert(list.vertices.end(), std::begin(corners), std::end(corners));
        list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    UiDrawCommand command;
    command.texture = atlas.texture().get();
    // The command covers just the indices added by this call: with 12 already in the list and two
    // glyphs of 6 each, firstIndex is 12 and indexCount is 24 - 12 = 12.
    command.firstIndex = firstIndex;
    command.indexCount = static_cast<uint32_t>(list.indices.size()) - firstIndex;
    list.commands.push_back(command);
}

[[maybe_unused]] const bool hooked = [] {
    RenderHooks::Instance().uiLists = &UiDrawLists;
    RenderHooks::Instance().guiText = &GuiText;
    return true;
}();

}  // namespace
}  // namespace brakmoor
