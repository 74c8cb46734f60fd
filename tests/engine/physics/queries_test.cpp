// Ray and sphere queries against a fixed scene, case by case.

#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <optional>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

using namespace physics_test;

// Checks the ray, sphere and overlap queries against positions worked out by hand. The first three
// constants are layer numbers, which become mask bits as 1u << layer, and kAll sets every bit.
// Tables of cases feed the single-hit ray and sphere casts, and the tests after them cover lists
// of hits, bent paths, sweeps, overlaps and moved or switched objects. A GameHarness has to exist
// before objects are made. Only the live-collider test steps the game; the others query straight
// after building, so colliders must be found without a step.
constexpr int kTrack = 12;
constexpr int kHitArea = 10;
constexpr int kVolume = 14;
constexpr uint32_t kAll = 0xFFFFFFFFu;

// Box (track) at z 10, Ball and Pill (hit areas) beside it, a trigger volume in front,
// a box turned 45 degrees further on and a plain box far away.
void BuildScene() {
    GameObject* box = MakeObject("Box", {0, 0, 10}, BodyKind::None);
    box->SetLayer(kTrack);
    AddBox(box, Vector3(2.0f));
    GameObject* ball = MakeObject("Ball", {5, 0, 10}, BodyKind::None);
    ball->SetLayer(kHitArea);
    AddSphere(ball, 1.0f);
    GameObject* pill = MakeObject("Pill", {-5, 0, 10}, BodyKind::None);
    pill->SetLayer(kHitArea);
    AddCapsule(pill, 0.5f, 3.0f);
    GameObject* volume = MakeObject("Volume", {0, 0, 5}, BodyKind::None);
    volume->SetLayer(kVolume);
    AddBox(volume, Vector3(2.0f), true);
    GameObject* turned = MakeObject("Turned", {0, 0, 30}, BodyKind::None);
    turned->SetLayer(kTrack);
    turned->transform()->SetRotation(Math::Euler(0, 45, 0));
    AddBox(turned, Vector3(2.0f));
    // Far is given no layer here, so it stays visible when a mask leaves out both the track and
    // the volumes.
    GameObject* far = MakeObject("Far", {0, 0, 60}, BodyKind::None);
    AddBox(far, Vector3(2.0f));
}

// One ray and the hit it should give. When expected is null the test returns early, so distance
// and normal are not read in those rows.
struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // null: no hit
    float distance;
    Vector3 normal;
};

