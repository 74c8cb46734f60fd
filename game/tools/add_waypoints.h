#pragma once
// A level-building tool on an object whose mesh outlines a path (a road's centre line):
// when isDraw is set it orders the mesh's vertices into a chain from the vertex nearest
// refTransform and lays marker copies of sprite along it, moveDistance apart, each
// turned along the path and stretched sideways to the nearest obstacle on its left.

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

#include <cstdint>
#include <vector>

namespace brakmoor {

class AddWaypoints : public Component {
    BRAKMOOR_REFLECT(AddWaypoints)
public:
    bool isDraw = false;
    Ref<Transform> refTransform;
    Ref<Transform> spriteParent;
    Ref<GameObject> sprite;
    float sideDistance = 3.6f;  // kept for data that sets it; the layout does not use it
    float moveDistance = 16.0f;
    float angle = 0.0f;  // kept for data that sets it; the layout does not use it
    int32_t startNode = -1;

    void Start() override;
    void Update() override;

    // Rebuilds the chain and lays the markers now.
    void Draw();
    void BuildWaypoints();
    void LayMarkers();

    const std::vector<Vector3>& Waypoints() const { return waypoints; }
    // Taken from the object's mesh before the first frame; tests and tools may set it.
    void SetVertices(std::vector<Vector3> meshVertices);

private:
    // Two vertices a height of this or more apart never follow each other in the chain.
    static constexpr float kMaxStepHeight = 1.0f;
    static constexpr float kSideRayLength = 100.0f;
    // Keeps a marker clear of the obstacle it is stretched to.
    static constexpr float kSideClearance = 0.9f;

    void PlaceMarker();
    // Moves the walk onto the next chain segment with the overshoot d (negative);
    // false when the chain has ended.
    bool AdvanceSegment(float d);

    std::vector<Vector3> vertices;
    std::vector<bool> waypoints_flag;
    std::vector<Vector3> waypoints;
    Ref<Transform> trans;
    int32_t curWaypoint = 0;
    int32_t nextWaypoint = 0;
    Vector3 curPoint{0.0f};
    Vector3 dir{0.0f};
    float deltaMove = 0.0f;
    float distanceDiff = 0.0f;
    int32_t spriteIndex = 0;
};

BRAKMOOR_COMPONENT(AddWaypoints, BRAKMOOR_FIELD(isDraw), BRAKMOOR_FIELD(refTransform), BRAKMOOR_FIELD(spriteParent),
                   BRAKMOOR_FIELD(sprite), BRAKMOOR_FIELD(sideDistance), BRAKMOOR_FIELD(moveDistance),
                   BRAKMOOR_FIELD(angle), BRAKMOOR_FIELD(startNode), BRAKMOOR_METHOD(Draw));

}  // namespace brakmoor
