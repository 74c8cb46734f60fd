#pragma once
// The pool pattern every pool follows: one template, a free stack (last in, first out)
// and every instance ever made. Instances are never destroyed; an empty pool logs its line
// and grows by one. Subclasses say what hand-out, hand-back and a new instance mean.
//
// A pool never holds one instance twice in its free stack: handing back an instance that
// is already free (a boss released by the popup and by its segment, a coin collected and
// then released with its segment) is ignored, and so is one the pool did not make.

#include "engine/core/math.h"
#include "engine/core/reflect.h"

#include <string_view>
#include <vector>

namespace brakmoor {

class Pool : public Component {
    BRAKMOOR_REFLECT(Pool)
public:
    Ref<GameObject> _prefab;
    int _initialCount = 10;

    // Pre-fill on creation.
    void Awake() override;

    // Hands back every instance that is out.
    void ReleaseAllInstances();

    int freeCount() const { return static_cast<int>(free_.size()); }
    int instanceCount() const { return static_cast<int>(all_.size()); }
    int outCount() const { return instanceCount() - freeCount(); }
    bool IsFree(const GameObject* instance) const;
    bool Owns(const GameObject* instance) const;
    // Every instance made, in order of making.
    const std::vector<Ref<GameObject>>& allInstances() const { return all_; }

protected:
    // Pops a free instance (or makes one after logging the pool's line), places it and runs
    // the hand-out step.
    GameObject* TakeInstance(const Vector3& position);
    GameObject* TakeInstance(const Vector3& position, const Quaternion& rotation);
    // The hand-back step and a push onto the free stack; false when refused.
    bool ReleaseObject(GameObject* instance);
    // Makes the initial instances.
    void Fill(int count);
    // An instance that already exists (placed in the scene) joins the pool as if made by it.
    void Adopt(GameObject& instance);

    // Steps of the pattern that differ per class.
    virtual void OnMade(GameObject& /*instance*/) {}
    virtual void HandOut(GameObject& instance) = 0;
    virtual void HandBack(GameObject& instance) = 0;
    // The warning when the free stack is empty; `_poolName` or nothing goes in front.
    virtual std::string_view poolName() const { return {}; }
    virtual std::string_view emptyLine() const { return " pool ran out of instances!"; }
    // Where new instances are made; the pool's own object unless a class says otherwise.
    virtual Transform* newInstanceParent() const;

    // Makes an instance a child of the pool keeping its world pose.
    void ParentToPool(GameObject& instance) const;

private:
    GameObject* Make();
    GameObject* Pop(const Vector3& position);

    std::vector<Ref<GameObject>> free_;
    std::vector<Ref<GameObject>> all_;
};

BRAKMOOR_COMPONENT(Pool, BRAKMOOR_FIELD(_prefab), BRAKMOOR_COPIES(_initialCount, 0, 256, _prefab), BRAKMOOR_METHOD(ReleaseAllInstances));

}  // namespace brakmoor