class RaycastCases : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaycastCases, HitsWhatItShould) {
    const RayCase& c = GetParam();
    GameHarness game;
    BuildScene();
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
    if (!c.expected) {
        EXPECT_FALSE(found) << "hit " << (found && hit.collider ? hit.collider->gameObject()->name() : "");
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
    // Between 65536 and 131072 neighbouring floats are 1/128 apart, so for the ray from z -100000
    // this tolerance accepts nothing but exactly 100009.
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
    // Normalised because distance is in world units whatever the direction's length: for {0, 0, 7}
    // and distance 9 the point is z 9, not 63.
    const Vector3 point = c.origin + Math::Normalized(c.direction) * c.distance;
    EXPECT_NEAR(glm::length(hit.point - point), 0.0f, 1e-3f);
    // Nothing in this scene has a body, so the hit names the collider's own transform; a hit on a
    // body names the body's instead.
    EXPECT_EQ(hit.transform(), hit.collider->transform());
}

// A ray half a unit off the centre of a sphere of radius 1 meets it sqrt(1 - 0.25) = 0.866 before
// the centre's depth, so the Ball at z 10 is hit at about 9.134.
const float kHalfRoot3 = std::sqrt(0.75f);
// A box of side 2 turned 45 degrees has its corner sqrt(2) in front of its centre. From z 20 the
// corner of Turned is 10 - 1.414 away, and a ray 0.2 to the side meets the slanted face 0.2 later,
// at about 8.786.
const float kRoot2 = std::sqrt(2.0f);
const float kNan = std::nanf("");
// The row that expects the Volume at distance 4 uses this value, so these tests rely on the global
// setting counting triggers.
constexpr auto kUse = QueryTriggerInteraction::UseGlobal;
constexpr auto kIgnore = QueryTriggerInteraction::Ignore;

// Distances follow from the scene: the Box's near face is at z 9, the Pill's side at 9.5 and its
// top at y 1.5, so a ray down from y 10 travels 8.5. GapMisses runs at x 2.5, between the Box's
// side at 1 and the Ball's edge at 4. A ray starting inside the Box does not report it and goes on
// to the Ball. The row's name becomes the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastCases,
    ::testing::Values(
        RayCase{"BoxFace", {0, 0, 0}, {0, 0, 1}, Physics::kInfinity, kAll, kIgnore, "Box", 9.0f, {0, 0, -1}},
        RayCase{"TriggerFirstWhenIncluded", {0, 0, 0}, {0, 0, 1}, Physics::kInfinity, kAll, kUse, "Volume", 4.0f,
                {0, 0, -1}},
        RayCase{"UnnormalisedDirection", {0, 0, 0}, {0, 0, 7}, Physics::kInfinity, kAll, kIgnore, "Box", 9.0f,
                {0, 0, -1}},
        RayCase{"SphereCentre", {5, 0, 0}, {0, 0, 1}, Physics::kInfinity, kAll, kUse, "Ball", 9.0f, {0, 0, -1}},
        RayCase{"SphereOffCentre", {5, 0.5f, 0}, {0, 0, 1}, Physics::kInfinity, kAll, kUse, "Ball", 10.0f - kHalfRoot3,
                {0, 0.5f, -kHalfRoot3}},
        RayCase{"CapsuleSide", {-5, 0, 0}, {0, 0, 1}, Physics::kInfinity, kAll, kUse, "Pill", 9.5f, {0, 0, -1}},
        RayCase{"CapsuleCap", {-5, 10, 10}, {0, -1, 0}, Physics::kInfinity, kAll, kUse, "Pill", 8.5f, {0, 1, 0}},
        RayCase{"TurnedBoxFace", {0.2f, 0, 20}, {0, 0, 1}, Physics::kInfinity, kAll, kUse, "Turned",
                10.0f - kRoot2 + 0.2f, {0.5f * kRoot2, 0, -0.5f * kRoot2}},
        RayCase{"GapMisses", {2.5f, 0, 0}, {0, 0, 1}, Physics::kInfinity, kAll, kUse, nullptr, 0, {}},
        RayCase{"MaskWithoutTrackOrVolumes", {0, 0, 0}, {0, 0, 1}, Physics::kInfinity,
                kAll & ~(1u << kTrack) & ~(1u << kVolume), kUse, "Far", 59.0f, {0, 0, -1}},
        RayCase{"MaskOfHitAreasOnly", {0, 0, 0}, {0, 0, 1}, Physics::kInfinity, 1u << kHitArea, kUse, nullptr, 0,
                {}},
        RayCase{"ShortOfTheBox", {0, 0, 0}, {0, 0, 1}, 8.99f, kAll, kIgnore, nullptr, 0, {}},
        RayCase{"JustReachesTheBox", {0, 0, 0}, {0, 0, 1}, 9.01f, kAll, kIgnore, "Box", 9.0f, {0, 0, -1}},
        RayCase{"StartsInsideTheBox", {0, 0, 10}, {1, 0, 0}, Physics::kInfinity, kAll, kUse, "Ball", 4.0f,
                {-1, 0, 0}},
        RayCase{"ScreenLengthRay", {0, 0, 0}, {0, 0, 1}, 2147483648.0f, kAll, kIgnore, "Box", 9.0f, {0, 0, -1}},
        RayCase{"FromFarOutside", {0, 0, -100000}, {0, 0, 1}, 2147483648.0f, kAll, kIgnore, "Box", 100009.0f,
                {0, 0, -1}},
        RayCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, Physics::kInfinity, kAll, kUse, nullptr, 0, {}},
        RayCase{"NotANumber", {kNan, 0, 0}, {0, 0, 1}, Physics::kInfinity, kAll, kUse, nullptr, 0, {}},
        RayCase{"NegativeLength", {0, 0, 0}, {0, 0, 1}, -1.0f, kAll, kUse, nullptr, 0, {}}),
    [](const ::testing::TestParamInfo<RayCase>& param) { return std::string(param.param.name); });

// Here distance is how far the sphere's centre travels, not how far away the touched point is: a
// radius of 0.5 meets the face at z 9 after 8.5.
struct SphereCase {
    const char* name;
    Vector3 origin;
    float radius;
    Vector3 direction;
    const char* expected;
    float distance;
    Vector3 normal;
};

class SphereCastCases : public ::testing::TestWithParam<SphereCase> {};

