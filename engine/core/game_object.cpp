/*
 * Builds game objects around a Transform and carries activation changes down their subtrees,
 * calling Awake, OnEnable and OnDisable on the way. SetActive picks between two walks: a recursive
 * one over the live tree, and one over a cached flat plan that falls back to the live tree when a
 * callback changes something. Both share the component steps Awaken, GoLive and LeaveLive, which
 * also keep the World's dispatch lists and Start queue in step. A structure counter, bumped from
 * the changed object up to its root, tells when a plan is stale. Messages, lookups and destroy
 * requests complete it.
 */
#include "engine/core/game_object.h"

#include "engine/core/activation_plan.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

#include <cassert>

namespace brakmoor {

// The Transform goes in before anything else, so it is component 0; components_ owns it and
// transform_ only borrows it.
GameObject::GameObject(std::string_view name, int scene) : name_(name), scene_(scene) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform->followsObject_ = true;
    transform->awakened_ = true;  // it has no Awake
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

// A child takes its parent's scene, so one made under a template is a template too and stays
// inactive. Parenting comes before activation, and since a new object starts inactive, one made
// under an inactive parent gets no callbacks yet.
GameObject* GameObject::Create(std::string_view name, Transform* parent) {
    World& world = Engine::Instance().world();
    GameObject* object = world.NewObject(name, parent ? parent->gameObject()->scene() : world.activeScene());
    if (parent) object->transform_->SetParent(parent, false);
    object->UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
    return object;
}

// Destroy marks just the object it was given, so the answer for a descendant comes from climbing
// to the root; the cost grows with depth.
bool GameObject::isDestroyPending() const {
    for (const Transform* at = transform_; at; at = at->parent()) {
        const GameObject* object = at->gameObject();
        if (object->destroyPending_ || object->destroying_) return true;
    }
    return false;
}

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "Layers are 0..31");
    // Where assert is compiled out the value is still forced into range: 40 becomes 31 and -3
    // becomes 0.
    const int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    if (clamped != layer_ && transform_ && transform_->watched_) ++Transform::watchedChanges_;
    layer_ = clamped;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // The object's own flag changes even under an inactive parent. The walk then finds the
    // hierarchy state unchanged and calls nothing; the new flag counts once the parent comes on.
    activeSelf_ = active;
    const Transform* parent = transform_->parent();
    const bool parentActive = parent ? parent->gameObject()->activeInHierarchy() : true;
    World& world = Engine::Instance().world();
    // A callback may call SetActive on this object while its plan is being walked. That nested
    // call must take the live tree, because rebuilding the plan would pull the arrays from under
    // the outer walk.
    if (plan_ && !plan_->walking) {
        SwitchByPlan(parentActive, world);
    } else {
        UpdateActiveInHierarchy(parentActive, world);
    }
}

void GameObject::PlanActivation() {
    if (plan_) return;
    plan_ = std::make_unique<ActivationPlan>();
    transform_->planned_ = true;
}

bool GameObject::MarkPlannedSubtreeDirty() {
    // A stale or unbuilt plan may list the wrong transforms, so nothing is touched and false
    // leaves the marking to the caller.
    if (!plan_ || !plan_->built || plan_->structure != structure_) return false;
    const auto& entries = plan_->objects;
    constexpr size_t kAhead = 4;  // as in SwitchByPlan: the transforms lie anywhere
    for (size_t i = 0; i < kAhead && i < entries.size(); ++i) __builtin_prefetch(entries[i].transform, 1);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + kAhead < entries.size()) __builtin_prefetch(entries[i + kAhead].transform, 1);
        Transform& transform = *entries[i].transform;
        transform.dirty_ = true;
        ++transform.version_;
        if (transform.watched_) ++Transform::watchedChanges_;
    }
    return true;
}

void GameObject::StructureChanged() {
    // Ancestors count too, since their plans contain this object: a component added to a
    // grandchild makes the plans of child and root stale as well.
    for (Transform* at = transform_; at; at = at->parent()) ++at->gameObject()->structure_;
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    UpdateActiveInHierarchy(parentActive, Engine::Instance().world());
}

