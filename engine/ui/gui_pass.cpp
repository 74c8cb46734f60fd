/*
 * Collects one frame's labels into a single screen draw list. Run resets the list and the label
 * state, then calls OnGUI on the active components; their GUI::Label calls come back through
 * AddLabel, which lays the text out and appends its quads and one draw command. The running flag
 * is what lets those labels through, so it is up only during that walk and the readout.
 */
#include "engine/ui/gui_pass.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/billboard_buffer.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/frame_time_readout.h"
#include "engine/ui/ui_resources.h"

namespace brakmoor {

GuiPass& GuiPass::Instance() { return Engine::Instance().Module<GuiPass>(); }

GuiPass* GuiPass::TryInstance() {
    Engine* engine = Engine::TryInstance();
    return engine ? engine->FindModule<GuiPass>() : nullptr;
}

void GuiPass::Run(int screenWidth, int screenHeight) {
    list_.Clear();
    list_.space = UiDrawList::Space::Screen;
    list_.camera = nullptr;
    list_.screenWidth = screenWidth;
    list_.screenHeight = screenHeight;
    // Reset for each pass, so a colour or size left by the last label of one frame does not leak
    // into the next.
    color = Color::White();
    fontSize = 18.0f;
    screenHeight_ = screenHeight;
    running_ = true;
    // Every live component gets its OnGUI; most have none, and a virtual call is cheap.
    const auto& objects = Engine::Instance().world().objects();
    // Indexes and reads the size again at each step, so an OnGUI that adds objects does not leave
    // the loop with a stale iterator.
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* object = objects[i].get();
        if (!object || !object->activeInHierarchy()) continue;
        for (int c = 0; c < object->componentCount(); ++c) {
            Component* component = object->GetComponentAt(c);
            if (component->isActiveAndEnabled()) component->OnGUI();
        }
    }
    // Runs while running_ is still true, since GUI::Label drops text otherwise, and last so its
    // quads follow the others.
    if (FrameTimeReadout* readout = FrameTimeReadout::TryInstance(); readout && readout->shown()) readout->Draw();
    running_ = false;
}

// Flips the rectangle to y up: on a screen 1080 high, y 10 and height 20 give a bottom edge at
// 1050.
void GuiPass::AddLabel(const Rect& topDownRect, std::string_view text) {
    Font* font = UiResources::Instance().DefaultFont(false);
    if (!font || fontSize <= 0) return;
    // GUI rectangles count from the top; the UI's screen lists from the bottom.
    const Rect rect(topDownRect.x, static_cast<float>(screenHeight_) - topDownRect.y - topDownRect.height,
                    topDownRect.width, topDownRect.height);
    uint8_t rgba[4];
    BillboardBuffer::Pack(color, rgba);
    TextSettings settings;
    settings.fontSize = fontSize;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    layout_.Layout(*font, text, settings, rect, nullptr);
    // The atlas comes from a size bucket: text of size 18 uses the 20-pixel one.
    const FontAtlas& atlas = font->AtlasFor(fontSize);
    layout_.BuildQuads(*font, text, settings, rect, atlas);
    if (layout_.quads().empty()) return;
    const auto firstIndex = static_cast<uint32_t>(list_.indices.size());
    for (const GlyphQuad& quad : layout_.quads()) {
        // Indices count from the start of the whole list, so each quad needs the vertex count
        // before its own four corners go in.
        const auto base = static_cast<uint32_t>(list_.vertices.size());
        const UiVertex corners[4] = {{quad.x0, quad.y0, quad.u0, quad.v0, rgba[0], rgba[1], rgba[2], rgba[3]},
                                     {quad.x0, quad.y1, quad.u0, quad.v1, rgba[0], rgba[1], rgba[2], rgba[3]},
                                     {quad.x1, quad.y1, quad.u1, quad.v1, rgba[0], rgba[1], rgba[2], rgba[3]},
                                     {quad.x1, quad.y0, quad.u1, quad.v0, rgba[0], rgba[1], rgba[2], rgba[3]}};
        list_.vertices.insert(list_.vertices.end(), std::begin(corners), std::end(corners));
        list_.indices.insert(list_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    UiDrawCommand command;
    command.texture = atlas.texture().get();
    command.firstIndex = firstIndex;
    // Covers just this label's indices, six per glyph, so five glyphs make 30.
    command.indexCount = static_cast<uint32_t>(list_.indices.size()) - firstIndex;
    list_.commands.push_back(command);
}

}  // namespace brakmoor
