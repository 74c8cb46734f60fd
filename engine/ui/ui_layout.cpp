// Sections, in file order:
//   canvases   coming and going, sizing, warming
//   layout     PrepareFrame (canvas size and space), Layout, SortDrawOrder (the walk is
//              in ui_layout_records.cpp, the draw lists in ui_layout_list.cpp)
//   hit tests  ScreenToCanvas, Raycast, FindHandler, ScreenToLocal, LocalToScreen

#include "engine/ui/ui_layout.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/platform/app.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_layout_maths.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace brakmoor {

// Room for 64 canvases and 256 controls, so layouts within those sizes do not grow these lists.
UiLayout::UiLayout() {
    canvases_.reserve(64);
    frames_.reserve(64);
    frameOrder_.reserve(64);
    drawOrder_.reserve(64);
    controls_.reserve(256);
}

// The returned number rises with each call, also for a canvas that is already listed and so is not
// added twice.
uint64_t UiLayout::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
    stale_ = true;
    return ++nextOrder_;
}

// Drops each pointer to the canvas or its draw list held in these lists, so none is left behind if
// the canvas is destroyed next.
void UiLayout::RemoveCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
    std::erase(drawOrder_, &canvas->drawList());
    std::erase_if(frames_, [canvas](const CanvasFrame& frame) { return frame.canvas == canvas; });
    // These are indices into frames_, which the erase above may have shifted. Left empty, they
    // give a hit test nothing to walk until Layout fills them again.
    frameOrder_.clear();
    canvas->records().Invalidate();
    stale_ = true;
}

// The frame is thrown away; PrepareFrame is run for what it writes to the canvas and its root
// rectangle.
void UiLayout::SizeCanvas(Canvas& canvas) {
    if (!canvas.isRootCanvas()) return;
    CanvasFrame frame;
    PrepareFrame(canvas, frame);
}

// Works out how canvas points map to the screen or the world. On the way it writes the screen size
// and sorting order to the draw list, and the scale and size to the canvas, so it must run before
// anything reads the root's rect.
bool UiLayout::PrepareFrame(Canvas& canvas, CanvasFrame& frame) {
    frame = CanvasFrame{};
    frame.canvas = &canvas;
    const App& app = App::Global();
    const Vector2 screen(static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight()));
    UiDrawList& list = canvas.drawList();
    list.screenWidth = app.screenWidth();
    list.screenHeight = app.screenHeight();
    list.sortOrder = canvas.sortingOrder();

    const CanvasScaler* scaler = canvas.scaler();
    RectTransform* root = canvas.rootRect();

    if (canvas.renderMode() == RenderMode::WorldSpace) {
        frame.space = UiDrawList::Space::World;
        Camera* camera = canvas.worldCamera();
        if (camera && !camera->isActiveAndEnabled()) camera = nullptr;
        frame.camera = camera;
        frame.canvasToWorld = canvas.transform()->localToWorldMatrix();
        // Without a camera of its own the canvas borrows the main camera's depth for sorting, but
        // frame.camera stays null.
        const Camera* depthFrom = camera ? camera : Camera::main();
        frame.cameraDepth = depthFrom ? depthFrom->depth : 0.0f;
        const Vector2 size = root ? Vector2(root->sizeDelta()) : Vector2(0.0f);
        canvas.SetLayout(1.0f, size);
        return true;
    }

    Vector2 pixels = screen;
    frame.pixelCenter = screen * 0.5f;
    Camera* camera = canvas.renderMode() == RenderMode::ScreenSpaceCamera ? canvas.worldCamera() : nullptr;
    // With its camera missing or switched off, a camera canvas takes the overlay's path over the
    // whole screen.
    if (camera && !camera->isActiveAndEnabled()) camera = nullptr;
    if (camera) {
        const Rect view = camera->pixelRect();
        pixels = {view.width, view.height};
        frame.pixelCenter = {view.x + view.width * 0.5f, view.y + view.height * 0.5f};
    }
    const float scale = scaler ? scaler->ScaleFor(pixels) : 1.0f;
    // A scale of zero or less would break the division below and the ones in ScreenToCanvas, so 1
    // stands in. A view of 1920 by 1080 pixels at scale 1.5 makes a canvas of 1280 by 720 units.
    frame.scale = scale > 0 ? scale : 1.0f;
    const Vector2 size = pixels / frame.scale;
    canvas.SetLayout(frame.scale, size);
    if (root) root->PlaceAsCanvas(size);

    if (camera) {
        // A plane at planeDistance that exactly fills the camera's view.
        frame.space = UiDrawList::Space::World;
        frame.camera = camera;
        frame.cameraDepth = camera->depth;
        const float distance = canvas.planeDistance();
        // Height of the view in world units at the plane. A 60 degree field of view at distance 10
        // gives 2 * 10 * tan(30°), about 11.55; for a canvas 1080 units high, one unit is then
        // about 0.0107 in the world.
        const float viewHeight = camera->orthographic
                                     ? 2.0f * camera->orthographicSize
                                     : 2.0f * distance * std::tan(camera->fieldOfView * 0.5f * Math::Deg2Rad);
        const float unit = size.y > 0 ? viewHeight / size.y : 1.0f;
        const Transform* eye = camera->transform();
        // Only the camera's position and rotation go in, since a scale on its transform would
        // spoil the fit. The shift by distance comes after the rotation and so runs along the
        // camera's own z axis.
        Matrix4 matrix = glm::translate(Matrix4(1.0f), eye->position()) * glm::mat4_cast(eye->rotation());
        matrix = glm::translate(matrix, Vector3(0, 0, distance));
        frame.canvasToWorld = glm::scale(matrix, Vector3(unit, unit, unit));
    }
    return true;
}

