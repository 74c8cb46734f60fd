#pragma once
// Immediate-mode drawing for debug readouts: inside a component's OnGUI(), the renderer
// calls, GUI::Label(rect, text) puts text on screen for this frame. Rectangles are in
// screen pixels with the origin at the top-left (y grows downwards). Calls outside the
// GUI pass are ignored. Text needs the UI module's font (no UI linked: nothing shows).

#include "engine/core/math.h"
#include "engine/render/rect.h"

#include <string_view>

namespace brakmoor {

struct UiDrawList;

class GUI {
public:
    static void Label(const Rect& rect, std::string_view text);
    // Colour and size of the labels that follow, until the pass ends.
    static void SetColor(const Color& color);
    static void SetFontSize(float pixels);

    // The renderer's side: a pass collects into list, then draws it.
    static void BeginPass(UiDrawList& list, int screenWidth, int screenHeight);
    static void EndPass();
    static bool inPass();
};

}  // namespace brakmoor