// A pooled subtree comes and goes in one walk, so its cost is per object: only callbacks a
// type has are called, and only after one ran can we have been destroyed or switched back.
void GameObject::UpdateActiveInHierarchy(bool parentActive, World& world) {
    const bool active = ActiveUnder(parentActive);
    // An unchanged state ends the walk here, because nothing below depends on more than this
    // result and its own flags.
    if (active == activeInHierarchy_) return;
    // Set before any callback runs, so callbacks see the new state and a nested SetActive compares
    // against it.
    activeInHierarchy_ = active;
    SwitchSubtree(active, world);
}

void GameObject::SwitchSubtree(bool active, World& world) {
    const Handle self = handle();
    const ObjectTable& table = ObjectTable::Global();
    const uint64_t removals = table.removals();
    const auto stop = [&] {
        // The removal count is a cheap first test; the table is searched only if something was
        // removed. The order matters: when this object is gone the test ends before
        // activeInHierarchy_ is read from freed memory.
        return (table.removals() != removals && table.Get(self) == nullptr) || activeInHierarchy_ != active;
    };
    // Indexed loops: callbacks may add components or children, or deactivate us again.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (components_[i].get() == transform_) continue;  // follows the object, see followsObject_
        Component& component = *components_[i];
        const TypeInfo& type = component.GetType();
        if (active && Awaken(component, type) && stop()) return;
        if (SwitchComponent(component, type, active, world) && stop()) return;
    }
    SwitchChildren(world);
}

void GameObject::SwitchChildren(World& world) {
    const Handle self = handle();
    const ObjectTable& table = ObjectTable::Global();
    const uint64_t removals = table.removals();
    for (size_t i = 0; i < transform_->children_.size(); ++i) {
        // The flag is read afresh for each child, so if a callback switches this object back, the
        // remaining children follow its current state.
        transform_->children_[i]->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_, world);
        if (table.removals() != removals && table.Get(self) == nullptr) return;
    }
}

// The same walk as UpdateActiveInHierarchy, over the plan's arrays. While no callback
// changes the tree it touches only the objects and components themselves.
void GameObject::SwitchByPlan(bool parentActive, World& world) {
    if (ActiveUnder(parentActive) == activeInHierarchy_) return;
    ActivationPlan& plan = *plan_;
    // The plan is built on first use and again after the structure count moves, so repeated
    // switches of an unchanged subtree reuse it.
    if (!plan.built || plan.structure != structure_) plan.Build(*this);
    plan.walking = true;
    const Handle self = handle();
    const ObjectTable& table = ObjectTable::Global();
    const uint64_t removals = table.removals();
    const uint32_t structure = structure_;
    const auto changed = [&](const GameObject& object, bool active) {
        // Stricter than the test in SwitchSubtree: a removal anywhere in the table or a shape
        // change below the root gives up the plan. Removals come first, so a freed object is not
        // read.
        return table.removals() != removals || structure_ != structure || object.activeInHierarchy_ != active;
    };
    const auto& entries = plan.objects;
    const auto& components = plan.components;
    // The objects and components lie anywhere in memory: asking for a few ahead overlaps the misses.
    constexpr size_t kObjectsAhead = 4, kComponentsAhead = 8;
    const auto fetchObject = [&](size_t at) {
        if (at < entries.size()) __builtin_prefetch(&entries[at].object->activeInHierarchy_, 1);
    };
    const auto fetchComponent = [&](size_t at) {
        if (at < components.size()) __builtin_prefetch(components[at].component, 1);
    };
    for (size_t i = 0; i < kObjectsAhead; ++i) fetchObject(i);
    for (size_t i = 0; i < kComponentsAhead; ++i) fetchComponent(i);
    for (size_t at = 0; at < entries.size();) {
        const ActivationPlan::Entry& entry = entries[at];
        fetchObject(at + kObjectsAhead);
        GameObject& object = *entry.object;
        // Parents stand before their children in the plan, so the parent's flag is already settled
        // when a child is reached.
        const bool parentOn = at == 0 ? parentActive : entries[entry.parent].object->activeInHierarchy_;
        const bool active = object.ActiveUnder(parentOn);
        if (active == object.activeInHierarchy_) {
            // Skips the whole subtree: an entry at 2 whose end is 5 passes over 3 and 4.
            at = entry.end;
            continue;
        }
        object.activeInHierarchy_ = active;
        for (uint32_t i = 0; i < entry.componentCount; ++i) {
            const size_t index = entry.firstComponent + i;
            fetchComponent(index + kComponentsAhead);
            Component& component = *components[index].component;
            const TypeInfo& type = *components[index].type;
            // If Awake ran but changed nothing, control falls through to SwitchComponent, so a
            // component can wake and go live in one pass.
            if ((active && Awaken(component, type) && changed(object, active)) ||
                (SwitchComponent(component, type, active, world) && changed(object, active))) {
                if (table.Get(self) == nullptr) return;  // the plan went with us
                // The plan stays marked as walking while ResumeLive reads its entries, so
                // SetActive calls from further callbacks cannot rebuild it.
                ResumeLive(at, active, world);
                plan.walking = false;
                return;
            }
        }
        ++at;
    }
    plan.walking = false;
}