// Builds the tree's graphics ahead of time and reserves the draw list and records for the totals,
// so that later layouts have their room already.
void UiLayout::Warm(Canvas& canvas) {
    if (!canvas.isRootCanvas()) return;
    CanvasFrame frame;
    PrepareFrame(canvas, frame);
    Rect rootRect;
    if (const RectTransform* root = canvas.GetComponent<RectTransform>()) {
        // A world canvas is measured against an empty parent, while PrepareFrame has already
        // placed the root of the other kinds.
        rootRect = canvas.renderMode() == RenderMode::WorldSpace ? root->RectIn(Rect(0, 0, 0, 0)) : root->rect();
    }
    Room room;
    WarmTree(*canvas.transform(), rootRect, Matrix4(1.0f), true, frame, room);
    UiDrawList& list = canvas.drawList();
    list.vertices.reserve(room.vertices);
    list.indices.reserve(room.indices);
    list.commands.reserve(room.graphics + 1);
    canvas.records().Reserve(room.nodes, room.groups, room.controls, room.graphics);
    // Its graphics were built for the whole tree: the next layout takes them afresh.
    canvas.records().Invalidate();
}

// Does not test whether objects are active, so a screen that is still switched off counts towards
// the room too. Rect and matrix are handed down from parent to child, and room sums up over the
// whole walk.
void UiLayout::WarmTree(Transform& node, const Rect& parentRect, const Matrix4& parentMatrix, bool root,
                        const CanvasFrame& frame, Room& room) {
    GameObject& object = *node.gameObject();
    Rect rect = parentRect;
    Matrix4 matrix = parentMatrix;
    if (!root) {
        const RectTransform* rectTransform = object.GetComponent<RectTransform>();
        // An object without a RectTransform hands its children an empty rect as their parent.
        rect = rectTransform ? rectTransform->RectIn(parentRect) : Rect(0, 0, 0, 0);
        matrix = parentMatrix * ui_layout::LocalMatrix(node);
    }
    ++room.nodes;
    for (int i = 0; i < object.componentCount(); ++i) {
        Component* component = object.GetComponentAt(i);
        const TypeInfo& type = component->GetType();
        if (&type == &CanvasGroup::StaticType()) ++room.groups;
        if (type.IsA(Selectable::StaticType())) ++room.controls;
        if (!type.IsA(Graphic::StaticType())) continue;
        auto* graphic = static_cast<Graphic*>(component);
        // The pixel scale has to be set before Warm, because what a graphic builds can depend on
        // it, as with Text, which reacts to a change of scale.
        graphic->SetPixelScale(ui_layout::PixelScale(frame.space, *frame.canvas, frame.scale, matrix));
        graphic->Warm(rect);
        room.vertices += graphic->vertexRoom();
        room.indices += graphic->indexRoom();
        ++room.graphics;
    }
    for (int i = 0; i < node.childCount(); ++i) WarmTree(*node.GetChild(i), rect, matrix, false, frame, room);
}

