#pragma once
// Immediate-mode drawing for debug readouts: inside a component's OnGUI(), which the GUI
// pass (gui_pass.h, run by the UI system the app makes at start-up) calls once a frame
// after LateUpdate while a renderer draws the engine's frames,
// GUI::Label(rect, text) puts text on screen for this frame. Rectangles are in screen
// pixels with the origin at the top-left (y grows downwards). Calls outside the GUI pass
// are ignored.

#include "engine/core/math.h"
#include "engine/render/rect.h"

#include <string_view>

namespace brakmoor {

class GUI {
public:
    static void Label(const Rect& rect, std::string_view text);
    // Colour and size of the labels that follow, until the pass ends.
    static void SetColor(const Color& color);
    static void SetFontSize(float pixels);
    static bool inPass();
};

}  // namespace brakmoor
