#pragma once
// The immediate-mode pass of one engine: while a renderer draws, every live component's
// OnGUI runs once a frame after LateUpdate and its GUI::Label calls land in one screen
// list, drawn over every canvas; the frame-time readout goes last when it is shown.
// One per engine, so a label drawn under one engine never lands in another's list.

#include "engine/core/math.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/text_layout.h"

namespace brakmoor {

class GuiPass {
public:
    static GuiPass& Instance();
    static GuiPass* TryInstance();

    // Clears the list and fills it for this frame.
    void Run(int screenWidth, int screenHeight);
    const UiDrawList& list() const { return list_; }
    bool inPass() const { return running_; }

    // What GUI:: calls change and read while the pass runs.
    Color color = Color::White();
    float fontSize = 18.0f;
    void AddLabel(const Rect& topDownRect, std::string_view text);

private:
    UiDrawList list_;
    TextLayout layout_;  // one layout reused by every label of a frame
    int screenHeight_ = 0;
    bool running_ = false;
};

}  // namespace brakmoor
