#pragma once
// The UI's layout: the enabled canvases, where each one lands on screen, the rectangles
// of their elements, one draw list per canvas and the raycast targets of the last
// layout, topmost last. Pointers, keys and the GUI pass read it; nothing else writes it.
// A layout is either a full one (draw lists brought up to date, after LateUpdate) or a
// quick one (rectangles and hit targets only, before routing input). Either redoes only
// what changed since the canvas' records (canvas_records.h): an unchanged canvas is
// compared, not laid out, and its draw list is left as it is.

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/rect.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/canvas_records.h"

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
        Rect rootRect;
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

    // Lays every canvas out now (what changed); with meshes, also brings the draw lists up to date.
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
    struct Room {
        size_t vertices = 0, indices = 0, graphics = 0, nodes = 0, groups = 0, controls = 0;
    };

    bool PrepareFrame(Canvas& canvas, CanvasFrame& frame);
    // Visit's walk over the whole tree, active or not.
    void WarmTree(Transform& node, const Rect& parentRect, const Matrix4& parentMatrix, bool root,
                  const CanvasFrame& frame, Room& room);
    bool ScreenToCanvas(const CanvasFrame& frame, Vector2 screenPoint, Vector2& canvasPoint) const;
    void SortDrawOrder();

    // ui_layout_records.cpp: the tree walked and recorded afresh, or compared with its records.
    void Record(CanvasFrame& frame);
    void Visit(Transform& node, int parent, const Rect& parentRect, const Matrix4& parentMatrix, Group group,
               CanvasFrame& frame, CanvasRecords& records);
    // False when the tree changed shape since its records (the caller records it afresh).
    bool Patch(CanvasFrame& frame);
    void CollectHitTargets(const CanvasFrame& frame, CanvasRecords& records);

    // ui_layout_list.cpp: the canvas' draw list brought up to date with its records.
    void WriteList(CanvasFrame& frame);
    // False when a graphic changed shape or was switched (the caller fills the list afresh).
    bool RewriteChanged(CanvasFrame& frame);
    void FillList(CanvasFrame& frame);
    // The graphic's colour bytes this layout: false when it draws nothing.
    static bool ShadeOf(const Graphic& graphic, float alpha, CanvasRecords::Shade& shade);
    void WriteVertices(const CanvasFrame& frame, const CanvasRecords::Node& node, const CanvasRecords::GraphicEntry& entry,
                       UiVertex* out);

    std::vector<Canvas*> canvases_;
    uint64_t nextOrder_ = 0;
    std::vector<CanvasFrame> frames_;
    std::vector<size_t> frameOrder_;  // frames_ indices in draw order
    std::vector<const UiDrawList*> drawOrder_;
    std::vector<Ref<Selectable>> controls_;
    bool stale_ = true;
};

}  // namespace brakmoor
