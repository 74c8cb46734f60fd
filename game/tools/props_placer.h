#pragma once
// Dresses a level with copies of a template: a click places one (turned at random, or
// aimed by dragging to the release point) or a feathered handful around the point.
// The pointer's ground point comes from the editor side (DressingSession).

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/data/field_traits.h"
#include "engine/physics/layer_mask.h"

#include <cstdint>

namespace brakmoor {

enum class PlacerType { Single = 0, Feather = 1 };
BRAKMOOR_ENUM(PlacerType, Single, Feather)

class PropsPlacer : public Component {
    BRAKMOOR_REFLECT(PropsPlacer)
public:
    Ref<GameObject> targetProp;
    bool enablePlacer = true;
    bool isRandomRotation = true;
    PlacerType propPlacerType = PlacerType::Single;
    float featherRadius = 2.0f;
    int32_t featherPropCount = 10;
    Ref<Transform> propParents;
    LayerMask colliderLayer;  // the surfaces the editor side aims at
    Ref<GameObject> currentObject;

    void MouseDown(const Vector3& pos);
    void MouseUp(const Vector3& pos);

private:
    GameObject* Place(const Vector3& pos);
    static Quaternion RandomTurn();
};

BRAKMOOR_COMPONENT(PropsPlacer, BRAKMOOR_FIELD(targetProp), BRAKMOOR_FIELD(enablePlacer),
                   BRAKMOOR_FIELD(isRandomRotation), BRAKMOOR_FIELD(propPlacerType), BRAKMOOR_FIELD(featherRadius),
                   BRAKMOOR_COUNT(featherPropCount, 1, 64), BRAKMOOR_FIELD(propParents), BRAKMOOR_FIELD(colliderLayer));

}  // namespace brakmoor