// Refills frames_ and controls_ from nothing, so a CanvasFrame pointer taken earlier must not be
// used after this call. With buildDrawLists false no list is written, which is enough for hit
// tests.
void UiLayout::Layout(bool buildDrawLists) {
    frames_.clear();
    controls_.clear();
    for (Canvas* canvas : canvases_) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) {
            // A canvas that is off or nested gets no frame of its own. Its old quads are cleared
            // so they are not drawn again, and its records are dropped so they are not reused
            // later.
            canvas->drawList().Clear();
            canvas->records().Invalidate();
            continue;
        }
        // A reference into frames_, which holds only until the next canvas adds its frame.
        CanvasFrame& frame = frames_.emplace_back();
        PrepareFrame(*canvas, frame);
        UiDrawList& list = canvas->drawList();
        list.space = frame.space;
        list.camera = frame.camera;
        list.canvasToWorld = frame.canvasToWorld;
        if (RectTransform* root = canvas->rootRect()) {
            if (canvas->renderMode() == RenderMode::WorldSpace) root->PlaceAsRoot();
            // Canvas space is the root's own space, hence the identity.
            root->SetCanvasMatrix(Matrix4(1.0f));
            frame.rootRect = root->rect();
        }
        // Record runs only when Patch returns false. One of them must have run by this point,
        // because controls_ and later hit tests read the canvas's records.
        if (!Patch(frame)) Record(frame);
        for (const CanvasRecords::Control& control : canvas->records().controls) controls_.emplace_back(control.selectable);
        if (buildDrawLists) WriteList(frame);
    }
    SortDrawOrder();
    stale_ = false;
}

void UiLayout::SortDrawOrder() {
    frameOrder_.clear();
    // Indices are sorted in place of the frames, and Raycast walks the same order from its end.
    for (size_t i = 0; i < frames_.size(); ++i) frameOrder_.push_back(i);
    // Cameras draw first (in depth order) with their canvases; overlays go on top.
    std::sort(frameOrder_.begin(), frameOrder_.end(), [this](size_t a, size_t b) {
        const CanvasFrame& x = frames_[a];
        const CanvasFrame& y = frames_[b];
        const bool xOverlay = x.space == UiDrawList::Space::Screen;
        const bool yOverlay = y.space == UiDrawList::Space::Screen;
        // Sorting order counts only within a group: world canvases at camera depths 0 and 1 draw
        // in that order, and an overlay with sorting order -5 still comes after both. Equal
        // sorting orders fall back to enableOrder.
        if (xOverlay != yOverlay) return !xOverlay;
        if (!xOverlay && x.cameraDepth != y.cameraDepth) return x.cameraDepth < y.cameraDepth;
        if (x.canvas->sortingOrder() != y.canvas->sortingOrder()) {
            return x.canvas->sortingOrder() < y.canvas->sortingOrder();
        }
        return x.canvas->enableOrder() < y.canvas->enableOrder();
    });
    drawOrder_.clear();
    for (size_t index : frameOrder_) drawOrder_.push_back(&frames_[index].canvas->drawList());
}

bool UiLayout::ScreenToCanvas(const CanvasFrame& frame, Vector2 screenPoint, Vector2& canvasPoint) const {
    if (frame.space == UiDrawList::Space::Screen) {
        // Canvas points are measured from the middle of the view. On a 1920 by 1080 screen at
        // scale 1.5, pixel (1260, 540) becomes (200, 0).
        canvasPoint = (screenPoint - frame.pixelCenter) / frame.scale;
        return true;
    }
    if (frame.canvas->renderMode() == RenderMode::ScreenSpaceCamera) {
        // The plane fills the camera's view, so the mapping is the overlay one within it.
        const Rect view = frame.camera->pixelRect();
        // A point outside the camera's view misses the canvas, even where the plane would go on.
        if (!view.Contains(screenPoint.x, screenPoint.y)) return false;
        canvasPoint = (screenPoint - frame.pixelCenter) / frame.scale;
        return true;
    }
    const Camera* camera = frame.camera ? frame.camera : Camera::main();
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay(Vector3(screenPoint, 0.0f));
    const Matrix4 toCanvas = glm::inverse(frame.canvasToWorld);
    // In canvas space the plane is z = 0, so the ray meets it where origin.z + t * direction.z is
    // 0: an origin z of -10 and a direction z of 2 give t = 5. The w of 1 or 0 lets the
    // translation move the origin but not the direction.
    const Vector3 origin = Vector3(toCanvas * Vector4(ray.origin, 1.0f));
    const Vector3 direction = Vector3(toCanvas * Vector4(ray.direction, 0.0f));
    // A ray along the plane would divide by almost zero, and a negative t lies behind the ray's
    // start; both count as a miss.
    if (std::fabs(direction.z) < 1e-8f) return false;
    const float t = -origin.z / direction.z;
    if (t < 0) return false;
    canvasPoint = Vector2(origin + direction * t);
    return true;
}