// A callback changed the tree mid-plan: what is left goes by the live tree. What is done
// already matches its state and is passed over, so the entry's object finishes first,
// then each ancestor's remaining children, deepest first.
void GameObject::ResumeLive(size_t at, bool active, World& world) {
    const Handle self = handle();
    const ObjectTable& table = ObjectTable::Global();
    const auto& entries = plan_->objects;  // lives as long as we do
    const auto live = [&](size_t index) { return table.Get(entries[index].handle) != nullptr; };
    // The handle is checked before the pointer is used. If the state no longer matches, a nested
    // switch has already dealt with this object, so it is left alone.
    if (live(at) && entries[at].object->activeInHierarchy_ == active) {
        entries[at].object->SwitchSubtree(active, world);
    }
    // With entry 5 under 2 and 2 under 0, this finishes the children of 2, then those of 0. The
    // root is checked before each read of entries, which are freed with it.
    for (size_t child = at; child != 0 && table.Get(self) != nullptr;) {
        const size_t parent = entries[child].parent;
        if (live(parent)) entries[parent].object->SwitchChildren(world);
        child = parent;
    }
}

bool GameObject::Awaken(Component& component, const TypeInfo& type) {
    if (component.awakened_) return false;
    // Set before the call, so a switch made from inside Awake cannot run it twice. It does not
    // depend on enabled_: a disabled component wakes too.
    component.awakened_ = true;
    if (!type.hasAwake) return false;
    component.Awake();
    return true;
}

bool GameObject::SwitchComponent(Component& component, const TypeInfo& type, bool active, World& world) {
    if (active) return component.enabled_ && !component.live_ && GoLive(component, type, world);
    bool called = false;
    if (component.live_) {
        // Taken while the component surely exists, since OnDisable may free it and the routine
        // count below must not be read then.
        const Handle handle = component.handle();
        called = LeaveLive(component, type, world);
        if (called && ObjectTable::Global().Get(handle) == nullptr) return true;  // OnDisable destroyed it
    }
    // Outside the live_ test, so a disabled component's routines also stop when its object goes
    // inactive. Counted as a callback, so callers check again for changes.
    if (component.routineCount_ != 0) {
        Engine::Instance().routines().StopAll(component);
        called = true;
    }
    return called;
}

bool GameObject::GoLive(Component& component, const TypeInfo& type, World& world) {
    // The flag, lists and Start queue are settled before OnEnable, so a component that disables
    // itself there is found live and leaves properly. Start is queued, not called, and started_
    // keeps later activations from queueing it again.
    component.live_ = true;
    if (type.listed()) world.Add(component);
    if (!component.started_ && type.needsStart()) world.QueueStart(component);
    if (!type.hasOnEnable) return false;
    component.OnEnable();
    return true;
}

bool GameObject::LeaveLive(Component& component, const TypeInfo& type, World& world) {
    // Off the lists before OnDisable runs, mirroring GoLive.
    component.live_ = false;
    if (type.listed()) world.Remove(component);
    if (!type.hasOnDisable) return false;
    component.OnDisable();
    return true;
}

