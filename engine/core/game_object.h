#pragma once
// A scene object: name, tag, layer, activation, a Transform and components.
// Objects are owned by the World; game code holds Ref<GameObject> or borrows pointers.

#include "engine/core/block_recycler.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/message_arg.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class Transform;
class TypeInfo;
class World;
struct ActivationPlan;

// Scenes are numbered by load; these two are special.
inline constexpr int kPersistentScene = -1;  // DontDestroyOnLoad
inline constexpr int kTemplateScene = -2;    // prefab templates: inert, never active

class GameObject final : public Object {
public:
    // A new empty object in the active scene (or under parent).
    static GameObject* Create(std::string_view name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const override { return name_; }
    void SetName(std::string_view name) { name_ = name; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = tag; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // For an object switched on and off again and again (a pooled instance): SetActive
    // then walks a flat plan of its subtree, kept until the subtree's shape changes.
    void PlanActivation();

    Transform* transform() const { return transform_; }
    int scene() const { return scene_; }
    bool isTemplate() const { return scene_ == kTemplateScene; }
    // Being torn down right now.
    bool isDestroying() const { return destroying_; }
    // Destroy was called (without a delay still to run) on it or an ancestor: it goes at the
    // end of the frame. Event sources (physics) skip such objects.
    bool isDestroyPending() const;

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : components_) {
            if (auto* typed = dynamic_cast<T*>(component.get())) out.push_back(typed);
        }
    }
    Component* GetComponent(const TypeInfo& type) const;
    // Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // This object or the nearest ancestor.
    template <class T>
    T* GetComponentInParent() const;

    int componentCount() const { return static_cast<int>(components_.size()); }
    // Grows whenever a child or component comes, goes or moves anywhere below (or here):
    // caches of a subtree's shape compare it instead of walking the tree.
    uint32_t structureCount() const { return structure_; }
    Component* GetComponentAt(int index) const { return components_[static_cast<size_t>(index)].get(); }

    // Calls the named method on every component of this object that has it. Ignored when
    // the object is inactive or no component has the method.
    void SendMessage(std::string_view method, const MessageArg& arg = {});
    // SendMessage on this object and every active descendant.
    void BroadcastMessage(std::string_view method, const MessageArg& arg = {});

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend struct ActivationPlan;
    GameObject(std::string_view name, int scene);
    bool ActiveUnder(bool parentActive) const {
        return parentActive && activeSelf_ && scene_ != kTemplateScene && !destroying_;
    }
    void UpdateActiveInHierarchy(bool parentActive);
    void UpdateActiveInHierarchy(bool parentActive, World& world);
    // The switch by the live tree once the flag is set: components, then children. What
    // matches its state already is passed over, so it may be run again after a change.
    void SwitchSubtree(bool active, World& world);
    void SwitchChildren(World& world);
    void SwitchByPlan(bool parentActive, World& world);
    void ResumeLive(size_t entry, bool active, World& world);
    // A child or component came or went here: plans of this object and its ancestors are stale.
    void StructureChanged();
    // Marks every transform of the subtree from a plan still true; false when there is none.
    bool MarkPlannedSubtreeDirty();
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    // Each returns whether it ran a callback, which may have changed anything.
    static bool Awaken(Component& component, const TypeInfo& type);
    static bool SwitchComponent(Component& component, const TypeInfo& type, bool active, World& world);
    static bool GoLive(Component& component, const TypeInfo& type, World& world);
    static bool LeaveLive(Component& component, const TypeInfo& type, World& world);
    void RemoveComponent(Component& component);
    template <class T>
    static T* FindInChildren(const Transform& from, bool includeInactive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool destroyPending_ = false;
    int scene_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>, RecycledAllocator<std::unique_ptr<Component>>> components_;
    size_t worldSlot_ = 0;
    uint32_t structure_ = 0;
    std::unique_ptr<ActivationPlan> plan_;
};

// Object lifetime and lookup, as free functions callable from any component.
// Copies the template's tree with its components and field values; references inside
// the tree point at the copy. Awake/OnEnable run before it returns.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& original, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(*original.gameObject(), parent);
    return copy->GetComponent<T>();
}
// Deferred to the end of the frame (or later by delay seconds).
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
void DontDestroyOnLoad(GameObject* object);
GameObject* FindWithTag(std::string_view tag);
void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);
// Objects by name (or "root/child" path) among active scene objects.
GameObject* FindObject(std::string_view nameOrPath);

// First active and enabled component of the type in the loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);

}  // namespace brakmoor

#include "engine/core/game_object_inl.h"
