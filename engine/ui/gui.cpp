/*
 * Runs the immediate-mode GUI pass and turns its labels into quads. RunPass prepares the draw
 * list, opens the pass by storing the list in the engine's GuiPass, and calls OnGUI on the active
 * components. Their Label calls read colour and size from that same state and append text to the
 * list. Closing the pass clears the list pointer, after which labels are ignored.
 */
#include "engine/ui/gui.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/billboard_buffer.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/font.h"
#include "engine/ui/frame_time_readout.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_system.h"

namespace brakmoor {
namespace {

// One per engine, so a label drawn under one engine never lands in another's list.
struct GuiPass {
    // Set only while RunPass is at work; a null list is what marks the pass as closed.
    UiDrawList* list = nullptr;
    int screenHeight = 0;
    Color color = Color::White();
    float fontSize = 18.0f;
};

// Null when there is no engine, so the setters and Label then do nothing.
GuiPass* Pass() {
    Engine* engine = Engine::TryInstance();
    return engine ? &engine->Module<GuiPass>() : nullptr;
}

// Lays the text out, makes its quads and appends them under a single draw command. The layout
// object belongs to the UI system, so the quads are copied into the list before returning.
void AddText(UiDrawList& list, const Rect& rect, std::string_view text, float size, const uint8_t rgba[4]) {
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
    // Text without quads adds no empty command.
    if (layout.quads().empty()) return;
    // The command covers only this label's range: after a label of two quads, the next one starts
    // at index 12 and at vertex 8.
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
    command.firstIndex = firstIndex;
    command.indexCount = static_cast<uint32_t>(list.indices.size()) - firstIndex;
    list.commands.push_back(command);
}

}  // namespace

void GUI::RunPass(UiDrawList& list, int screenWidth, int screenHeight) {
    list.Clear();
    list.space = UiDrawList::Space::Screen;
    list.camera = nullptr;
    list.screenWidth = screenWidth;
    list.screenHeight = screenHeight;
    GuiPass* pass = Pass();
    if (!pass) return;
    *pass = {};
    pass->list = &list;
    pass->screenHeight = screenHeight;
    // Every live component gets its OnGUI; most have none, and a virtual call is cheap.
    const auto& objects = Engine::Instance().world().objects();
    // Walks by index and reads the size anew each round, so no iterator is held across the OnGUI
    // calls.
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* object = objects[i].get();
        if (!object || !object->activeInHierarchy()) continue;
        for (int c = 0; c < object->componentCount(); ++c) {
            Component* component = object->GetComponentAt(c);
            if (component->isActiveAndEnabled()) component->OnGUI();
        }
    }
    // Has to come before the list pointer is cleared, because the readout draws through Label.
    if (UiSystem* ui = UiSystem::TryInstance(); ui && ui->frameTimeShown()) {
        Engine::Instance().Module<FrameTimeReadout>().Draw();
    }
    pass->list = nullptr;
}

bool GUI::inPass() {
    const GuiPass* pass = Pass();
    return pass && pass->list;
}

void GUI::SetColor(const Color& color) {
    if (GuiPass* pass = Pass()) pass->color = color;
}

void GUI::SetFontSize(float pixels) {
    if (GuiPass* pass = Pass()) pass->fontSize = pixels;
}

// Flips the rectangle to the list's bottom origin: on a screen 1080 high, y = 10 with height 32
// becomes 1080 - 10 - 32 = 1038.
void GUI::Label(const Rect& rect, std::string_view text) {
    GuiPass* pass = Pass();
    if (!pass || !pass->list || text.empty()) return;
    // GUI rectangles count from the top; the UI's screen lists from the bottom.
    const Rect flipped(rect.x, static_cast<float>(pass->screenHeight) - rect.y - rect.height, rect.width, rect.height);
    uint8_t rgba[4];
    BillboardBuffer::Pack(pass->color, rgba);
    AddText(*pass->list, flipped, text, pass->fontSize, rgba);
}

}  // namespace brakmoor
