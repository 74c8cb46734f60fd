#pragma once
// How the renderer reaches the UI without linking it: the UI module (or the app) fills
// these in once. Unset hooks mean no UI is drawn and GUI labels show nothing.

#include <span>
#include <string_view>

namespace brakmoor {

struct UiDrawList;
struct Rect;

class RenderHooks {
public:
    static RenderHooks& Instance();

    // The UI's draw lists of this frame, in draw order (UiDrawLists in engine/ui).
    using UiLists = std::span<const UiDrawList* const> (*)();
    UiLists uiLists = nullptr;

    // Lays out text into a screen-space list: rect in screen pixels from the bottom-left,
    // size in pixels, colour RGBA8. Used by GUI::Label.
    using GuiText = void (*)(UiDrawList& list, const Rect& rect, std::string_view text, float size,
                             const unsigned char rgba[4]);
    GuiText guiText = nullptr;
};

}  // namespace brakmoor
