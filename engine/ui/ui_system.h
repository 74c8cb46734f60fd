#pragma once
// The UI of one engine. It owns the parts and runs them in the frame loop, twice:
//   BeginFrame (right after input): lays the canvases out as they stand (ui_layout.h),
//     routes the frame's touches (pointer_router.h), then its keys (ui_keyboard.h).
//   AfterLateUpdate (after game code and cameras moved): lays out again with the draw
//     lists, draws the focus ring, runs the GUI pass while a renderer draws
//     (gui_pass.h, drawn last), and hands the lists to the render registry (see
//     ui_draw_list.h).
// The window's own keys (fullscreen, the frame-time readout) are the app's, not the UI's.
// It is made on first use (a Canvas enabling; the app makes it at start-up so the GUI
// pass runs in any scene) and freed with its engine.

#include "engine/core/engine_system.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_keyboard.h"
#include "engine/ui/ui_layout.h"

#include <memory>
#include <span>
#include <vector>

namespace brakmoor {

class Canvas;
class Font;
class Graphic;
class RectTransform;
class Selectable;
class Texture;

class UiSystem final : public EngineSystem {
public:
    static UiSystem& Instance();
    static UiSystem* TryInstance();
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Canvas registration (from Canvas::OnEnable/OnDisable); returns the enable order.
    uint64_t AddCanvas(Canvas* canvas) { return layout_.AddCanvas(canvas); }
    void RemoveCanvas(Canvas* canvas);
    // Works out a root canvas' size (and its root rectangle) now, before its next layout.
    void SizeCanvas(Canvas& canvas) { layout_.SizeCanvas(canvas); }
    // Builds every graphic of a root canvas' tree once, shown or hidden, baking the glyph
    // atlases its texts use and giving its meshes and draw list room for all of them, so
    // what the canvas shows later (a popup, a health bar) takes nothing from the heap.
    // A canvas is queued when it first enables and, hidden ones too, when its scene has
    // loaded (after the scene's Awakes, so pools have filled); the queue is warmed at the
    // start of the next frame, so the frame that shows a screen first (the first frame of
    // all) is not delayed by the graphics it hides. Not in play.
    void Warm(Canvas& canvas) { layout_.Warm(canvas); }
    void QueueWarm(Canvas& canvas);

    void BeginFrame() override;
    void AfterLateUpdate() override;

    // The parts, for what needs more than the calls below.
    UiLayout& layout() { return layout_; }
    UiKeyboard& keyboard() { return keyboard_; }

    // Lays every canvas out now; with meshes, also refills the draw lists.
    void Layout(bool buildDrawLists) { layout_.Layout(buildDrawLists); }
    std::span<const UiDrawList* const> drawLists() const { return layout_.drawLists(); }

    // The topmost raycast-target graphic under a window point, as of the last layout.
    Graphic* Raycast(Vector2 screenPoint) { return layout_.Raycast(screenPoint); }
    static Selectable* FindHandler(Graphic* graphic) { return UiLayout::FindHandler(graphic); }
    bool ScreenToLocal(const RectTransform& element, Vector2 screenPoint, Vector2& local) {
        return layout_.ScreenToLocal(element, screenPoint, local);
    }
    bool LocalToScreen(const RectTransform& element, Vector2 local, Vector2& screenPoint) {
        return layout_.LocalToScreen(element, local, screenPoint);
    }

    bool IsPointerOverUI(int fingerId) const { return pointers_.IsPointerOverUI(fingerId); }
    bool IsPointerTaken(int fingerId) const { return pointers_.IsPointerTaken(fingerId); }
    bool IsAnyPointerOverUI() const { return pointers_.IsAnyPointerOverUI(); }

    // The keyboard focus (null: none); shown is whether its ring is drawn.
    Selectable* focused() const { return keyboard_.focused(); }
    bool focusShown() const { return keyboard_.focusShown(); }
    void SetFocus(Selectable* control, bool shown) { keyboard_.SetFocus(control, shown); }
    // Whether a tap at the middle of the control would reach it (nothing covers it).
    bool Reachable(Selectable& control) { return UiKeyboard::Reachable(layout_, control); }

    // Shared resources (ui_resources.h). Null (logged once) when the font file cannot be read.
    static Font* DefaultFont(bool bold);
    static std::shared_ptr<Texture> RoundedRectTexture(int radius);

private:
    void HandListsToRenderer();
    void QueueSceneCanvases();
    void WarmQueued();

    UiLayout layout_;
    PointerRouter pointers_;
    UiKeyboard keyboard_;
    std::vector<const UiDrawList*> handed_;  // the canvases' lists and the GUI list, as the renderer sees them
    int sceneLoadedListener_ = 0;
    std::vector<Canvas*> sceneCanvases_;  // scratch for the queue after a scene load
    std::vector<Ref<Canvas>> warmQueue_;
};

}  // namespace brakmoor