TEST_P(SphereCastCases, FirstTouchAlongTheSweep) {
    const SphereCase& c = GetParam();
    GameHarness game;
    BuildScene();
    RaycastHit hit;
    // Triggers are ignored because the Volume, from z 4 to 6, would otherwise be the first touch
    // for sweeps down the middle.
    const bool found = Physics::SphereCast(c.origin, c.radius, c.direction, hit, Physics::kInfinity, kAll, kIgnore);
    if (!c.expected) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f);
    // The point is where the swept sphere touches the collider.
    const Vector3 centre = c.origin + Math::Normalized(c.direction) * hit.distance;
    EXPECT_NEAR(glm::length(hit.point - centre), c.radius, 1e-3f);
}

// The sphere's centre passes 0.25 outside the Box in both x and y, so the first point touched is
// (1, 1, 9). Of the squared radius 0.25 the sideways offset uses 0.125, which leaves sqrt(0.125) =
// 0.354 in depth and a travel of about 8.646.
const float kEdge = 9.0f - std::sqrt(0.25f - 0.125f);

// BoxCorner is the same sum with offsets of 0.2 from z 7: 2 - sqrt(0.17), about 1.588. The grazing
// sphere passes 1.6 from the Ball's centre, just over the combined radii of 1.5. The last row
// starts overlapping the Box and must pass it over; the Ball lies 0.8 deeper, so contact comes
// sqrt(2.25 - 0.64) = 1.269 before x 5.
INSTANTIATE_TEST_SUITE_P(
    Spheres, SphereCastCases,
    ::testing::Values(SphereCase{"BoxFace", {0, 0, 0}, 0.5f, {0, 0, 1}, "Box", 8.5f, {0, 0, -1}},
                      SphereCase{"BoxEdge", {1.25f, 1.25f, 0}, 0.5f, {0, 0, 1}, "Box", kEdge,
                                 Math::Normalized(Vector3(0.25f, 0.25f, -(9.0f - kEdge)))},
                      SphereCase{"BoxCorner", {1.2f, 1.2f, 7.0f}, 0.5f, {0, 0, 1}, "Box",
                                 2.0f - std::sqrt(0.25f - 0.08f), Math::Normalized(Vector3(0.2f, 0.2f, -std::sqrt(0.25f - 0.08f)))},
                      SphereCase{"Sphere", {5, 0, 0}, 0.5f, {0, 0, 1}, "Ball", 8.5f, {0, 0, -1}},
                      SphereCase{"Capsule", {-5, 0, 0}, 0.5f, {0, 0, 1}, "Pill", 9.0f, {0, 0, -1}},
                      SphereCase{"GrazesPastTheSphere", {6.6f, 0, 0}, 0.5f, {0, 0, 1}, nullptr, 0, {}},
                      SphereCase{"StartsOverlappingSkipsThatCollider", {0, 0, 9.2f}, 0.5f, {1, 0, 0}, "Ball",
                                 5.0f - std::sqrt(1.61f), Vector3(-std::sqrt(1.61f), 0, -0.8f) / 1.5f}),
    [](const ::testing::TestParamInfo<SphereCase>& param) { return std::string(param.param.name); });

// Keeps the order of the hits, so comparing the result also checks the sorting; a caller that does
// not care about order sorts the names first.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits) names.push_back(hit.collider->gameObject()->name());
    return names;
}

TEST(Queries, RaycastAllListsEveryHitNearestFirst) {
    GameHarness game;
    BuildScene();
    std::vector<RaycastHit> hits;
    // At x 0.2 the ray stays off the front edge of Turned, which lies exactly at x 0, while still
    // crossing all four objects in the middle.
    EXPECT_EQ(Physics::RaycastAll(Ray{{0.2f, 0, 0}, {0, 0, 1}}, hits), 4);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Volume", "Box", "Turned", "Far"}));
    EXPECT_NEAR(hits[1].distance, 9.0f, 1e-4f);
    // The limit of 20 cuts off Turned and Far and kIgnore drops the Volume, which leaves the Box.
    EXPECT_EQ(Physics::RaycastAll(Ray{{0.2f, 0, 0}, {0, 0, 1}}, hits, 20.0f, kAll, kIgnore), 1);
}

