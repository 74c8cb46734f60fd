#pragma once
// What one root canvas looked like at its last layout, kept so that the next layout
// redoes only what changed: its active nodes in tree order (each with the inputs it was
// placed from and the rectangle, matrix and group alpha it got), its graphics with where
// their vertices lie in the draw list, its controls and hit targets.
//
// A layout compares each node's pose, rectangle settings, switches and groups with the
// record; a node that changed is placed again with everything below it, and only the
// graphics whose rectangle, matrix, colour or geometry changed have their vertices
// written again, in place. A change of shape (a child or component added or removed, a
// node or graphic switched on or off, a resize, a mesh with more or fewer vertices)
// records the canvas afresh. The records belong to the layout (ui_layout.h); pointers in
// them are only followed while the root's structure count is the one recorded.

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/rect.h"
#include "engine/render/ui_draw_list.h"

#include <array>
#include <cstdint>
#include <vector>

namespace brakmoor {

class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;
class Selectable;
class Slider;
class Texture;
class Transform;

struct CanvasRecords {
    // The inputs a node was placed from.
    struct Pose {
        Vector3 position{0.0f};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1.0f};
        Vector2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, sizeDelta{0.0f};
        bool operator==(const Pose&) const = default;
    };
    struct Node {
        Transform* transform = nullptr;
        RectTransform* rectTransform = nullptr;
        int parent = -1;      // index of the parent's record; -1 for the root
        bool active = true;   // an inactive node is recorded so it is seen switching on; nothing below it is
        Pose pose;
        uint32_t version = 0;      // the Transform's, once placed
        uint32_t rectChanges = 0;  // the RectTransform's
        Rect rect;
        Matrix4 matrix{1.0f};  // local to canvas
        float alpha = 1.0f;    // of the canvas groups above and here
        bool blocks = true;
        uint32_t changes = 0;  // grows whenever rect, matrix or alpha changed
        bool moved = false;    // changed in this layout, so everything below is placed again
    };
    struct Group {
        const CanvasGroup* group = nullptr;
        int node = 0;
        bool enabled = true, interactable = true, blocks = true, ignoreParents = false;
        float alpha = 1.0f;
    };
    struct Control {
        Selectable* selectable = nullptr;
        Slider* slider = nullptr;  // the same control when it is a slider
        int node = 0;
        bool enabled = true;
    };
    using Shade = std::array<uint8_t, 4>;  // colour bytes, alpha last
    struct GraphicEntry {
        Graphic* graphic = nullptr;
        int node = 0;
        bool enabled = true;
        bool raycastTarget = true;
        // As last written into the draw list.
        bool drawn = false;
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        const Texture* texture = nullptr;
        int meshBuilds = -1;
        uint32_t nodeChanges = 0;
        uint32_t graphicChanges = 0;
        Shade shade{};
    };
    struct RaycastEntry {
        Graphic* graphic = nullptr;
        Matrix4 canvasToLocal{1.0f};  // inverted once here, not at every hit test
        Rect rect;
    };
    // What the canvas' vertices hang on: a change of any of these places everything again.
    struct Frame {
        UiDrawList::Space space = UiDrawList::Space::Screen;
        int renderMode = 0;
        const Camera* camera = nullptr;
        Vector2 pixelCenter{0.0f};
        float scale = 1.0f;
        Rect rootRect;
        bool raycastTarget = true;
        bool operator==(const Frame&) const = default;
    };

    std::vector<Node> nodes;
    std::vector<Group> groups;
    std::vector<Control> controls;
    std::vector<GraphicEntry> graphics;
    std::vector<RaycastEntry> hitTargets;
    Frame frame;
    uint32_t structure = 0;
    bool valid = false;      // the nodes are this canvas' tree as of the last layout
    bool listValid = false;  // the draw list holds what the graphics say
    // The draw list's own length; what the focus ring added after it goes next layout.
    size_t listVertices = 0, listIndices = 0, listCommands = 0;

    // Counts for tests and benchmarks.
    int recordings = 0;       // the tree walked and recorded afresh
    int listBuilds = 0;       // the draw list filled afresh
    int graphicsWritten = 0;  // graphics whose vertices were written again in place

    void Invalidate() {
        valid = false;
        listValid = false;
    }
    void Reserve(size_t nodeCount, size_t groupCount, size_t controlCount, size_t graphicCount) {
        nodes.reserve(nodeCount);
        groups.reserve(groupCount);
        controls.reserve(controlCount);
        graphics.reserve(graphicCount);
        hitTargets.reserve(graphicCount);
    }
};

}  // namespace brakmoor
