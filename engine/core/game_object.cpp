/*
 * Implements object creation, activation, messaging, lookup and deferred destruction. SetActive,
 * Create and parent changes of state meet in UpdateActiveInHierarchy, which walks the components
 * and then the children, and ActivateComponent and DeactivateComponent keep a component's live_
 * flag, its place in the world's lists and its OnEnable and OnDisable calls in step. Callbacks can
 * change or destroy the object in the middle of a walk, so state is set before each callback and
 * checked again after it. The free functions go through the running Engine's World, which owns the
 * objects.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

#include <cassert>

namespace brakmoor {

GameObject::GameObject(std::string_view name, int scene) : name_(name), scene_(scene) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    // The Transform is the first component, so it comes first in every walk over components_;
    // transform_ only borrows it.
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string_view name, Transform* parent) {
    World& world = Engine::Instance().world();
    GameObject* object = world.NewObject(name, parent ? parent->gameObject()->scene() : world.activeScene());
    // Parenting comes before activation, so callbacks run by the activation already see the
    // parent.
    if (parent) object->transform_->SetParent(parent, false);
    object->UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
    return object;
}

bool GameObject::isDestroyPending() const {
    // Walks up through the ancestors because a pending destroy on a parent takes this object with
    // it.
    for (const Transform* at = transform_; at; at = at->parent()) {
        const GameObject* object = at->gameObject();
        if (object->destroyPending_ || object->destroying_) return true;
    }
    return false;
}

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "Layers are 0..31");
    // Where asserts are compiled out, the value is clamped instead: -3 becomes 0 and 40 becomes
    // 31.
    layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Recorded even under an inactive parent; the object then becomes active once the parent does.
    activeSelf_ = active;
    const Transform* parent = transform_->parent();
    UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool active = parentActive && activeSelf_ && scene_ != kTemplateScene && !destroying_;
    // No change here means none for the subtree either, so the walk stops.
    if (active == activeInHierarchy_) return;
    // Set before any callback: ActivateComponent tests it, and a nested SetActive has to compare
    // against the new state.
    activeInHierarchy_ = active;
    // A pooled subtree comes and goes in one walk: the table, the world and the routines
    // are looked up once per object, not once per component.
    const Handle self = handle();
    const ObjectTable& table = ObjectTable::Global();
    // Looks the object up by handle, since a callback may have destroyed it. It has to be tested
    // before any member is read.
    const auto gone = [&] { return table.Get(self) == nullptr; };
    Engine& engine = Engine::Instance();
    World& world = engine.world();
    // Indexed loops: callbacks may add components or children, or deactivate us again.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (active) {
            // Awake runs on the first activation even for a disabled component; only OnEnable and
            // Start depend on enabled_.
            if (!component.awakened_) {
                component.awakened_ = true;
                component.Awake();
                if (gone() || activeInHierarchy_ != active) return;
            }
            if (component.enabled_) ActivateComponent(component, world);
        } else {
            DeactivateComponent(component, world);
            if (component.routineCount_ != 0) engine.routines().StopAll(component);
        }
        // If a callback flipped the state, the nested call has already walked the components and
        // children, so this outer walk must not go on with the old value.
        if (gone() || activeInHierarchy_ != active) return;
    }
    for (int i = 0; i < transform_->childCount(); ++i) {
        // Passes the current state, not the local one, so that children left after a nested change
        // don't get an outdated value.
        transform_->GetChild(i)->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
        if (gone()) return;
    }
}

void GameObject::ActivateComponent(Component& component) { ActivateComponent(component, Engine::Instance().world()); }

void GameObject::ActivateComponent(Component& component, World& world) {
    if (!component.awakened_) {
        // Marked before the call, so that a nested activation from inside Awake does not run it
        // twice.
        component.awakened_ = true;
        component.Awake();
    }
    // Tested after Awake, which may have disabled the component, deactivated the object or already
    // made the component live. The live_ test also makes a repeated activation harmless, as when a
    // walk reaches a component that AddComponent has just activated.
    if (component.live_ || !component.enabled_ || !activeInHierarchy_) return;
    component.live_ = true;
    world.Add(component);
    // A component that has started is not queued again when it is re-enabled.
    if (!component.started_) world.QueueStart(component);
    component.OnEnable();
}

void GameObject::DeactivateComponent(Component& component) { DeactivateComponent(component, Engine::Instance().world()); }

void GameObject::DeactivateComponent(Component& component, World& world) {
    // OnDisable is called only for a component that was live, so it pairs with an earlier
    // activation.
    if (!component.live_) return;
    component.live_ = false;
    world.Remove(component);
    component.OnDisable();
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> component = type.Create();
    if (!component) {
        Log::ErrorFor(this, "AddComponent: {} cannot be created", type.name());
        return nullptr;
    }
    // Owner and list entry are set before activation, so Awake can reach the object and find its
    // siblings. On an inactive object Awake waits for the first activation.
    component->gameObject_ = this;
    Component* added = component.get();
    components_.push_back(std::move(component));
    if (activeInHierarchy_) ActivateComponent(*added);
    return added;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& component : components_) {
        if (component->GetType().IsA(type)) return component.get();
    }
    return nullptr;
}

void GameObject::RemoveComponent(Component& component) {
    // Destroys the component at once and calls none of its callbacks.
    std::erase_if(components_, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void GameObject::SendMessage(std::string_view method, const MessageArg& arg) {
    if (!activeInHierarchy_) return;
    // A weak reference to this object, tested after each handler because a handler may destroy it.
    const Ref<GameObject> self(this);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* component = components_[i].get();
        const MethodInfo* info = component->GetType().FindMethod(method);
        // Components without the method are passed over, but disabled ones that have it are still
        // called.
        if (!info) continue;
        if (info->call(component, arg) == MethodResult::WrongArgument) {
            Log::WarningFor(this, "SendMessage: {}.{} cannot take the argument given", component->GetType().name(),
                            method);
        }
        if (!self) return;
    }
}

void GameObject::BroadcastMessage(std::string_view method, const MessageArg& arg) {
    if (!activeInHierarchy_) return;
    const Ref<GameObject> self(this);
    SendMessage(method, arg);
    // self is tested before transform_ is touched. An inactive child returns at its own first
    // check, which leaves out its whole subtree.
    for (int i = 0; self && i < transform_->childCount(); ++i) {
        transform_->GetChild(i)->gameObject()->BroadcastMessage(method, arg);
    }
}

GameObject* FindWithTag(std::string_view tag) {
    for (const auto& object : Engine::Instance().world().objects()) {
        if (object && find_detail::Searchable(*object, false) && object->CompareTag(tag)) return object.get();
    }
    return nullptr;
}

void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    for (const auto& object : Engine::Instance().world().objects()) {
        // Matches are appended; whatever out already holds is kept.
        if (object && find_detail::Searchable(*object, false) && object->CompareTag(tag)) out.push_back(object.get());
    }
}

GameObject* FindObject(std::string_view nameOrPath) {
    const size_t slash = nameOrPath.find('/');
    // "Menu/Panel/Title" splits into the root name "Menu" and the path "Panel/Title". Without a
    // slash the whole string is the name, and objects at any depth can match.
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (const auto& object : Engine::Instance().world().objects()) {
        if (!object || !find_detail::Searchable(*object, false)) continue;
        if (slash == std::string_view::npos) {
            if (object->name() == nameOrPath) return object.get();
            continue;
        }
        if (object->transform()->parent() || object->name() != rootName) continue;
        Transform* found = object->transform()->Find(nameOrPath.substr(slash + 1));
        // If this root has no active match, the search goes on to the next root of the same name.
        if (found && found->gameObject()->activeInHierarchy()) return found->gameObject();
    }
    return nullptr;
}

void Destroy(GameObject* object, float delay) {
    if (!object) return;
    Engine& engine = Engine::Instance();
    // The deadline is in game time: at time 10 with a delay of 1.5 it is 11.5. With no delay it is
    // already due when this frame reaches RunDestroys.
    engine.world().QueueDestroy(*object, engine.time().time + delay);
}

void Destroy(Component* component, float delay) {
    if (!component) return;
    Engine& engine = Engine::Instance();
    engine.world().QueueDestroy(*component, engine.time().time + delay);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object || object->isTemplate()) return;
    Transform* root = object->transform()->root();
    // A child cannot be kept apart from its tree, so the root is moved even when a child was
    // passed in.
    if (root != object->transform()) {
        Log::WarningFor(object, "DontDestroyOnLoad works on root objects; keeping its root \"{}\"", root->name());
    }
    Engine::Instance().world().MoveToScene(*root->gameObject(), kPersistentScene);
}

}  // namespace brakmoor