TEST(Queries, RaycastAlongFindsTheFirstHitOfTheBentPathMeasuredAlongIt) {
    GameHarness game;
    BuildScene();
    RaycastHit hit;
    // Straight on from the start it passes the Box; the bend brings it in front of it.
    EXPECT_FALSE(Physics::Raycast(Ray{{5, 0, 0}, {0, 0, 1}}, hit, 100.0f, 1u << kTrack));
    const std::array<Vector3, 4> path{Vector3(5, 0, 0), Vector3(5, 0, 6), Vector3(0.2f, 0, 8), Vector3(0.2f, 0, 20)};
    ASSERT_TRUE(Physics::RaycastAlong(path, hit, 1u << kTrack));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Box");
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-4f);
    // The first leg is 6 long, the slanted one sqrt(4.8 * 4.8 + 2 * 2) = 5.2, and the Box's face
    // is 1 into the last, so the hit lies 12.2 along the path.
    EXPECT_NEAR(hit.distance, 6.0f + glm::length(path[2] - path[1]) + 1.0f, 1e-4f);
    // The first two points give only the straight leg at x 5, which misses the Box; a single point
    // makes no leg at all, so there is nothing to hit.
    EXPECT_FALSE(Physics::RaycastAlong(std::span(path).first(2), hit, 1u << kTrack));
    EXPECT_FALSE(Physics::RaycastAlong(std::span(path).first(1), hit));
}

TEST(Queries, SphereCastAllIncludesWhatOverlapsAtTheStart) {
    GameHarness game;
    BuildScene();
    std::vector<RaycastHit> hits;
    // The enemies' alert: radius 10, a tenth of a unit upward, hit areas only.
    EXPECT_EQ(Physics::SphereCastAll({0, 0, 10}, 10.0f, {0, 1, 0}, hits, 0.1f, 1u << kHitArea), 2);
    for (const RaycastHit& hit : hits) {
        // A collider overlapped at the start has no first touch to measure, so it reports zero
        // distance and a normal straight against the sweep, here down for a sweep going up.
        EXPECT_EQ(hit.distance, 0.0f);
        EXPECT_EQ(hit.normal, Vector3(0, -1, 0));
    }
    // Both hits tie at distance zero, so their order is not part of what is checked.
    std::vector<std::string> names = Names(hits);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Ball", "Pill"}));
    // Along the track: overlaps first, then the hits in order.
    EXPECT_EQ(Physics::SphereCastAll({0, 0, 4.5f}, 0.5f, {0, 0, 1}, hits, 100.0f, kAll), 4);
    // The list still held Ball and Pill from the query before, so an exact match also shows that a
    // query replaces the old contents.
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Volume", "Box", "Turned", "Far"}));
    EXPECT_EQ(hits[0].distance, 0.0f);
    // The centre starts at z 4.5 and stops half a unit short of the face at 9.
    EXPECT_NEAR(hits[1].distance, 4.0f, 1e-4f);
}

TEST(Queries, SphereSweepTakesWhatItStartsInElseTheFirstTouch) {
    GameHarness game;
    BuildScene();
    RaycastHit hit;
    // Starting inside the box: the box at once, at the point nearest the centre.
    ASSERT_TRUE(Physics::SphereSweep({0, 0, 10.5f}, 0.1f, {0, 0, 1}, hit, 1.0f, 1u << kTrack));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Box");
    EXPECT_EQ(hit.distance, 0.0f);
    // The centre is itself inside the box, so the nearest point is the centre.
    EXPECT_EQ(hit.point, Vector3(0, 0, 10.5f));
    // Outside it: the first touch along the way, as SphereCast finds it, or none short of it.
    ASSERT_TRUE(Physics::SphereSweep({0, 0, 7.5f}, 0.1f, {0, 0, 1}, hit, 2.0f, 1u << kTrack));
    // The face at z 9 less the radius 0.1 less the start at 7.5 gives 1.4, which is inside the
    // limit of 2 here but beyond the limit of 1 used below.
    EXPECT_NEAR(hit.distance, 1.4f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-4f);
    EXPECT_FALSE(Physics::SphereSweep({0, 0, 7.5f}, 0.1f, {0, 0, 1}, hit, 1.0f, 1u << kTrack));
    // A trigger it starts in counts only when triggers are asked for.
    EXPECT_FALSE(Physics::SphereSweep({0, 0, 5}, 0.1f, {0, 0, 1}, hit, 0.5f, kAll, QueryTriggerInteraction::Ignore));
    ASSERT_TRUE(Physics::SphereSweep({0, 0, 5}, 0.1f, {0, 0, 1}, hit, 0.5f, kAll, QueryTriggerInteraction::Collide));
    // The sweep ends at z 5.5, still within the Volume, so no other collider can account for this
    // hit.
    EXPECT_EQ(hit.collider->gameObject()->name(), "Volume");
}

