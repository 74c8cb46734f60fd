/*
 * Flattens an object's subtree into two arrays, depth first. Each entry owns a run of the
 * component array and a range of the object array, so a walk can skip a whole subtree by jumping
 * to its end.
 */
#include "engine/core/activation_plan.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

namespace brakmoor {
namespace {
void AddSubtree(GameObject& object, uint32_t parent, ActivationPlan& plan) {
    const auto at = static_cast<uint32_t>(plan.objects.size());
    const auto first = static_cast<uint32_t>(plan.components.size());
    // The Transform follows its object and is passed by.
    for (int i = 0; i < object.componentCount(); ++i) {
        if (Component* component = object.GetComponentAt(i); component != object.transform()) {
            plan.components.push_back({component, &component->GetType()});
        }
    }
    // The end stays 0 until the children are in. A root with two leaf children gets ends 3, 2 and
    // 3.
    plan.objects.push_back({&object, object.transform(), object.handle(), parent, 0, first,
                            static_cast<uint32_t>(plan.components.size()) - first});
    const Transform& transform = *object.transform();
    for (int i = 0; i < transform.childCount(); ++i) AddSubtree(*transform.GetChild(i)->gameObject(), at, plan);
    // Reached by index, as the recursion may have moved the array.
    plan.objects[at].end = static_cast<uint32_t>(plan.objects.size());
}
}  // namespace

void ActivationPlan::Build(GameObject& root) {
    objects.clear();
    components.clear();
    AddSubtree(root, 0, *this);
    structure = root.structure_;
    built = true;
}

}  // namespace brakmoor
