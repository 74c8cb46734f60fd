/*
 * Holds the state of the current GUI pass in one static object shared by all the calls. BeginPass
 * resets colour and font size to their defaults and stores the list; Label passes text on to the
 * layout hook; EndPass drops the list, which turns Label off.
 */
#include "engine/render/gui.h"

#include "engine/render/billboard_buffer.h"
#include "engine/render/render_hooks.h"

namespace brakmoor {
namespace {

struct GuiPass {
    UiDrawList* list = nullptr;
    int screenHeight = 0;
    Color color = Color::White();
    float fontSize = 18.0f;
};

GuiPass& Pass() {
    static GuiPass pass;
    return pass;
}

}  // namespace

void GUI::BeginPass(UiDrawList& list, int, int screenHeight) {
    GuiPass& pass = Pass();
    pass = {};
    pass.list = &list;
    pass.screenHeight = screenHeight;
}

void GUI::EndPass() { Pass().list = nullptr; }

bool GUI::inPass() { return Pass().list != nullptr; }

void GUI::SetColor(const Color& color) { Pass().color = color; }

void GUI::SetFontSize(float pixels) { Pass().fontSize = pixels; }

// The flip gives the rectangle's lower edge: on a screen 720 high, y 10 and height 20 become 720 -
// 10 - 20 = 690.
void GUI::Label(const Rect& rect, std::string_view text) {
    GuiPass& pass = Pass();
    const RenderHooks::GuiText layout = RenderHooks::Instance().guiText;
    if (!pass.list || !layout || text.empty()) return;
    // GUI rectangles count from the top; the UI's screen lists from the bottom.
    const Rect flipped(rect.x, static_cast<float>(pass.screenHeight) - rect.y - rect.height, rect.width, rect.height);
    uint8_t rgba[4];
    BillboardBuffer::Pack(pass.color, rgba);
    layout(*pass.list, flipped, text, pass.fontSize, rgba);
}

}  // namespace brakmoor
