// Instantiate: a deep copy of an object tree with its components and their registered
// field values. References from inside the tree to inside the tree follow the copy;
// references out of it are kept.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/data/field_codec.h"
#include "engine/data/load_context.h"

#include <unordered_map>

namespace brakmoor {
namespace {

class TreeMap final : public CloneContext {
public:
    // A miss gives the pointer back unchanged, which keeps references out of the tree, and null
    // ones, as they were.
    Object* Remap(Object* original) const override {
        const auto it = map_.find(original);
        return it == map_.end() ? original : it->second;
    }
    void Add(Object* original, Object* copy) { map_[original] = copy; }

private:
    std::unordered_map<Object*, Object*> map_;
};

struct ComponentPair {
    Component* original;
    Component* copy;
};

}  // namespace

// Works in two passes: the first builds the objects and components and fills the map, the second
// copies field values. A field may point at a later sibling; copied during the first pass, it
// would still refer to the original. The result has no parent and its active state is not yet
// worked out; Instantiate does both.
GameObject* World::Clone(const GameObject& original, int scene) {
    TreeMap map;
    std::vector<ComponentPair> pairs;

    auto copyTree = [&](auto& self, const GameObject& from, Transform* parent) -> GameObject* {
        GameObject* to = NewObject(from.name(), scene);
        to->tag_ = from.tag_;
        to->layer_ = from.layer_;
        to->activeSelf_ = from.activeSelf_;
        Transform* source = from.transform();
        Transform* target = to->transform();
        target->localPosition_ = source->localPosition_;
        target->localRotation_ = source->localRotation_;
        target->localScale_ = source->localScale_;
        if (parent) {
            target->parent_ = parent;
            parent->children_.push_back(target);
        }
        map.Add(const_cast<GameObject*>(&from), to);
        map.Add(source, target);
        // Starts at 1 because the new object already has its transform, filled in above.
        for (int i = 1; i < from.componentCount(); ++i) {
            Component* component = from.GetComponentAt(i);
            std::unique_ptr<Component> copy = component->GetType().Create();
            // A type that yields no instance is left out. It never enters the map, so references
            // to it still point at the original.
            if (!copy) continue;
            copy->gameObject_ = to;
            copy->enabled_ = component->enabled_;
            map.Add(component, copy.get());
            pairs.push_back({component, copy.get()});
            to->components_.push_back(std::move(copy));
        }
        for (int i = 0; i < source->childCount(); ++i) self(self, *source->GetChild(i)->gameObject(), target);
        return to;
    };
    GameObject* root = copyTree(copyTree, original, nullptr);

    for (const ComponentPair& pair : pairs) {
        for (const FieldInfo* field : pair.original->GetType().fields()) {
            field->codec->Copy(field->access(pair.original), field->access(pair.copy), map);
        }
    }
    // The pose was written straight into the members, so it is marked once the tree is complete.
    root->transform()->MarkDirty();
    return root;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, const Vector3* position,
                              const Quaternion* rotation) {
    const int scene = parent ? parent->gameObject()->scene() : activeScene_;
    GameObject* copy = Clone(original, scene);
    Transform* transform = copy->transform();
    if (parent) {
        // Linked by hand as Clone links children, then marked dirty again, since Clone did that
        // before there was a parent.
        transform->parent_ = parent;
        parent->children_.push_back(transform);
        parent->gameObject()->StructureChanged();
        transform->MarkDirty();
    }
    // With either one null the copy keeps the original's local position and rotation, now relative
    // to the parent if there is one.
    if (position && rotation) transform->SetPositionAndRotation(*position, *rotation);
    // Left to the end so that activation finds fields, parent and pose in place.
    copy->UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
    return copy;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return Engine::Instance().world().Instantiate(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Engine::Instance().world().Instantiate(original, parent, &position, &rotation);
}

}  // namespace brakmoor
