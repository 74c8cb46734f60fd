#pragma once
// Position, rotation and scale of a GameObject in a parent/child hierarchy.
// World values are cached and recomputed lazily after a change up the chain.

#include "engine/core/block_recycler.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

#include <string_view>
#include <vector>

namespace brakmoor {

class Transform final : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Path of child names separated by '/', from this transform; inactive children too.
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* ancestor) const;  // true for itself as well

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    Vector3 localEulerAngles() const;
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;

    enum class Space { Self, World };
    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = {0, 1, 0});
    void LookAt(const Transform& target, const Vector3& worldUp = {0, 1, 0});

    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    Vector3 TransformDirection(const Vector3& localDirection) const;
    Vector3 InverseTransformDirection(const Vector3& worldDirection) const;

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;

    // Grows with every pose change of this transform or an ancestor: cheap change tests
    // for physics and rendering.
    uint32_t version() const { return version_; }
    // Pose and layer changes of watched transforms (the physics world watches those of
    // its colliders and bodies), counted process-wide: a query finds nothing moved since
    // the world was last brought up to date without a walk over it.
    void Watch() { watched_ = true; }
    static uint32_t watchedChanges() { return watchedChanges_; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void MarkSubtreeDirty();
    void Detach();

    // First, next to the object pointer: marking a subtree dirty touches one line each.
    mutable bool dirty_ = true;
    bool planned_ = false;  // its object keeps an activation plan, which lists the subtree
    bool watched_ = false;
    uint32_t version_ = 0;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*, RecycledAllocator<Transform*>> children_;
    mutable Matrix4 world_{1.0f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    static inline uint32_t watchedChanges_ = 0;
};

}  // namespace brakmoor
