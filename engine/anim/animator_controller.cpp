/*
 * Finds parameters and states by name hash with a linear search that returns the first match, or
 * -1 when there is none.
 */
#include "engine/anim/animator_controller.h"

#include "engine/core/type_registry.h"

namespace brakmoor {

int AnimatorStringToHash(std::string_view name) { return static_cast<int>(HashName(name)); }

int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].hash == hash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i) {
        // A state answers to both its short name and its full path, such as Run and Base.Run in a
        // layer named Base.
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace brakmoor
