// The walk over a root canvas' tree: recorded afresh (Record, Visit) or compared with its
// records, placing again only what changed and what lies below it (Patch).

#include "engine/ui/ui_layout.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_layout_maths.h"

namespace brakmoor {
namespace {

// Gathers the local values a node's placement depends on. Without a RectTransform the anchor
// fields keep their defaults, so two such poses differ only by position, rotation or scale.
CanvasRecords::Pose PoseOf(const Transform& node, const RectTransform* rect) {
    CanvasRecords::Pose pose;
    pose.position = node.localPosition();
    pose.rotation = node.localRotation();
    pose.scale = node.localScale();
    if (rect) {
        pose.anchorMin = rect->anchorMin();
        pose.anchorMax = rect->anchorMax();
        pose.pivot = rect->pivot();
        pose.sizeDelta = rect->sizeDelta();
    }
    return pose;
}

// The canvas-wide values the records rest on; a difference in one of them makes Patch refuse and
// the tree is recorded afresh. canvasToWorld and cameraDepth are not part of it, so a change in
// those alone keeps the records.
CanvasRecords::Frame KeyOf(const UiLayout::CanvasFrame& frame) {
    CanvasRecords::Frame key;
    key.space = frame.space;
    key.renderMode = static_cast<int>(frame.canvas->renderMode());
    key.camera = frame.camera;
    key.pixelCenter = frame.pixelCenter;
    key.scale = frame.scale;
    key.rootRect = frame.rootRect;
    key.raycastTarget = frame.canvas->raycastTarget();
    return key;
}

// Copies the group's present settings, which Patch takes again and compares with the recorded
// copy.
CanvasRecords::Group GroupOf(const CanvasGroup& group, int node) {
    return {&group,         node, group.enabled(), group.interactable(), group.blocksRaycasts(), group.ignoreParentGroups(),
            group.alpha()};
}

// Compares the settings only; the group pointer and node index are the same on both sides by the
// way Patch builds them.
bool SameGroup(const CanvasRecords::Group& a, const CanvasRecords::Group& b) {
    return a.enabled == b.enabled && a.interactable == b.interactable && a.blocks == b.blocks &&
           a.ignoreParents == b.ignoreParents && a.alpha == b.alpha;
}

}  // namespace

// Drops the old records and walks the tree from the root with an identity matrix and a default
// group. The hit targets come last, since they need the finished rectangles and matrices.
void UiLayout::Record(CanvasFrame& frame) {
    Canvas& canvas = *frame.canvas;
    CanvasRecords& records = canvas.records();
    records.nodes.clear();
    records.groups.clear();
    records.controls.clear();
    records.graphics.clear();
    // The entries that knew their places in the draw list are gone, so WriteList has to fill it
    // again.
    records.listValid = false;
    Visit(*canvas.transform(), -1, frame.rootRect, Matrix4(1.0f), Group{}, frame, records);
    records.structure = canvas.gameObject()->structureCount();
    records.frame = KeyOf(frame);
    records.valid = true;
    ++records.recordings;
    CollectHitTargets(frame, records);
}

// Goes depth first and appends each node before its children, an order Patch depends on. The group
// is passed by value, so what a node's CanvasGroup does reaches its own subtree but not its
// siblings.
void UiLayout::Visit(Transform& node, int parent, const Rect& parentRect, const Matrix4& parentMatrix, Group group,
                     CanvasFrame& frame, CanvasRecords& records) {
    GameObject* object = node.gameObject();
    // Nodes are named by index because the vector grows during the recursion, which would leave
    // references into it dangling.
    const int index = static_cast<int>(records.nodes.size());
    {
        CanvasRecords::Node& record = records.nodes.emplace_back();
        record.transform = &node;
        record.parent = parent;
        record.active = object->activeInHierarchy();
        // An inactive node is recorded without its components or children. Patch needs only the
        // flag to notice that it was switched on, and the subtree is then recorded afresh.
        if (!record.active) return;
    }
    // Types are told apart by their registered type, cheaper than dynamic_cast here.
    const TypeInfo& rectType = RectTransform::StaticType();
    const TypeInfo& groupType = CanvasGroup::StaticType();
    const TypeInfo& selectableType = Selectable::StaticType();
    const TypeInfo& sliderType = Slider::StaticType();
    const TypeInfo& graphicType = Graphic::StaticType();
    RectTransform* rectTransform = nullptr;
    const int componentCount = object->componentCount();
    for (int i = 0; i < componentCount; ++i) {
        Component* component = object->GetComponentAt(i);
        const TypeInfo& type = component->GetType();
        if (&type == &rectType) {
            if (!rectTransform) rectTransform = static_cast<RectTransform*>(component);
        } else if (&type == &groupType) {
            const auto* canvasGroup = static_cast<const CanvasGroup*>(component);
            // Recorded even when disabled, so that Patch can see it being enabled.
            records.groups.push_back(GroupOf(*canvasGroup, index));
            if (!canvasGroup->enabled()) continue;
            // Under a parent at alpha 0.5, a group of 0.8 gives 0.4; when it ignores its parents
            // the product starts again from 1 and gives 0.8.
            if (canvasGroup->ignoreParentGroups()) group = Group{};
            group.alpha *= canvasGroup->alpha();
            group.interactable = group.interactable && canvasGroup->interactable();
            group.blocks = group.blocks && canvasGroup->blocksRaycasts();
        } else if (type.IsA(selectableType)) {
            auto* selectable = static_cast<Selectable*>(component);
            Slider* slider = type.IsA(sliderType) ? static_cast<Slider*>(selectable) : nullptr;
            records.controls.push_back({selectable, slider, index, selectable->enabled()});
            if (!selectable->enabled()) continue;
            // Runs before this node's children are placed, so that anchors the slider sets on its
            // fill count in this same layout.
            if (slider) slider->UpdateVisuals();
            selectable->UpdateTint();
        } else if (type.IsA(graphicType)) {
            auto* graphic = static_cast<Graphic*>(component);
            CanvasRecords::GraphicEntry& entry = records.graphics.emplace_back();
            entry.graphic = graphic;
            entry.node = index;
            entry.enabled = graphic->enabled();
            entry.raycastTarget = graphic->raycastTarget();
        }
    }

    Rect rect = parentRect;
    Matrix4 matrix = parentMatrix;
    // The root keeps the frame's rectangle and the identity matrix: its own transform takes no
    // part, and its RectTransform is not placed here.
    if (parent >= 0) {
        if (rectTransform) {
            rectTransform->Place(parentRect);
            rect = rectTransform->rect();
        } else {
            // A plain transform has no area, so children anchor to an empty rectangle, yet its
            // position, rotation and scale still reach them through the matrix.
            rect = Rect(0, 0, 0, 0);
        }
        matrix = parentMatrix * ui_layout::LocalMatrix(node);
    }
    if (rectTransform) rectTransform->SetCanvasMatrix(matrix);
    {
        CanvasRecords::Node& record = records.nodes[static_cast<size_t>(index)];
        record.rectTransform = rectTransform;
        // Pose and counts are read after placing, so anything placing touched is not seen as a
        // change by the next Patch.
        record.pose = PoseOf(node, rectTransform);
        record.version = node.version();
        record.rectChanges = rectTransform ? rectTransform->changes() : 0;
        record.rect = rect;
        record.matrix = matrix;
        record.alpha = group.alpha;
        record.blocks = group.blocks;
        ++record.changes;
    }
    const int children = node.childCount();
    for (int i = 0; i < children; ++i) Visit(*node.GetChild(i), index, rect, matrix, group, frame, records);
}

// Goes over the flat node list instead of the tree. Parents come before children, so a parent's
// rectangle, matrix and moved flag are settled when its children read them. False can come after
// some nodes were already updated; the records are then only fit to be made afresh.
bool UiLayout::Patch(CanvasFrame& frame) {
    CanvasRecords& records = frame.canvas->records();
    if (!records.valid || records.structure != frame.canvas->gameObject()->structureCount() ||
        !(records.frame == KeyOf(frame))) {
        return false;
    }
    // Cursors into the groups, controls and graphics. Those were recorded in node order, so each
    // cursor only moves forward and each list is passed over once.
    size_t group = 0, control = 0, graphic = 0;
    bool hitTargetsMoved = false;
    for (size_t i = 0; i < records.nodes.size(); ++i) {
        CanvasRecords::Node& node = records.nodes[i];
        const auto index = static_cast<int>(i);
        // Children read the flag within this pass, so last layout's value must not remain.
        node.moved = false;
        if (node.transform->gameObject()->activeInHierarchy() != node.active) return false;
        if (!node.active) continue;
        // Controls first, as the walk has them: a slider sets its fill's anchors, a press its tint.
        for (; control < records.controls.size() && records.controls[control].node == index; ++control) {
            const CanvasRecords::Control& entry = records.controls[control];
            if (entry.selectable->enabled() != entry.enabled) return false;
            if (!entry.enabled) continue;
            if (entry.slider) entry.slider->UpdateVisuals();
            entry.selectable->UpdateTint();
        }
        const CanvasRecords::Node* parent = node.parent >= 0 ? &records.nodes[static_cast<size_t>(node.parent)] : nullptr;
        Group value;
        if (parent) {
            value.alpha = parent->alpha;
            value.blocks = parent->blocks;
        }
        // A moved parent forces its children to be worked out again, even when their own poses are
        // the same.
        bool changed = parent && parent->moved;
        for (; group < records.groups.size() && records.groups[group].node == index; ++group) {
            CanvasRecords::Group& entry = records.groups[group];
            const CanvasRecords::Group now = GroupOf(*entry.group, index);
            // The new settings go into the record at once, as the lines below compute alpha and
            // blocking from it.
            if (!SameGroup(now, entry)) {
                entry = now;
                changed = true;
            }
            if (!entry.enabled) continue;
            if (entry.ignoreParents) value = Group{};
            value.alpha *= entry.alpha;
            value.blocks = value.blocks && entry.blocks;
        }
        // The root's pose is not compared, as its rectangle comes from the frame and its matrix is
        // the identity. Only a group on it can change it here.
        if (parent && !changed) {
            // The counts first: most nodes are not touched, and a pose counted as changed
            // may be the same (an ancestor moved, a value set again).
            const uint32_t rectChanges = node.rectTransform ? node.rectTransform->changes() : 0;
            if (node.transform->version() != node.version || rectChanges != node.rectChanges) {
                changed = !(PoseOf(*node.transform, node.rectTransform) == node.pose);
                // The counts are stored even when the pose proves equal, which spares the next
                // layout the same comparison.
                node.version = node.transform->version();
                node.rectChanges = rectChanges;
            }
        }
        if (changed) {
            Rect rect = frame.rootRect;
            Matrix4 matrix(1.0f);
            if (parent) {
                if (node.rectTransform) {
                    node.rectTransform->Place(parent->rect);
                    rect = node.rectTransform->rect();
                } else {
                    rect = Rect(0, 0, 0, 0);
                }
                matrix = parent->matrix * ui_layout::LocalMatrix(*node.transform);
            }
            if (node.rectTransform) node.rectTransform->SetCanvasMatrix(matrix);
            node.pose = PoseOf(*node.transform, node.rectTransform);
            node.version = node.transform->version();
            node.rectChanges = node.rectTransform ? node.rectTransform->changes() : 0;
            // Only a different result marks the node as moved. A change that ends in the same
            // rectangle, matrix, alpha and blocking stops here, and the nodes below are not worked
            // out again for it.
            if (!(rect == node.rect) || matrix != node.matrix || value.alpha != node.alpha || value.blocks != node.blocks) {
                node.rect = rect;
                node.matrix = matrix;
                node.alpha = value.alpha;
                node.blocks = value.blocks;
                node.moved = true;
                // RewriteChanged compares this count with the one stored in each graphic's entry
                // to find vertices to write again.
                ++node.changes;
                hitTargetsMoved = true;
            }
        }
        for (; graphic < records.graphics.size() && records.graphics[graphic].node == index; ++graphic) {
            CanvasRecords::GraphicEntry& entry = records.graphics[graphic];
            // Switching a graphic on or off adds or removes a range in the draw list, so it needs
            // new records; the raycast flag below affects only the hit targets.
            if (entry.graphic->enabled() != entry.enabled) return false;
            if (entry.graphic->raycastTarget() != entry.raycastTarget) {
                entry.raycastTarget = !entry.raycastTarget;
                hitTargetsMoved = true;
            }
        }
    }
    // Collected once after the loop, when the nodes have their final matrices.
    if (hitTargetsMoved) CollectHitTargets(frame, records);
    return true;
}

// Rebuilds the targets in the order of the graphics, which leaves the topmost last. Alpha is not
// looked at, so a fully faded graphic stays a target unless a group stops blocking.
void UiLayout::CollectHitTargets(const CanvasFrame& frame, CanvasRecords& records) {
    records.hitTargets.clear();
    if (!frame.canvas->raycastTarget()) return;
    for (const CanvasRecords::GraphicEntry& entry : records.graphics) {
        if (!entry.enabled || !entry.raycastTarget) continue;
        const CanvasRecords::Node& node = records.nodes[static_cast<size_t>(entry.node)];
        // Also drops graphics on nodes without a RectTransform, whose rectangle is empty.
        if (!node.blocks || node.rect.width <= 0 || node.rect.height <= 0) continue;
        // The inverse takes canvas points to the element's local units: with a node moved by (100,
        // 50), canvas point (110, 55) becomes (10, 5), which can be held against the rectangle.
        records.hitTargets.push_back({entry.graphic, glm::inverse(node.matrix), node.rect});
    }
}

}  // namespace brakmoor