void GameObject::ActivateComponent(Component& component) {
    const TypeInfo& type = component.GetType();
    Awaken(component, type);
    // Tested after Awake, which may have disabled the component or switched the object off.
    if (component.live_ || !component.enabled_ || !activeInHierarchy_) return;
    GoLive(component, type, Engine::Instance().world());
}

void GameObject::DeactivateComponent(Component& component) {
    // Disabling goes no further than LeaveLive; unlike deactivating the object, it leaves routines
    // running.
    if (!component.live_) return;
    LeaveLive(component, component.GetType(), Engine::Instance().world());
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> component = type.Create();
    if (!component) {
        Log::ErrorFor(this, "AddComponent: {} cannot be created", type.name());
        return nullptr;
    }
    component->gameObject_ = this;
    Component* added = component.get();
    components_.push_back(std::move(component));
    // Counted before activation, so a plan walk in progress notices the new component. On an
    // inactive object Awake waits until the object is first switched on.
    StructureChanged();
    if (activeInHierarchy_) ActivateComponent(*added);
    return added;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& component : components_) {
        if (component->GetType().IsA(type)) return component.get();
    }
    return nullptr;
}

// Frees the component, so the reference is dead on return. OnDisable is not called here.
void GameObject::RemoveComponent(Component& component) {
    std::erase_if(components_, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    StructureChanged();
}

void GameObject::SendMessage(std::string_view method, const MessageArg& arg) {
    if (!activeInHierarchy_) return;
    // A called method may destroy this object; the Ref tells, and is tested after each call before
    // components_ is touched again. Activity is tested just once, so an object switched off midway
    // still finishes its own components.
    const Ref<GameObject> self(this);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* component = components_[i].get();
        const MethodInfo* info = component->GetType().FindMethod(method);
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
    // The Ref is tested before transform_ is read, and the child count is read anew each time.
    // Inactive children drop the message in their own call.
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
        // Appends without clearing, so matches add to what the caller already had in out.
        if (object && find_detail::Searchable(*object, false) && object->CompareTag(tag)) out.push_back(object.get());
    }
}

// A plain name matches at any depth. For "Canvas/Panel/Title", parentless objects named "Canvas"
// are tried and "Panel/Title" is looked up below each; a root where that is missing or inactive
// does not end the search.
GameObject* FindObject(std::string_view nameOrPath) {
    const size_t slash = nameOrPath.find('/');
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (const auto& object : Engine::Instance().world().objects()) {
        if (!object || !find_detail::Searchable(*object, false)) continue;
        if (slash == std::string_view::npos) {
            if (object->name() == nameOrPath) return object.get();
            continue;
        }
        if (object->transform()->parent() || object->name() != rootName) continue;
        Transform* found = object->transform()->Find(nameOrPath.substr(slash + 1));
        if (found && found->gameObject()->activeInHierarchy()) return found->gameObject();
    }
    return nullptr;
}

void Destroy(GameObject* object, float delay) {
    if (!object) return;
    Engine& engine = Engine::Instance();
    // The delay becomes a due time on the engine clock: at 12 with a delay of 1.5 it is 13.5. That
    // clock stands still while the engine is paused.
    engine.world().QueueDestroy(*object, engine.time().time + delay);
}

void Destroy(Component* component, float delay) {
    if (!component) return;
    Engine& engine = Engine::Instance();
    engine.world().QueueDestroy(*component, engine.time().time + delay);
}

void DontDestroyOnLoad(GameObject* object) {
    // A template must keep its scene number, since that is what holds it inactive in ActiveUnder.
    if (!object || object->isTemplate()) return;
    Transform* root = object->transform()->root();
    if (root != object->transform()) {
        Log::WarningFor(object, "DontDestroyOnLoad works on root objects; keeping its root \"{}\"", root->name());
    }
    // The root moves even when a descendant was passed, so its whole tree is kept rather than the
    // one branch.
    Engine::Instance().world().MoveToScene(*root->gameObject(), kPersistentScene);
}

}  // namespace brakmoor