// Canvases and their targets are walked from last drawn to first, so the first hit is the topmost.
// Null means that nothing was hit.
Graphic* UiLayout::Raycast(Vector2 screenPoint) {
    if (stale_) Layout(false);
    for (auto order = frameOrder_.rbegin(); order != frameOrder_.rend(); ++order) {
        const CanvasFrame& frame = frames_[*order];
        const std::vector<CanvasRecords::RaycastEntry>& targets = frame.canvas->records().hitTargets;
        // Decoration (health bars, hit numbers) has no targets: no ray through its plane.
        if (targets.empty()) continue;
        Vector2 canvasPoint;
        if (!ScreenToCanvas(frame, screenPoint, canvasPoint)) continue;
        for (auto entry = targets.rbegin(); entry != targets.rend(); ++entry) {
            // The point is taken into the element's own space, so a turned or scaled element is
            // still tested against a plain rect. Its edges count as inside.
            const Vector4 local = entry->canvasToLocal * Vector4(canvasPoint, 0.0f, 1.0f);
            const Rect& r = entry->rect;
            if (local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax()) return entry->graphic;
        }
    }
    return nullptr;
}

// Finds the nearest enabled control on the graphic's object or above it. Disabled ones are passed
// over, but one that is merely not interactable is still returned and so takes the hit.
Selectable* UiLayout::FindHandler(Graphic* graphic) {
    if (!graphic) return nullptr;
    for (Transform* at = graphic->transform(); at; at = at->parent()) {
        GameObject* object = at->gameObject();
        for (int i = 0; i < object->componentCount(); ++i) {
            auto* selectable = dynamic_cast<Selectable*>(object->GetComponentAt(i));
            if (selectable && selectable->isActiveAndEnabled()) return selectable;
        }
        // Tested after the object's components, so a control on the root canvas itself still
        // counts and nothing above it does.
        if (const Canvas* canvas = object->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
    }
    return nullptr;
}

// Climbs past nested canvases to the first root canvas. Null when that one got no frame in the
// last layout, for instance because it was inactive.
const UiLayout::CanvasFrame* UiLayout::FrameOf(const RectTransform& element) const {
    for (const Transform* at = element.transform(); at; at = at->parent()) {
        const Canvas* canvas = at->gameObject()->GetComponent<Canvas>();
        if (!canvas || !canvas->isRootCanvas()) continue;
        for (const CanvasFrame& frame : frames_) {
            if (frame.canvas == canvas) return &frame;
        }
        return nullptr;
    }
    return nullptr;
}

bool UiLayout::ScreenToLocal(const RectTransform& element, Vector2 screenPoint, Vector2& local) {
    if (stale_) Layout(false);
    const CanvasFrame* frame = FrameOf(element);
    Vector2 canvasPoint;
    if (!frame || !ScreenToCanvas(*frame, screenPoint, canvasPoint)) return false;
    // canvasMatrix leads from the element to the canvas, so the way back needs its inverse.
    local = Vector2(glm::inverse(element.canvasMatrix()) * Vector4(canvasPoint, 0.0f, 1.0f));
    return true;
}

bool UiLayout::LocalToScreen(const RectTransform& element, Vector2 local, Vector2& screenPoint) {
    if (stale_) Layout(false);
    const CanvasFrame* frame = FrameOf(element);
    if (!frame) return false;
    const Vector2 canvasPoint = Vector2(element.canvasMatrix() * Vector4(local, 0.0f, 1.0f));
    if (frame->space == UiDrawList::Space::Screen || frame->canvas->renderMode() == RenderMode::ScreenSpaceCamera) {
        // The reverse of ScreenToCanvas without any projection: (200, 0) at scale 1.5 around (960,
        // 540) gives (1260, 540).
        screenPoint = frame->pixelCenter + canvasPoint * frame->scale;
        return true;
    }
    // The same choice of camera as in ScreenToCanvas, so both directions agree; without a camera
    // there is no answer.
    const Camera* camera = frame->camera ? frame->camera : Camera::main();
    if (!camera) return false;
    const Vector3 world = Vector3(frame->canvasToWorld * Vector4(canvasPoint, 0.0f, 1.0f));
    screenPoint = Vector2(camera->WorldToScreenPoint(world, Camera::Bending::Flat));
    return true;
}

}  // namespace brakmoor
