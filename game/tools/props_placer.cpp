/*
 * Places copies of the template on a press. A single copy without random turning is kept in
 * currentObject until the release turns it towards the pointer. Feather mode gives each copy its
 * own turn and leaves nothing for the release to aim.
 */
#include "game/tools/props_placer.h"

#include "engine/core/random.h"
#include "engine/core/transform.h"

namespace brakmoor {

Quaternion PropsPlacer::RandomTurn() {
    return Math::Euler(0.0f, static_cast<float>(Random::Range(0, 360)), 0.0f);
}

GameObject* PropsPlacer::Place(const Vector3& pos) {
    return Instantiate(*targetProp, pos, Math::Identity(), propParents.Get());
}

void PropsPlacer::MouseDown(const Vector3& pos) {
    if (!enablePlacer || !targetProp) return;
    if (propPlacerType == PlacerType::Single) {
        GameObject* copy = Place(pos);
        if (isRandomRotation) {
            copy->transform()->SetRotation(RandomTurn());
        } else {
            currentObject = copy;
        }
        return;
    }
    for (int32_t i = 0; i < featherPropCount; ++i) {
        // The offset is laid flat at the click's height: with radius 2, a draw of (0.5, -0.5)
        // gives x + 1 and z - 1.
        const Vector2 offset = Random::insideUnitCircle() * featherRadius;
        GameObject* copy = Place({pos.x + offset.x, pos.y, pos.z + offset.y});
        copy->transform()->SetRotation(RandomTurn());
    }
}

void PropsPlacer::MouseUp(const Vector3& pos) {
    if (!enablePlacer || isRandomRotation || !currentObject) return;
    currentObject->transform()->LookAt(pos);
    // Cleared so that a later release cannot turn a copy already aimed.
    currentObject = {};
}

}  // namespace brakmoor
