/*
 * Turns mesh vertices into a world-space chain and walks it at even spacing, placing a marker at
 * each stop. Update calls Draw when isDraw is set; Draw resets the chain and the flags, then runs
 * BuildWaypoints and LayMarkers in that order. LayMarkers, AdvanceSegment and PlaceMarker share
 * one walk state: curPoint and dir say where the walk stands and heads, deltaMove how far on the
 * next marker lies, and distanceDiff how much of the segment remains beyond it.
 */
#include "game/tools/add_waypoints.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_filter.h"

#include <cmath>
#include <limits>
#include <string>

namespace brakmoor {
namespace {

// A path long enough to need more markers than this is a wrong spacing, not a level.
constexpr int32_t kMaxMarkers = 10000;

}  // namespace

void AddWaypoints::SetVertices(std::vector<Vector3> meshVertices) {
    vertices = std::move(meshVertices);
    // BuildWaypoints indexes both vectors with the same number, so their sizes must match.
    waypoints_flag.assign(vertices.size(), false);
}

void AddWaypoints::Start() {
    trans = transform();
    // Vertices set before this point win over the object's mesh.
    if (!vertices.empty()) return;
    if (auto* filter = gameObject()->GetComponent<MeshFilter>(); filter && filter->sharedMesh()) {
        SetVertices(filter->sharedMesh()->vertices());
    }
}

void AddWaypoints::Update() {
    if (isDraw) Draw();
}

void AddWaypoints::Draw() {
    // Cleared first, so one request draws once and not on each frame.
    isDraw = false;
    waypoints.clear();
    waypoints_flag.assign(vertices.size(), false);
    BuildWaypoints();
    if (waypoints.size() > 1) LayMarkers();
}

void AddWaypoints::BuildWaypoints() {
    if (vertices.empty()) return;
    Transform* self = transform();
    // Vertices are in the object's own space, so the reference is brought there too; without
    // refTransform the search starts from the local origin.
    const Vector3 reference = refTransform ? self->InverseTransformPoint(refTransform->position()) : Vector3(0.0f);
    size_t current = 0;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < vertices.size(); ++i) {
        const float d = Math::Distance(vertices[i], reference);
        if (d < best) {
            best = d;
            current = i;
        }
    }
    // Each pass takes one vertex or ends, so the chain is never longer than the mesh.
    while (true) {
        waypoints.push_back(self->TransformPoint(vertices[current]));
        waypoints_flag[current] = true;
        const Vector3 p = vertices[current];
        size_t next = vertices.size();
        best = std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < vertices.size(); ++i) {
            if (waypoints_flag[i]) continue;
            // The flag marks both taken and rejected vertices. From a vertex at height 0, one at
            // 0.9 stays a candidate while one at 1.0 is dropped for the rest of this build.
            if (std::fabs(vertices[i].y - p.y) >= kMaxStepHeight) {
                waypoints_flag[i] = true;
                continue;
            }
            const float d = Math::Distance(vertices[i], p);
            if (d < best) {
                best = d;
                next = i;
            }
        }
        // No candidate was found, so the chain ends here.
        if (next == vertices.size()) return;
        current = next;
    }
}

void AddWaypoints::LayMarkers() {
    // A spacing of zero or less would lay markers forever on the first segment.
    if (!(moveDistance > 0.0f) || !std::isfinite(moveDistance)) {
        Log::Warning("AddWaypoints: moveDistance {} lays no markers", moveDistance);
        return;
    }
    const auto last = static_cast<int32_t>(waypoints.size()) - 1;
    curWaypoint = startNode == -1 ? 0 : startNode;
    nextWaypoint = curWaypoint + 1;
    spriteIndex = 0;
    deltaMove = 0.0f;
    // Only -1 stands for the first node; any other start without a following waypoint lays
    // nothing.
    if (curWaypoint < 0 || nextWaypoint > last) return;
    curPoint = waypoints[static_cast<size_t>(curWaypoint)];
    dir = waypoints[static_cast<size_t>(nextWaypoint)] - curPoint;
    distanceDiff = Math::Magnitude(dir);
    dir = Math::Normalized(dir);
    for (int32_t placed = 0; placed < kMaxMarkers; ++placed) {
        PlaceMarker();
        deltaMove = moveDistance;
        // With a spacing of 16 and a segment of 40, markers land at 0, 16 and 32 while
        // distanceDiff goes 24, 8, -8. The -8 is the overshoot that AdvanceSegment carries round
        // the corner.
        distanceDiff -= moveDistance;
        if (distanceDiff >= 0.0f) continue;
        if (!AdvanceSegment(distanceDiff)) return;
    }
    Log::Warning("AddWaypoints: stopped after {} markers", kMaxMarkers);
}

bool AddWaypoints::AdvanceSegment(float d) {
    const auto last = static_cast<int32_t>(waypoints.size()) - 1;
    while (true) {
        ++curWaypoint;
        ++nextWaypoint;
        if (nextWaypoint > last) return false;
        dir = waypoints[static_cast<size_t>(nextWaypoint)] - waypoints[static_cast<size_t>(curWaypoint)];
        // An overshoot of -8 on a segment of 20 leaves 12 and puts the marker 8 past the corner. A
        // segment of 5 leaves -3, which passes on to the one after.
        distanceDiff = Math::Magnitude(dir) + d;
        if (distanceDiff < 0.0f) {
            d = distanceDiff;  // a segment shorter than the overshoot gets no marker
            continue;
        }
        deltaMove = std::fabs(d);
        curPoint = waypoints[static_cast<size_t>(curWaypoint)];
        dir = Math::Normalized(dir);
        return true;
    }
}

void AddWaypoints::PlaceMarker() {
    curPoint += dir * deltaMove;
    if (!sprite) return;
    GameObject* marker = Instantiate(*sprite, curPoint, Math::Identity(), spriteParent.Get());
    Transform* t = marker->transform();
    Vector3 position = t->position();
    // Only the marker drops to height 0; curPoint keeps the path's height for the next step.
    position.y = 0.0f;
    t->SetPosition(position);
    // Only the turn about the vertical axis: markers lie flat even where the path climbs.
    if (dir.x != 0.0f || dir.z != 0.0f) {
        t->SetRotation(Math::LookRotation(dir));
        t->SetEulerAngles({0.0f, t->eulerAngles().y, 0.0f});
    }
    // Read after the turn, so left is relative to the path. An obstacle 10 away moves the marker 5
    // towards it and sets its x scale to 4.1.
    const Vector3 left = -t->right();
    RaycastHit hit;
    if (Physics::Raycast(t->position(), left, hit, kSideRayLength)) {
        const float half = hit.distance * 0.5f;
        t->SetPosition(t->position() + left * half);
        t->SetLocalScale({half - kSideClearance, 1.0f, 1.0f});
    }
    marker->SetName("wayPoint_" + std::to_string(spriteIndex));
    ++spriteIndex;
}

}  // namespace brakmoor
