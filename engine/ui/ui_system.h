#pragma once
// The UI of one engine: the canvases, their layout, pointer events and draw lists.
//
// In the frame loop it runs twice:
//   BeginFrame (right after input): lays the canvases out as they stand and routes the
//     frame's touches: the topmost raycast-target graphic under a finger takes it, and
//     its nearest enabled control (Button, Slider) gets press, drag, release and click
//     when interactable. A finger whose press began on the UI counts as taken.
//   AfterLateUpdate (after game code and cameras moved): lays out again, fills each
//     canvas' draw list, runs the GUI pass while a renderer draws (OnGUI labels, drawn
//     last), and hands the lists to the render registry (see ui_draw_list.h).
// Keys are routed right after the touches (ui_keyboard.cpp): Tab and the arrows move a
// keyboard focus over the controls a tap could reach, Space or Enter presses the focused
// control (or the default button), digits press buttons that have them as shortcuts,
// F11 switches fullscreen and F3 the frame-time readout. The focus is drawn as a ring
// while the keyboard is in use; a touch hides it.
// It is made on first use (a Canvas enabling; the app makes it at start-up so the GUI
// pass runs in any scene) and freed with its engine.

#include "engine/core/engine_system.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/input_system.h"
#include "engine/render/rect.h"
#include "engine/ui/text_layout.h"
#include "engine/render/ui_draw_list.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace brakmoor {

class Camera;
class Canvas;
class CanvasGroup;
class Font;
class Graphic;
class RectTransform;
class Selectable;
class Texture;
class Transform;

class UiSystem final : public EngineSystem {
public:
    static UiSystem& Instance();
    static UiSystem* TryInstance();
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Canvas registration (from Canvas::OnEnable/OnDisable); returns the enable order.
    uint64_t AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Works out a root canvas' size (and its root rectangle) now, before its next layout.
    void SizeCanvas(Canvas& canvas);
    // Builds every graphic of a root canvas' tree once, shown or hidden, baking the glyph
    // atlases its texts use and giving its meshes and draw list room for all of them, so
    // what the canvas shows later (a popup, a health bar) takes nothing from the heap.
    // A canvas is queued when it first enables and, hidden ones too, when its scene has
    // loaded (after the scene's Awakes, so pools have filled); the queue is warmed at the
    // start of the next frame, so the frame that shows a screen first (the first frame of
    // all) is not delayed by the graphics it hides. Not in play.
    void Warm(Canvas& canvas);
    void QueueWarm(Canvas& canvas);

    void BeginFrame() override;
    void AfterLateUpdate() override;

    // Lays every canvas out now; with meshes, also refills the draw lists.
    void Layout(bool buildDrawLists);
    std::span<const UiDrawList* const> drawLists() const { return drawOrder_; }

    // The topmost raycast-target graphic under a window point, as of the last layout.
    Graphic* Raycast(Vector2 screenPoint);
    // The control that a pointer on this graphic reaches: the nearest enabled
    // Selectable on it or above it (below its canvas); null when none.
    static Selectable* FindHandler(Graphic* graphic);
    // A window point in an element's local units; false when its canvas cannot see it.
    bool ScreenToLocal(const RectTransform& element, Vector2 screenPoint, Vector2& local);
    // An element's local point in window pixels, as of the last layout.
    bool LocalToScreen(const RectTransform& element, Vector2 local, Vector2& screenPoint);

    bool IsPointerOverUI(int fingerId) const;
    bool IsPointerTaken(int fingerId) const;
    bool IsAnyPointerOverUI() const;

    // The keyboard focus (null: none); shown is whether its ring is drawn.
    Selectable* focused() const;
    bool focusShown() const { return focusShown_; }
    void SetFocus(Selectable* control, bool shown);
    // Whether a tap at the middle of the control would reach it (nothing covers it).
    bool Reachable(Selectable& control);
    bool frameTimeShown() const { return frameTimeShown_; }
    void SetFrameTimeShown(bool shown) { frameTimeShown_ = shown; }

    // Shared resources. Null (logged once) when the font file cannot be read.
    Font* DefaultFont(bool bold);
    std::shared_ptr<Texture> RoundedRectTexture(int radius);
    // One layout reused by every immediate-mode label of a frame.
    TextLayout& guiLayout() { return guiLayout_; }

private:
    struct Group {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocks = true;
    };
    struct CanvasFrame {
        Canvas* canvas = nullptr;
        UiDrawList::Space space = UiDrawList::Space::Screen;
        const Camera* camera = nullptr;
        Vector2 pixelCenter{0.0f};  // screen lists: where canvas (0, 0) lands
        float scale = 1.0f;         // canvas units to pixels
        Matrix4 canvasToWorld{1.0f};
        float cameraDepth = 0;
        size_t firstEntry = 0, endEntry = 0;
    };
    struct RaycastEntry {
        Graphic* graphic = nullptr;
        Matrix4 matrix{1.0f};  // local to canvas
        Rect rect;
    };
    struct PointerState {
        Ref<Selectable> pressed;
        bool over = false;
        bool taken = false;
    };

    bool PrepareFrame(Canvas& canvas, CanvasFrame& frame);
    void Visit(Transform& node, const Rect& parentRect, const Matrix4& parentMatrix, Group group, bool root,
               CanvasFrame& frame, bool buildDrawLists);
    void Emit(Graphic& graphic, const Rect& rect, const Matrix4& matrix, float alpha, CanvasFrame& frame);
    struct Room {
        size_t vertices = 0, indices = 0, graphics = 0;
    };
    // Visit's walk over the whole tree, active or not.
    void WarmTree(Transform& node, const Rect& parentRect, const Matrix4& parentMatrix, bool root,
                  const CanvasFrame& frame, Room& room);
    bool ScreenToCanvas(const CanvasFrame& frame, Vector2 screenPoint, Vector2& canvasPoint) const;
    const CanvasFrame* FrameOf(const RectTransform& element) const;
    void RoutePointers();
    void RouteKeys();
    void MoveFocus(int step);
    bool Activate(Selectable& control);
    void PressDefault();
    void PressShortcut(int digit);
    // The controls a tap could reach, top to bottom and left to right.
    void GatherReachable();
    void EmitFocusRing();
    void SortDrawOrder();
    void HandListsToRenderer();
    void QueueSceneCanvases();
    void WarmQueued();

    std::vector<Canvas*> canvases_;
    uint64_t nextOrder_ = 0;
    std::vector<CanvasFrame> frames_;
    std::vector<size_t> frameOrder_;  // frames_ indices in draw order
    std::vector<RaycastEntry> entries_;
    std::vector<const UiDrawList*> drawOrder_;
    std::vector<const UiDrawList*> handed_;  // drawOrder_ and the GUI list, as the renderer sees them
    UiDrawList guiList_;
    std::array<PointerState, InputSystem::kMaxTouches> pointers_{};
    bool layoutStale_ = true;
    std::vector<Ref<Selectable>> controls_;  // enabled controls of the last layout
    std::vector<Selectable*> reachable_;      // scratch for key presses
    Ref<Selectable> focus_;
    bool focusShown_ = false;
    bool frameTimeShown_ = false;

    std::array<std::shared_ptr<Font>, 2> fonts_;
    std::array<bool, 2> fontFailed_{};
    std::map<int, std::shared_ptr<Texture>> roundedRects_;
    TextLayout guiLayout_;
    int sceneLoadedListener_ = 0;
    std::vector<Canvas*> sceneCanvases_;  // scratch for the queue after a scene load
    std::vector<Ref<Canvas>> warmQueue_;
};

}  // namespace brakmoor