TEST(Queries, OverlapSphereFindsTouchingColliders) {
    GameHarness game;
    BuildScene();
    std::vector<Collider*> found;
    // The Ball's surface and the Volume's far face are both 4 from the centre, just within 4.1,
    // while the Pill's side is 4.5 away and stays out.
    Physics::OverlapSphere({0, 0, 10}, 4.1f, found);
    std::vector<std::string> names;
    for (Collider* collider : found) names.push_back(collider->gameObject()->name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Ball", "Box", "Volume"}));
    Physics::OverlapSphere({0, 0, 10}, 4.1f, found, kAll, kIgnore);
    EXPECT_EQ(found.size(), 2u);
}

TEST(Queries, MovedBodilessCollidersAreFoundWhereTheyAreNow) {
    GameHarness game;
    BuildScene();
    GameObject* ball = FindObject("Ball");
    ball->transform()->SetPosition({5, 0, 40});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}, hit));
    // The Ball's centre is now at z 40 and its radius is 1. A position left over from before the
    // move would give 9 instead.
    EXPECT_NEAR(hit.distance, 39.0f, 1e-4f) << "no step needed";
    ball->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({5, 0, 0}, {0, 0, 1}, hit));
}

TEST(Queries, HitsOnBodiesNameTheBodyTransform) {
    GameHarness game;
    GameObject* body = MakeObject("Body", {0, 0, 10}, BodyKind::Kinematic);
    GameObject* part = GameObject::Create("Part", body->transform());
    part->transform()->SetLocalPosition({0, 0, -1});
    AddBox(part, Vector3(1.0f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The part sits at z 9 in the world, one in front of its parent, and its half size of 0.5 puts
    // the face at 8.5.
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
    EXPECT_EQ(hit.collider->gameObject(), part);
    EXPECT_EQ(hit.rigidbody.Get(), body->GetComponent<Rigidbody>());
    // The collider is the child's, but the transform is that of the object holding the body, so
    // code that looks for the hit object finds the parent.
    EXPECT_EQ(hit.transform(), body->transform());
}

// Pooled objects leave and rejoin the live colliders by the dozen; whatever the order,
// a query finds exactly those switched on, with or without a step between.
TEST(LiveColliders, SwitchedOffAndOnInAnyOrderAreFoundExactlyWhileOn) {
    GameHarness game;
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 8; ++i) {
        boxes.push_back(MakeObject("Box" + std::to_string(i), {static_cast<float>(i) * 3.0f, 0, 0}, BodyKind::None));
        AddBox(boxes.back(), Vector3(1.0f));
    }
    game.Step();
    const auto found = [] {
        std::vector<Collider*> hits;
        // The boxes stand at x 0 to 21 and the sphere is centred between them, so every box is
        // well within reach and a missing name can only come from being switched off.
        Physics::OverlapSphere({10.5f, 0, 0}, 20.0f, hits);
        std::vector<std::string> names;
        for (const Collider* hit : hits) names.push_back(hit->gameObject()->name());
        std::sort(names.begin(), names.end());
        return names;
    };
    // Taken out of order on purpose, from the middle as well as near the ends, and looked up at
    // once with no step between.
    for (int i : {6, 1, 4}) boxes[static_cast<size_t>(i)]->SetActive(false);
    EXPECT_EQ(found(), (std::vector<std::string>{"Box0", "Box2", "Box3", "Box5", "Box7"}));
    boxes[4]->SetActive(true);
    boxes[0]->SetActive(false);
    boxes[1]->SetActive(true);
    boxes[7]->SetActive(false);
    // Box 6 is still off from the first round and 0 and 7 have joined it, while 1 and 4 are back,
    // so 1 to 5 must remain after the step.
    game.Step();
    EXPECT_EQ(found(), (std::vector<std::string>{"Box1", "Box2", "Box3", "Box4", "Box5"}));
    // Five of these are already on; the count of 8 shows that switching them on again does not
    // list them twice.
    for (GameObject* box : boxes) box->SetActive(true);
    EXPECT_EQ(found().size(), 8u);
}

}  // namespace
}  // namespace brakmoor
