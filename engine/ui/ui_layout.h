#pragma once
// The UI's layout: the enabled canvases, where each one lands on screen, the rectangles
// of their elements, one draw list per canvas and the raycast targets of the last
// layout, topmost last. Pointers, keys and the GUI pass read it; nothing else writes it.
// A layout is either a full one (draw lists refilled, after LateUpdate) or a quick one
// (rectangles and hit targets only, before routing input).

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/rect.h"
#include "engine/render/ui_draw_list.h"

#include <cstdint>
#include <span>
#include <vector>

namespace brakmoor {

class Camera;
class Canvas;
class Graphic;
class RectTransform;
class Selectable;
class Transform;

class UiLayout {
public:
    // Where a root canvas lands this layout.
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

    UiLayout();

    // Canvas registration; returns the enable order.
    uint64_t AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Works out a root canvas' size (and its root rectangle) now, before its next layout.
    void SizeCanvas(Canvas& canvas);
    // Builds every graphic of a root canvas' tree once, shown or hidden, and gives its
    // meshes and draw list room for all of them (see UiSystem::Warm).
    void Warm(Canvas& canvas);

    // Lays every canvas out now; with meshes, also refills the draw lists.
    void Layout(bool buildDrawLists);
    // Something moved or switched (a press, a key): the next hit test lays out first.
    void MarkStale() { stale_ = true; }
    bool stale() const { return stale_; }
    std::span<const UiDrawList* const> drawLists() const { return drawOrder_; }
    // The enabled controls of the last layout, in tree order.
    std::span<const Ref<Selectable>> controls() const { return controls_; }

    // The topmost raycast-target graphic under a window point.
    Graphic* Raycast(Vector2 screenPoint);
    // The control that a pointer on this graphic reaches: the nearest enabled
    // Selectable on it or above it (below its canvas); null when none.
    static Selectable* FindHandler(Graphic* graphic);
    // A window point in an element's local units; false when its canvas cannot see it.
    bool ScreenToLocal(const RectTransform& element, Vector2 screenPoint, Vector2& local);
    // An element's local point in window pixels.
    bool LocalToScreen(const RectTransform& element, Vector2 local, Vector2& screenPoint);
    // The frame of the root canvas an element is drawn on; null when it is not laid out.
    const CanvasFrame* FrameOf(const RectTransform& element) const;

private:
    struct Group {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocks = true;
    };
    struct RaycastEntry {
        Graphic* graphic = nullptr;
        Matrix4 matrix{1.0f};  // local to canvas
        Rect rect;
    };
    struct Room {
        size_t vertices = 0, indices = 0, graphics = 0;
    };

    bool PrepareFrame(Canvas& canvas, CanvasFrame& frame);
    void Visit(Transform& node, const Rect& parentRect, const Matrix4& parentMatrix, Group group, bool root,
               CanvasFrame& frame, bool buildDrawLists);
    void Emit(Graphic& graphic, const Rect& rect, const Matrix4& matrix, float alpha, CanvasFrame& frame);
    // Visit's walk over the whole tree, active or not.
    void WarmTree(Transform& node, const Rect& parentRect, const Matrix4& parentMatrix, bool root,
                  const CanvasFrame& frame, Room& room);
    bool ScreenToCanvas(const CanvasFrame& frame, Vector2 screenPoint, Vector2& canvasPoint) const;
    void SortDrawOrder();

    std::vector<Canvas*> canvases_;
    uint64_t nextOrder_ = 0;
    std::vector<CanvasFrame> frames_;
    std::vector<size_t> frameOrder_;  // frames_ indices in draw order
    std::vector<RaycastEntry> entries_;
    std::vector<const UiDrawList*> drawOrder_;
    std::vector<Ref<Selectable>> controls_;
    bool stale_ = true;
};

}  // namespace brakmoor
