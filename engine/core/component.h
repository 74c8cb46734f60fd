#pragma once
// Base of every behaviour attached to a GameObject. The engine calls the virtual
// callbacks in the frame order of docs/architecture.md; a type registers its fields
// and named methods with BRAKMOOR_COMPONENT (engine/core/reflect.h).

#include "engine/core/message_arg.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class Collider;
class Collision;
class GameObject;
class Transform;
class TypeInfo;
class Engine;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual const TypeInfo& GetType() const = 0;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Engine callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Immediate-mode drawing in GUI coordinates (a debug readout); the renderer calls it.
    virtual void OnGUI() {}

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    void SendMessage(std::string_view method, const MessageArg& arg = {}) const;
    void BroadcastMessage(std::string_view method, const MessageArg& arg = {}) const;

    // Calls this component's registered method by name after a delay in scaled seconds.
    // Pending calls keep running while the component is disabled or its object inactive
    // (a delay set is a delay kept); they die with the component.
    void Invoke(std::string_view method, float seconds);
    void InvokeRepeating(std::string_view method, float seconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Runs the routine until its first wait right away; it then belongs to this
    // component and stops when the component is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();

    // Whether Update still runs while the engine is paused (a pause screen's does).
    void SetUpdatesWhilePaused(bool on) { updatesWhilePaused_ = on; }
    bool updatesWhilePaused() const { return updatesWhilePaused_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class World;
    friend class RoutineScheduler;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;  // enabled and active in hierarchy: in the dispatch lists
    bool awakened_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool updatesWhilePaused_ = false;
    // No activation state of its own (the Transform): live whenever its object is active,
    // so switching a subtree passes it by.
    bool followsObject_ = false;
    int updateSlot_ = -1;
    int lateUpdateSlot_ = -1;
    int fixedUpdateSlot_ = -1;
    int routineCount_ = 0;
};

}  // namespace brakmoor
