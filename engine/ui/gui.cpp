/*
 * Forwards immediate-mode calls to the engine's GuiPass and does nothing when there is none.
 */
#include "engine/ui/gui.h"

#include "engine/ui/gui_pass.h"

namespace brakmoor {

bool GUI::inPass() {
    const GuiPass* pass = GuiPass::TryInstance();
    return pass && pass->inPass();
}

// Stored even between passes, but Run goes back to white before the first OnGUI.
void GUI::SetColor(const Color& color) {
    if (GuiPass* pass = GuiPass::TryInstance()) pass->color = color;
}

void GUI::SetFontSize(float pixels) {
    if (GuiPass* pass = GuiPass::TryInstance()) pass->fontSize = pixels;
}

void GUI::Label(const Rect& rect, std::string_view text) {
    GuiPass* pass = GuiPass::TryInstance();
    if (pass && pass->inPass() && !text.empty()) pass->AddLabel(rect, text);
}

}  // namespace brakmoor
