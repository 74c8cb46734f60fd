/*
 * Keeps a tree of transforms, each storing its position, rotation and scale relative to its
 * parent, and derives world values on demand. Setters, including those that take world values,
 * write the local fields and mark the whole subtree dirty. The next world read rebuilds the cached
 * matrix and rotation, refreshing dirty ancestors first. This holds only if every change to a
 * local field or to parent_ is followed by MarkDirty, since a clean node does not look at its
 * parent.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace brakmoor {

BRAKMOOR_COMPONENT_SOURCE(Transform)

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Walks one name per step among direct children. The first child with a matching name is taken and
// there is no backtracking, so with two children named "a", "a/b" searches only the first. An
// empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : at->children_) {
            if (child->name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() const {
    const Transform* at = this;
    while (at->parent_) at = at->parent_;
    return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    // Roots all report 0, as they have no sibling list here.
    if (!parent_) return 0;
    const auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Removed before clamping, so the index counts the remaining siblings: moving A to 1 in A, B,
    // C gives B, A, C, and any index above 2 puts it last.
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    parent_->gameObject()->StructureChanged();
}

// A transform counts as a child of itself, which SetParent relies on to refuse making an object
// its own parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* at = this; at; at = at->parent_) {
        if (at == ancestor) return true;
    }
    return false;
}

// Leaves the local values and the dirty flags as they are; SetParent marks the subtree once the
// new parent is in place.
void Transform::Detach() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_->gameObject()->StructureChanged();
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // Read before Detach, because these values depend on the old parent chain.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    Detach();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        parent->gameObject()->StructureChanged();
    }
    // Otherwise the local values are kept, and the object moves to wherever they place it under
    // the new parent.
    if (worldPositionStays) {
        MarkDirty();
        // Needs parent_ to be set already, as it converts the world values into the new parent's
        // space.
        SetPositionAndRotation(worldPosition, worldRotation);
        const Vector3 parentScale = parent ? parent->lossyScale() : Vector3(1.0f);
        // Divides by the parent's scale per axis, with the sign put back separately so the lower
        // bound works for mirrored parents: world 2 under parent -4 gives 2 / 4 * -1 = -0.5. A
        // parent axis of 0 gives 0 instead of a division by zero.
        localScale_ = worldScale / glm::max(glm::abs(parentScale), Vector3(1e-6f)) * glm::sign(parentScale);
    }
    // Covers the scale just written, and the case where only the parent changed.
    MarkDirty();
    GameObject* object = gameObject();
    // A child lives in its parent's scene; an object taken out keeps the scene it had.
    if (parent) Engine::Instance().world().MoveToScene(*object, parent->gameObject()->scene());
    object->UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
}

void Transform::MarkDirty() {
    // A planned transform lets its game object do the marking; when that returns false, the
    // recursive walk does it.
    if (planned_ && gameObject()->MarkPlannedSubtreeDirty()) return;
    MarkSubtreeDirty();
}

// Goes on through nodes that are already dirty, so version_ rises on every descendant for each
// change, even if nobody read the world values in between.
void Transform::MarkSubtreeDirty() {
    dirty_ = true;
    ++version_;
    if (watched_) ++watchedChanges_;
    for (Transform* child : children_) child->MarkSubtreeDirty();
}

Vector3 Transform::localEulerAngles() const { return Math::EulerAngles(localRotation_); }

void Transform::SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Normalized so that rounding errors do not build up over repeated Rotate calls.
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Translate * rotate * scale, written out: the same numbers without two matrix products.
        Matrix4 local = glm::mat4_cast(localRotation_);
        // glm matrices are column-major, so scaling the first three columns applies the scale
        // before the rotation.
        local[0] *= localScale_.x;
        local[1] *= localScale_.y;
        local[2] *= localScale_.z;
        local[3] = Vector4(localPosition_, 1.0f);
        if (parent_) {
            // Recurses up through dirty ancestors and stops at the first clean one. The rotation
            // is tracked apart from the matrix, whose columns also carry scale and possibly shear.
            world_ = parent_->localToWorldMatrix() * local;
            worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

Quaternion Transform::rotation() const {
    // Called only to refresh worldRotation_ if it is stale.
    localToWorldMatrix();
    return worldRotation_;
}

Vector3 Transform::eulerAngles() const { return Math::EulerAngles(rotation()); }

// A per-axis product up the chain that ignores rotation, so it is only approximate when a rotated
// child sits under a non-uniformly scaled parent.
Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vector3& position) {
    if (parent_) {
        // Under an unrotated parent at x = 10 with scale 2, world x = 14 becomes local (14 - 10) /
        // 2 = 2.
        localPosition_ = Vector3(parent_->worldToLocalMatrix() * Vector4(position, 1.0f));
    } else {
        localPosition_ = position;
    }
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Quaternion normalized = glm::normalize(rotation);
    // World is parent * local, so local is inverse(parent) * world.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * normalized) : normalized;
    MarkDirty();
}

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    // As SetRotation then SetPosition, with the subtree marked once.
    const Quaternion normalized = glm::normalize(rotation);
    if (parent_) {
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * normalized);
        localPosition_ = Vector3(parent_->worldToLocalMatrix() * Vector4(position, 1.0f));
    } else {
        localRotation_ = normalized;
        localPosition_ = position;
    }
    MarkDirty();
}

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // Self turns the delta by the rotation only, so its length stays in world units whatever the
    // scale.
    SetPosition(position() + (relativeTo == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion change = Math::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left, turning about the world axes.
        SetLocalRotation(localRotation_ * change);
    } else {
        SetRotation(change * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    const Quaternion change = Math::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * change);
    } else {
        SetRotation(change * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 direction = worldPoint - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation is kept.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(Math::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.position(), worldUp); }

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    return Vector3(localToWorldMatrix() * Vector4(localPoint, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    return Vector3(worldToLocalMatrix() * Vector4(worldPoint, 1.0f));
}
// Rotation only: unlike TransformPoint, position and scale have no effect and the length is
// preserved.
Vector3 Transform::TransformDirection(const Vector3& localDirection) const { return rotation() * localDirection; }
Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}

}  // namespace brakmoor
